// The SSE2 row loops: four pixels per step in two registers of 16-bit lanes.
#include "kernels/blend_pixel.h"

#if defined(__SSE2__)  // part of every x86-64 build
#include <immintrin.h>

#include "kernels/blend_rows_simd.h"

namespace {

struct V128 {
    using T = __m128i;
    static constexpr int Pixels = 4;
    static T zero() { return _mm_setzero_si128(); }
    static T set16(int16_t v) { return _mm_set1_epi16(v); }
    static T set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static T set4x16(int16_t b, int16_t g, int16_t r, int16_t a) { return _mm_set_epi16(a, r, g, b, a, r, g, b); }
    static T load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(uint32_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static T unpacklo8(T a, T b) { return _mm_unpacklo_epi8(a, b); }
    static T unpackhi8(T a, T b) { return _mm_unpackhi_epi8(a, b); }
    static T packus16(T a, T b) { return _mm_packus_epi16(a, b); }
    static T mullo16(T a, T b) { return _mm_mullo_epi16(a, b); }
    template <int N> static T srli16(T a) { return _mm_srli_epi16(a, N); }
    static T add16(T a, T b) { return _mm_add_epi16(a, b); }
    static T sub16(T a, T b) { return _mm_sub_epi16(a, b); }
    static T adds16(T a, T b) { return _mm_adds_epi16(a, b); }
    static T subsu16(T a, T b) { return _mm_subs_epu16(a, b); }
    static T and_(T a, T b) { return _mm_and_si128(a, b); }
    static T or_(T a, T b) { return _mm_or_si128(a, b); }
    static T andnot(T a, T b) { return _mm_andnot_si128(a, b); }
    static T cmpeq32(T a, T b) { return _mm_cmpeq_epi32(a, b); }
    static bool allEqual32(T a, T b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
    static T mulhi16u(T a, T b) { return _mm_mulhi_epu16(a, b); }
    // Each pixel's alpha byte in the four 16-bit lanes of its widened form.
    static T alphaLanesLo(T, T widenedLo) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(widenedLo, 0xFF), 0xFF); }
    static T alphaLanesHi(T, T widenedHi) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(widenedHi, 0xFF), 0xFF); }
};

}  // namespace

namespace blend {
#define BLEND_SSE2_ENTRY(v) &rowSimd<V128, v>,
const RowFn RowsSse2[VariantCount] = {BLEND_EACH_VARIANT(BLEND_SSE2_ENTRY)};
#undef BLEND_SSE2_ENTRY
}  // namespace blend

#else
namespace blend {
const RowFn RowsSse2[VariantCount] = {};
}
#endif
