// The keyed data scrambler: a chained transform over little-endian 32-bit
// words with an 8-byte trailer (length before scrambling, stamp). It owns the
// key, the stamp and the modes that make them.
#pragma once

#include <cstdint>

// Key and stamp modes.
constexpr int32_t ScrambleFromNumber = 0;
constexpr int32_t ScrambleFromString = 1;
constexpr int32_t ScrambleFromClock = 2;

// The fixed key number that start-up gives the scrambler.
extern const uint32_t ScrambleStartupKey;

// The key, the stamp and the modes that make them; the member initialisers
// are the start values.
struct ScramblerState {
    int32_t keyMode = ScrambleFromNumber;
    uint32_t key = 0;
    int32_t stampMode = ScrambleFromString;
    uint32_t stamp = 0;
    bool operator==(const ScramblerState&) const = default;
};
extern ScramblerState gScrambler;

// Sets the key mode (0, 1 or 2); any other value keeps the current mode.
void SCRAMBLEsetKeyMode(int32_t mode);
// Makes the key by the key mode: mode 0 from `number`, mode 1 from the hash of
// `text` (its first 12 bytes; null counts as empty), mode 2 from the clock.
void SCRAMBLEsetKey(uint32_t number, const char* text = nullptr);
// Sets the stamp mode, as SCRAMBLEsetKeyMode does for the key.
void SCRAMBLEsetStampMode(int32_t mode);
// Makes the stamp of the next scrambled buffer by the stamp mode.
void SCRAMBLEsetStamp(uint32_t number, const char* text = nullptr);
// Start-up set-up: key mode "number" with ScrambleStartupKey, stamp mode "time".
void SCRAMBLEstartup();
// Back to the start values, before start-up's set-up (between in-process runs).
void SCRAMBLEreset();

// Current key and stamp (for tests and the save writers' diagnostics).
uint32_t SCRAMBLEkey();
uint32_t SCRAMBLEstamp();

// Length of the scrambled form of `length` plain bytes: rounded up to 4, plus 8.
constexpr uint64_t SCRAMBLEscrambledSize(uint64_t length) { return ((length + 3) & ~uint64_t{3}) + 8; }

// Pads, appends the trailer and scrambles in place; *size becomes the
// scrambled length. With `grow` the MEMalloc block `buffer` is first enlarged
// in place (new bytes zero); 0 when it cannot grow or the length would not
// fit 32 bits. Without `grow` the buffer must hold the scrambled length.
int32_t SCRAMBLEencode(void* buffer, uint32_t* size, int32_t grow);
// Unscrambles *size bytes in place; 1 and *size = the recorded length when the
// trailer checks, else 0 with *size unchanged. Sizes under 8 or not a multiple
// of 4 are refused with the bytes untouched.
int32_t SCRAMBLEdecode(void* buffer, uint32_t* size);
