// The host clock: milliseconds since start as a wrapping 32-bit count (the
// engine's timeGetTime), sleeping, and the virtual clock of the headless
// backend, which moves only when the engine sleeps or idles or a test moves it.
#pragma once

#include <cstdint>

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
