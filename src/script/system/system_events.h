// System events and the extended-command table: up to 16 pop-up menus the
// scripts define, opened, driven with mouse and keys and closed by the engine
// once per logic frame before the scripts run, and the small queue of events
// (the window's close request among them) that opens, closes and quits them.
#pragma once

#include <array>
#include <cstdint>

constexpr int ExcGroupCount = 16;
constexpr int ExcEntryCount = 16;
constexpr int ExcValueCount = 32;
constexpr int ExcQueueSize = 16;
constexpr int ExcItemMax = 7;

// Event codes (byte 0; byte 1 is the group).
constexpr uint32_t ExcEventClose = 0;
constexpr uint32_t ExcEventOpen = 1;
constexpr uint32_t ExcEventQuitMenus = 241;   // quit, with the exit voice, closing the open menus
constexpr uint32_t ExcEventThumbQuit = 242;   // capture the thumbnail, raise the request bit, close the menus
constexpr uint32_t ExcEventQuit = 255;

// Values of a menu's entry 0.
constexpr int ExcFlags = 0;
constexpr int ExcItemCount = 1;
constexpr int ExcCurrentItem = 2;
constexpr int ExcOpenVoice = 3;
constexpr int ExcCancelEvent = 4;
constexpr int ExcCancelVoice = 5;
constexpr int ExcDecideEvent = 6;   // item i: 6 + 2i, its voice 7 + 2i
constexpr int ExcSavedCursorHide = 30;
constexpr int ExcLastEvent = 31;

// Bits of a menu's flags.
constexpr uint32_t ExcHoverBits = 0xFF;
constexpr uint32_t ExcKeptOverlay = 0x200;
constexpr uint32_t ExcKeptForcedCursor = 0x800;
constexpr uint32_t ExcOpenUnderMouse = 0x1000;
constexpr uint32_t ExcWarpOnOpen = 0x2000;
constexpr uint32_t ExcActOnPress = 0x10000;
constexpr uint32_t ExcDecideSound = 0x100000;
constexpr uint32_t ExcCancelSound = 0x200000;
constexpr uint32_t ExcMoveSound = 0x400000;
constexpr uint32_t ExcHoldScripts = 0x2000000;
constexpr uint32_t ExcMouseBlocksHigher = 0x4000000;
constexpr uint32_t ExcHidesHigher = 0x8000000;
constexpr uint32_t ExcOpen = 0x40000000;
constexpr uint32_t ExcDriven = 0x80000000;

using ExcEntry = std::array<int32_t, ExcValueCount>;
using ExcGroup = std::array<ExcEntry, ExcEntryCount>;

// The table and the queue; everything starts clear.
struct SystemEventsState {
    std::array<ExcGroup, ExcGroupCount> ExtCommandTable{};
    std::array<uint32_t, ExcQueueSize> EventQueue{};
    int32_t EventCount = 0;
    bool operator==(const SystemEventsState&) const = default;
};
extern SystemEventsState gSystemEvents;

// Operation `op` on the table and queue for the extended-command command, the
// tick and the window: 0 clear all; 2 value *value of entry n of the group
// (returned); 16 remove the group's events (a group below 0: every event),
// 17 their count, 18 the n-th event (n = -1 the first), 19 insert *value
// before it, 20 replace it with *value, 21 remove it. Other operations and
// indices outside the table give 0.
int32_t EXCtable(int32_t op, int32_t group, int32_t n, int32_t* value);
// Defines entry `entry` of the group; 0 (nothing changed) outside the table.
int32_t EXCdefine(int32_t group, int32_t entry, const ExcEntry& values);
// Handles the queued events, then drives the open menus; bit 0 set when an
// open menu holds the scripts (the tick then runs no scripts in this frame).
int32_t EXCprocessEvents();
// Table and queue cleared (between runs).
void EXCreset();
