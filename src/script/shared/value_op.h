// The ValueOp codes: how the commands that edit a stored value (work and
// local registers, effect parameters, message-window and menu words) combine
// it with an operand. One rule for all of them; only code 35 differs, dividing
// unsigned everywhere except in the effect parameters, where it divides
// signed like code 19.
#pragma once

#include <cstdint>

enum ValueOpCode : int32_t {
    ValueOpSet = 0,
    ValueOpOr = 1,
    ValueOpAndNot = 2,
    ValueOpAnd = 3,
    ValueOpXor = 4,
    ValueOpAdd = 16,
    ValueOpSubtract = 17,
    ValueOpMultiply = 18,
    ValueOpDivide = 19,
    ValueOpRemainder = 20,
    ValueOpMultiply34 = 34,  // the same product as 18
    ValueOpDivide35 = 35,    // unsigned, or signed where the caller says so
};

// How code 35 divides.
enum class Divide35 { Unsigned, Signed };

// Applies code `op` to `value` with `operand`: sums and products wrap at 32
// bits, 19 and 20 divide signed with the quotient toward zero. A division or
// remainder by 0, and INT_MIN by -1, leave `value` unchanged. False for a code
// that is not listed above (`value` unchanged: the caller reads it).
bool VALapply(int32_t& value, int32_t operand, int32_t op, Divide35 divide35);
