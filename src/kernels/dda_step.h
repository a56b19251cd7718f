// The 16.16 step record of the scaled kernels and the helper that fills it.
#pragma once

#include <cstdint>

// A step of num / den: sign (+1, -1, 0 when there is no movement), the signed
// whole part, the fraction in 1/65536 units and the accumulator a walk adds
// the fraction to (a carry of one sign step when it reaches 65536).
struct DdaStep {
    int32_t sign;
    int32_t whole;
    uint32_t fraction;
    uint32_t accumulator;
};
// Fills out with the step num / den: all zero unless den > 0 and num != 0;
// the fraction is rounded up.
void BLTcalcStep(DdaStep* out, int32_t num, int32_t den);
