// BLTblendScaled: nearest-pixel zoom and mirroring with 16.16 steps. The
// reference walks every visible destination pixel in order, stepping the
// source as the 16.16 steps describe; the fast paths compute each sampled
// column once per call and hand the SIMD loops a row of column indices. Where
// source and destination meet in one buffer the reference walk runs on every
// instruction set, since its order decides which pixels are read already
// drawn. Pixels whose sample would fall outside the source are skipped.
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

int64_t sampleOf(const Axis& axis, int64_t i) { return axis.start + axis.sign * ((i * axis.step) >> 16); }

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

// The destination steps [iLo, iHi) x [jLo, jHi) inside the clip.
struct Span {
    int64_t iLo, iHi, jLo, jHi;
    bool empty() const { return iHi <= iLo || jHi <= jLo; }
};

Span visible(const Rect64& dr, const Rect64& clip) {
    return Span{clip.left > dr.left ? clip.left - dr.left : 0, (clip.right < dr.right ? clip.right : dr.right) - dr.left,
                clip.top > dr.top ? clip.top - dr.top : 0, (clip.bottom < dr.bottom ? clip.bottom : dr.bottom) - dr.top};
}

// A walk position on one axis after i steps, as the 16.16 stepping reaches it.
struct Stepper {
    int64_t pos, acc, whole, frac;
    int sign;
    Stepper(const Axis& a, int64_t i)
        : pos(sampleOf(a, i)), acc((i * (a.step & 0xFFFF)) & 0xFFFF), whole((a.step >> 16) * a.sign),
          frac(a.step & 0xFFFF), sign(a.sign) {}
    void next() {
        pos += whole;
        acc += frac;
        if (acc >= 65536) pos += sign, acc -= 65536;
    }
};

struct Walk {
    const BlitInfo& info;
    Rect64 dr;
    Axis ax, ay;
    Span span;  // inside the clip
    DrawSetup setup;
};

// The walk as the stepping describes it, pixel by pixel, from the first
// visible row and column: the reference.
void walkReference(const Walk& w) {
    const RowFn pixel = RowsScalar[static_cast<size_t>(w.setup.variant)];
    const BlitPlane& src = w.info.src;
    Stepper row(w.ay, w.span.jLo);
    for (int64_t j = w.span.jLo; j < w.span.jHi; ++j, row.next()) {
        if (row.pos < 0 || row.pos >= src.height) continue;
        Stepper col(w.ax, w.span.iLo);
        for (int64_t i = w.span.iLo; i < w.span.iHi; ++i, col.next())
            if (col.pos >= 0 && col.pos < src.width)
                pixel(pixelAt(w.info.dst, w.dr.left + i, w.dr.top + j), pixelAt(src, col.pos, row.pos), 1,
                      w.setup.params);
    }
}

// Each sampled column and row computed once per run of up to Run of them, then
// the run drawn by the SIMD loops. Source and destination do not meet, so the
// order of the runs does not matter.
void walkFast(const Walk& w) {
    Span s = w.span;
    keepInside(w.ax, w.info.src.width, s.iLo, s.iHi);
    keepInside(w.ay, w.info.src.height, s.jLo, s.jHi);
    if (s.empty()) return;
    const SampledFn draw = activeLoops().sampled[static_cast<size_t>(w.setup.variant)];
    constexpr int Run = SampledRunMax;
    int32_t cols[Run], rows[Run];
    for (int64_t i0 = s.iLo; i0 < s.iHi; i0 += Run) {
        const int width = static_cast<int>(s.iHi - i0 < Run ? s.iHi - i0 : Run);
        for (int k = 0; k < width; ++k) cols[k] = static_cast<int32_t>(sampleOf(w.ax, i0 + k));
        for (int64_t j0 = s.jLo; j0 < s.jHi; j0 += Run) {
            const int height = static_cast<int>(s.jHi - j0 < Run ? s.jHi - j0 : Run);
            for (int k = 0; k < height; ++k) rows[k] = static_cast<int32_t>(sampleOf(w.ay, j0 + k));
            const SampledBlock block{pixelAt(w.info.dst, w.dr.left + i0, w.dr.top + j0), w.info.dst.pitchBytes,
                                     w.info.src.pixels, w.info.src.pitchBytes, w.info.src.width, cols, width, rows,
                                     height};
            draw(block, w.setup.params);
        }
    }
}

// The bytes from the first to one past the last pixel of r in p.
struct ByteSpan {
    uintptr_t lo, hi;
};
ByteSpan bytesOf(const BlitPlane& p, const Rect64& r) {
    const auto at = [&](int64_t x, int64_t y) {
        return reinterpret_cast<uintptr_t>(p.pixels) + static_cast<uintptr_t>(y * p.pitchBytes + x * 4);
    };
    return ByteSpan{at(r.left, r.top), at(r.right, r.bottom - 1)};
}

// Whether the sampled source area and the drawn destination area share a
// pixel: a rectangle test within one plane, a byte-range test for two views
// of one buffer.
bool sourceMeetsDestination(const Walk& w) {
    Span s = w.span;
    keepInside(w.ax, w.info.src.width, s.iLo, s.iHi);
    keepInside(w.ay, w.info.src.height, s.jLo, s.jHi);
    if (s.empty()) return false;
    const auto range = [](const Axis& a, int64_t lo, int64_t hi, int64_t& from, int64_t& to) {
        const int64_t first = sampleOf(a, lo), last = sampleOf(a, hi - 1);
        from = first < last ? first : last;
        to = (first < last ? last : first) + 1;
    };
    Rect64 read{};
    range(w.ax, s.iLo, s.iHi, read.left, read.right);
    range(w.ay, s.jLo, s.jHi, read.top, read.bottom);
    const Rect64 written{w.dr.left + s.iLo, w.dr.top + s.jLo, w.dr.left + s.iHi, w.dr.top + s.jHi};
    const BlitPlane &src = w.info.src, &dst = w.info.dst;
    if (src.pixels == dst.pixels && src.pitchBytes == dst.pitchBytes) return meet(read, written);
    const ByteSpan a = bytesOf(src, read), b = bytesOf(dst, written);
    return a.lo < b.hi && b.lo < a.hi;
}

}  // namespace

int BLTblendScaled(const BlitInfo& info) {
    const Rect64 dr = widen(info.dstRect);
    if (isEmpty(dr)) return 1;
    if (!info.src.pixels || !info.dst.pixels) return 0;
    // The clip never reaches outside the destination, given or not.
    Rect64 clip = boundsOf(info.dst), unused{};
    if (info.hasDstClip) clipMoving(clip, widen(info.dstClip), unused);
    if (isEmpty(clip)) return 1;
    const Walk w{info,
                 dr,
                 axisOf(info.srcRect.left, info.srcRect.right, dr.right - dr.left),
                 axisOf(info.srcRect.top, info.srcRect.bottom, dr.bottom - dr.top),
                 visible(dr, clip),
                 setupFrom(info)};
    if (w.span.empty()) return 1;
    if (BLTisa() == KernelIsa::Reference || sourceMeetsDestination(w))
        walkReference(w);
    else
        walkFast(w);
    return 1;
}
