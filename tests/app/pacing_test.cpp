// Frame pacing, the loop's sleep and the present decision.
#include "app/pacing.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
using History = std::array<int32_t, 8>;

// Each row is a single call with a 16 ms period, with lateness being elapsed time less 16. At 40
// ms the sum is 24, which is settled as two extra frames and leaves 24 - 32 = -8 in the history. A
// sum of 14 stays below one period, so nothing is caught up and the entry 4 is just stored.
TEST(Pacing, FramesAndHistoryPerTick) {
    struct Case {
        const char* what;
        int32_t elapsed;
        History history;
        int32_t index;
        int32_t cap, lastRun, lastLogic, lastDraw;
        int32_t frames;
        // Settling a catch-up clears the older entries and keeps the remainder in the current
        // slot. The cap limits the frames run, not the remainder: with cap 1, 40 ms still leaves
        // -8.
        History historyAfter;
        // This is the sum before any catch-up is taken off, so it reads 24 where the history is
        // left at -8.
        int32_t sumAfter;
    };
    const Case cases[] = {
        {"on time: one frame, lateness 0", 16, {}, 0, 8, 0, 0, 0, 1, {}, 0},
        {"40 ms late catches up two frames, keeps -8", 40, {}, 0, 8, 0, 0, 0, 3, {-8}, 24},
        {"a 1000 ms gap runs the cap of 8", 1000, {}, 0, 8, 0, 0, 0, 8, {-8}, 984},
        {"small lateness accumulates", 20, {5, 5}, 2, 8, 0, 0, 0, 1, {5, 5, 4}, 14},
        {"accumulated lateness catches up, remainder kept", 20, {5, 5, 5}, 3, 8, 0, 0, 0, 2, {0, 0, 0, 3}, 19},
        {"lateness left in older entries counts", 23, {0, 0, 0, 0, 0, 0, 0, 9}, 0, 8, 0, 0, 0, 2, {}, 16},
        {"cap 1", 40, {}, 0, 1, 0, 0, 0, 1, {-8}, 24},
        {"cap 16", 300, {}, 0, 16, 0, 0, 0, 16, {-4}, 284},
        {"cap 4", 1000, {}, 0, 4, 0, 0, 0, 4, {-8}, 984},
        {"slow logic forces one frame", 40, {}, 0, 8, 2, 30, 10, 1, {-8}, 24},
        {"logic per frame equal to drawing does not", 40, {}, 0, 8, 2, 20, 10, 3, {-8}, 24},
        {"no frames last tick: the rule is off", 40, {}, 0, 8, 0, 30, 0, 3, {-8}, 24},
        {"the index wraps after 7", 16, {}, 7, 8, 0, 0, 0, 1, {}, 0},
    };
    for (const Case& c : cases) {
        History history = c.history;
        // The sum starts at -1, which no row expects, so a call that fails to write it is caught.
        int32_t index = c.index, sum = -1;
        const int32_t frames =
            APPpaceFrames(history, index, sum, c.elapsed, 16, c.cap, c.lastRun, c.lastLogic, c.lastDraw);
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_EQ(history, c.historyAfter) << c.what;
        EXPECT_EQ(sum, c.sumAfter) << c.what;
        EXPECT_EQ(index, (c.index + 1) % 8) << c.what;
    }
}

TEST(Pacing, LongRunAverageIsOneFramePerPeriod) {
    // Ticks alternating 10 ms and 30 ms late average one period; the remainder
    // carried by the history keeps the frame count exact.
    History history{};
    int32_t index = 0, sum = 0, frames = 0;
    int32_t elapsedTotal = 0;
    for (int i = 0; i < 400; ++i) {
        // These ticks are 12 and 4 ms late in turn. 200 pairs of 48 ms make 9600 ms, so about 600
        // frames are expected.
        const int32_t elapsed = i % 2 ? 20 : 28;
        elapsedTotal += elapsed;
        frames += APPpaceFrames(history, index, sum, elapsed, 16, 8, 0, 0, 0);
    }
    EXPECT_NEAR(frames, elapsedTotal / 16, 2);
}

TEST(Pacing, SleepStaysWithinOnePeriod) {
    struct Case {
        int32_t elapsed, sleep;
    };
    // The sleep is 15 less the elapsed time, held at 15 for negative input. INT_MIN is here
    // because subtracting it directly would overflow.
    const Case cases[] = {{0, 15}, {10, 5}, {14, 1}, {15, 0}, {-5, 15}, {INT_MIN, 15}, {-1000000, 15}};
    for (const Case& c : cases) EXPECT_EQ(APPsleepTime(c.elapsed, 16), c.sleep) << c.elapsed;
}

TEST(Pacing, PresentDecision) {
    struct Case {
        bool drewBase, drew;
        int32_t dirty;
        PresentKind kind;
    };
    // A drawn base takes the whole page whatever the count. Otherwise a draw with a count of 3 or
    // 16 presents the bounds, a count of 0 falls back to the whole page, and without a draw even a
    // count of 4 presents nothing.
    const Case cases[] = {
        {true, false, 0, PresentKind::WholePage},  {true, true, 5, PresentKind::WholePage},
        {false, true, 3, PresentKind::DirtyBounds}, {false, true, 16, PresentKind::DirtyBounds},
        {false, true, 0, PresentKind::WholePage},  {false, false, 4, PresentKind::Nothing},
        {false, false, 0, PresentKind::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(APPpresentDecision(c.drewBase, c.drew, c.dirty), c.kind) << c.drewBase << c.drew << c.dirty;
}
}  // namespace
