// BLTdrawScaled: nearest-pixel zoom and mirroring with 16.16 steps. The
// reference walks every destination pixel as the stepping describes; the fast
// paths compute the first visible pixel and each sampled column in closed form,
// gather a run of source pixels and hand it to the unscaled row loops. Pixels
// whose sample would fall outside the source surface are skipped.
#include "kernels/blend.h"
#include "kernels/blend_setup.h"

using namespace blend;

namespace {

// One axis of the walk: sample(i) = start + sign * floor(i * step / 65536).
struct Axis {
    int64_t start;
    int sign;
    int64_t step;  // |ratio| in 1/65536, 64-bit so wide sources cannot overflow
};

Axis axisOf(int64_t srcFrom, int64_t srcTo, int64_t dstSize) {
    const int64_t ratio = ((srcTo - srcFrom) * 65536) / dstSize;  // truncated toward zero
    return Axis{srcFrom, ratio < 0 ? -1 : (ratio > 0 ? 1 : 0), ratio < 0 ? -ratio : ratio};
}

// Narrows [lo, hi) to the steps i whose sample lies in [0, limit).
void keepInside(const Axis& axis, int64_t limit, int64_t& lo, int64_t& hi) {
    if (axis.sign == 0) {
        if (axis.start < 0 || axis.start >= limit) hi = lo;
        return;
    }
    // floor(i * step / 65536) must lie in [fLo, fHi].
    const int64_t fLo = axis.sign > 0 ? -axis.start : axis.start - (limit - 1);
    const int64_t fHi = axis.sign > 0 ? limit - 1 - axis.start : axis.start;
    if (fHi < 0 || fHi < fLo) {
        hi = lo;
        return;
    }
    const int64_t first = fLo <= 0 ? 0 : (fLo * 65536 + axis.step - 1) / axis.step;
    const int64_t end = ((fHi + 1) * 65536 - 1) / axis.step + 1;
    if (first > lo) lo = first;
    if (end < hi) hi = end;
}

// The walk as the stepping describes it, pixel by pixel: the reference.
void walkReference(const Rect64& dr, const Rect64& clip, const Axis& ax, const Axis& ay, const Surface& src,
                   uint8_t* srcPixels, const Surface& dst, uint8_t* dstPixels, const DrawSetup& setup) {
    const RowFn pixel = RowsScalar[setup.variant];
    const int64_t wholeX = (ax.step >> 16) * ax.sign, fracX = ax.step & 0xFFFF;
    const int64_t wholeY = (ay.step >> 16) * ay.sign, fracY = ay.step & 0xFFFF;
    int64_t row = ay.start, accY = 0;
    for (int64_t y = dr.top; y < dr.bottom; ++y) {
        if (y >= clip.bottom) break;
        if (y >= clip.top) {
            int64_t col = ax.start, accX = 0;
            for (int64_t x = dr.left; x < dr.right; ++x) {
                if (x >= clip.right) break;
                if (x >= clip.left && col >= 0 && col < src.width && row >= 0 && row < src.height)
                    pixel(pixelAt(dstPixels, dst.pitchBytes, x, y), pixelAt(srcPixels, src.pitchBytes, col, row), 1,
                          setup.params);
                col += wholeX;
                accX += fracX;
                if (accX >= 65536) col += ax.sign, accX -= 65536;
            }
        }
        row += wholeY;
        accY += fracY;
        if (accY >= 65536) row += ay.sign, accY -= 65536;
    }
}

void walkFast(const Rect64& dr, const Rect64& clip, const Axis& ax, const Axis& ay, const Surface& src,
              uint8_t* srcPixels, const Surface& dst, uint8_t* dstPixels, const DrawSetup& setup) {
    int64_t iLo = clip.left > dr.left ? clip.left - dr.left : 0;
    int64_t iHi = (clip.right < dr.right ? clip.right : dr.right) - dr.left;
    int64_t jLo = clip.top > dr.top ? clip.top - dr.top : 0;
    int64_t jHi = (clip.bottom < dr.bottom ? clip.bottom : dr.bottom) - dr.top;
    keepInside(ax, src.width, iLo, iHi);
    keepInside(ay, src.height, jLo, jHi);
    if (iHi <= iLo || jHi <= jLo) return;

    const RowFn row = activeRows()[setup.variant];
    const bool plainCopy = setup.variant == 0;  // untoned, unkeyed, no alpha: gather into place
    constexpr int Run = 256;
    uint32_t gathered[Run];
    for (int64_t j = jLo; j < jHi; ++j) {
        const int64_t srcRow = ay.start + ay.sign * ((j * ay.step) >> 16);
        const uint32_t* from = pixelAt(srcPixels, src.pitchBytes, 0, srcRow);
        uint32_t* to = pixelAt(dstPixels, dst.pitchBytes, dr.left + iLo, dr.top + j);
        int64_t pos = iLo * ax.step;
        for (int64_t i = iLo; i < iHi;) {
            const int n = static_cast<int>(iHi - i < Run ? iHi - i : Run);
            uint32_t* out = plainCopy ? to : gathered;
            for (int k = 0; k < n; ++k, pos += ax.step) out[k] = from[ax.start + ax.sign * (pos >> 16)];
            if (!plainCopy) row(to, gathered, n, setup.params);
            to += n;
            i += n;
        }
    }
}

}  // namespace

int BLTdrawScaled(int dstSurface, const Rect* dstRect, const Rect* dstClip, const uint32_t*, int srcSurface,
                  const Rect* srcRect, const Rect*, const uint32_t*, int32_t, int32_t, int32_t, const int32_t*,
                  const uint32_t* addColour, int32_t, uint32_t colourKey) {
    const Sprite* record = CurrentDrawRecord;
    if (!record || !dstRect || !srcRect) return 0;
    const Rect64 dr = widen(*dstRect);
    if (isEmpty(dr)) return 1;
    Surface* src = DXGLgetSurf(srcSurface);
    Surface* dst = DXGLgetSurf(dstSurface);
    if (!src || !dst) return 0;
    uint8_t* srcPixels = DXGLlockSurf(srcSurface, 1);
    uint8_t* dstPixels = DXGLlockSurf(dstSurface, 1);
    if (!srcPixels || !dstPixels) return 0;

    const DrawSetup setup = setupFrom(*record, addColour, colourKey);
    // The clip never reaches outside the destination, given or not.
    Rect64 clip = boundsOf(*dst), unused{};
    if (dstClip) clipMoving(clip, widen(*dstClip), unused);
    if (isEmpty(clip)) return 1;
    const Axis ax = axisOf(srcRect->left, srcRect->right, dr.right - dr.left);
    const Axis ay = axisOf(srcRect->top, srcRect->bottom, dr.bottom - dr.top);
    if (BLTisa() == KernelIsa::Reference)
        walkReference(dr, clip, ax, ay, *src, srcPixels, *dst, dstPixels, setup);
    else
        walkFast(dr, clip, ax, ay, *src, srcPixels, *dst, dstPixels, setup);
    return 1;
}
