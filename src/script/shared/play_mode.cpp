// The play-mode word, the replaying thread and the skip and auto rule.
#include "script/shared/play_mode.h"

// Changes the mode word and then recomputes its running bits from its request bits.
PlayModeState gPlayMode;

void SKIPsetFlags(uint32_t bits, int32_t mode) {
    if (mode == 1) {
        gPlayMode.PlayModeFlags |= bits;
    } else if (mode == 2) {
        gPlayMode.PlayModeFlags &= ~bits;
    } else {
        gPlayMode.PlayModeFlags = bits;
    }
    // A running bit passed without its request is cleared again here. The request mark is only
    // ever added in these steps, so clearing a request with mode 2 leaves it set.
    if (gPlayMode.PlayModeFlags & PlayModeAutoRequest) {
        gPlayMode.PlayModeFlags |= PlayModeAutoRunning | PlayModeRequestMark;
    } else {
        gPlayMode.PlayModeFlags &= ~PlayModeAutoRunning;
    }
    if (gPlayMode.PlayModeFlags & PlayModeSkipRequest) {
        gPlayMode.PlayModeFlags |= PlayModeSkipping | PlayModeRequestMark;
    } else {
        gPlayMode.PlayModeFlags &= ~PlayModeSkipping;
    }
}

void SKIPreset() { gPlayMode = {}; }
