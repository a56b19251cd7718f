// The headless backend's virtual clock and the run's fixed seed.
#include <algorithm>
#include <atomic>

#include "host/clock.h"

#include "host/headless/headless_services.h"

namespace {
std::atomic<uint32_t> gNow{0};
std::atomic<uint32_t> gFixedSeed{HeadlessDefaultSeed};
}  // namespace

uint32_t headlessTicks() { return gNow.load(); }
// Time passes in slices that end at every multiple of the position period:
// the sound of a slice is mixed, then the steps due at its end run.
void headlessAdvance(uint32_t ms) {
    while (ms > 0) {
        const uint32_t now = gNow.load();
        const uint32_t slice = std::min(ms, VirtualPositionPeriodMs - now % VirtualPositionPeriodMs);
        headlessAudioAdvance(slice);
        const uint32_t end = now + slice;
        gNow.store(end);
        ms -= slice;
        if (end % VirtualPositionPeriodMs == 0) HOSTclockRunStep(VirtualClockSteps.positionStep);
        if (end % VirtualLoaderPeriodMs == 0) HOSTclockRunStep(VirtualClockSteps.loaderPass);
    }
}
void headlessSetTicks(uint32_t ms) {
    gNow.store(ms);
    headlessAudioRestartPhase();
}
uint32_t headlessFixedSeed() { return gFixedSeed.load(); }
void headlessSetFixedSeed(uint32_t seed) { gFixedSeed.store(seed); }
