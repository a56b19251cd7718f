// The headless backend's virtual clock and the run's fixed seed.
#include <atomic>

#include "host/headless/headless_services.h"

namespace {
std::atomic<uint32_t> gNow{0};
std::atomic<uint32_t> gFixedSeed{1};
}  // namespace

uint32_t headlessTicks() { return gNow.load(); }
void headlessAdvance(uint32_t ms) {
    gNow.fetch_add(ms);
    headlessAudioAdvance(ms);  // sound is mixed as the virtual time passes
}
void headlessSetTicks(uint32_t ms) {
    gNow.store(ms);
    headlessAudioRestartPhase();
}
uint32_t headlessFixedSeed() { return gFixedSeed.load(); }
void headlessSetFixedSeed(uint32_t seed) { gFixedSeed.store(seed); }
