// Recorded build steps of kept surfaces; also hears of surface creations and
// releases through the surface module's hooks.
#include "display/surface_steps.h"

#include "display/display_device.h"
#include "display/surface.h"

// Records build steps for kept surfaces in parallel arrays of sources and operations, with a count
// for each position. Through the surface hooks, creating a kept surface appends a step with its
// size and flags, and releasing it empties its list; both hooks do nothing while the display is
// switching. The functions share one mutex, which the hooks hold across their lookup and the
// change that follows.
SurfaceStepState gSurfaceSteps;

namespace {

bool validPosition(int position) { return position >= 0 && position < KeptSurfaceCount; }

void surfaceCreated(int index, int32_t width, int32_t height, uint32_t flags) {
    if (gDisplay.DisplaySwitching) return;
    std::lock_guard lock(STEPmutex());
    const int position = STEPfind(index);
    if (position < 0) return;
    STEPappend(position, 0,
               SurfaceOp{{static_cast<uint32_t>(width) & 0xFFFFu, static_cast<uint32_t>(height) & 0xFFFFu, flags,
                          0x00FFFFFFu, 0, 0}});
}

void surfaceReleased(int index) {
    if (gDisplay.DisplaySwitching) return;
    std::lock_guard lock(STEPmutex());
    const int position = STEPfind(index);
    if (position >= 0) STEPreset(position);
}

// The surface module calls these from creation and release.
const bool gHooksInstalled = (SurfaceHooks = {surfaceCreated, surfaceReleased}, true);

}  // namespace

// Recursive because the hooks already hold it when they call STEPfind, STEPappend or STEPreset,
// which lock it again. As a local static it is constructed on first use, whatever the order of
// static initialisation.
std::recursive_mutex& STEPmutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

int STEPfind(int surface) {
    std::lock_guard lock(STEPmutex());
    (void)gHooksInstalled;
    for (int i = 0; i < KeptSurfaceCount; ++i)
        if (gSurfaceSteps.SavedSurfaceList[static_cast<size_t>(i)] != 0 &&
            gSurfaceSteps.SavedSurfaceList[static_cast<size_t>(i)] - 1 == surface)
            return i;
    return -1;
}

int STEPkeep(int surface) {
    std::lock_guard lock(STEPmutex());
    for (int i = 0; i < KeptSurfaceCount; ++i)
        if (gSurfaceSteps.SavedSurfaceList[static_cast<size_t>(i)] == 0) {
            // Stored plus one so that 0 can mark a free place: surface 0 is kept as 1.
            gSurfaceSteps.SavedSurfaceList[static_cast<size_t>(i)] = surface + 1;
            return i;
        }
    return -1;
}

void STEPreset(int position) {
    if (!validPosition(position)) return;
    std::lock_guard lock(STEPmutex());
    const auto p = static_cast<size_t>(position);
    // Only the count and the first slot are cleared. Later slots keep old data, which the zero
    // count puts out of use until appends overwrite it.
    gSurfaceSteps.SavedSurfaceOpCounts[p] = 0;
    gSurfaceSteps.SavedSurfaceEntries[p][0] = 0;
    gSurfaceSteps.SavedSurfaceOps[p][0] = EmptySurfaceOp;
}

int STEPappend(int position, int32_t source, const SurfaceOp& op) {
    if (!validPosition(position)) return 0;
    std::lock_guard lock(STEPmutex());
    const auto p = static_cast<size_t>(position);
    const int32_t count = gSurfaceSteps.SavedSurfaceOpCounts[p];
    // A full array (or a count a restore left out of range) takes no step.
    if (count < 0 || count >= KeptStepMax) return 0;
    gSurfaceSteps.SavedSurfaceEntries[p][static_cast<size_t>(count)] = source;
    gSurfaceSteps.SavedSurfaceOps[p][static_cast<size_t>(count)] = op;
    gSurfaceSteps.SavedSurfaceOpCounts[p] = count + 1;
    return 1;
}

void STEPwriteEmpty(int position) {
    if (!validPosition(position)) return;
    std::lock_guard lock(STEPmutex());
    const auto p = static_cast<size_t>(position);
    const int32_t count = gSurfaceSteps.SavedSurfaceOpCounts[p];
    if (count < 0 || count >= KeptStepMax) return;
    // The empty entry goes just past the last step and the count stays as it is, so the next
    // append overwrites it.
    gSurfaceSteps.SavedSurfaceEntries[p][static_cast<size_t>(count)] = 0;
    gSurfaceSteps.SavedSurfaceOps[p][static_cast<size_t>(count)] = EmptySurfaceOp;
}

void STEPresetAll() {
    std::lock_guard lock(STEPmutex());
    gSurfaceSteps = {};
}
