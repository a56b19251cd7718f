// The play-mode word: skip and auto (requested, running and key-held), the
// replay of a history page, the setting bits the system-settings command
// keeps; the thread that replays; and SKIPsetFlags, the one way the skip and
// auto bits change. The page module (pages, replay, choices, skip and auto)
// builds on these when it lands.
#pragma once

#include <cstdint>

struct Sprite;

// PlayModeFlags bits.
constexpr uint32_t PlayModeRequestMark = 0x10;       // skip or auto was requested: the keys must be let go first
constexpr uint32_t PlayModeChoiceStops = 0x20;       // setting: a choice stops skip and auto
constexpr uint32_t PlayModeSkipUnread = 0x40;        // setting: skipping runs on into unread pages
constexpr uint32_t PlayModeSkipping = 0x100;         // skipping; follows PlayModeSkipRequest
constexpr uint32_t PlayModeAutoRunning = 0x200;      // auto advance running; follows PlayModeAutoRequest
constexpr uint32_t PlayModeReplay = 0x800;           // a history page is being replayed
constexpr uint32_t PlayModeSkipRequest = 0x10000;    // skip requested (a script or the skip keys)
constexpr uint32_t PlayModeAutoRequest = 0x20000;    // auto requested
constexpr uint32_t PlayModeSkipKeyHeld = 0x100000;   // skip started by holding a key
constexpr uint32_t PlayModeAutoKeyHeld = 0x200000;   // auto started by holding a key
// Options of the input layer's skip and auto keys, set only by the scripts.
constexpr uint32_t PlayModeSkipToggleKey = 0x1000000;     // the skip toggle key may act
constexpr uint32_t PlayModeAutoToggleKey = 0x2000000;     // the auto toggle key may act
constexpr uint32_t PlayModeSkipToggleKeyOff = 0x10000000; // ... unless this bit holds it off
constexpr uint32_t PlayModeAutoToggleKeyOff = 0x20000000;

// The play mode; the member initialisers are the start values.
struct PlayModeState {
    uint32_t PlayModeFlags = 0;
    Sprite* ReplayThread = nullptr;  // the thread that replays, null none
    // What the replay of a history page tells the text layer: the window id
    // the page opens (the replaying thread's "{" takes it), the page count
    // that the replay marks (-1 none) and the pages replayed so far.
    int32_t ReplayWindowId = 0;
    int32_t ReplayMark = -1;
    int32_t ReplayPageCount = 0;
    bool operator==(const PlayModeState&) const = default;
};
extern PlayModeState gPlayMode;

// Changes the word (mode 1 sets `bits`, 2 clears them, else the word becomes
// `bits`), then derives skipping from a skip request and auto running from an
// auto request; either request also sets the request mark.
void SKIPsetFlags(uint32_t bits, int32_t mode);
// Back to no mode and no replaying thread (between in-process runs).
void SKIPreset();
