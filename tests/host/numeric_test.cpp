// The wrapping arithmetic and the truncating conversion shared by every module.
#include "host/numeric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

// Pins the corner results of the 32-bit helpers with literal values: overflowing arithmetic wraps
// modulo 2^32, a zero divisor and the smallest value over -1 give defined quotients and
// remainders, and NaN or doubles outside the int32_t range become the smallest int32_t.
TEST(HostNumeric, WrappingOperations) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(wrapAdd(kMax, 1), kMin);
    EXPECT_EQ(wrapSub(kMin, 1), kMax);
    EXPECT_EQ(wrapMul(0x10000, 0x10000), 0);
    EXPECT_EQ(wrapNeg(kMin), kMin);
    // The count acts modulo 32: 33 shifts by 1, so the result is 2.
    EXPECT_EQ(wrapShl(1, 33), 2);
    EXPECT_EQ(wrapSar(-8, 1), -4);
}

TEST(HostNumeric, DivisionNeverTraps) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case { int32_t a, b, quotient, remainder; };
    const Case cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, 0, 0, 0}, {kMin, -1, kMin, 0}, {5, -1, -5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(safeDiv(c.a, c.b), c.quotient) << c.a << "/" << c.b;
        EXPECT_EQ(safeRem(c.a, c.b), c.remainder) << c.a << "%" << c.b;
    }
    EXPECT_EQ(safeDiv(1, 0, -1), -1);
}

TEST(HostNumeric, TruncationTowardZeroAndIndefiniteValue) {
    constexpr int32_t kIndefinite = std::numeric_limits<int32_t>::min();
    struct Case { double value; int32_t expected; };
    // 2147483647.5 drops its fraction first and so still fits. -2147483648.9 truncates to the true
    // minimum, which has the same bits as the indefinite value.
    const Case cases[] = {{1.9, 1},          {-1.9, -1},         {2147483647.5, 2147483647},
                          {2147483648.0, kIndefinite},           {-2147483648.9, kIndefinite + 0},
                          {-2147483649.0, kIndefinite},          {1e300, kIndefinite}};
    for (const Case& c : cases) EXPECT_EQ(truncToInt(c.value), c.expected) << c.value;
    EXPECT_EQ(truncToInt(std::numeric_limits<double>::quiet_NaN()), kIndefinite);
}
