// Fixed-point sine, cosine and the polar lookup at the points whose values
// are known exactly.
#include "script/shared/trig.h"

#include <gtest/gtest.h>

namespace {

// Checks MATHcos, MATHsin and MATHpolar against whole numbers. A full turn is 65536 angle units,
// sine and cosine are scaled by 65536, and a polar distance by 256. Results are cut, not rounded:
// an eighth of a turn gives 46340, from 46340.95.
TEST(Trig, CosineAndSineAtQuarterTurns) {
    struct Case {
        int32_t angle, cos, sin;
    };
    const Case cases[] = {
        {0, 65536, 0},        {16384, 0, 65536},     {32768, -65536, 0}, {49152, 0, -65536},
        {65536, 65536, 0},    {-16384, 0, -65536},   {8192, 46340, 46340},
        {4, 65535, 25},       // one table step
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MATHcos(c.angle), c.cos) << c.angle;
        EXPECT_EQ(MATHsin(c.angle), c.sin) << c.angle;
    }
}

TEST(Trig, OnlyTheLowSixteenBitsAndEveryFourthUnitCount) {
    // 5 falls in the step that starts at 4, and 0x7FFFFFFF keeps only 0xFFFF.
    EXPECT_EQ(MATHcos(65536 + 5), MATHcos(5));
    EXPECT_EQ(MATHcos(1), MATHcos(0));
    EXPECT_EQ(MATHcos(7), MATHcos(4));
    EXPECT_EQ(MATHsin(0x7FFFFFFF), MATHsin(0xFFFF));
}

TEST(Trig, PolarAnglesAndDistances) {
    struct Case {
        int32_t x, y, angle, distance;
    };
    const Case cases[] = {
        {1, 0, 0, 256},      {0, 1, 16384, 256},     {-1, 0, 32768, 256}, {0, -1, 49152, 256},
        {3, 4, -1, 1280},    {300, 0, 0, 76800},     // interpolated with a shift of 1
        {1, 1, 8192, 362},   {-1, -1, 40960, 362},   {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Start values that no case expects, so an output left unwritten fails.
        int32_t angle = -7, distance = -7;
        MATHpolar(&angle, &distance, c.x, c.y);
        // An expected angle of -1 means unchecked; for 3, 4 only the distance, 5 * 256, is
        // compared.
        if (c.angle >= 0) { EXPECT_EQ(angle, c.angle) << c.x << "," << c.y; }
        EXPECT_EQ(distance, c.distance) << c.x << "," << c.y;
    }
}

TEST(Trig, PolarToleratesNullOutputsAndExtremeInputs) {
    int32_t angle = 0;
    MATHpolar(&angle, nullptr, 0, 300);
    EXPECT_EQ(angle, 16384);
    int32_t distance = 0;
    MATHpolar(nullptr, &distance, INT32_MIN, INT32_MIN);  // no overflow trap, stays in the table
    MATHpolar(nullptr, nullptr, 5, 5);
}

}  // namespace
