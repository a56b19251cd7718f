// RegCalc's computation on global, work and local cells and immediates, in
// integers or IEEE singles.
#include "script/register_ops.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "display/sprite.h"
#include "host/numeric.h"
#include "script/vm.h"

namespace {

// A RegCalc operand: a cell (global, work, local) or an immediate.
struct CalcOperand {
    int32_t* cell = nullptr;
    int32_t immediate = 0;
    bool valid = true;
    // Reads through the cell on each call, so a later write to that cell would change the value it
    // gives.
    int32_t bits() const { return cell ? *cell : immediate; }
};

// Resolves one operand from its 4-bit kind. Any kind other than 1, 2 and 3 selects a global cell.
// An index outside its range, or a work or local cell without a usable running sprite or thread,
// clears valid, and REGcalcAny then writes nothing.
CalcOperand calcOperand(uint32_t kind, int32_t n) {
    CalcOperand o;
    switch (kind) {
        case 1:
            if (gVm.RunningSprite && n >= 0 && n < 4) o.cell = &gVm.RunningSprite->work[n];
            else o.valid = false;
            break;
        case 2:
            if (n >= 0 && n < LocalRegisterCount && gVm.RunningThread >= 0 && gVm.RunningThread <= MainContextId)
                o.cell = &gVm.LocalRegister[static_cast<size_t>(gVm.RunningThread) * LocalRegisterCount + static_cast<size_t>(n)];
            else o.valid = false;
            break;
        case 3: o.immediate = n; break;
        default:
            if (n >= 0 && n < RegisterCount) o.cell = &gRegisters.Register[static_cast<size_t>(n)];
            else o.valid = false;
            break;
    }
    return o;
}

float asFloat(int32_t bits) { return std::bit_cast<float>(bits); }

// A double as single-precision bits; values beyond the single range become
// infinities rather than an undefined conversion.
int32_t floatBits(double v) {
    float f;
    if (std::isnan(v)) f = std::numeric_limits<float>::quiet_NaN();
    else if (v > FLT_MAX) f = std::numeric_limits<float>::infinity();
    else if (v < -FLT_MAX) f = -std::numeric_limits<float>::infinity();
    else f = static_cast<float>(v);
    return std::bit_cast<int32_t>(f);
}

}  // namespace

// Takes the forms REGcalc does not compute inline: single-precision operands, work and local
// cells, and indexes outside the global cells.
void REGcalcAny(int32_t aIndex, int32_t bIndex, uint32_t op) {
    const uint32_t code = op & 0xFF;
    // For example, op 0x10030010 gives code 16, a as a single in a global cell, and b as an
    // integer immediate.
    const uint32_t kindA = (op >> 24) & 0xF, kindB = (op >> 16) & 0xF;
    const bool floatA = op & 0x10000000u, floatB = op & 0x100000u;
    const CalcOperand a = calcOperand(kindA, aIndex);
    const CalcOperand b = calcOperand(kindB, bIndex);
    if (!a.valid || !b.valid || !a.cell) return;  // an immediate a keeps nothing

    const int32_t aBits = a.bits();
    if (!floatA && !floatB) {
        int32_t r = 0;
        if (REGintOp(code, aBits, b.bits(), r)) *a.cell = r;
        return;
    }
    // A double holds every 32-bit integer exactly, so mixed operands lose nothing before store.
    // With 7 in an integer a and 0.5 in b, code 18 computes 3.5 and keeps 3.
    const double av = floatA ? asFloat(aBits) : aBits;
    double bv = b.bits();
    // A cell's bits are reinterpreted as a single, but an immediate is converted by value: 3 means
    // 3.0.
    if (floatB) bv = b.cell ? asFloat(b.bits()) : static_cast<float>(b.immediate);
    const auto store = [&](double v) { *a.cell = floatA ? floatBits(v) : truncToInt(v); };
    switch (code) {
        case 0: store(bv); break;
        case 16: store(av + bv); break;
        case 17: store(av - bv); break;
        case 18: store(av * bv); break;
        // A zero divisor leaves a unchanged, as in REGintOp.
        case 19: if (bv != 0.0) store(av / bv); break;
        case 128: store(bv > 0 ? 1 : (bv < 0 ? -1 : 0)); break;
        case 1: case 2: case 3: case 4: case 20: case 34: case 35: {
            int32_t r = 0;
            if (!REGintOp(code, truncToInt(av), truncToInt(bv), r)) break;
            // Codes 34 and 35 give unsigned results, so r is widened as uint32_t: the bits of -1
            // become about 4.29e9 in a single cell.
            if (!floatA) *a.cell = r;
            else if (code == 34 || code == 35) *a.cell = floatBits(static_cast<double>(static_cast<uint32_t>(r)));
            else *a.cell = floatBits(static_cast<double>(r));
            break;
        }
        default: break;
    }
}
