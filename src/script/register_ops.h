// The register operations of RegSet, RegCopy and RegCalc on their integer
// arguments, shared by those commands' handlers and by the interpreter's
// fused statements, which run them in place of the handler calls.
#pragma once

#include <algorithm>
#include <cstdint>

#include "script/shared/registers.h"

// RegSet's store of one value: cell n when it exists.
inline void REGsetAt(int64_t n, int32_t value) {
    if (n >= 0 && n < RegisterCount) gRegisters.Register[static_cast<size_t>(n)] = value;
}

// RegCopy: cell dst + i = cell src + i for i = 0 .. count - 1 in ascending
// order (an overlapping copy upward repeats the first cells), only for the
// pairs whose both cells exist.
inline void REGcopy(int32_t dst, int32_t src, int32_t count) {
    const int64_t from = std::max<int64_t>({0, -int64_t{dst}, -int64_t{src}});
    const int64_t to = std::min<int64_t>({count, RegisterCount - int64_t{dst}, RegisterCount - int64_t{src}});
    for (int64_t i = from; i < to; ++i) gRegisters.Register[static_cast<size_t>(dst + i)] = gRegisters.Register[static_cast<size_t>(src + i)];
}

// RegCalc: a = a (operation) b, with the operation, the kinds of a and b
// (global, work or local cell, or immediate) and their single-precision bits
// taken from op.
void REGcalc(int32_t aIndex, int32_t bIndex, uint32_t op);
