// The host clock, served by the backend chosen at start-up.
#include "host/clock.h"

#include "host/backend.h"
#include "host/headless/headless_services.h"
#include "host/sdl/sdl_services.h"

uint32_t HOSTticks() { return HOSTbackend() == HostBackend::Headless ? headlessTicks() : sdlTicks(); }

void HOSTsleep(uint32_t ms) {
    if (HOSTbackend() == HostBackend::Headless) {
        headlessAdvance(ms);
    } else {
        sdlSleep(ms);
    }
}

void HOSTidle() {
    if (HOSTbackend() == HostBackend::Headless) headlessAdvance(1);
}

void HOSTclockAdvance(uint32_t ms) { headlessAdvance(ms); }
void HOSTclockSet(uint32_t ms) { headlessSetTicks(ms); }
