// The logic frame's clock: the frame period and the cap on logic frames per
// tick, the start of the last tick with the lateness of the last eight, and
// what the last tick ran and drew. The frame loop paces with these words; the
// modal waits and SkipReset restamp them, the page end breaks a tick's
// catch-up, the cursor animates by the tick's frame count.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t FramePeriodMs = 16;  // one logic frame; script waits count in its steps
extern int32_t MaxFramesPerTick;       // 8; CfgCtrl may set 1, 4, 8 or 16

extern uint32_t LastTickTime;      // clock value at the start of the last tick
// Lateness of the last eight ticks (elapsed minus one period), written in turn;
// SkipReset zeroes the three.
extern std::array<int32_t, 8> LatenessHistory;
extern int32_t FrameHistoryIndex;  // next entry to write, 0..7
extern int32_t LatenessSum;        // sum of the eight entries as last computed

extern int32_t TickFrameCount;     // frame count handed to the current tick
extern int32_t TickFramesRun;      // logic frames the last tick ran
extern int32_t TickLogicMs;        // ms from the start of the last tick to the end of its logic
extern int32_t TickDrawMs;         // ms the last tick spent drawing
extern int32_t PresentedFlag;      // a frame was presented since the last logic frame
extern int32_t BreakCatchUp;       // stop running logic frames in this tick (page end)

// Every word back to its start value (between in-process runs).
void FRAMEreset();
