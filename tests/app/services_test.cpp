// The chip pool and the camera store.
#include <gtest/gtest.h>

#include "display/sprite.h"
#include "simulation/simulation_services.h"
#include "support/fresh_engine.h"

namespace {

using Chips = EngineTest;

// Ids count from 1 while the table counts from 0, so id 2 lives in ChipTable[1]. The argument of
// CHIPalloc is the parent's id, and 0 asks for an emitter.
TEST_F(Chips, AllocTakesTheLowestFreeRecordAndFreeReleasesSprites) {
    EXPECT_EQ(CHIPalloc(0), 1);
    EXPECT_EQ(gSimulation.ChipTable[0].words[ChipParent], 1);  // an emitter is its own parent
    EXPECT_EQ(CHIPalloc(1), 2);
    EXPECT_EQ(gSimulation.ChipTable[1].words[ChipParent], 1);
    EXPECT_EQ(gSimulation.ChipTable[1].words[ChipSprite], -1);
    ASSERT_NE(SPRalloc(40), nullptr);
    // Ties sprite 40 to chip 2 by hand, so that its later absence shows the release went through
    // the record.
    gSimulation.ChipTable[1].words[ChipSprite] = 40;
    CHIPfree(1);
    EXPECT_EQ(CHIPalloc(0), 1);  // the freed id is taken again
    // Id 0 empties the whole pool; otherwise the loop below could not get ids from 1 up.
    CHIPfree(0);
    EXPECT_EQ(SPRget(40), nullptr);
    for (int32_t id = 1; id <= ChipCount; ++id) ASSERT_EQ(CHIPalloc(0), id);
    EXPECT_EQ(CHIPalloc(0), 0);  // none free
}

using Camera = EngineTest;

// The field of view is read back after CAMsetView, so setting a view must leave it alone.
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
