// The ValueOp codes with both ways of dividing for code 35: wrapping sums and
// products, signed division toward zero, and the divisions that would trap
// leaving the value as it was.
#include "script/shared/value_op.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ValueOp, CodesWithBothDivisionsOfCode35) {
    struct Case {
        int32_t start, operand, op;
        int32_t unsignedResult, signedResult;  // by the code-35 rule given
    };
    const Case cases[] = {
        {5, 7, 0, 7, 7},
        {6, 3, 1, 7, 7},
        {6, 2, 2, 4, 4},
        {6, 3, 3, 2, 2},
        {6, 3, 4, 5, 5},
        {INT32_MAX, 1, 16, INT32_MIN, INT32_MIN},
        {INT32_MIN, 1, 17, INT32_MAX, INT32_MAX},
        {5, 7, 18, 35, 35},
        {0x10000, 0x10000, 34, 0, 0},  // the low 32 bits of the product
        {-7, 2, 19, -3, -3},           // toward zero
        {-7, 2, 20, -1, -1},           // the remainder takes the sign of the value
        {7, -2, 20, 1, 1},
        {-7, 2, 35, 0x7FFFFFFC, -3},
        {-8, -2, 35, 0, 4},
        {-7, 0, 19, -7, -7},  // by 0: unchanged
        {-7, 0, 20, -7, -7},
        {-7, 0, 35, -7, -7},
        {INT32_MIN, -1, 19, INT32_MIN, INT32_MIN},  // would trap: unchanged
        {INT32_MIN, -1, 20, INT32_MIN, INT32_MIN},
        {INT32_MIN, -1, 35, 0, INT32_MIN},  // unsigned: 0x80000000 / 0xFFFFFFFF
    };
    for (const Case& c : cases) {
        int32_t u = c.start, s = c.start;
        EXPECT_TRUE(VALapply(u, c.operand, c.op, Divide35::Unsigned));
        EXPECT_TRUE(VALapply(s, c.operand, c.op, Divide35::Signed));
        EXPECT_EQ(u, c.unsignedResult) << c.start << " op " << c.op << " " << c.operand << " unsigned";
        EXPECT_EQ(s, c.signedResult) << c.start << " op " << c.op << " " << c.operand << " signed";
    }
}

TEST(ValueOp, UnlistedCodesReadTheValue) {
    for (const int32_t op : {5, 15, 21, 33, 36, 255, -1, INT32_MIN}) {
        int32_t value = 42;
        EXPECT_FALSE(VALapply(value, 9, op, Divide35::Signed)) << op;
        EXPECT_EQ(value, 42) << op;
    }
}

}  // namespace
