// The headless backend's halves of the host services (internal to src/host).
#pragma once

#include <cstdint>

uint32_t headlessTicks();
void headlessAdvance(uint32_t ms);
void headlessSetTicks(uint32_t ms);
uint32_t headlessFixedSeed();
void headlessSetFixedSeed(uint32_t seed);
// The output of `ms` milliseconds of virtual time: mixed while the device is
// open, silence for the recording while it is closed.
void headlessAudioAdvance(uint32_t ms);
// The output's sample frames start again in step with the clock (it was set).
void headlessAudioRestartPhase();
