// The packed loops, written once over a vector-traits type (128-bit SSE2 or
// 256-bit AVX2). A pixel's bytes are split into two vectors of 16-bit lanes:
// the even bytes (B, R) and the odd bytes (G, A), each either as its value or
// shifted into the lane's high byte, so that a weight term (c * w) >> 7 is one
// high product of c << 8 and the doubled weight 2w, exactly as the scalar
// arithmetic gives it. Included only by blend_rows_sse2.cpp and
// blend_rows_avx2.cpp, after their target setting; it calls no inline function
// of another header (tails and fallbacks go through the scalar tables), so
// nothing compiled for AVX2 can be merged into code that runs without it.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "kernels/blend_pixel.h"

namespace {

using blend::RowParams;

// The per-call vectors of one variant's loop.
template <class V>
struct Constants {
    using T = typename V::T;
    T highBytes, lowBytes, alphaMask, one, full2, evenMask, max255, key;
    T toneEven, toneOdd;  // doubled tone weights of B, R and of G, A (A keeps its value)
    T addEven, addOdd;    // add colour of B, R and of G, A
    T alphaW2, alphaWInv2, alphaP1;

    explicit Constants(const RowParams& p)
        : highBytes(V::set16(static_cast<int16_t>(0xFF00))),
          lowBytes(V::set16(0x00FF)),
          alphaMask(V::set32(0xFF000000u)),
          one(V::set16(1)),
          full2(V::set16(256)),
          evenMask(V::set16(static_cast<int16_t>(0xFFFE))),
          max255(V::set16(255)),
          key(V::set32(p.key)),
          toneEven(V::set16(static_cast<int16_t>(2 * p.toneWeight))),
          toneOdd(V::set32(pair(static_cast<uint16_t>(2 * p.toneWeight), 256))),
          addEven(V::set32(pair(static_cast<uint16_t>(p.add[0]), static_cast<uint16_t>(p.add[2])))),
          addOdd(V::set32(pair(static_cast<uint16_t>(p.add[1]), static_cast<uint16_t>(p.add[3])))),
          alphaW2(V::set16(static_cast<int16_t>(((p.alpha + 1) >> 1) * 2))),
          alphaWInv2(V::set16(static_cast<int16_t>(256 - ((p.alpha + 1) >> 1) * 2))),
          alphaP1(V::set16(static_cast<int16_t>(p.alpha + 1))) {}

    static uint32_t pair(uint16_t low, uint16_t high) { return uint32_t{low} | uint32_t{high} << 16; }
};

// The toned pixels: B, G, R weighted by the tone, A kept, the add colour added
// and each byte clamped to 0..255.
template <class V>
inline typename V::T tone(typename V::T s0, const Constants<V>& c) {
    const auto clamp = [&](typename V::T v) { return V::min16(V::max16(v, V::zero()), c.max255); };
    const auto even = clamp(V::adds16(V::mulhi16u(V::template slli16<8>(s0), c.toneEven), c.addEven));
    const auto odd = clamp(V::adds16(V::mulhi16u(V::and_(s0, c.highBytes), c.toneOdd), c.addOdd));
    return V::or_(even, V::template slli16<8>(odd));
}

// One step of V::Pixels pixels: s0 the source pixels, dst their destination.
template <class V, int Variant>
inline __attribute__((always_inline)) void stepSimd(uint32_t* dst, typename V::T s0, const Constants<V>& c) {
    using T = typename V::T;
    constexpr bool keyed = Variant & blend::VarKeyed;
    constexpr bool perPixel = Variant & blend::VarPerPixel;
    constexpr int mode = (Variant >> blend::VarModeShift) & 3;
    constexpr bool toned = Variant & blend::VarToned;

    const T s = toned ? tone<V>(s0, c) : s0;
    T r = s;
    T d{};
    if constexpr (keyed || mode != 0 || perPixel) d = V::load(dst);
    if constexpr (mode != 0 || perPixel) {
        bool copy = false;
        if constexpr (perPixel) {
            // Whole-vector shortcuts of the weight term: alpha 0 changes nothing in
            // any mode; alpha 255 in the plain mode is an exact copy.
            if (V::allZero(s, c.alphaMask)) return;
            if constexpr (mode == 0) copy = V::allSet(s, c.alphaMask);
        }
        if (!copy) {
            T w2 = c.alphaW2, inv2 = c.alphaWInv2;
            if constexpr (perPixel) {
                T a = V::alphaLanes(s);
                if constexpr (mode != 0) a = V::template srli16<8>(V::subsu16(V::mullo16(a, c.alphaP1), c.one));
                w2 = V::and_(V::add16(a, c.one), c.evenMask);
                inv2 = V::sub16(c.full2, w2);
            }
            const T te = V::mulhi16u(V::template slli16<8>(s), w2);
            const T to = V::mulhi16u(V::and_(s, c.highBytes), w2);
            T re, ro;
            if constexpr (mode <= 1) {
                re = V::add16(te, V::mulhi16u(V::template slli16<8>(d), inv2));
                ro = V::add16(to, V::mulhi16u(V::and_(d, c.highBytes), inv2));
            } else if constexpr (mode == 2) {
                re = V::min16(V::add16(V::and_(d, c.lowBytes), te), c.max255);
                ro = V::min16(V::add16(V::template srli16<8>(d), to), c.max255);
            } else {
                re = V::subsu16(V::and_(d, c.lowBytes), te);
                ro = V::subsu16(V::template srli16<8>(d), to);
            }
            r = V::or_(re, V::template slli16<8>(ro));
        }
    }
    if constexpr (keyed) r = V::select(V::cmpeq32(s0, c.key), d, r);
    V::store(dst, r);
}

// Where a row's source pixels come from.
enum class From {
    Row,      // dst[i] from src[i]
    Sampled,  // dst[i] from src[cols[i]], src being a source row, the columns planned
    Near,     // the same, every group of the plan within one load
};

// The source pixels of step i.
template <class V, From Source>
inline __attribute__((always_inline)) typename V::T sourceAt(const uint32_t* src, const typename V::Plan* plan, int i) {
    if constexpr (Source == From::Row) return V::load(src + i);
    else return V::template sample<Source == From::Near>(src, *plan, i);
}

// The pixels from `from` on that fill no whole step.
template <int Variant, From Source>
inline void tailScalar(uint32_t* dst, const uint32_t* src, const int32_t* cols, int from, int count, const RowParams& p) {
    if (from >= count) return;
    if constexpr (Source != From::Row) blend::SampledRowsScalar[Variant](dst + from, src, cols + from, count - from, p);
    else blend::RowsScalar[Variant](dst + from, src + from, count - from, p);
}

// One row of count pixels.
template <class V, int Variant, From Source>
inline __attribute__((always_inline)) void rowSimd(uint32_t* dst, const uint32_t* src,
                                                   const typename V::Plan* plan, int count, const RowParams& p,
                                                   const Constants<V>& c) {
    int i = 0;
    for (; i + V::Pixels <= count; i += V::Pixels) stepSimd<V, Variant>(dst + i, sourceAt<V, Source>(src, plan, i), c);
    tailScalar<Variant, Source>(dst, src, plan ? plan->cols : nullptr, i, count, p);
}

// A sprite's destination rows lie a page pitch apart, where one short row at
// a time waits for each row's cache lines in turn: short rows that do not
// touch each other's pixels are drawn RowsTogether at once, step by step, so
// that the misses of all of them overlap. Long rows stream well one by one.
constexpr int RowsTogether = 4;
constexpr intptr_t RowsTogetherLongest = 1024;  // bytes

template <class V, int Variant, From Source, int Rows = RowsTogether>
inline __attribute__((always_inline)) void rowsTogether(uint32_t* const* dst, const uint32_t* const* src,
                                                        const typename V::Plan* plan, int count, const RowParams& p,
                                                        const Constants<V>& c) {
    int i = 0;
    for (; i + V::Pixels <= count; i += V::Pixels)
        for (int k = 0; k < Rows; ++k) stepSimd<V, Variant>(dst[k] + i, sourceAt<V, Source>(src[k], plan, i), c);
    for (int k = 0; k < Rows; ++k) tailScalar<Variant, Source>(dst[k], src[k], plan ? plan->cols : nullptr, i, count, p);
}

// Bytes from a source row to its destination row; positive when the
// destination lies ahead in memory.
inline intptr_t ahead(const uint32_t* dst, const uint32_t* src) {
    return static_cast<intptr_t>(reinterpret_cast<uintptr_t>(dst) - reinterpret_cast<uintptr_t>(src));
}

// Whether the block's destination bytes and source bytes lie apart, so that
// its rows may be drawn in any order.
inline bool apart(const blend::Block& b) {
    const auto span = [&](const void* first, ptrdiff_t pitch) {
        const uintptr_t lo = reinterpret_cast<uintptr_t>(first);
        return std::pair<uintptr_t, uintptr_t>{lo, lo + static_cast<uintptr_t>((b.height - 1) * pitch + b.width * 4)};
    };
    const auto d = span(b.dst, b.dstPitch), s = span(b.src, b.srcPitch);
    return d.second <= s.first || s.second <= d.first;
}

// A block of rows. Where source and destination bytes lie apart, short rows
// go RowsTogether at once. Otherwise rows run top to bottom: a destination row
// less than one vector ahead of its source row would read pixels this step
// writes, so that row runs the scalar loop; a row further ahead is still
// exact, since each step reads only pixels that earlier steps finished. The
// plain copy is a memmove unless its destination lies ahead within the row,
// where the pixels must be copied forwards.
template <class V, int Variant>
void blockSimd(const blend::Block& b, const RowParams& p) {
    const Constants<V> c(p);
    uint32_t* dst = b.dst;
    const uint32_t* src = b.src;
    const intptr_t rowBytes = static_cast<intptr_t>(b.width) * 4;
    if (Variant != 0 && rowBytes <= RowsTogetherLongest && apart(b)) {
        int y = 0;
        for (; y + RowsTogether <= b.height; y += RowsTogether) {
            uint32_t* d[RowsTogether];
            const uint32_t* r[RowsTogether];
            for (int k = 0; k < RowsTogether; ++k, dst = blend::rowAfter(dst, b.dstPitch),
                     src = blend::rowAfter(src, b.srcPitch))
                d[k] = dst, r[k] = src;
            rowsTogether<V, Variant, From::Row>(d, r, nullptr, b.width, p, c);
        }
        for (; y < b.height; ++y, dst = blend::rowAfter(dst, b.dstPitch), src = blend::rowAfter(src, b.srcPitch))
            rowSimd<V, Variant, From::Row>(dst, src, nullptr, b.width, p, c);
        return;
    }
    for (int y = 0; y < b.height; ++y, dst = blend::rowAfter(dst, b.dstPitch), src = blend::rowAfter(src, b.srcPitch)) {
        const intptr_t delta = ahead(dst, src);
        if (Variant == 0 && (delta <= 0 || delta >= rowBytes)) {
            std::memmove(dst, src, static_cast<size_t>(rowBytes));
        } else if (delta > 0 && delta < V::Pixels * 4) {
            blend::RowsScalar[Variant](dst, src, b.width, p);
        } else {
            rowSimd<V, Variant, From::Row>(dst, src, nullptr, b.width, p, c);
        }
    }
}

// A sampled block; its caller makes sure source and destination do not meet,
// so short rows go RowsTogether at once.
template <class V, int Variant>
void sampledSimd(const blend::SampledBlock& b, const RowParams& p) {
    const Constants<V> c(p);
    typename V::Plan plan;
    V::planColumns(plan, b.cols, b.width, b.srcWidth);
    uint32_t* dst = b.dst;
    const bool near = V::allNear(plan, b.width);
    int j = 0;
    const int together = static_cast<intptr_t>(b.width) * 4 <= RowsTogetherLongest ? RowsTogether : 1;
    for (; together > 1 && j + RowsTogether <= b.height; j += RowsTogether) {
        uint32_t* d[RowsTogether];
        const uint32_t* r[RowsTogether];
        for (int k = 0; k < RowsTogether; ++k, dst = blend::rowAfter(dst, b.dstPitch))
            d[k] = dst, r[k] = blend::sampledRow(b, j + k);
        if (near) rowsTogether<V, Variant, From::Near>(d, r, &plan, b.width, p, c);
        else rowsTogether<V, Variant, From::Sampled>(d, r, &plan, b.width, p, c);
    }
    for (; j < b.height; ++j, dst = blend::rowAfter(dst, b.dstPitch)) {
        if (near) rowSimd<V, Variant, From::Near>(dst, blend::sampledRow(b, j), &plan, b.width, p, c);
        else rowSimd<V, Variant, From::Sampled>(dst, blend::sampledRow(b, j), &plan, b.width, p, c);
    }
}

// The loops of instruction set V, by variant.
template <class V, int... Variant>
constexpr blend::Loops simdLoops(std::integer_sequence<int, Variant...>) {
    return blend::Loops{{&blockSimd<V, Variant>...}, {&sampledSimd<V, Variant>...}};
}

}  // namespace
