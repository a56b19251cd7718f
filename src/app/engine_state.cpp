// Storage and initial values of the shell's process-wide state.
#include "app/engine_state.h"

int32_t MaxFramesPerTick = 8;
int32_t EngineAlive = 1;
int32_t EngineRunning = 0;
int32_t QuitInProgress = 0;
int32_t AppActive = 0;
int32_t SettleRequest = 1;
int32_t BreakCatchUp = 0;
int32_t CurrentPageIndex = 0;
int32_t PresentedFlag = 0;
int32_t TickFrameCount = 0;
int32_t ExitVoiceId = 0;
int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
int32_t DesktopWidth = 0;
int32_t DesktopHeight = 0;
int32_t WideMode = 0;
uint32_t LastTickTime = 0;
