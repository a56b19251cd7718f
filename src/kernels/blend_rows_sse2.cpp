// The SSE2 loops of the blend and of the half-size reduction: four pixels per step.
#include "kernels/blend_pixel.h"
#include "kernels/half_rows.h"

#if defined(__SSE2__)  // part of every x86-64 build
#include <immintrin.h>

#include "kernels/blend_rows_simd.h"
#include "kernels/half_rows_simd.h"

namespace {

struct V128 {
    using T = __m128i;
    static constexpr int Pixels = 4;
    static T zero() { return _mm_setzero_si128(); }
    static T set16(int16_t v) { return _mm_set1_epi16(v); }
    static T set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static T load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // Sampled columns: four loads a step.
    struct Plan {
        const int32_t* cols;
    };
    static void planColumns(Plan& plan, const int32_t* cols, int, int) { plan.cols = cols; }
    static bool allNear(const Plan&, int) { return false; }
    template <bool>
    static T sample(const uint32_t* row, const Plan& plan, int i) {
        const int32_t* c = plan.cols + i;
        return _mm_setr_epi32(static_cast<int>(row[c[0]]), static_cast<int>(row[c[1]]), static_cast<int>(row[c[2]]),
                              static_cast<int>(row[c[3]]));
    }
    static void store(uint32_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static T mullo16(T a, T b) { return _mm_mullo_epi16(a, b); }
    static T mulhi16u(T a, T b) { return _mm_mulhi_epu16(a, b); }
    template <int N> static T slli16(T a) { return _mm_slli_epi16(a, N); }
    template <int N> static T srli16(T a) { return _mm_srli_epi16(a, N); }
    static T add16(T a, T b) { return _mm_add_epi16(a, b); }
    static T sub16(T a, T b) { return _mm_sub_epi16(a, b); }
    static T adds16(T a, T b) { return _mm_adds_epi16(a, b); }
    static T subsu16(T a, T b) { return _mm_subs_epu16(a, b); }
    static T min16(T a, T b) { return _mm_min_epi16(a, b); }
    static T max16(T a, T b) { return _mm_max_epi16(a, b); }
    static T and_(T a, T b) { return _mm_and_si128(a, b); }
    static T or_(T a, T b) { return _mm_or_si128(a, b); }
    static T cmpeq32(T a, T b) { return _mm_cmpeq_epi32(a, b); }
    static T select(T mask, T ifSet, T ifClear) {
        return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
    }
    static bool allZero(T v, T mask) {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, mask), _mm_setzero_si128())) == 0xFFFF;
    }
    static bool allSet(T v, T mask) { return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, mask), mask)) == 0xFFFF; }
    // Each pixel's alpha byte as the value of both of its 16-bit lanes.
    static T alphaLanes(T s) {
        const T a = _mm_srli_epi32(s, 24);
        return _mm_or_si128(a, _mm_slli_epi32(a, 16));
    }
    // The half-size rows' pairs: each pair of neighbours summed per byte into
    // 16-bit lanes (pixels 0 + 1 and 2 + 3); narrowPairs packs the sums of two
    // such vectors back into four pixels; pairUp doubles each destination
    // pixel to stand beside both pixels of its pairs.
    static T pairSums(T a) {
        const T lo = _mm_unpacklo_epi8(a, _mm_setzero_si128()), hi = _mm_unpackhi_epi8(a, _mm_setzero_si128());
        return _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
    }
    static T narrowPairs(T first, T second) { return _mm_packus_epi16(first, second); }
    static void pairUp(T d, T& first, T& second) {
        first = _mm_unpacklo_epi32(d, d);
        second = _mm_unpackhi_epi32(d, d);
    }
};

}  // namespace

constinit const blend::Loops blend::LoopsSse2 = simdLoops<V128>(blend::AllVariants{});
constinit const half::RowFn half::RowSse2 = &halfRowSimd<V128>;

#else
constinit const blend::Loops blend::LoopsSse2{};
constinit const half::RowFn half::RowSse2 = nullptr;
#endif
