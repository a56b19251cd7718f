// The logic frame's clock: the frame period and the cap on logic frames per
// tick, the start of the last tick with the lateness of the last eight, and
// what the last tick ran and drew. The frame loop paces with these words; the
// modal waits and SkipReset restamp them, the page end breaks a tick's
// catch-up, the cursor animates by the tick's frame count.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t FramePeriodMs = 16;  // one logic frame; script waits count in its steps

// The clock's words; the member initialisers are the start values.
struct FrameClockState {
    int32_t MaxFramesPerTick = 8;  // CfgCtrl may set 1, 4, 8 or 16
    uint32_t LastTickTime = 0;     // clock value at the start of the last tick
    // Lateness of the last eight ticks (elapsed minus one period), written in
    // turn; SkipReset zeroes the three.
    std::array<int32_t, 8> LatenessHistory{};
    int32_t FrameHistoryIndex = 0;  // next entry to write, 0..7
    int32_t LatenessSum = 0;        // sum of the eight entries as last computed
    int32_t TickFrameCount = 0;     // frame count handed to the current tick
    int32_t TickFramesRun = 0;      // logic frames the last tick ran
    int32_t TickLogicMs = 0;        // ms from the start of the last tick to the end of its logic
    int32_t TickDrawMs = 0;         // ms the last tick spent drawing
    int32_t PresentedFlag = 0;      // a frame was presented since the last logic frame
    int32_t BreakCatchUp = 0;       // stop running logic frames in this tick (page end)
    bool operator==(const FrameClockState&) const = default;
};
extern FrameClockState gFrameClock;

// Puts the clock back to its start values (between in-process runs).
void FRAMEreset();
