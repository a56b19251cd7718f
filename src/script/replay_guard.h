// The replay guard: the one test the guarded command handlers make, on the
// play-mode word's replay bit and the replaying thread.
#pragma once

#include "script/shared/play_mode.h"

// 1 when the running thread replays a history page: a guarded handler that has
// read its operands returns with no other effect.
int SCRreplayGuard();
