// The shared generator's exact sequence, its 0 and above-65536 rules, the
// counted Mersenne Twister, the time seed and the fixed seed of headless runs.
#include "script/shared/random.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "host/backend.h"
#include "host/clock.h"
#include "support/fresh_engine.h"

namespace {

TEST(Random, FirstDrawsFromKnownStates) {
    struct Case {
        uint32_t state;
        uint32_t n;
        std::vector<uint32_t> draws;
        uint32_t stateAfter;
    };
    const Case cases[] = {
        // State 0 works on the tempered value of 12345 (0x034E266C).
        {0, 100, {46, 92, 43, 31, 27}, 0x49EF968Du},
        {12345678, 1000, {543, 150, 3, 166}, 0},
        {0, 0, {0}, 0x034E266Cu},          // rand(0) is 0 and still advances
        {0, 1, {0}, 0x034E266Cu},
        {0, 65536, {846}, 0x034E266Cu},    // s >> 16 of one draw
        {0, 65537, {56446}, 0xDFCC3728u},  // two draws combined
        {0, 0xFFFFFFFFu, {55500748}, 0xDFCC3728u},
    };
    for (const Case& c : cases) {
        gRandom.RandomState2 = c.state;
        for (uint32_t expected : c.draws) EXPECT_EQ(RNDrand(c.n), expected) << "n=" << c.n;
        if (c.stateAfter) {
            EXPECT_EQ(gRandom.RandomState2, c.stateAfter) << "n=" << c.n;
        }
    }
}

TEST(Random, SavedStateRepeatsTheSequence) {
    gRandom.RandomState2 = 777;
    const uint32_t a = RNDrand(50), b = RNDrand(50);
    gRandom.RandomState2 = 777;
    EXPECT_EQ(RNDrand(50), a);
    EXPECT_EQ(RNDrand(50), b);
}

TEST(Random, MersenneTwisterMatchesTheStandardEngine) {
    for (uint32_t seed : {5489u, 1u, 0xDEADBEEFu}) {
        RNDmtSeed(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(RNDmtNext(), reference()) << "seed " << seed << " draw " << i;
    }
    RNDmtSeed(5489);
    EXPECT_EQ(RNDmtNext(), 3499211612u);
    EXPECT_EQ(RNDmtNext(), 581869302u);
}

TEST(Random, MersenneTwisterModuloCountsEveryDraw) {
    RNDmtSeed(5489);
    EXPECT_EQ(RNDmtMod(0), 0u);  // draws 3499211612, returns 0
    EXPECT_EQ(RNDmtMod(1000), 581869302u % 1000);
    EXPECT_EQ(RNDmtMod(0xFFFFFFFFu), 3890346734u);
}

TEST(Random, TimeSeedMixesTheFields) {
    // year + day*month + ms + (hour*dayOfWeek - second*minute)
    EXPECT_EQ(RNDtimeSeedFrom(2024, 5, 3, 17, 10, 30, 45, 1000), 2024u + 85u + 1000u + 30u - 1350u);
    EXPECT_EQ(RNDtimeSeedFrom(2000, 1, 0, 1, 0, 59, 59, 0), 2000u + 1u - 3481u);  // wraps, no trap
}

class RandomEngine : public EngineTest {};

TEST_F(RandomEngine, HeadlessRunsSeedBothGeneratorsWithTheFixedSeed) {
    for (const uint32_t seed : {1u, 77u, 0xFFFFFFFFu}) {
        HOSTsetFixedSeed(seed);
        for (const uint32_t ticks : {0u, 123456u}) {  // the clock plays no part
            HOSTclockSet(ticks);
            RNDseedTime();
            EXPECT_EQ(gRandom.RandomState2, seed);
            RNDmtSeedTime();
            const uint32_t first = RNDmtNext();
            RNDmtInit(seed);
            EXPECT_EQ(first, RNDmtNext()) << seed;
        }
    }
}

}  // namespace
