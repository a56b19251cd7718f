// Global flags and values: the persistent settings of the game (full screen,
// window position, text settings, the scripts' own flags). This holds the
// tables and their accessors; the global data file that keeps them between
// runs is read by GBLread and written by GBLwrite once scripts enable writing.
#pragma once

#include <array>
#include <cstdint>

constexpr int GlobalFlagCount = 3200;   // stored as 100 words, flag n = bit n%32 of word n/32
constexpr int GlobalValueCount = 400;

// Flags and values with a fixed meaning.
constexpr int32_t GflagCursorFiles = 11;      // set: cursor files are "ANI" (else "OVL")
constexpr int32_t GflagFullScreen = 21;       // start in full screen; follows the mode after each switch
constexpr int32_t GvalWindowX = 11;           // window position plus GvalWindowBias; 0: not stored yet
constexpr int32_t GvalWindowY = 12;
constexpr int32_t GvalWindowBias = 0x10000;
constexpr int32_t GvalEventWaitPress = 25;    // at least 1: event waits of the map screen need a press
constexpr int32_t GvalSystemVoiceMode = 27;   // how the exit voice and the extended-command voices are picked
constexpr int32_t GvalFontType = 31;          // the text renderers' font type
constexpr int32_t GvalTextSmoothing = 32;     // 0 turns text smoothing off

// The tables; everything starts clear.
struct GlobalDataState {
    std::array<uint32_t, GlobalFlagCount / 32> GlobalFlags{};
    std::array<int32_t, GlobalValueCount> GlobalValues{};
    int32_t GlobalFileWriteEnable = 0;  // scripts set it
    bool operator==(const GlobalDataState&) const = default;
};
extern GlobalDataState gGlobalData;

// 1 when flag n is set; 0 for a clear flag or n outside 0..3199.
int32_t GBLflagGet(int32_t n);
// Sets flag n; a change calls GBLwrite. Numbers outside 0..3199 do nothing.
void GBLflagSet(int32_t n);
// Clears flag n; a change calls GBLwrite.
void GBLflagClear(int32_t n);
// Value n; 0 for n outside 0..399.
int32_t GBLvalGet(int32_t n);
// Stores value n; a change calls GBLwrite. Numbers outside 0..399 do nothing.
void GBLvalSet(int32_t n, int32_t value);
// Writes the global data file when writing is enabled; 1 when it tried.
int32_t GBLwrite();
// Loads the global data file over the tables; 0 (tables untouched) when it is
// missing or does not check.
int32_t GBLread();
// All flags and values clear, writing disabled (between in-process runs).
void GBLreset();
