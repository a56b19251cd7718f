// The ValueOp codes.
#include "script/shared/value_op.h"

#include "host/numeric.h"

namespace {

// Signed division that would trap (by 0, or INT_MIN by -1) is left out.
bool dividesSigned(int32_t value, int32_t operand) { return operand != 0 && !(operand == -1 && value == INT32_MIN); }

}  // namespace

// The result tells whether the code is known, not whether `value` changed: a division that is
// skipped also returns true. The unsigned copies u and v are taken before the switch, so the bit
// codes and the unsigned division work on the raw 32 bits whatever the signs.
bool VALapply(int32_t& value, int32_t operand, int32_t op, Divide35 divide35) {
    const auto u = static_cast<uint32_t>(value), v = static_cast<uint32_t>(operand);
    switch (op) {
        case ValueOpSet: value = operand; return true;
        case ValueOpOr: value = static_cast<int32_t>(u | v); return true;
        // Clears in `value` the bits that are set in the operand: 7 with operand 5 leaves 2.
        case ValueOpAndNot: value = static_cast<int32_t>(u & ~v); return true;
        case ValueOpAnd: value = static_cast<int32_t>(u & v); return true;
        case ValueOpXor: value = static_cast<int32_t>(u ^ v); return true;
        // The sum goes through the wrapping helper because overflow of a plain signed sum is
        // undefined in C++; INT32_MAX plus 1 becomes INT32_MIN.
        case ValueOpAdd: value = wrapAdd(value, operand); return true;
        case ValueOpSubtract: value = wrapSub(value, operand); return true;
        case ValueOpMultiply:
        case ValueOpMultiply34: value = wrapMul(value, operand); return true;
        case ValueOpDivide35:
            if (divide35 == Divide35::Unsigned) {
                // The sign bit counts as magnitude here: -2 by 2 is 0xFFFFFFFE / 2, which gives
                // 2147483647, where the signed rule gives -1. A zero operand leaves `value` alone,
                // and the code still counts as handled.
                if (v != 0) value = static_cast<int32_t>(u / v);
                return true;
            }
            // With Divide35::Signed the code falls into the signed case below and takes over its
            // two exclusions.
            [[fallthrough]];
        case ValueOpDivide:
            // The quotient goes toward zero, so -7 by 2 gives -3.
            if (dividesSigned(value, operand)) value /= operand;
            return true;
        case ValueOpRemainder:
            // The remainder takes the sign of the dividend: -7 by 2 gives -1. INT_MIN by -1 is
            // excluded here too, because the matching quotient does not fit in 32 bits.
            if (dividesSigned(value, operand)) value %= operand;
            return true;
        default: return false;
    }
}
