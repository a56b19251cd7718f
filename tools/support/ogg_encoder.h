// Ogg Vorbis encoding for tests and the demo: interleaved 16-bit PCM in, a
// whole .ogg file image out, made with libvorbisenc (quality-based VBR).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Encodes `channels`-channel interleaved samples at `rate` Hz; empty on failure.
std::vector<uint8_t> OGGencode(std::span<const int16_t> samples, int channels, int rate, float quality = 0.4f);
// A test signal: a sweep with a little noise in every channel, so that no two
// stretches of it look alike.
std::vector<int16_t> OGGtestSignal(size_t frames, int channels, int rate, uint32_t seed = 1);
