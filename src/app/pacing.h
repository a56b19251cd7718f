// The frame loop's decisions, as pure functions: how many logic frames a due
// tick runs (lateness history, catch-up, frame cap, the force-one rule), how
// long the loop sleeps, and what a tick presents.
#pragma once

#include <array>
#include <cstdint>

// For a tick that is due (elapsed >= period): records the lateness, catches up
// when the history's sum reaches a period (keeping the rounding remainder),
// advances the history index, caps the frames at `cap`, and runs one frame
// when the last tick's logic per frame took longer than its drawing.
int32_t APPpaceFrames(std::array<int32_t, 8>& history, int32_t& index, int32_t& sum, int32_t elapsed, int32_t period,
                      int32_t cap, int32_t lastFramesRun, int32_t lastLogicMs, int32_t lastDrawMs);

// Milliseconds to sleep when no tick is due: period - elapsed - 1, kept within
// 0 .. period - 1 so that a clock that went backwards never sleeps long.
int32_t APPsleepTime(int32_t elapsed, int32_t period);

enum class PresentKind { Nothing, WholePage, DirtyBounds };
// What a tick presents after drawing: the whole page when the base layer was
// drawn; when only overlays or the cursor drew, the bounding rectangle of the
// dirty rectangles, or the whole page when there are none; else nothing.
PresentKind APPpresentDecision(bool drewBase, bool drew, int32_t dirtyCount);
