// The two random generators shared by the whole engine: RNDrand over the one
// 32-bit RandomState2 (a linear step tempered like the Mersenne Twister's
// output), and the counted MT19937 that serves "%Random2(" alone.
#pragma once

#include <array>
#include <cstdint>

constexpr int MtWords = 624;

// The generators' states; the member initialisers are the start values.
struct RandomState {
    // The state of RNDrand; other modules may save and restore it to repeat a draw.
    uint32_t RandomState2 = 0;
    // The MT19937: its words, all 624 tempered at once, and the next output to give.
    std::array<uint32_t, MtWords> mtWords{};
    std::array<uint32_t, MtWords> mtOutput{};
    int mtIndex = MtWords + 1;  // 625: never seeded
    bool operator==(const RandomState&) const = default;
};
extern RandomState gRandom;

// The time-made seed: year + day * month + ms + (hour * dayOfWeek - second * minute),
// wrapping at 32 bits.
uint32_t RNDtimeSeedFrom(int year, int month, int dayOfWeek, int day, int hour, int minute, int second,
                         uint32_t timerMs);
// The seed from the current UTC time and the millisecond timer (or the
// host's fixed seed, which headless runs take).
uint32_t RNDtimeSeed();
// RandomState2 = the time-made seed.
void RNDseedTime();
// Draws 0..n-1 (0 for n = 0; the state still advances); above 65536 two draws.
uint32_t RNDrand(uint32_t n);

// MT19937 initialisation with a seed (init_genrand).
void RNDmtInit(uint32_t seed);
// The next tempered MT19937 output; seeds with 5489 when never seeded.
uint32_t RNDmtNext();
// Same as RNDmtInit.
void RNDmtSeed(uint32_t seed);
// RNDmtSeed of the time-made seed.
void RNDmtSeedTime();
// One draw modulo n (unsigned); 0 for n = 0, the draw still counted.
uint32_t RNDmtMod(uint32_t n);
// Both generators back to their start states (between in-process runs).
void RNDreset();
