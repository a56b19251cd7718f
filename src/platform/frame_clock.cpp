// The words of the logic frame's clock and their start values.
#include "platform/frame_clock.h"

int32_t MaxFramesPerTick = 8;
uint32_t LastTickTime = 0;
std::array<int32_t, 8> LatenessHistory{};
int32_t FrameHistoryIndex = 0;
int32_t LatenessSum = 0;
int32_t TickFrameCount = 0;
int32_t TickFramesRun = 0;
int32_t TickLogicMs = 0;
int32_t TickDrawMs = 0;
int32_t PresentedFlag = 0;
int32_t BreakCatchUp = 0;

void FRAMEreset() {
    MaxFramesPerTick = 8;
    LastTickTime = 0;
    LatenessHistory.fill(0);
    FrameHistoryIndex = 0;
    LatenessSum = 0;
    TickFrameCount = 0;
    TickFramesRun = 0;
    TickLogicMs = 0;
    TickDrawMs = 0;
    PresentedFlag = 0;
    BreakCatchUp = 0;
}
