// Pixel-row converters between the picture formats the loaders meet: palette
// indices, 16-bit 5:5:5 (red highest), 24-bit B, G, R and 32-bit B, G, R, A.
// Each converts `height` rows of `width` pixels; the steps are the byte
// distances from one row to the next and may be negative (bottom-up sources).
#pragma once

#include <cstddef>
#include <cstdint>

// A palette holds 256 entries 0xAARRGGBB (the file's B, G, R, reserved bytes).
using PixPalette = const uint32_t*;

// 5-bit channel to 8 bits: (v << 3) + 7, but 0 stays 0.
constexpr uint8_t PIXexpand5(uint32_t v) { return v ? static_cast<uint8_t>(((v & 31u) << 3) + 7u) : 0; }

// Palette index -> 555 of the entry.
void PIXconv8to555(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                   ptrdiff_t dstStep, PixPalette palette);
// 555 -> 555 row copy.
void PIXconv555to555(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                     ptrdiff_t dstStep);
// B, G, R -> 555.
void PIXconv24to555(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                    ptrdiff_t dstStep);
// B, G, R, A -> 555 (alpha dropped).
void PIXconv32to555(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                    ptrdiff_t dstStep);
// Palette index -> B, G, R of the entry.
void PIXconv8to24(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                  ptrdiff_t dstStep, PixPalette palette);
// 555 -> B, G, R, each channel expanded.
void PIXconv555to24(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                    ptrdiff_t dstStep);
// B, G, R row copy.
void PIXconv24to24(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                   ptrdiff_t dstStep);
// B, G, R, A -> B, G, R (alpha dropped).
void PIXconv32to24(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                   ptrdiff_t dstStep);
// Palette index -> the whole entry (its fourth byte becomes alpha).
void PIXconv8to32(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                  ptrdiff_t dstStep, PixPalette palette);
// 555 -> B, G, R, A with each channel expanded and alpha 0.
void PIXconv555to32(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                    ptrdiff_t dstStep);
// B, G, R -> B, G, R, A with alpha 0.
void PIXconv24to32(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                   ptrdiff_t dstStep);
// B, G, R, A row copy.
void PIXconv32to32(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                   ptrdiff_t dstStep);
