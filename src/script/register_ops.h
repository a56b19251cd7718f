// The register operations of RegSet, RegCopy and RegCalc on their integer
// arguments, shared by those commands' handlers and by the interpreter's
// fused statements, which run them in place of the handler calls.
#pragma once

#include <algorithm>
#include <cstdint>

#include "host/numeric.h"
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

// RegCalc's integer operation `code` on a and b into r; false leaves a as it
// is (an unknown code, a division by 0).
inline bool REGintOp(uint32_t code, int32_t a, int32_t b, int32_t& r) {
    switch (code) {
        case 0: r = b; return true;
        case 1: r = a | b; return true;
        case 2: r = a & ~b; return true;
        case 3: r = a & b; return true;
        case 4: r = a ^ b; return true;
        case 16: r = wrapAdd(a, b); return true;
        case 17: r = wrapSub(a, b); return true;
        case 18: case 34: r = wrapMul(a, b); return true;
        case 19: if (b == 0) return false; r = safeDiv(a, b); return true;
        case 20: if (b == 0) return false; r = safeRem(a, b); return true;
        case 35: if (b == 0) return false; r = static_cast<int32_t>(static_cast<uint32_t>(a) / static_cast<uint32_t>(b)); return true;
        case 128: r = b > 0 ? 1 : (b < 0 ? -1 : 0); return true;
        default: return false;
    }
}

// RegCalc on any kinds of a and b (REGcalc).
void REGcalcAny(int32_t aIndex, int32_t bIndex, uint32_t op);

// RegCalc: a = a (operation) b, with the operation, the kinds of a and b
// (global, work or local cell, or immediate) and their single-precision bits
// taken from op. Integers in global cells, b maybe an immediate, are the
// common form and are computed here.
inline void REGcalc(int32_t aIndex, int32_t bIndex, uint32_t op) {
    constexpr uint32_t KindsAndSingles = 0x1F1F0000u, ImmediateB = 0x00030000u;
    const uint32_t kinds = op & KindsAndSingles;
    const auto inCells = [](int32_t n) { return static_cast<uint32_t>(n) < static_cast<uint32_t>(RegisterCount); };
    if ((kinds == 0 && inCells(aIndex) && inCells(bIndex)) || (kinds == ImmediateB && inCells(aIndex))) {
        int32_t& a = gRegisters.Register[static_cast<size_t>(aIndex)];
        const int32_t b = kinds == 0 ? gRegisters.Register[static_cast<size_t>(bIndex)] : bIndex;
        int32_t r = 0;
        if (REGintOp(op & 0xFF, a, b, r)) a = r;
        return;
    }
    REGcalcAny(aIndex, bIndex, op);
}
