// The frame loop's pacing and present decisions.
#include "app/pacing.h"

#include <algorithm>

#include "host/numeric.h"

// Decides from measured times how many logic frames to run, how long to sleep and how much of the
// screen to present; the only state kept between calls is the caller's lateness history, index and
// sum.
int32_t APPpaceFrames(std::array<int32_t, 8>& history, int32_t& index, int32_t& sum, int32_t elapsed, int32_t period,
                      int32_t cap, int32_t lastFramesRun, int32_t lastLogicMs, int32_t lastDrawMs) {
    const auto slot = static_cast<size_t>(index & 7);
    history[slot] = wrapSub(elapsed, period);
    sum = 0;
    for (int32_t lateness : history) sum = wrapAdd(sum, lateness);
    int32_t frames = 1;
    // With period 16 and sum 40, n is (40 + 8) / 16 = 3, so 4 frames run and the slot keeps 40 -
    // 48 = -8, the rounding remainder.
    if (sum >= period) {
        const int32_t n = safeDiv(wrapAdd(sum, period / 2), period);
        frames = wrapAdd(n, 1);
        history.fill(0);
        history[slot] = wrapSub(sum, wrapMul(n, period));
    }
    index = (index + 1) & 7;
    // The history is already settled for n frames, so frames cut here are not made up later.
    if (frames > cap) frames = cap;
    // When one logic frame takes longer than a draw, skipping draws cannot catch up.
    if (lastFramesRun > 0 && safeDiv(lastLogicMs, lastFramesRun) > lastDrawMs) frames = 1;
    return frames;
}

int32_t APPsleepTime(int32_t elapsed, int32_t period) {
    // Worked in 64 bits so the subtraction cannot overflow. Period 16 with 5 elapsed gives 10;
    // period must be at least 1 for the clamp bounds to be in order.
    const int64_t wait = int64_t{period} - elapsed - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(wait, 0, period - 1));
}

PresentKind APPpresentDecision(bool drewBase, bool drew, int32_t dirtyCount) {
    if (drewBase) return PresentKind::WholePage;
    if (!drew) return PresentKind::Nothing;
    // Something was drawn but no dirty area recorded, so the whole page is presented.
    return dirtyCount > 0 ? PresentKind::DirtyBounds : PresentKind::WholePage;
}
