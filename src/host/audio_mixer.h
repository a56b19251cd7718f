// The software mixer behind the host audio service: the table of sound buffers
// and the render step that the SDL callback and the headless pull both call.
// Also the backends' device hooks, which the service dispatches to.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t MixOutputRate = 44100;
constexpr uint32_t MixMaxBuffers = 64;
constexpr uint32_t MixMaxNotifications = 16;

// Mixes `frames` stereo frames of every playing buffer into `out` (interleaved, saturated).
void MIXrender(int16_t* out, size_t frames);
// Linear gain of a volume in hundredths of a dB (-10000 and below: 0).
double MIXvolumeGain(int32_t volume);
// Left and right gains of a pan in hundredths of a dB.
void MIXpanGains(int32_t pan, double& left, double& right);

// Device hooks of the two backends.
int32_t HOSTsdlAudioOpen();
void HOSTsdlAudioClose();
int32_t HOSTheadlessAudioOpen();
void HOSTheadlessAudioClose();
