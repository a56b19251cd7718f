// Storage and start values of the shell's own words.
#include "app/shell_state.h"

int32_t PreviousAppActive = 1;
int32_t SettleCount = 0;
std::array<char16_t, ProgramDirSize> ProgramDir{};
std::array<char, ProgramDirSize> ProgramDirAnsi{};
int32_t LogicFrameTotal = 0;
int32_t LogicFrameLimit = -1;
void (*BeforeLogicFrame)(int32_t frame) = nullptr;
void (*AfterTick)() = nullptr;
int32_t ComStartFails = 0;

void APPresetState() {
    PreviousAppActive = 1;
    SettleCount = 0;
    ProgramDir.fill(0);
    ProgramDirAnsi.fill(0);
    LogicFrameTotal = 0;
    LogicFrameLimit = -1;
    BeforeLogicFrame = nullptr;
    AfterTick = nullptr;
    ComStartFails = 0;
}
