// The headless backend's halves of the host services (internal to src/host).
#pragma once

#include <cstdint>

#include "host/window.h"

uint32_t headlessTicks();
void headlessAdvance(uint32_t ms);
void headlessSetTicks(uint32_t ms);
uint32_t headlessFixedSeed();
void headlessSetFixedSeed(uint32_t seed);
// The audio device, when open, mixes the output of `ms` milliseconds of virtual time.
void headlessAudioAdvance(uint32_t ms);

HostWindowState& headlessWindow();
