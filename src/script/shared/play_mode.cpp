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
    if (PlayModeFlags & PlayModeAutoRequest) {
        PlayModeFlags |= PlayModeAutoRunning | PlayModeRequestMark;
    } else {
        PlayModeFlags &= ~PlayModeAutoRunning;
    }
    if (PlayModeFlags & PlayModeSkipRequest) {
        PlayModeFlags |= PlayModeSkipping | PlayModeRequestMark;
    } else {
        PlayModeFlags &= ~PlayModeSkipping;
    }
}
