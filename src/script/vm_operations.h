// The arithmetic, comparisons and logic of the expression operators and the
// store of "=": one definition shared by the operator handlers and by the
// interpreter's fused statements, which run these operations in place of the
// handler calls.
#pragma once

#include <bit>
#include <cstdint>

#include "host/numeric.h"
#include "script/shared/registers.h"
#include "script/vm.h"

enum class VmOperation : uint8_t {
    // Two operands, a (left) and b (right).
    Mul, Div, Mod, Add, Sub, Shl, Sar, Shr, Le, Lt, Ge, Gt, Eq, Ne, And, Xor, Or, LogAnd, LogOr, BitMask,
    // One operand.
    BitNot, Not, Neg,
};
constexpr bool VMisUnary(VmOperation op) { return op >= VmOperation::BitNot; }

// The result of an operation (b is ignored by the one-operand ones). Division
// and remainder by 0 and INT_MIN / -1 never trap: the quotient gives 0 and
// INT_MIN, the remainder 0 for both.
constexpr int32_t VMoperate(VmOperation op, int32_t a, int32_t b) {
    switch (op) {
        case VmOperation::Mul: return wrapMul(a, b);
        case VmOperation::Div: return safeDiv(a, b);
        case VmOperation::Mod: return safeRem(a, b);
        case VmOperation::Add: return wrapAdd(a, b);
        case VmOperation::Sub: return wrapSub(a, b);
        case VmOperation::Shl: return wrapShl(a, b);
        case VmOperation::Sar: return wrapSar(a, b);
        case VmOperation::Shr: return static_cast<int32_t>(static_cast<uint32_t>(a) >> (static_cast<uint32_t>(b) & 31u));
        case VmOperation::Le: return a <= b ? 1 : 0;
        case VmOperation::Lt: return a < b ? 1 : 0;
        case VmOperation::Ge: return a >= b ? 1 : 0;
        case VmOperation::Gt: return a > b ? 1 : 0;
        case VmOperation::Eq: return a == b ? 1 : 0;
        case VmOperation::Ne: return a != b ? 1 : 0;
        case VmOperation::And: return a & b;
        case VmOperation::Xor: return a ^ b;
        case VmOperation::Or: return a | b;
        case VmOperation::LogAnd: return (a != 0 && b != 0) ? 1 : 0;
        case VmOperation::LogOr: return (a != 0 || b != 0) ? 1 : 0;
        case VmOperation::BitMask: return a & ~b;
        case VmOperation::BitNot: return ~a;
        case VmOperation::Not: return a == 0 ? 1 : 0;
        case VmOperation::Neg: return wrapNeg(a);
    }
    return 0;
}

// "=": stores b into the cell that the entry names: global cell n (0x8010),
// that cell as a single (0x8011), local cell n of the running thread (0x8110)
// or as a single (0x8111). A number or a string names no cell; a cell outside
// the registers or past the thread's 64 local cells is not written.
inline void VMassignCell(const VmEntry& target, int32_t b) {
    const auto single = [b] { return std::bit_cast<int32_t>(static_cast<float>(b)); };
    switch (target.kind) {
        case KindGlobal: REGset(target.value < RegisterCount ? static_cast<int>(target.value) : -1, b); break;
        case KindGlobalFloat: REGset(target.value < RegisterCount ? static_cast<int>(target.value) : -1, single()); break;
        case KindLocal:
        case KindLocalFloat: {
            const auto thread = static_cast<uint32_t>(gVm.RunningThread);
            if (target.value < static_cast<uint32_t>(LocalRegisterCount) && thread < static_cast<uint32_t>(ThreadIdCount))
                gVm.LocalRegister[thread * LocalRegisterCount + target.value] = target.kind == KindLocal ? b : single();
            break;
        }
        default: break;
    }
}
