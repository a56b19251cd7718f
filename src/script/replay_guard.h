// The replay guard in its least form: the play-mode word's replay bit and the
// replaying thread, and the one test the guarded command handlers make.
#pragma once

#include <cstdint>

struct Sprite;

constexpr uint32_t PlayModeReplay = 0x800;  // a history page is being replayed

extern uint32_t PlayModeFlags;
extern Sprite* ReplayThread;  // the thread that replays, null none

// 1 when the running thread replays a history page: a guarded handler that has
// read its operands returns with no other effect.
int SCRreplayGuard();
