// The FBX container: a 16-byte header and a byte-oriented LZ77-style code with
// 2-bit operation codes. Only decoding lives in the runtime; every step is
// bounded on the input, the output and the match distance.
#pragma once

#include <cstdint>
#include <span>

constexpr uint32_t FbxHeaderSize = 16;

// The unpacked size when `data` holds a whole header with the signature, else 0.
uint32_t FBXgetSize(std::span<const uint8_t> data);
// Unpacks the whole container into `out`, which must hold the unpacked size.
// 1 when exactly that many bytes came out; 0 for a bad header, a too small
// `out`, or blocks that run past the input or the output, reach back before the
// start, or stop producing early.
int32_t FBXdecode(std::span<uint8_t> out, std::span<const uint8_t> data);
// Decodes one block of `in` into `out` starting at `outPos` (earlier output is
// the match history). Returns the bytes produced; *consumed receives the input
// bytes used; *fault is set to 1 when a step would leave `in` or `out` or reach
// back before out[0] (the block stops there), else 0.
uint32_t FBXdecodeBlock(std::span<uint8_t> out, uint32_t outPos, std::span<const uint8_t> in,
                        uint32_t* consumed, int32_t* fault);
// The front-to-back byte copy of a match: overlapping copies repeat the bytes.
inline void FBXcopyMatch(uint8_t* dst, const uint8_t* src, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) dst[i] = src[i];
}

// Loads and unpacks the named container (archives first, then the loose file);
// the same contract as FILEload. FileErrorCode: 32 not found, 33 read failure,
// 34 no memory for the packed bytes, 1 not a container or bad contents.
void* FBXload(const char* name, uint32_t* size, uint32_t offset, uint32_t length);
void* FBXloadW(const char16_t* name, uint32_t* size, uint32_t offset, uint32_t length);
// The same into the caller's buffer of `capacity` bytes, which must hold the
// whole unpacked size even for a window (else FileErrorCode 33).
void FBXread(const char* name, void* buffer, uint32_t capacity, uint32_t* size, uint32_t offset,
             uint32_t length);
void FBXreadW(const char16_t* name, void* buffer, uint32_t capacity, uint32_t* size, uint32_t offset,
              uint32_t length);
