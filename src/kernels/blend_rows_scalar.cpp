// The plain loops of the 32 blend variants: the reference that every SIMD
// loop is checked against.
#include "kernels/blend_pixel.h"

namespace blend {

namespace {

template <int... V>
constexpr Loops scalarLoops(std::integer_sequence<int, V...>) {
    return Loops{{&blockScalar<V>...}, {&sampledScalar<V>...}};
}
template <int... V>
constexpr std::array<RowFn, VariantCount> scalarRows(std::integer_sequence<int, V...>) {
    return {&rowScalar<V>...};
}
template <int... V>
constexpr std::array<SampledRowFn, VariantCount> scalarSampledRows(std::integer_sequence<int, V...>) {
    return {&sampledRowScalar<V>...};
}

}  // namespace

constinit const std::array<RowFn, VariantCount> RowsScalar = scalarRows(AllVariants{});
constinit const std::array<SampledRowFn, VariantCount> SampledRowsScalar = scalarSampledRows(AllVariants{});
constinit const Loops LoopsScalar = scalarLoops(AllVariants{});

}  // namespace blend
