// Sprite records: defaults of a fresh record, re-allocation and freeing, and
// how stopping a thread takes it off the active-thread list.
#include "display/sprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "script/vm.h"
#include "support/fresh_engine.h"

namespace {

// Exercises the sprite table through SPRalloc, SPRget and SPRfree, together with the active-thread
// list in gVm that VMthreadAdd fills. The thread tests set up running sprites with the helper,
// then re-allocate, free or stop one and look at both the record and the list, since the two must
// change together. The removal hook is a global that a test may point at its own lambda, so
// teardown clears it.
class SpriteTest : public EngineTest {
protected:
    void TearDown() override { VmThreadRemovedHook = nullptr; }
    // Sets by hand the fields of a sprite with a live thread, then lists its id. The values differ
    // from the reset ones, so a later reset by SPRalloc or SPRanimStop shows.
    static Sprite* running(int id) {
        Sprite* s = SPRalloc(id);
        s->fileName[0] = 'f';
        s->scriptSlot = -1;
        s->pc = 8;
        VMthreadAdd(id);
        return s;
    }
};

TEST_F(SpriteTest, FreshRecordHasItsDefaults) {
    const Sprite* s = SPRalloc(3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SPRget(3), s);
    EXPECT_EQ(s->target, 1001);
    EXPECT_EQ(s->groupOut, 0xFFFFFFFFu);
    EXPECT_EQ(s->groupIn, 0xFFFFFFFFu);
    EXPECT_EQ(s->drawFlags, 0x10003u);
    EXPECT_EQ(s->posScale, 1.0f);
    EXPECT_EQ(s->zoomX, 1.0f);
    EXPECT_EQ(s->zoomY, 1.0f);
    EXPECT_EQ(s->zoomZ, 1.0f);
    EXPECT_EQ(s->toneLevel, 255);
    EXPECT_EQ(s->alpha, 255);
    EXPECT_EQ(s->colourKey, 0x00FFFFFFu);
    EXPECT_EQ(s->visible, 0);  // opaque but not shown
    EXPECT_EQ(s->dirty, 0);
    EXPECT_EQ(s->source, 0);
    EXPECT_EQ(s->fileName[0], '\0');
    EXPECT_EQ(s->scriptSlot, 0);
}

TEST_F(SpriteTest, IdsOutsideTheTableAreRefused) {
    for (int id : {-1, SpriteCount, 100000}) {
        EXPECT_EQ(SPRalloc(id), nullptr) << id;
        EXPECT_EQ(SPRget(id), nullptr) << id;
        EXPECT_EQ(SPRfree(id), nullptr) << id;
    }
}

TEST_F(SpriteTest, ReallocatingARunningSpriteStopsItsThread) {
    running(4);
    Sprite* s = running(6);
    s->x = 50;
    EXPECT_EQ(VMthreadPosition(6), 1);
    s = SPRalloc(6);
    EXPECT_EQ(VMthreadPosition(6), -1);
    EXPECT_EQ(gVm.ActiveThreadCount, 1);
    EXPECT_EQ(s->x, 0);
    EXPECT_EQ(s->fileName[0], '\0');
}

TEST_F(SpriteTest, FreeingAFreeIdChangesNothing) {
    running(2);
    // SPRfree returns null for a free id and for a live one alike, so the thread count is what
    // tells the two calls apart.
    EXPECT_EQ(SPRfree(9), nullptr);
    EXPECT_EQ(gVm.ActiveThreadCount, 1);
    EXPECT_EQ(SPRfree(2), nullptr);
    EXPECT_EQ(SPRget(2), nullptr);
    EXPECT_EQ(gVm.ActiveThreadCount, 0);
}

TEST_F(SpriteTest, StoppingShiftsTheListAndTellsTheCallStacks) {
    // Static so that the lambda can reach it without a capture, and cleared because its contents
    // outlive one run of the test.
    static std::vector<int> shifted;
    shifted.clear();
    VmThreadRemovedHook = [](int position) { shifted.push_back(position); };
    for (int id : {10, 11, 12, 13}) running(id);
    SPRanimStop(11);
    EXPECT_EQ(SPRget(11)->fileName[0], '\0');
    EXPECT_EQ(SPRget(11)->scriptSlot, 0);
    EXPECT_EQ(SPRget(11)->pc, 0u);
    ASSERT_EQ(gVm.ActiveThreadCount, 3);
    EXPECT_EQ(gVm.ActiveThreadList[0], 10);
    EXPECT_EQ(gVm.ActiveThreadList[1], 12);
    EXPECT_EQ(gVm.ActiveThreadList[2], 13);
    // The hook receives the list position that was vacated, 1 for id 11, and not the sprite id.
    EXPECT_EQ(shifted, std::vector<int>{1});

    // -1 stops every sprite 0..1499 but not the main context.
    Sprite* main = running(MainContextId);
    SPRanimStop(-1);
    EXPECT_EQ(gVm.ActiveThreadCount, 1);
    EXPECT_EQ(gVm.ActiveThreadList[0], MainContextId);
    EXPECT_EQ(main->pc, 8u);
}

TEST_F(SpriteTest, ThreadListHoldsFiftyThreads) {
    for (int id = 0; id < ActiveThreadMax; ++id) EXPECT_EQ(VMthreadAdd(id), id);
    EXPECT_EQ(VMthreadAdd(ActiveThreadMax), -1);
    EXPECT_EQ(VMthreadAdd(7), 7);  // already listed
}

}  // namespace
