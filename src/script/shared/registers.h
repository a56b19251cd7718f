// The scripts' global registers: 5000 signed 32-bit cells. Cells 0-1999 belong
// to the page snapshot; the cells with fixed meanings are named below. String
// registers pack CP932 text from cell n onward.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int RegisterCount = 5000;

// Cells with fixed meanings.
constexpr int RegFontType = 8;            // mirrors global value 31 at start
constexpr int RegTextSmoothing = 9;       // mirrors global value 32 at start
constexpr int RegQuitRequest = 10;        // 1: the next logic frame closes the window
constexpr int RegClearedAtStart = 11;     // set to 0 at start
constexpr int RegMessageSettings = 15;    // 15 to 22: the eight message settings
constexpr int RegMessageSettingsCount = 8;
constexpr int RegExitActions = 23;        // exit-time snapshot actions (bits below); low byte: page-hook bits
constexpr int RegPageHooksOff = 24;       // low byte: page-hook bits switched off
constexpr int RegModeSwitched = 31;       // set to 1 after every display-mode switch
constexpr int RegKeptSoundName = 40;      // 40 to 44: a sound that Config and the restore play again
constexpr int RegKeptSoundChannel = 45;
constexpr int RegKeptSoundLoopStart = 46;
constexpr int RegKeptSoundLoopEnd = 47;
constexpr int RegKeptSoundLeft = 48;      // volume left and right
constexpr int RegKeptSoundRight = 49;
constexpr int RegHeldKeysOff = 150;       // non-zero: held skip and auto keys start no mode and do not stop auto
constexpr int RegCallSubBase = 2100;      // where CallSub puts its values unless told

// RegExitActions bits.
constexpr uint32_t ExitPushSnapshot = 0x10000;     // refresh the thumbnail and push the page snapshot into the ring
constexpr uint32_t ExitWriteRing = 0x80000000u;    // write the ring file

// The register file; every cell starts at 0.
struct RegisterState {
    std::array<int32_t, RegisterCount> Register{};
    bool operator==(const RegisterState&) const = default;
};
extern RegisterState gRegisters;

// Cell n, or 0 for n outside 0..4999.
inline int32_t REGget(int n) { return n >= 0 && n < RegisterCount ? gRegisters.Register[static_cast<size_t>(n)] : 0; }
// Sets cell n; does nothing for n outside 0..4999.
inline void REGset(int n, int32_t value) {
    if (n >= 0 && n < RegisterCount) gRegisters.Register[static_cast<size_t>(n)] = value;
}
// Every cell back to 0 (between in-process runs).
void REGreset();
