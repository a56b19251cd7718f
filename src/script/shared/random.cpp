// RNDrand and its state, the MT19937 of "%Random2(" and the time seed that
// start-up gives both.
#include "script/shared/random.h"

#include <array>

#include "host/clock.h"

uint32_t RandomState2 = 0;

namespace {

constexpr int MtWords = 624;
constexpr int MtShift = 397;

// The standard output tempering; RNDrand applies it to its linear step too.
constexpr uint32_t temper(uint32_t s) {
    s ^= s >> 11;
    s ^= (s << 7) & 0x9D2C5680u;
    s ^= (s << 15) & 0xEFC60000u;
    s ^= s >> 18;
    return s;
}

struct MtState {
    std::array<uint32_t, MtWords> words{};
    std::array<uint32_t, MtWords> output{};  // all 624 words tempered at once
    int index = MtWords + 1;                 // 625: never seeded
};
MtState Mt;

// Refills the state and tempers every word into the output array.
void mtGenerate() {
    auto& w = Mt.words;
    for (int k = 0; k < MtWords; ++k) {
        const uint32_t y = (w[k] & 0x80000000u) | (w[(k + 1) % MtWords] & 0x7FFFFFFFu);
        w[k] = w[(k + MtShift) % MtWords] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    for (int k = 0; k < MtWords; ++k) Mt.output[k] = temper(w[k]);
    Mt.index = 0;
}

}  // namespace

uint32_t RNDtimeSeedFrom(int year, int month, int dayOfWeek, int day, int hour, int minute, int second,
                         uint32_t timerMs) {
    const uint32_t dm = static_cast<uint32_t>(day) * static_cast<uint32_t>(month);
    const uint32_t mix = static_cast<uint32_t>(hour) * static_cast<uint32_t>(dayOfWeek) -
                         static_cast<uint32_t>(second) * static_cast<uint32_t>(minute);
    return static_cast<uint32_t>(year) + dm + timerMs + mix;
}

uint32_t RNDtimeSeed() {
    if (const auto fixed = HOSTfixedSeed()) return *fixed;
    const HostDateTime utc = HOSTutcTime();
    return RNDtimeSeedFrom(utc.year, utc.month, utc.weekday, utc.day, utc.hour, utc.minute, utc.second, HOSTticks());
}

void RNDseedTime() { RandomState2 = RNDtimeSeed(); }

uint32_t RNDrand(uint32_t n) {
    const uint32_t s = temper(RandomState2 * 1103515245u + 12345u);
    RandomState2 = s;
    if (n > 65536u) {
        const uint32_t r = (s & 0xFFFF0000u) + RNDrand(65536u);
        return r % n;
    }
    if (n == 0) return 0;
    return (s >> 16) % n;
}

void RNDmtInit(uint32_t seed) {
    Mt.words[0] = seed;
    for (int k = 1; k < MtWords; ++k)
        Mt.words[k] = 1812433253u * (Mt.words[k - 1] ^ (Mt.words[k - 1] >> 30)) + static_cast<uint32_t>(k);
    Mt.index = MtWords;
}

uint32_t RNDmtNext() {
    if (Mt.index >= MtWords) {
        if (Mt.index > MtWords) RNDmtInit(5489u);
        mtGenerate();
    }
    return Mt.output[Mt.index++];
}

void RNDmtSeed(uint32_t seed) { RNDmtInit(seed); }

void RNDmtSeedTime() { RNDmtSeed(RNDtimeSeed()); }

uint32_t RNDmtMod(uint32_t n) {
    const uint32_t v = RNDmtNext();
    return n == 0 ? 0 : v % n;
}
