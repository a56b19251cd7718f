// The packed row loops, written once over a vector-traits type (128-bit SSE2 or
// 256-bit AVX2). Each byte is widened to a 16-bit lane, exactly as the scalar
// arithmetic widens it, so the results are the same bytes. Included only by
// blend_rows_sse2.cpp and blend_rows_avx2.cpp, after their target setting; it
// uses no inline function of another header, so nothing compiled for AVX2 can
// be merged into code that runs without it. Row tails go to the scalar loops.
#pragma once

#include <cstdint>
#include <cstring>

#include "kernels/blend_pixel.h"

namespace {

using blend::RowParams;

template <class V, int Variant>
void rowSimd(uint32_t* dst, const uint32_t* src, int count, const RowParams& p) {
    using T = typename V::T;
    constexpr bool keyed = Variant & blend::VarKeyed;
    constexpr bool perPixel = Variant & blend::VarPerPixel;
    constexpr int mode = (Variant >> blend::VarModeShift) & 3;
    constexpr bool toned = Variant & blend::VarToned;

    if constexpr (mode == 0 && !perPixel && !toned && !keyed) {
        // The plain copy; memmove keeps a blit within one surface sound.
        std::memmove(dst, src, static_cast<size_t>(count) * 4);
        return;
    } else {
        const T zero = V::zero();
        const T one = V::set16(1);
        const T full2 = V::set16(256);
        const T evenMask = V::set16(static_cast<int16_t>(0xFFFE));
        const T keyVec = V::set32(p.key);
        const T alphaMask = V::set32(0xFF000000u);
        const int16_t tw = static_cast<int16_t>(p.toneWeight);
        const T toneW = V::set4x16(tw, tw, tw, 128);
        const T addVec = V::set4x16(p.add[0], p.add[1], p.add[2], p.add[3]);
        const int16_t fixedW = static_cast<int16_t>((p.alpha + 1) >> 1);
        const T alphaW2 = V::set16(static_cast<int16_t>(2 * fixedW));
        const T alphaWInv2 = V::set16(static_cast<int16_t>(256 - 2 * fixedW));
        const T alphaP1 = V::set16(static_cast<int16_t>(p.alpha + 1));

        int i = 0;
        for (; i + V::Pixels <= count; i += V::Pixels) {
            const T s0 = V::load(src + i);
            const T d = V::load(dst + i);
            T s = s0;
            T sl = V::unpacklo8(s0, zero);
            T sh = V::unpackhi8(s0, zero);
            if constexpr (toned) {
                sl = V::adds16(V::template srli16<7>(V::mullo16(sl, toneW)), addVec);
                sh = V::adds16(V::template srli16<7>(V::mullo16(sh, toneW)), addVec);
                s = V::packus16(sl, sh);
                sl = V::unpacklo8(s, zero);
                sh = V::unpackhi8(s, zero);
            }
            T r;
            if constexpr (mode == 0 && !perPixel) {
                r = s;
            } else {
                bool opaque = false;
                if constexpr (perPixel) {
                    // Whole-vector shortcuts of the weight term: alpha 0 changes nothing in
                    // any mode; alpha 255 in the plain mode is an exact copy.
                    const T alphas = V::and_(s, alphaMask);
                    if (V::allEqual32(alphas, zero)) continue;
                    if constexpr (mode == 0) opaque = V::allEqual32(alphas, alphaMask);
                }
                if (opaque) {
                    r = s;
                } else {
                    // Weights are kept doubled (0..256) so that each term (c * w) >> 7
                    // is one high product of c << 8 and 2w, exactly.
                    T wl = alphaW2, wh = alphaW2;
                    if constexpr (perPixel) {
                        T al = V::alphaLanesLo(s, sl);
                        T ah = V::alphaLanesHi(s, sh);
                        if constexpr (mode != 0) {
                            al = V::template srli16<8>(V::subsu16(V::mullo16(al, alphaP1), one));
                            ah = V::template srli16<8>(V::subsu16(V::mullo16(ah, alphaP1), one));
                        }
                        wl = V::and_(V::add16(al, one), evenMask);
                        wh = V::and_(V::add16(ah, one), evenMask);
                    }
                    const T tl = V::mulhi16u(V::unpacklo8(zero, s), wl);
                    const T th = V::mulhi16u(V::unpackhi8(zero, s), wh);
                    T rl, rh;
                    if constexpr (mode <= 1) {
                        const T il = perPixel ? V::sub16(full2, wl) : alphaWInv2;
                        const T ih = perPixel ? V::sub16(full2, wh) : alphaWInv2;
                        rl = V::add16(tl, V::mulhi16u(V::unpacklo8(zero, d), il));
                        rh = V::add16(th, V::mulhi16u(V::unpackhi8(zero, d), ih));
                    } else if constexpr (mode == 2) {
                        rl = V::add16(V::unpacklo8(d, zero), tl);
                        rh = V::add16(V::unpackhi8(d, zero), th);
                    } else {
                        rl = V::sub16(V::unpacklo8(d, zero), tl);
                        rh = V::sub16(V::unpackhi8(d, zero), th);
                    }
                    r = V::packus16(rl, rh);
                }
            }
            if constexpr (keyed) {
                const T hit = V::cmpeq32(s0, keyVec);
                r = V::or_(V::and_(hit, d), V::andnot(hit, r));
            }
            V::store(dst + i, r);
        }
        if (i < count) blend::RowsScalar[Variant](dst + i, src + i, count - i, p);
    }
}

}  // namespace
