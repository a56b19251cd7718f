// The AVX2 loops of the blend and of the half-size reduction: eight pixels per step.
#include "kernels/blend_pixel.h"
#include "kernels/half_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "kernels/blend_rows_simd.h"
#include "kernels/half_rows_simd.h"

namespace {

struct V256 {
    using T = __m256i;
    static constexpr int Pixels = 8;
    static T zero() { return _mm256_setzero_si256(); }
    static T set16(int16_t v) { return _mm256_set1_epi16(v); }
    static T set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
    static T load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    // Sampled columns, planned once per block in groups of eight. Columns run
    // monotonically, so a group within eight neighbours (zoom 1 or more) is
    // one load of eight pixels that hold it, kept inside the row, and one
    // permute; any other group is fetched by the hardware gather.
    struct Plan {
        const int32_t* cols;
        int32_t first[blend::SampledRunMax / Pixels];  // where the group's load starts, or -1: gather
        T index[blend::SampledRunMax / Pixels];        // permute lanes, or the columns to gather
    };
    static void planColumns(Plan& plan, const int32_t* cols, int count, int srcWidth) {
        plan.cols = cols;
        for (int g = 0; g * Pixels + Pixels <= count; ++g) {
            const int32_t* c = cols + g * Pixels;
            const int32_t lo = c[0] < c[Pixels - 1] ? c[0] : c[Pixels - 1];
            const int32_t hi = c[0] < c[Pixels - 1] ? c[Pixels - 1] : c[0];
            const int32_t start = lo + Pixels <= srcWidth ? lo : srcWidth - Pixels;
            const bool near = start >= 0 && hi - start < Pixels;
            plan.first[g] = near ? start : -1;
            plan.index[g] = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c)),
                                             _mm256_set1_epi32(near ? start : 0));
        }
    }
    static bool allNear(const Plan& plan, int count) {
        for (int g = 0; g * Pixels + Pixels <= count; ++g)
            if (plan.first[g] < 0) return false;
        return true;
    }
    template <bool Near>
    static T sample(const uint32_t* row, const Plan& plan, int i) {
        const int g = i / Pixels;
        const int32_t first = plan.first[g];
        if (Near || first >= 0) return _mm256_permutevar8x32_epi32(load(row + first), plan.index[g]);
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), plan.index[g], 4);
    }
    static void store(uint32_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static T mullo16(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T mulhi16u(T a, T b) { return _mm256_mulhi_epu16(a, b); }
    template <int N> static T slli16(T a) { return _mm256_slli_epi16(a, N); }
    template <int N> static T srli16(T a) { return _mm256_srli_epi16(a, N); }
    static T add16(T a, T b) { return _mm256_add_epi16(a, b); }
    static T sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T adds16(T a, T b) { return _mm256_adds_epi16(a, b); }
    static T subsu16(T a, T b) { return _mm256_subs_epu16(a, b); }
    static T min16(T a, T b) { return _mm256_min_epi16(a, b); }
    static T max16(T a, T b) { return _mm256_max_epi16(a, b); }
    static T and_(T a, T b) { return _mm256_and_si256(a, b); }
    static T or_(T a, T b) { return _mm256_or_si256(a, b); }
    static T cmpeq32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
    static T select(T mask, T ifSet, T ifClear) { return _mm256_blendv_epi8(ifClear, ifSet, mask); }
    static bool allZero(T v, T mask) { return _mm256_testz_si256(v, mask) != 0; }
    static bool allSet(T v, T mask) { return _mm256_testc_si256(v, mask) != 0; }
    // Each pixel's alpha byte as the value of both of its 16-bit lanes, picked
    // by one byte shuffle.
    static T alphaLanes(T s) {
        const T pick = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1,  //
                                        3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
        return _mm256_shuffle_epi8(s, pick);
    }
    // The half-size rows' pairs: each pair of neighbours summed per byte into
    // 16-bit lanes by one byte shuffle and one multiply-add (pixels 0 + 1,
    // 2 + 3 | 4 + 5, 6 + 7); narrowPairs packs the sums of two such vectors
    // and puts the 64-bit pairs back in order; pairUp doubles each
    // destination pixel to stand beside both pixels of its pairs.
    static T pairSums(T a) {
        const T interleave = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,  //
                                              0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
        return _mm256_maddubs_epi16(_mm256_shuffle_epi8(a, interleave), _mm256_set1_epi8(1));
    }
    static T narrowPairs(T first, T second) {
        return _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), _MM_SHUFFLE(3, 1, 2, 0));
    }
    static void pairUp(T d, T& first, T& second) {
        const T halves = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(3, 1, 2, 0));
        first = _mm256_unpacklo_epi32(halves, halves);
        second = _mm256_unpackhi_epi32(halves, halves);
    }
};

}  // namespace

constinit const blend::Loops blend::LoopsAvx2 = simdLoops<V256>(blend::AllVariants{});
constinit const half::RowFn half::RowAvx2 = &halfRowSimd<V256>;

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else
constinit const blend::Loops blend::LoopsAvx2{};
constinit const half::RowFn half::RowAvx2 = nullptr;
#endif
