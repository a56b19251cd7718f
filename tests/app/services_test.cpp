// The global flags and values, the chip pool and the camera store.
#include <gtest/gtest.h>

#include "display/sprite.h"
#include "script/shared/global_data.h"
#include "simulation/simulation_services.h"
#include "support/fresh_engine.h"

namespace {

using GlobalData = EngineTest;

TEST_F(GlobalData, FlagsAndValuesStayInsideTheirTables) {
    struct Case {
        int32_t n;
        bool inside;
    };
    for (const Case c : {Case{0, true}, Case{31, true}, Case{32, true}, Case{3199, true}, Case{3200, false},
                         Case{-1, false}}) {
        GBLflagSet(c.n);
        EXPECT_EQ(GBLflagGet(c.n), c.inside ? 1 : 0) << c.n;
        GBLflagClear(c.n);
        EXPECT_EQ(GBLflagGet(c.n), 0) << c.n;
    }
    GBLflagSet(33);
    EXPECT_EQ(gGlobalData.GlobalFlags[1], 2u);  // flag n is bit n % 32 of word n / 32
    for (const Case c : {Case{0, true}, Case{399, true}, Case{400, false}, Case{-1, false}}) {
        GBLvalSet(c.n, -7);
        EXPECT_EQ(GBLvalGet(c.n), c.inside ? -7 : 0) << c.n;
    }
}

using Chips = EngineTest;

TEST_F(Chips, AllocTakesTheLowestFreeRecordAndFreeReleasesSprites) {
    EXPECT_EQ(CHIPalloc(0), 1);
    EXPECT_EQ(gSimulation.ChipTable[0].words[ChipParent], 1);  // an emitter is its own parent
    EXPECT_EQ(CHIPalloc(1), 2);
    EXPECT_EQ(gSimulation.ChipTable[1].words[ChipParent], 1);
    EXPECT_EQ(gSimulation.ChipTable[1].words[ChipSprite], -1);
    ASSERT_NE(SPRalloc(40), nullptr);
    gSimulation.ChipTable[1].words[ChipSprite] = 40;
    CHIPfree(1);
    EXPECT_EQ(CHIPalloc(0), 1);  // the freed id is taken again
    CHIPfree(0);
    EXPECT_EQ(SPRget(40), nullptr);
    for (int32_t id = 1; id <= ChipCount; ++id) ASSERT_EQ(CHIPalloc(0), id);
    EXPECT_EQ(CHIPalloc(0), 0);  // none free
}

using Camera = EngineTest;

TEST_F(Camera, ViewAndFieldOfViewAreStored) {
    EXPECT_EQ(CAMsetFov(0.5f), 1);
    const float target[3] = {1, 2, 3}, angles[3] = {0.1f, 0.2f, 0.3f};
    CAMsetView(target, 20.0f, angles);
    EXPECT_FLOAT_EQ(gSimulation.CameraState.fov, 0.5f);
    EXPECT_FLOAT_EQ(gSimulation.CameraState.distance, 20.0f);
    EXPECT_FLOAT_EQ(gSimulation.CameraState.target[2], 3.0f);
    EXPECT_FLOAT_EQ(gSimulation.CameraState.angles[1], 0.2f);
}

}  // namespace
