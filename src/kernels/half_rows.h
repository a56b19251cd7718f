// The row loops of the half-size reduction: the plain reference and the SIMD
// loops that must equal it byte for byte. Internal to kernels/.
#pragma once

#include <cstdint>

namespace half {

// Destination pixel i of a row from the 2 by 2 block at columns 2i and 2i + 1
// of the two source rows: each source pixel taken with its alpha forced to
// 255 and left out when that equals the key; the destination pixel stands in
// for each pixel left out (none left: the pixel stays), and the four are
// averaged per byte, truncating.
using RowFn = void (*)(uint32_t* dst, const uint32_t* row0, const uint32_t* row1, int count, uint32_t key);

// The reference (effect_half.cpp) and the SIMD loops (blend_rows_sse2.cpp,
// blend_rows_avx2.cpp; null where their instruction set is not compiled).
extern const RowFn RowScalar;
extern const RowFn RowSse2;
extern const RowFn RowAvx2;

}  // namespace half
