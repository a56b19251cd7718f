// BLTcalcStep: the 16.16 step helper.
#include "kernels/dda_step.h"

// Divides magnitudes, then puts the sign back on the whole part: -7 / 2 gives sign -1, whole -3,
// fraction 32768.
void BLTcalcStep(DdaStep* out, int32_t num, int32_t den) {
    *out = DdaStep{};
    if (den <= 0 || num == 0) return;
    out->sign = num < 0 ? -1 : 1;
    const uint32_t n = num < 0 ? 0u - static_cast<uint32_t>(num) : static_cast<uint32_t>(num);
    const uint32_t d = static_cast<uint32_t>(den);
    const uint32_t whole = n / d;  // 2^31 for INT_MIN / 1: negated in unsigned arithmetic
    out->whole = static_cast<int32_t>(num < 0 ? 0u - whole : whole);
    // 1 / 3 gives 21846; once den exceeds 65536, rounding up can give a full 65536.
    out->fraction = static_cast<uint32_t>(((static_cast<uint64_t>(n % d) << 16) + d - 1) / d);
}
