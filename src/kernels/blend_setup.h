// What the plain sprite kernels share besides the pixel arithmetic: 64-bit
// rectangles for clipping without overflow, the set-up read from the draw
// record, and the row loops of the selected instruction set. Internal.
#pragma once

#include <cstdint>

#include "display/sprite.h"
#include "display/surface.h"
#include "kernels/blend_pixel.h"
#include "kernels/kernel_table.h"

namespace blend {

struct Rect64 {
    int64_t left, top, right, bottom;
};

inline Rect64 widen(const Rect& r) { return Rect64{r.left, r.top, r.right, r.bottom}; }
inline bool isEmpty(const Rect64& r) { return r.right <= r.left || r.bottom <= r.top; }
inline Rect64 boundsOf(const Surface& s) { return Rect64{0, 0, s.width, s.height}; }

// Cuts b to c and moves the same edges of a by the same amounts; true when b
// is still non-empty.
inline bool clipMoving(Rect64& b, const Rect64& c, Rect64& a) {
    if (b.left < c.left) a.left += c.left - b.left, b.left = c.left;
    if (b.top < c.top) a.top += c.top - b.top, b.top = c.top;
    if (b.right > c.right) a.right -= b.right - c.right, b.right = c.right;
    if (b.bottom > c.bottom) a.bottom -= b.bottom - c.bottom, b.bottom = c.bottom;
    return !isEmpty(b);
}

struct DrawSetup {
    int variant;
    RowParams params;
};

// Alpha and tone clamped, the mode normalised, per-pixel alpha, tone and key.
inline DrawSetup setupFrom(const Sprite& record, const uint32_t* addColour, uint32_t colourKey) {
    auto clamp255 = [](int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    int alpha = clamp255(record.alpha);
    const int tone = clamp255(record.toneLevel);
    int mode = record.alphaMode;
    if (mode == 1 && alpha == 255) mode = 0;
    if (mode < 1 || mode > 3) alpha = 255, mode = 0;
    const bool perPixel = (record.drawFlags & 2u) == 0;
    const bool toned = tone < 255;
    const bool keyed = colourKey != NoColourKey;
    DrawSetup setup{variantOf(keyed, perPixel, mode, toned), RowParams{colourKey, alpha, (tone + 1) >> 1, {}}};
    for (int i = 0; i < 4; ++i)
        setup.params.add[i] = addColour ? static_cast<int16_t>(addColour[i] & 0xFFFFu) : int16_t{0};
    return setup;
}

inline const RowFn* activeRows() {
    switch (BLTisa()) {
        case KernelIsa::Avx2: return RowsAvx2;
        case KernelIsa::Sse2: return RowsSse2;
        case KernelIsa::Reference: break;
    }
    return RowsScalar;
}

inline uint32_t* pixelAt(uint8_t* base, int32_t pitch, int64_t x, int64_t y) {
    return reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * pitch) + x;
}

}  // namespace blend
