// The compositing arithmetic of the picture loads that paint a picture over an
// existing surface: alpha-aware blending of 32-bit B, G, R, A pixels, clipped
// to every buffer involved.
#pragma once

#include <cstdint>

// A 32-bit pixel buffer: `height` rows of `width` pixels, `pitch` bytes apart.
struct PicPixels {
    uint8_t* pixels;
    int width;
    int height;
    int pitch;
};

// One destination pixel D painted with source pixel S (both 0xAARRGGBB).
uint32_t PICblendOver(uint32_t d, uint32_t s);
// One pixel of the paired paint: `colour` is blended with `picColour` by the
// coverage in byte 0 of `mask` and of `picMask`; the mask's bytes 0 to 2 grow.
void PICblendPair(uint32_t& colour, uint32_t& mask, uint32_t picColour, uint32_t picMask);
// Paints `picture` over `surface` with its top-left corner at (x, y); only the
// pixels inside both are touched. 0 when a buffer is missing or empty, else 1.
int PICcompositeAdd(const PicPixels& surface, const PicPixels& picture, int x, int y);
// Paints `colourPic` over `colourSurf` and grows `maskSurf` with `maskPic`, all
// placed at (x, y); only pixels inside all four are touched. 0 when a buffer is
// missing or empty, else 1.
int PICcompositeAddPair(const PicPixels& colourSurf, const PicPixels& maskSurf, const PicPixels& colourPic,
                        const PicPixels& maskPic, int x, int y);
