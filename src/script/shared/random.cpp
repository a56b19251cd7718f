// RNDrand and its state, the MT19937 of "%Random2(" and the time seed that
// start-up gives both.
#include "script/shared/random.h"

#include "host/clock.h"

// Runs two independent generators from one global. RNDrand advances a single word and works from
// any value, while the MT19937 produces 624 outputs at a time and refills when RNDmtNext has used
// them up. Both can be seeded from the same time-made value.
RandomState gRandom;

namespace {

constexpr int MtShift = 397;

// The standard output tempering; RNDrand applies it to its linear step too.
constexpr uint32_t temper(uint32_t s) {
    s ^= s >> 11;
    s ^= (s << 7) & 0x9D2C5680u;
    s ^= (s << 15) & 0xEFC60000u;
    s ^= s >> 18;
    return s;
}

// Refills the state and tempers every word into the output array.
void mtGenerate() {
    auto& w = gRandom.mtWords;
    for (int k = 0; k < MtWords; ++k) {
        const uint32_t y = (w[k] & 0x80000000u) | (w[(k + 1) % MtWords] & 0x7FFFFFFFu);
        // The refill works in place and wraps, so from k = 227 on (227 + 397 = 624) it reads words
        // already renewed in this pass. The order of the loop is therefore part of the result.
        w[k] = w[(k + MtShift) % MtWords] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    for (int k = 0; k < MtWords; ++k) gRandom.mtOutput[k] = temper(w[k]);
    gRandom.mtIndex = 0;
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
    // A fixed seed bypasses the clock, which makes the draws of a run repeatable.
    if (const auto fixed = HOSTfixedSeed()) return *fixed;
    const HostDateTime utc = HOSTutcTime();
    return RNDtimeSeedFrom(utc.year, utc.month, utc.weekday, utc.day, utc.hour, utc.minute, utc.second, HOSTticks());
}

void RNDseedTime() { gRandom.RandomState2 = RNDtimeSeed(); }

uint32_t RNDrand(uint32_t n) {
    const uint32_t s = temper(gRandom.RandomState2 * 1103515245u + 12345u);
    gRandom.RandomState2 = s;
    if (n > 65536u) {
        // The first draw gives the high 16 bits and the second the low 16. The inner call passes
        // exactly 65536, which is not above the limit, so it goes no deeper.
        const uint32_t r = (s & 0xFFFF0000u) + RNDrand(65536u);
        return r % n;
    }
    if (n == 0) return 0;
    return (s >> 16) % n;
}

void RNDmtInit(uint32_t seed) {
    gRandom.mtWords[0] = seed;
    for (int k = 1; k < MtWords; ++k)
        gRandom.mtWords[k] =
            1812433253u * (gRandom.mtWords[k - 1] ^ (gRandom.mtWords[k - 1] >> 30)) + static_cast<uint32_t>(k);
    // An index of 624 counts as used up, so the next RNDmtNext generates before it gives an
    // output; only 625 makes it seed first.
    gRandom.mtIndex = MtWords;
}

uint32_t RNDmtNext() {
    if (gRandom.mtIndex >= MtWords) {
        if (gRandom.mtIndex > MtWords) RNDmtInit(5489u);
        mtGenerate();
    }
    return gRandom.mtOutput[gRandom.mtIndex++];
}

void RNDmtSeed(uint32_t seed) { RNDmtInit(seed); }

void RNDmtSeedTime() { RNDmtSeed(RNDtimeSeed()); }

uint32_t RNDmtMod(uint32_t n) {
    // The draw comes before the test for 0, so the sequence advances for every n.
    const uint32_t v = RNDmtNext();
    return n == 0 ? 0 : v % n;
}

void RNDreset() { gRandom = {}; }
