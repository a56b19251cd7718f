// The replay guard's two words and its test.
#include "script/replay_guard.h"

#include "script/vm.h"

uint32_t PlayModeFlags = 0;
Sprite* ReplayThread = nullptr;

int SCRreplayGuard() { return (PlayModeFlags & PlayModeReplay) && RunningSprite && RunningSprite == ReplayThread; }
