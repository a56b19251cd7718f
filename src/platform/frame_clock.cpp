// The words of the logic frame's clock.
#include "platform/frame_clock.h"

FrameClockState gFrameClock;

void FRAMEreset() { gFrameClock = {}; }
