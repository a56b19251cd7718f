// The shell's own words: the settle run after activation, the program folder
// in both encodings, and the run control through which the headless runner
// and the tests drive the loop.
#pragma once

#include <array>
#include <cstdint>

extern int32_t PreviousAppActive;  // AppActive as the previous logic frame saw it (1 at start)
extern int32_t SettleCount;        // logic frames still to settle

constexpr int ProgramDirSize = 260;
// The program folder without a trailing separator, NUL-terminated: in UTF-16
// and in CP932; also the process's current directory.
extern std::array<char16_t, ProgramDirSize> ProgramDir;
extern std::array<char, ProgramDirSize> ProgramDirAnsi;

// Run control for the headless runner and the tests (inactive in the program).
extern int32_t LogicFrameTotal;    // logic frames run since start
extern int32_t LogicFrameLimit;    // no logic frame runs once the total reaches it; -1 none
// Called before each logic frame with its number (1 for the first).
extern void (*BeforeLogicFrame)(int32_t frame);
// Called after each tick that drew (the present is done).
extern void (*AfterTick)();
// Test hook: COM start-up fails (start-up then ends with 0x8010).
extern int32_t ComStartFails;

// Puts every word above back to its start value (between in-process runs).
void APPresetState();
