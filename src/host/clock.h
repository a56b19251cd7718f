// The host clock: milliseconds since start as a wrapping 32-bit count (the
// engine's timeGetTime), sleeping, the virtual clock of the headless backend,
// which moves only when the engine sleeps or idles or a test moves it, and the
// wall clock (dates and times, and the seed that stands for a time-made seed),
// which the headless backend holds fixed so that runs repeat exactly.
#pragma once

#include <cstdint>
#include <optional>

// Milliseconds since start; monotonic, wraps after 2^32 ms.
uint32_t HOSTticks();
// Sleeps for `ms` milliseconds (headless: the virtual clock moves on by `ms`).
void HOSTsleep(uint32_t ms);
// A loop pass that found nothing to do: a virtual clock moves on by 1 ms so that
// a loop waiting for the next tick reaches it; a real clock does nothing.
void HOSTidle();
// Headless: moves the virtual clock on by `ms`.
void HOSTclockAdvance(uint32_t ms);
// Headless: sets the virtual clock (tests use it to start near the wrap point).
void HOSTclockSet(uint32_t ms);

// A date and time, field by field (weekday 0 = Sunday, month 1 = January).
struct HostDateTime {
    uint16_t year, month, weekday, day, hour, minute, second, millisecond;
};
// The moment the headless wall clock always shows, in UTC and as local time:
// Tuesday 15 March 2005, 00:00:00.000.
inline constexpr HostDateTime HeadlessDateTime = {2005, 3, 2, 15, 0, 0, 0, 0};
// The wall clock in UTC (headless: HeadlessDateTime).
HostDateTime HOSTutcTime();
// The wall clock in local time (headless: HeadlessDateTime, whatever the time zone).
HostDateTime HOSTlocalTime();
// The seed that stands for a seed made from the time: headless runs take a
// fixed one (1 unless HOSTsetFixedSeed gave another); under SDL none.
std::optional<uint32_t> HOSTfixedSeed();
// Headless: the seed HOSTfixedSeed answers from now on.
void HOSTsetFixedSeed(uint32_t seed);
