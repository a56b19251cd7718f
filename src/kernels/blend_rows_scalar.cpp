// The plain row loops of the 32 blend variants: the reference that every SIMD
// loop is checked against.
#include "kernels/blend_pixel.h"

namespace blend {

#define BLEND_SCALAR_ENTRY(v) &rowScalar<v>,
const RowFn RowsScalar[VariantCount] = {BLEND_EACH_VARIANT(BLEND_SCALAR_ENTRY)};
#undef BLEND_SCALAR_ENTRY

}  // namespace blend
