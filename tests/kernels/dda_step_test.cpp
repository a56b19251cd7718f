// The 16.16 step helper of the scaled kernels.
#include <gtest/gtest.h>

#include <climits>

#include "kernels/dda_step.h"

namespace {

// Each fraction is the remainder in 1/65536ths, rounded up: 3/2 leaves a half, 32768, and 1/3
// gives 65536/3 = 21845.33, so 21846. A negative ratio carries its sign in the whole part too.
TEST(DdaStep, WholePartRoundedUpFractionAndNoMovement) {
    struct Case { int32_t num, den; DdaStep step; };
    const Case cases[] = {
        {3, 2, {1, 1, 32768, 0}},
        {-98304, 65536, {-1, -1, 32768, 0}},
        {98304, 65536, {1, 1, 32768, 0}},
        {1, 3, {1, 0, 21846, 0}},  // rounded up
        {0, 65536, {0, 0, 0, 0}},
        {5, 0, {0, 0, 0, 0}},
        {5, -2, {0, 0, 0, 0}},
        {INT_MIN, 1, {-1, INT_MIN, 0, 0}},  // the whole part is negated without overflow
    };
    for (const Case& c : cases) {
        // Filling with 7 makes a field left unwritten show, also where zeros are expected.
        DdaStep out{7, 7, 7, 7};
        BLTcalcStep(&out, c.num, c.den);
        EXPECT_EQ(out.sign, c.step.sign) << c.num << "/" << c.den;
        EXPECT_EQ(out.whole, c.step.whole) << c.num << "/" << c.den;
        EXPECT_EQ(out.fraction, c.step.fraction) << c.num << "/" << c.den;
        EXPECT_EQ(out.accumulator, 0u);
    }
}

}  // namespace
