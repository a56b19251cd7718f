// The play-mode word: skip and auto (requested, running and key-held), the
// replay of a history page, the setting bits the system-settings command
// keeps; the thread that replays; and SKIPsetFlags, the one way the skip and
// auto bits change. The page module (pages, replay, choices, skip and auto)
// builds on these when it lands.
#pragma once

#include <cstdint>

struct Sprite;

constexpr uint32_t PlayModeReplay = 0x800;  // a history page is being replayed

extern uint32_t PlayModeFlags;
extern Sprite* ReplayThread;  // the thread that replays, null none

// Changes the word (mode 1 sets `bits`, 2 clears them, else the word becomes
// `bits`), then derives skipping (0x100) from a skip request (0x10000) and
// auto running (0x200) from an auto request (0x20000); either request also
// sets 0x10.
void SKIPsetFlags(uint32_t bits, int32_t mode);
