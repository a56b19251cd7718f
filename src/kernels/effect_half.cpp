// The half-size effect: its two roads, the clipping of the reducing road in
// source coordinates, and the reference row of the reduction.
#include "kernels/effect_half.h"

#include <cstdint>

#include "kernels/blend.h"
#include "kernels/effect_frame.h"
#include "kernels/half_rows.h"

namespace {

using fx::Rect64;

// Halves rounding down and up (arithmetic shifts floor also below 0).
constexpr int64_t floorHalf(int64_t v) { return v >> 1; }
constexpr int64_t ceilHalf(int64_t v) { return (v + 1) >> 1; }

// The copying road's call: the source cut to its top-left quarter.
BlitInfo quarterOf(const BlitInfo& info) {
    BlitInfo quarter = info;
    const int64_t hw = (int64_t{info.srcRect.right} - info.srcRect.left) / 2;
    const int64_t hh = (int64_t{info.srcRect.bottom} - info.srcRect.top) / 2;
    quarter.srcRect.right = static_cast<int32_t>(info.srcRect.left + hw);
    quarter.srcRect.bottom = static_cast<int32_t>(info.srcRect.top + hh);
    return quarter;
}

// The reducing road's rectangles: half the destination pixels, H in
// half-scale coordinates (block (x, y) reads source pixels from
// (srcRect.left + 2x, srcRect.top + 2y)) and D where they go.
struct Reduction {
    Rect64 half, dst;
};

// The blocks that lie wholly inside clip (source coordinates), in half-scale ones.
Rect64 blocksInside(const Rect64& clip, const BlitRect& srcRect) {
    return Rect64{ceilHalf(clip.left - srcRect.left), ceilHalf(clip.top - srcRect.top),
                  floorHalf(clip.right - srcRect.left), floorHalf(clip.bottom - srcRect.top)};
}

bool reduction(const BlitInfo& info, Reduction& r) {
    const int64_t hw = (int64_t{info.srcRect.right} - info.srcRect.left) / 2;
    const int64_t hh = (int64_t{info.srcRect.bottom} - info.srcRect.top) / 2;
    r.half = Rect64{0, 0, hw, hh};
    r.dst = Rect64{info.dstRect.left, info.dstRect.top, info.dstRect.left + hw, info.dstRect.top + hh};
    if (blend::isEmpty(r.half)) return false;
    if (info.hasSrcClip && !blend::clipMoving(r.half, blocksInside(blend::widen(info.srcClip), info.srcRect), r.dst))
        return false;
    if (info.hasDstClip && !blend::clipMoving(r.dst, blend::widen(info.dstClip), r.half)) return false;
    if (info.src.pixels && !blend::clipMoving(r.half, blocksInside(blend::boundsOf(info.src), info.srcRect), r.dst))
        return false;
    if (info.dst.pixels && !blend::clipMoving(r.dst, blend::boundsOf(info.dst), r.half)) return false;
    return true;
}

// The reduction's row loops of the selected instruction set.
half::RowFn activeRow() {
    switch (BLTisa()) {
        case KernelIsa::Avx2: return half::RowAvx2;
        case KernelIsa::Sse2: return half::RowSse2;
        case KernelIsa::Reference: break;
    }
    return half::RowScalar;
}

// Whether a destination row shares bytes with the source rows it reads; such
// a row runs the reference, which reads each block just before its pixel.
bool meets(const uint32_t* dst, int count, const uint32_t* row) {
    const auto d = reinterpret_cast<uintptr_t>(dst), r = reinterpret_cast<uintptr_t>(row);
    const auto bytes = static_cast<uintptr_t>(count) * 4;
    return d < r + 2 * bytes && r < d + bytes;
}

// One block as the reduction defines it: the unkeyed pixels, opaque, summed
// per byte; the destination pixel added once for each keyed one.
uint32_t reducedPixel(const uint32_t (&block)[4], uint32_t d, uint32_t key) {
    int sums[4] = {};
    int n = 0;
    for (uint32_t p : block) {
        const uint32_t q = p | 0xFF000000u;
        if (q == key) continue;
        for (int i = 0; i < 4; ++i) sums[i] += blend::byteOf(q, i);
        ++n;
    }
    if (n == 0) return d;
    for (int i = 0; i < 4; ++i) sums[i] += (4 - n) * blend::byteOf(d, i);
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= static_cast<uint32_t>(sums[i] >> 2) << (8 * i);
    return out;
}

void rowReference(uint32_t* dst, const uint32_t* row0, const uint32_t* row1, int count, uint32_t key) {
    for (int i = 0; i < count; ++i) {
        const uint32_t block[4] = {row0[2 * i], row0[2 * i + 1], row1[2 * i], row1[2 * i + 1]};
        dst[i] = reducedPixel(block, dst[i], key);
    }
}

int reduce(const BlitInfo& info) {
    Reduction r{};
    if (!info.src.pixels || !info.dst.pixels || !reduction(info, r)) return 1;
    const int count = static_cast<int>(r.dst.right - r.dst.left);
    const half::RowFn fast = activeRow();
    for (int64_t y = 0; y < r.dst.bottom - r.dst.top; ++y) {
        uint32_t* dst = fx::pixelAt(info.dst, r.dst.left, r.dst.top + y);
        const int64_t sx = info.srcRect.left + 2 * r.half.left, sy = info.srcRect.top + 2 * (r.half.top + y);
        const uint32_t* row0 = fx::pixelAt(info.src, sx, sy);
        const uint32_t* row1 = fx::pixelAt(info.src, sx, sy + 1);
        const bool apart = !meets(dst, count, row0) && !meets(dst, count, row1);
        (apart ? fast : half::RowScalar)(dst, row0, row1, count, info.colourKey);
    }
    return 1;
}

}  // namespace

constinit const half::RowFn half::RowScalar = &rowReference;

bool BLThalfVisible(const BlitInfo& info, HalfRoad road) {
    if (road == HalfRoad::CopyQuarter) {
        BlitRect s{}, d{};
        return BLTclipUnscaled(quarterOf(info), s, d);
    }
    Reduction r{};
    return reduction(info, r);
}

int BLTblendHalf(const BlitInfo& info, HalfRoad road) {
    return road == HalfRoad::CopyQuarter ? BLTblend(quarterOf(info)) : reduce(info);
}
