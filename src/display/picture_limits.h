// The largest pictures the loaders accept. A picture's header is outside
// input: a few bytes may claim any size, so a header beyond these limits is
// refused before anything is allocated for it. A game's largest pictures
// (scrolling backgrounds, staff rolls) are a few thousand pixels a side.
#pragma once

#include <cstdint>

#include "display/surface.h"

constexpr int64_t PictureMaxSide = 16384;            // pixels, width or height
constexpr int64_t PictureMaxBytes = SurfaceMaxBytes;  // of 32-bit pixels: a surface's most
// The most libpng may allocate for one chunk's data (or a compressed chunk
// once unpacked); the picture needs only its header, palette and
// transparency chunks, so larger chunks claim more than a picture holds.
constexpr uint32_t PngChunkMaxBytes = 8 * 1024 * 1024;

// True when a width x height picture of 32-bit pixels is within the limits.
constexpr bool PICwithinLimits(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= PictureMaxSide && height <= PictureMaxSide &&
           width * height * 4 <= PictureMaxBytes;
}
