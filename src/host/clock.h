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
// The clock is the headless backend's virtual one. The engine's workers then
// start no thread: the clock runs their steps at fixed points instead.
bool HOSTclockIsVirtual();

// The workers' steps the virtual clock runs, filled in by start-up (a null
// entry does nothing). As the clock moves on it cuts the time into slices that
// end at every multiple of 8 ms; for each slice (and for every mix a test pulls
// itself) it runs, in this order:
//   1. pumpStreams: every open stream decodes until its ring is full (the next
//      chunk has to wait for room), it is paused or it has ended;
//   2. the mix of the slice's sample frames (44.1 per millisecond);
//   3. deliverNotifications, outside the mixer's lock: the position
//      notifications the mix passed (a loop point's resync of the counters, a
//      ring chunk played and freed, the underrun that stops an empty ring);
// then, when the slice ends on a multiple of 8 ms, positionStep (the sound
// layer's counters), and on a multiple of 16 ms, after it, loaderPass (the
// picture loader serves what its budget allows). Stream commands are handled
// at once on the caller's thread, and starting a stream pumps it. What the
// scripts see of these points (SChk, SAsyncCtrl, MGetPos) is told in
// docs/architecture.md, "Workers and the virtual clock".
struct VirtualClockWork {
    void (*pumpStreams)() = nullptr;
    void (*deliverNotifications)() = nullptr;
    void (*positionStep)() = nullptr;
    void (*loaderPass)() = nullptr;
};
extern VirtualClockWork VirtualClockSteps;
constexpr uint32_t VirtualPositionPeriodMs = 8;
constexpr uint32_t VirtualLoaderPeriodMs = 16;
// Test hook: called before each of those steps (null: nothing), so that a test
// can hold the step back for a while and show that nothing depends on it.
extern void (*VirtualClockBeforeStep)();
// Runs one step of VirtualClockSteps (after the test hook); a null step does nothing.
void HOSTclockRunStep(void (*step)());

// A date and time, field by field (weekday 0 = Sunday, month 1 = January).
struct HostDateTime {
    uint16_t year = 0, month = 0, weekday = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const HostDateTime&) const = default;
};
// The moment the headless wall clock always shows, in UTC and as local time:
// Tuesday 15 March 2005, 00:00:00.000.
inline constexpr HostDateTime HeadlessDateTime = {2005, 3, 2, 15, 0, 0, 0, 0};
// The wall clock in UTC (headless: HeadlessDateTime).
HostDateTime HOSTutcTime();
// The wall clock in local time (headless: HeadlessDateTime, whatever the time zone).
HostDateTime HOSTlocalTime();
// The seed a headless run takes unless another is chosen (and the engine
// reset puts back).
inline constexpr uint32_t HeadlessDefaultSeed = 1;
// The seed that stands for a seed made from the time: headless runs take a
// fixed one (HeadlessDefaultSeed unless HOSTsetFixedSeed gave another); under SDL none.
std::optional<uint32_t> HOSTfixedSeed();
// Headless: the seed HOSTfixedSeed answers from now on.
void HOSTsetFixedSeed(uint32_t seed);
