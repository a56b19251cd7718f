// The play-mode word, the replaying thread and the skip and auto rule.
#include "script/shared/play_mode.h"

uint32_t PlayModeFlags = 0;
Sprite* ReplayThread = nullptr;

void SKIPsetFlags(uint32_t bits, int32_t mode) {
    if (mode == 1) {
        PlayModeFlags |= bits;
    } else if (mode == 2) {
        PlayModeFlags &= ~bits;
    } else {
        PlayModeFlags = bits;
    }
    if (PlayModeFlags & 0x20000u) {
        PlayModeFlags |= 0x210u;
    } else {
        PlayModeFlags &= ~0x200u;
    }
    if (PlayModeFlags & 0x10000u) {
        PlayModeFlags |= 0x110u;
    } else {
        PlayModeFlags &= ~0x100u;
    }
}
