// Process-wide state of the application shell that other modules read: the
// frame constants, the engine-running and alive flags, and the per-tick state
// of the frame loop and the compositor.
#pragma once

#include <cstdint>

constexpr int32_t FramePeriodMs = 16;           // one logic frame
extern int32_t MaxFramesPerTick;                // 8; CfgCtrl may set 1, 4, 8 or 16

extern int32_t EngineAlive;        // the shutdown sequence has not run yet
extern int32_t EngineRunning;      // ticks and the interpreter may run
extern int32_t QuitInProgress;     // the window is going away
extern int32_t AppActive;          // the application is active
extern int32_t SettleRequest;      // the next logic frame starts a settle run
extern int32_t BreakCatchUp;       // stop running logic frames in this tick (page end)
extern int32_t CurrentPageIndex;   // always 0: surface 1001 is the drawing page
extern int32_t PresentedFlag;      // a frame was presented since the last logic frame
extern int32_t TickFrameCount;     // frame count handed to the current tick
extern int32_t ExitVoiceId;        // system-voice group to play at shutdown, 0 none
extern int32_t ScreenWidth;        // 800 once started
extern int32_t ScreenHeight;       // 600 once started
extern int32_t DesktopWidth;
extern int32_t DesktopHeight;
extern int32_t WideMode;           // the file layer's UTF-16 twins are used (always 0 here)
extern uint32_t LastTickTime;      // clock value at the start of the last tick
