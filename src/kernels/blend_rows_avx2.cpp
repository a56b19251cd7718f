// The AVX2 row loops: eight pixels per step in two registers of 16-bit lanes.
#include "kernels/blend_pixel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "kernels/blend_rows_simd.h"

namespace {

struct V256 {
    using T = __m256i;
    static constexpr int Pixels = 8;
    static T zero() { return _mm256_setzero_si256(); }
    static T set16(int16_t v) { return _mm256_set1_epi16(v); }
    static T set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
    static T set4x16(int16_t b, int16_t g, int16_t r, int16_t a) { return _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b); }
    static T load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store(uint32_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static T unpacklo8(T a, T b) { return _mm256_unpacklo_epi8(a, b); }
    static T unpackhi8(T a, T b) { return _mm256_unpackhi_epi8(a, b); }
    static T packus16(T a, T b) { return _mm256_packus_epi16(a, b); }
    static T mullo16(T a, T b) { return _mm256_mullo_epi16(a, b); }
    template <int N> static T srli16(T a) { return _mm256_srli_epi16(a, N); }
    static T add16(T a, T b) { return _mm256_add_epi16(a, b); }
    static T sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T adds16(T a, T b) { return _mm256_adds_epi16(a, b); }
    static T subsu16(T a, T b) { return _mm256_subs_epu16(a, b); }
    static T and_(T a, T b) { return _mm256_and_si256(a, b); }
    static T or_(T a, T b) { return _mm256_or_si256(a, b); }
    static T andnot(T a, T b) { return _mm256_andnot_si256(a, b); }
    static T cmpeq32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
    static bool allEqual32(T a, T b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
    static T mulhi16u(T a, T b) { return _mm256_mulhi_epu16(a, b); }
    // Each pixel's alpha byte in the four 16-bit lanes of its widened form,
    // picked straight from the packed pixels by one byte shuffle.
    static T alphaLanesLo(T packed, T) {
        const T pick = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,  //
                                        3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
        return _mm256_shuffle_epi8(packed, pick);
    }
    static T alphaLanesHi(T packed, T) {
        const T pick = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,  //
                                        11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
        return _mm256_shuffle_epi8(packed, pick);
    }
};

}  // namespace

namespace blend {
#define BLEND_AVX2_ENTRY(v) &rowSimd<V256, v>,
const RowFn RowsAvx2[VariantCount] = {BLEND_EACH_VARIANT(BLEND_AVX2_ENTRY)};
#undef BLEND_AVX2_ENTRY
}  // namespace blend

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else
namespace blend {
const RowFn RowsAvx2[VariantCount] = {};
}
#endif
