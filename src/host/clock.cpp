// The host clock, served by the backend chosen at start-up.
#include "host/clock.h"

#include "host/backend.h"
#include "host/headless/headless_services.h"
#include "host/sdl/sdl_services.h"

namespace {
// Sends clock calls to the headless virtual clock or to SDL, asking for the backend on every call.
// The functions that move or set the virtual time go straight to it without that test. Worker
// steps come in as plain function pointers, and this code decides only how one step is run.
bool headless() { return HOSTbackend() == HostBackend::Headless; }
}  // namespace

uint32_t HOSTticks() { return headless() ? headlessTicks() : sdlTicks(); }

void HOSTsleep(uint32_t ms) {
    if (headless()) {
        headlessAdvance(ms);
    } else {
        sdlSleep(ms);
    }
}

void HOSTidle() {
    if (headless()) headlessAdvance(1);
}

void HOSTclockAdvance(uint32_t ms) { headlessAdvance(ms); }
void HOSTclockSet(uint32_t ms) { headlessSetTicks(ms); }
bool HOSTclockIsVirtual() { return headless(); }

VirtualClockWork VirtualClockSteps;
void (*VirtualClockBeforeStep)() = nullptr;

void HOSTclockRunStep(void (*step)()) {
    if (!step) return;
    // Reached only for a real step, so the hook does not fire for null entries.
    if (VirtualClockBeforeStep) VirtualClockBeforeStep();
    step();
}

HostDateTime HOSTutcTime() { return headless() ? HeadlessDateTime : sdlWallTime(false); }
HostDateTime HOSTlocalTime() { return headless() ? HeadlessDateTime : sdlWallTime(true); }

std::optional<uint32_t> HOSTfixedSeed() {
    if (!headless()) return std::nullopt;
    return headlessFixedSeed();
}

void HOSTsetFixedSeed(uint32_t seed) { headlessSetFixedSeed(seed); }
