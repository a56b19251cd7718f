// The keyed data scrambler. Scrambling walks the words from the last one to
// the first, so a changed word disturbs itself and every word before it.
#include "platform/scrambler.h"

#include "host/bytes.h"
#include "host/clock.h"
#include "platform/file_layer.h"

// Every constant of the transform lives here. Data scrambled under one set of
// values is read only under the same set, so none of them may change once
// saves or archives exist: the start-up key number, the string hash's start
// value, its multiplier M and addend A (also used to finish a clock value),
// the two shift counts of the state update and the addend's per-word step.
const uint32_t ScrambleStartupKey = 0x5A3C96E1u;
ScramblerState gScrambler;
namespace {
constexpr uint32_t HashStart = 0x2F6B1D43u;
constexpr uint32_t HashMultiplier = 0x01000193u;
constexpr uint32_t HashAddend = 0x9E3779B9u;
constexpr unsigned StateShiftRight = 7;
constexpr unsigned StateShiftLeft = 11;
constexpr uint32_t AddendStep = 0x3B9ACA07u;
constexpr int HashMaxBytes = 12;

uint32_t hashString(const char* text) {
    uint32_t h = HashStart;
    for (int i = 0; text && i < HashMaxBytes && text[i] != 0; ++i) {
        const auto c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
        h = c - (c + HashMultiplier) * h + HashAddend;
    }
    return h;
}

// The host's UTC time and millisecond counter, both fixed by a headless run.
uint32_t clockValue() {
    const HostDateTime utc = HOSTutcTime();
    const uint32_t v = (uint32_t{utc.year} * utc.month * (uint32_t{utc.day} + 1u)) ^
                       ((uint32_t{utc.hour} + 1u) * (uint32_t{utc.minute} + 1u) * (uint32_t{utc.second} + 1u) *
                        (uint32_t{utc.millisecond} + 1u)) ^
                       HOSTticks();
    return v * HashMultiplier + HashAddend;
}

uint32_t makeValue(int32_t mode, uint32_t number, const char* text) {
    switch (mode) {
        case ScrambleFromString: return hashString(text);
        case ScrambleFromClock: return clockValue();
        default: return number;
    }
}

bool validMode(int32_t mode) { return mode >= ScrambleFromNumber && mode <= ScrambleFromClock; }

// The state update shared by both directions, always fed the plain word.
inline uint32_t nextState(uint32_t s, uint32_t plain, uint32_t a) {
    return ((s - plain) >> StateShiftRight) ^ ((s + a) << StateShiftLeft);
}
}  // namespace

void SCRAMBLEsetKeyMode(int32_t mode) {
    if (validMode(mode)) gScrambler.keyMode = mode;
}
void SCRAMBLEsetKey(uint32_t number, const char* text) { gScrambler.key = makeValue(gScrambler.keyMode, number, text); }
void SCRAMBLEsetStampMode(int32_t mode) {
    if (validMode(mode)) gScrambler.stampMode = mode;
}
void SCRAMBLEsetStamp(uint32_t number, const char* text) {
    gScrambler.stamp = makeValue(gScrambler.stampMode, number, text);
}

void SCRAMBLEreset() { gScrambler = {}; }

void SCRAMBLEstartup() {
    SCRAMBLEsetKeyMode(ScrambleFromNumber);
    SCRAMBLEsetKey(ScrambleStartupKey);
    SCRAMBLEsetStampMode(ScrambleFromClock);
}

uint32_t SCRAMBLEkey() { return gScrambler.key; }
uint32_t SCRAMBLEstamp() { return gScrambler.stamp; }

int32_t SCRAMBLEencode(void* buffer, uint32_t* size, int32_t grow) {
    if (!buffer || !size) return 0;
    const uint32_t length = *size;
    const uint64_t total64 = SCRAMBLEscrambledSize(length);
    if (total64 > UINT32_MAX) return 0;
    const auto total = static_cast<uint32_t>(total64);
    if (grow && MEMresize(HEAP_REALLOC_IN_PLACE_ONLY | HEAP_ZERO_MEMORY, buffer, length, total) == nullptr)
        return 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    storeU32(bytes + total - 8, length);
    storeU32(bytes + total - 4, gScrambler.stamp);
    uint32_t s = gScrambler.key;
    uint32_t a = gScrambler.key + (total - 4);
    for (uint32_t pos = total; pos >= 4; pos -= 4) {
        const uint32_t plain = loadU32(bytes + pos - 4);
        storeU32(bytes + pos - 4, (s ^ plain) + a);
        s = nextState(s, plain, a);
        a -= AddendStep;
    }
    *size = total;
    return 1;
}

int32_t SCRAMBLEdecode(void* buffer, uint32_t* size) {
    if (!buffer || !size) return 0;
    const uint32_t total = *size;
    if (total < 8 || total % 4 != 0) return 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint32_t s = gScrambler.key;
    uint32_t a = gScrambler.key + (total - 4);
    for (uint32_t pos = total; pos >= 4; pos -= 4) {
        const uint32_t plain = (loadU32(bytes + pos - 4) - a) ^ s;
        storeU32(bytes + pos - 4, plain);
        s = nextState(s, plain, a);
        a -= AddendStep;
    }
    const uint32_t recorded = loadU32(bytes + total - 8);
    if (SCRAMBLEscrambledSize(recorded) != total) return 0;
    *size = recorded;
    return 1;
}
