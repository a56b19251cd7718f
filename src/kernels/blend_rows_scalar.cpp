// The plain loops of the 32 blend variants: the reference that every SIMD
// loop is checked against.
#include "kernels/blend_pixel.h"

namespace blend {

#define BLEND_SCALAR_ROW(v) &rowScalar<v>,
#define BLEND_SCALAR_BLOCK(v) &blockScalar<v>,
#define BLEND_SCALAR_SAMPLED_ROW(v) &sampledRowScalar<v>,
#define BLEND_SCALAR_SAMPLED(v) &sampledScalar<v>,
const RowFn RowsScalar[VariantCount] = {BLEND_EACH_VARIANT(BLEND_SCALAR_ROW)};
const BlockFn BlocksScalar[VariantCount] = {BLEND_EACH_VARIANT(BLEND_SCALAR_BLOCK)};
const SampledRowFn SampledRowsScalar[VariantCount] = {BLEND_EACH_VARIANT(BLEND_SCALAR_SAMPLED_ROW)};
const SampledFn SampledScalar[VariantCount] = {BLEND_EACH_VARIANT(BLEND_SCALAR_SAMPLED)};
#undef BLEND_SCALAR_ROW
#undef BLEND_SCALAR_BLOCK
#undef BLEND_SCALAR_SAMPLED_ROW
#undef BLEND_SCALAR_SAMPLED

}  // namespace blend
