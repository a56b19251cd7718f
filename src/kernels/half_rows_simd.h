// The half-size reduction's packed row loop, written once over the
// vector-traits types of blend_rows_sse2.cpp and blend_rows_avx2.cpp and
// included by them after their target setting. A step reduces V::Pixels
// blocks from 2 * V::Pixels pixels of each source row: the traits sum the
// bytes of each pair of neighbours into 16-bit lanes, the two rows' sums are
// added, shifted and packed in destination order. With a key that can match
// (top byte 255: the pixels are compared opaque), each keyed pixel is first
// replaced by its destination pixel, which gives the reference's sums (a
// block without any unkeyed pixel gives the destination pixel itself). The
// tail goes through the reference's table entry, so nothing compiled here is
// shared with code that runs without this instruction set.
#pragma once

#include <cstdint>

#include "kernels/half_rows.h"

namespace {

template <class V, bool Keyed>
void halfRowSimdAs(uint32_t* dst, const uint32_t* row0, const uint32_t* row1, int count, uint32_t key) {
    using T = typename V::T;
    const T opaque = V::set32(0xFF000000u), keyed = V::set32(key);
    int i = 0;
    for (; i + V::Pixels <= count; i += V::Pixels) {
        T a0 = V::or_(V::load(row0 + 2 * i), opaque), b0 = V::or_(V::load(row0 + 2 * i + V::Pixels), opaque);
        T a1 = V::or_(V::load(row1 + 2 * i), opaque), b1 = V::or_(V::load(row1 + 2 * i + V::Pixels), opaque);
        if constexpr (Keyed) {
            T da, db;
            V::pairUp(V::load(dst + i), da, db);
            a0 = V::select(V::cmpeq32(a0, keyed), da, a0);
            a1 = V::select(V::cmpeq32(a1, keyed), da, a1);
            b0 = V::select(V::cmpeq32(b0, keyed), db, b0);
            b1 = V::select(V::cmpeq32(b1, keyed), db, b1);
        }
        const T first = V::template srli16<2>(V::add16(V::pairSums(a0), V::pairSums(a1)));
        const T second = V::template srli16<2>(V::add16(V::pairSums(b0), V::pairSums(b1)));
        V::store(dst + i, V::narrowPairs(first, second));
    }
    if (i < count) half::RowScalar(dst + i, row0 + 2 * i, row1 + 2 * i, count - i, key);
}

template <class V>
void halfRowSimd(uint32_t* dst, const uint32_t* row0, const uint32_t* row1, int count, uint32_t key) {
    if ((key >> 24) == 0xFFu) halfRowSimdAs<V, true>(dst, row0, row1, count, key);
    else halfRowSimdAs<V, false>(dst, row0, row1, count, key);
}

}  // namespace
