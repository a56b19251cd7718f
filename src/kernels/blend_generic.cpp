// BLTdraw: the unscaled kernel behind the plain sprite slots, the plain blits
// and every effect mode without a kernel of its own.
#include "kernels/blend.h"
#include "kernels/blend_setup.h"

using namespace blend;

int BLTdraw(int dstSurface, const Rect* dstRect, const Rect* dstClip, const uint32_t*, int srcSurface,
            const Rect* srcRect, const Rect* srcClip, const uint32_t*, int32_t, int32_t, int32_t,
            const int32_t*, const uint32_t* addColour, int32_t, uint32_t colourKey) {
    const Sprite* record = CurrentDrawRecord;
    if (!record || !dstRect || !srcRect) return 0;
    Rect64 s = widen(*srcRect);
    Rect64 d{dstRect->left, dstRect->top, dstRect->left + (s.right - s.left), dstRect->top + (s.bottom - s.top)};
    if (srcClip && !clipMoving(s, widen(*srcClip), d)) return 1;
    if (dstClip && !clipMoving(d, widen(*dstClip), s)) return 1;
    Surface* src = DXGLgetSurf(srcSurface);
    Surface* dst = DXGLgetSurf(dstSurface);
    if (!src || !dst) return 0;
    // Each surface's own bounds clip as well, whatever clips the caller gave.
    if (!clipMoving(s, boundsOf(*src), d) || !clipMoving(d, boundsOf(*dst), s)) return 1;
    uint8_t* srcPixels = DXGLlockSurf(srcSurface, 1);
    uint8_t* dstPixels = DXGLlockSurf(dstSurface, 1);
    if (!srcPixels || !dstPixels) return 0;

    const DrawSetup setup = setupFrom(*record, addColour, colourKey);
    const RowFn row = activeRows()[setup.variant];
    const int width = static_cast<int>(d.right - d.left);
    for (int64_t y = 0; y < d.bottom - d.top; ++y)
        row(pixelAt(dstPixels, dst->pitchBytes, d.left, d.top + y),
            pixelAt(srcPixels, src->pitchBytes, s.left, s.top + y), width, setup.params);
    return 1;
}
