// Pixel-row converters of the picture loaders. Every converter walks rows with
// signed byte steps, so a bottom-up file is read by starting at its last row.
#include "display/pixel_convert.h"

#include <cstring>

#include "host/bytes.h"

namespace {

// Runs `perPixel(srcPixel, dstPixel)` over every pixel of every row.
template <size_t SrcBytes, size_t DstBytes, typename PerPixel>
void convertRows(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                 ptrdiff_t dstStep, PerPixel perPixel) {
    // Each row start is computed afresh from its row number, so padding at the end of a row is
    // skipped and a negative step works: with srcStep -8, rows 0, 1 and 2 are read at src, src - 8
    // and src - 16. A width or height of zero or less converts nothing.
    for (int row = 0; row < height; ++row) {
        const uint8_t* s = src + row * srcStep;
        uint8_t* d = dst + row * dstStep;
        for (int x = 0; x < width; ++x, s += SrcBytes, d += DstBytes) perPixel(s, d);
    }
}

// Serves the pairs whose two formats match. Bytes between the end of a row's pixels and the next
// row are left untouched in the destination, and the two rows must not overlap because of memcpy.
void copyRows(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
              ptrdiff_t dstStep, size_t bytesPerPixel) {
    // A negative width would turn into a huge size_t in the memcpy length below.
    if (width <= 0) return;
    for (int row = 0; row < height; ++row)
        std::memcpy(dst + row * dstStep, src + row * srcStep, static_cast<size_t>(width) * bytesPerPixel);
}

// Keeps the top five bits of each channel by truncation and leaves bit 15 clear. For b 0x10, g
// 0x80, r 0xFF the parts are 0x0002, 0x0200 and 0x7C00, giving 0x7E02.
uint16_t to555(uint8_t b, uint8_t g, uint8_t r) {
    return static_cast<uint16_t>((r & 0xF8u) << 7 | (g & 0xF8u) << 2 | b >> 3);
}

// Same packing from a 0xAARRGGBB entry, whose top byte is masked away: 0x00FF8010 also gives
// 0x7E02.
uint16_t paletteTo555(uint32_t c) {
    return static_cast<uint16_t>((c & 0xF80000u) >> 9 | (c & 0xF800u) >> 6 | (c & 0xF8u) >> 3);
}

// Ignores bit 15 and writes three bytes only, so a 4-byte destination must set its last byte
// itself. 0x7E02 splits into 2, 16 and 31, which expand to 23, 135 and 255.
void expand555(uint16_t v, uint8_t* d) {
    d[0] = PIXexpand5(v & 31u);
    d[1] = PIXexpand5((v >> 5) & 31u);
    d[2] = PIXexpand5((v >> 10) & 31u);
}

}  // namespace

void PIXconv8to555(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                   ptrdiff_t dstStep, PixPalette palette) {
    // The index is not range-checked, so the palette needs all 256 entries even when the picture
    // uses few.
    convertRows<1, 2>(src, width, height, dst, srcStep, dstStep,
                      [palette](const uint8_t* s, uint8_t* d) { storeU16(d, paletteTo555(palette[*s])); });
}

void PIXconv555to555(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                     ptrdiff_t dstStep) {
    // Bit 15 survives here, whereas the conversions that pack to 555 clear it.
    copyRows(src, width, height, dst, srcStep, dstStep, 2);
}

void PIXconv24to555(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                    ptrdiff_t dstStep) {
    convertRows<3, 2>(src, width, height, dst, srcStep, dstStep,
                      [](const uint8_t* s, uint8_t* d) { storeU16(d, to555(s[0], s[1], s[2])); });
}

void PIXconv32to555(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                    ptrdiff_t dstStep) {
    convertRows<4, 2>(src, width, height, dst, srcStep, dstStep,
                      [](const uint8_t* s, uint8_t* d) { storeU16(d, to555(s[0], s[1], s[2])); });
}

void PIXconv8to24(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                  ptrdiff_t dstStep, PixPalette palette) {
    // Shifting the entry apart puts blue first whatever the byte order of the host.
    convertRows<1, 3>(src, width, height, dst, srcStep, dstStep, [palette](const uint8_t* s, uint8_t* d) {
        const uint32_t c = palette[*s];
        d[0] = static_cast<uint8_t>(c);
        d[1] = static_cast<uint8_t>(c >> 8);
        d[2] = static_cast<uint8_t>(c >> 16);
    });
}

void PIXconv555to24(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                    ptrdiff_t dstStep) {
    convertRows<2, 3>(src, width, height, dst, srcStep, dstStep,
                      [](const uint8_t* s, uint8_t* d) { expand555(loadU16(s), d); });
}

void PIXconv24to24(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                   ptrdiff_t dstStep) {
    copyRows(src, width, height, dst, srcStep, dstStep, 3);
}

void PIXconv32to24(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                   ptrdiff_t dstStep) {
    convertRows<4, 3>(src, width, height, dst, srcStep, dstStep,
                      [](const uint8_t* s, uint8_t* d) { std::memcpy(d, s, 3); });
}

void PIXconv8to32(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                  ptrdiff_t dstStep, PixPalette palette) {
    convertRows<1, 4>(src, width, height, dst, srcStep, dstStep,
                      [palette](const uint8_t* s, uint8_t* d) { storeU32(d, palette[*s]); });
}

void PIXconv555to32(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                    ptrdiff_t dstStep) {
    convertRows<2, 4>(src, width, height, dst, srcStep, dstStep, [](const uint8_t* s, uint8_t* d) {
        expand555(loadU16(s), d);
        // Without this the destination's old byte would remain as alpha.
        d[3] = 0;
    });
}

void PIXconv24to32(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                   ptrdiff_t dstStep) {
    // Source and destination must be separate buffers: working forwards in place, the first
    // pixel's fourth byte would overwrite the second pixel's blue before it is read.
    convertRows<3, 4>(src, width, height, dst, srcStep, dstStep, [](const uint8_t* s, uint8_t* d) {
        std::memcpy(d, s, 3);
        d[3] = 0;
    });
}

void PIXconv32to32(const uint8_t* src, int width, int height, uint8_t* dst, ptrdiff_t srcStep,
                   ptrdiff_t dstStep) {
    // Alpha is carried over unchanged, not zeroed as in the conversions from 555 and 24-bit.
    copyRows(src, width, height, dst, srcStep, dstStep, 4);
}
