// The replay guard's test.
#include "script/replay_guard.h"

#include "script/vm.h"

int SCRreplayGuard() { return (PlayModeFlags & PlayModeReplay) && RunningSprite && RunningSprite == ReplayThread; }
