// Storage and initial values of the shell's process-wide state.
#include "app/engine_state.h"

// Defines the shell's global words without initialisers, so they hold zero until APPresetState
// writes their starting values. The gInitialised constant calls that function once before main,
// and a later call puts the same values back between in-process runs. A global added here needs a
// line there too, or its value carries over from one run into the next.
int32_t MaxFramesPerTick;
int32_t EngineAlive;
int32_t EngineRunning;
int32_t QuitInProgress;
int32_t AppActive;
int32_t PreviousAppActive;
int32_t SettleRequest;
int32_t SettleCount;
int32_t BreakCatchUp;
int32_t CurrentPageIndex;
int32_t PresentedFlag;
int32_t TickFrameCount;
int32_t TickFramesRun;
int32_t TickLogicMs;
int32_t TickDrawMs;
int32_t ExitVoiceId;
int32_t ScreenWidth;
int32_t ScreenHeight;
int32_t DesktopWidth;
int32_t DesktopHeight;
int32_t WideMode;
uint32_t LastTickTime;
std::array<int32_t, 8> LatenessHistory;
int32_t FrameHistoryIndex;
int32_t LatenessSum;
std::array<char16_t, ProgramDirSize> ProgramDir;
std::array<char, ProgramDirSize> ProgramDirAnsi;
int32_t LogicFrameTotal;
int32_t LogicFrameLimit;
void (*BeforeLogicFrame)(int32_t frame);
void (*AfterTick)();
int32_t ComStartFails;

void APPresetState() {
    MaxFramesPerTick = 8;
    EngineAlive = 1;
    EngineRunning = 0;
    QuitInProgress = 0;
    AppActive = 0;
    PreviousAppActive = 1;
    SettleRequest = 1;
    SettleCount = 0;
    BreakCatchUp = 0;
    CurrentPageIndex = 0;
    PresentedFlag = 0;
    TickFrameCount = 0;
    TickFramesRun = 0;
    TickLogicMs = 0;
    TickDrawMs = 0;
    ExitVoiceId = 0;
    ScreenWidth = ScreenHeight = 0;
    DesktopWidth = DesktopHeight = 0;
    WideMode = 0;
    LastTickTime = 0;
    LatenessHistory.fill(0);
    FrameHistoryIndex = 0;
    LatenessSum = 0;
    ProgramDir.fill(0);
    ProgramDirAnsi.fill(0);
    LogicFrameTotal = 0;
    LogicFrameLimit = -1;
    BeforeLogicFrame = nullptr;
    AfterTick = nullptr;
    ComStartFails = 0;
}

namespace {
// The comma expression exists to run the reset during static initialisation. Initialisers in other
// source files may run earlier and would then still see zeros.
const bool gInitialised = (APPresetState(), true);
}  // namespace
