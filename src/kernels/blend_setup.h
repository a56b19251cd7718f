// What the plain sprite kernels share besides the pixel arithmetic: 64-bit
// rectangles for clipping without overflow, the set-up read from the draw
// settings, and the loops of the selected instruction set. Internal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/blend_pixel.h"
#include "kernels/blit_info.h"
#include "kernels/cpu_simd.h"

namespace blend {

struct Rect64 {
    int64_t left, top, right, bottom;
};

inline Rect64 widen(const BlitRect& r) { return Rect64{r.left, r.top, r.right, r.bottom}; }
inline bool isEmpty(const Rect64& r) { return r.right <= r.left || r.bottom <= r.top; }
inline Rect64 boundsOf(const BlitPlane& p) { return Rect64{0, 0, p.width, p.height}; }
inline bool meet(const Rect64& a, const Rect64& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Cuts b to c and moves the same edges of a by the same amounts; true when b
// is still non-empty.
inline bool clipMoving(Rect64& b, const Rect64& c, Rect64& a) {
    if (b.left < c.left) a.left += c.left - b.left, b.left = c.left;
    if (b.top < c.top) a.top += c.top - b.top, b.top = c.top;
    if (b.right > c.right) a.right -= b.right - c.right, b.right = c.right;
    if (b.bottom > c.bottom) a.bottom -= b.bottom - c.bottom, b.bottom = c.bottom;
    return !isEmpty(b);
}

// The clipping of the unscaled kernels (BLTclipUnscaled) in 64 bits, so no
// edge can overflow.
inline bool clipUnscaled(const BlitInfo& info, Rect64& s, Rect64& d) {
    s = widen(info.srcRect);
    d = Rect64{info.dstRect.left, info.dstRect.top, int64_t{info.dstRect.left} + (s.right - s.left),
               int64_t{info.dstRect.top} + (s.bottom - s.top)};
    if (info.hasSrcClip && !clipMoving(s, widen(info.srcClip), d)) return false;
    if (info.hasDstClip && !clipMoving(d, widen(info.dstClip), s)) return false;
    if (isEmpty(s) || isEmpty(d)) return false;
    // Each plane's own bounds clip as well, whatever clips the caller gave.
    if (info.src.pixels && !clipMoving(s, boundsOf(info.src), d)) return false;
    if (info.dst.pixels && !clipMoving(d, boundsOf(info.dst), s)) return false;
    return true;
}

// The draw settings read once per call: the variant of the 32 and what its
// loops need.
struct DrawSetup {
    int variant;
    RowParams params;
};

// Alpha and tone clamped, the mode normalised, per-pixel alpha, tone and key.
inline DrawSetup setupFrom(const BlitInfo& info) {
    auto clamp255 = [](int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    int alpha = clamp255(info.draw.alpha);
    const int tone = clamp255(info.draw.toneLevel);
    int mode = info.draw.alphaMode;
    if (mode == 1 && alpha == 255) mode = 0;
    if (mode < 1 || mode > 3) alpha = 255, mode = 0;
    const bool keyed = info.colourKey != BlitNoKey;
    DrawSetup setup{variantOf(keyed, !info.draw.ignorePixelAlpha, mode, tone < 255),
                    RowParams{info.colourKey, alpha, (tone + 1) >> 1, {}}};
    for (size_t i = 0; i < 4; ++i) setup.params.add[i] = static_cast<int16_t>(info.addColour[i] & 0xFFFFu);
    return setup;
}

// The loops of the selected instruction set.
inline const Loops& activeLoops() {
    switch (BLTisa()) {
        case KernelIsa::Avx2: return LoopsAvx2;
        case KernelIsa::Sse2: return LoopsSse2;
        case KernelIsa::Reference: break;
    }
    return LoopsScalar;
}

inline uint32_t* pixelAt(const BlitPlane& p, int64_t x, int64_t y) {
    return reinterpret_cast<uint32_t*>(p.pixels + static_cast<ptrdiff_t>(y) * p.pitchBytes) + x;
}

}  // namespace blend
