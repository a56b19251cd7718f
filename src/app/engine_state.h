// Process-wide state of the application shell that other modules read: the
// frame constants and pacing state, the engine-running and alive flags, the
// per-tick state of the frame loop, the program folder and the hooks through
// which the headless runner and the tests drive the loop.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t FramePeriodMs = 16;           // one logic frame
extern int32_t MaxFramesPerTick;                // 8; CfgCtrl may set 1, 4, 8 or 16

extern int32_t EngineAlive;        // the shutdown sequence has not run yet
extern int32_t EngineRunning;      // ticks and the interpreter may run
extern int32_t QuitInProgress;     // the window is going away
extern int32_t AppActive;          // the application is active
extern int32_t PreviousAppActive;  // AppActive as the previous logic frame saw it (1 at start)
extern int32_t SettleRequest;      // the next logic frame starts a settle run
extern int32_t SettleCount;        // logic frames still to settle
extern int32_t BreakCatchUp;       // stop running logic frames in this tick (page end)
extern int32_t CurrentPageIndex;   // always 0: surface 1001 is the drawing page
extern int32_t PresentedFlag;      // a frame was presented since the last logic frame
extern int32_t TickFrameCount;     // frame count handed to the current tick
extern int32_t TickFramesRun;      // logic frames the last tick ran
extern int32_t TickLogicMs;        // ms from the start of the last tick to the end of its logic
extern int32_t TickDrawMs;         // ms the last tick spent drawing
extern int32_t ExitVoiceId;        // system-voice group to play at shutdown, 0 none
extern int32_t ScreenWidth;        // 800 once started
extern int32_t ScreenHeight;       // 600 once started
extern int32_t DesktopWidth;
extern int32_t DesktopHeight;
extern int32_t WideMode;           // the file layer's UTF-16 twins are used (always 0 here)
extern uint32_t LastTickTime;      // clock value at the start of the last tick

// Lateness of the last eight ticks (elapsed minus one period), written in turn;
// SkipReset zeroes the three.
extern std::array<int32_t, 8> LatenessHistory;
extern int32_t FrameHistoryIndex;  // next entry to write, 0..7
extern int32_t LatenessSum;        // sum of the eight entries as last computed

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

// Puts every value above back to its initial state (between in-process runs).
void APPresetState();
