// Recorded build steps of kept surfaces; also hears of surface creations and
// releases through the surface module's hooks.
#include "display/surface_steps.h"

#include "display/display_device.h"
#include "display/surface.h"

std::array<int32_t, KeptSurfaceCount> SavedSurfaceList{};
std::array<int32_t, KeptSurfaceCount> SavedSurfaceOpCounts{};
std::array<std::array<int32_t, KeptStepMax>, KeptSurfaceCount> SavedSurfaceEntries{};
std::array<std::array<SurfaceOp, KeptStepMax>, KeptSurfaceCount> SavedSurfaceOps{};

namespace {

bool validPosition(int position) { return position >= 0 && position < KeptSurfaceCount; }

void surfaceCreated(int index, int32_t width, int32_t height, uint32_t flags) {
    if (DisplaySwitching) return;
    std::lock_guard lock(STEPmutex());
    const int position = STEPfind(index);
    if (position < 0) return;
    STEPappend(position, 0,
               SurfaceOp{{static_cast<uint32_t>(width) & 0xFFFFu, static_cast<uint32_t>(height) & 0xFFFFu, flags,
                          0x00FFFFFFu, 0, 0}});
}

void surfaceReleased(int index) {
    if (DisplaySwitching) return;
    std::lock_guard lock(STEPmutex());
    const int position = STEPfind(index);
    if (position >= 0) STEPreset(position);
}

// The surface module calls these from creation and release.
const bool gHooksInstalled = (SurfaceHooks = {surfaceCreated, surfaceReleased}, true);

}  // namespace

std::recursive_mutex& STEPmutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

int STEPfind(int surface) {
    std::lock_guard lock(STEPmutex());
    (void)gHooksInstalled;
    for (int i = 0; i < KeptSurfaceCount; ++i)
        if (SavedSurfaceList[static_cast<size_t>(i)] != 0 && SavedSurfaceList[static_cast<size_t>(i)] - 1 == surface)
            return i;
    return -1;
}

int STEPkeep(int surface) {
    std::lock_guard lock(STEPmutex());
    for (int i = 0; i < KeptSurfaceCount; ++i)
        if (SavedSurfaceList[static_cast<size_t>(i)] == 0) {
            SavedSurfaceList[static_cast<size_t>(i)] = surface + 1;
            return i;
        }
    return -1;
}

void STEPreset(int position) {
    if (!validPosition(position)) return;
    std::lock_guard lock(STEPmutex());
    const auto p = static_cast<size_t>(position);
    SavedSurfaceOpCounts[p] = 0;
    SavedSurfaceEntries[p][0] = 0;
    SavedSurfaceOps[p][0] = EmptySurfaceOp;
}

int STEPappend(int position, int32_t source, const SurfaceOp& op) {
    if (!validPosition(position)) return 0;
    std::lock_guard lock(STEPmutex());
    const auto p = static_cast<size_t>(position);
    const int32_t count = SavedSurfaceOpCounts[p];
    // A full array (or a count a restore left out of range) takes no step.
    if (count < 0 || count >= KeptStepMax) return 0;
    SavedSurfaceEntries[p][static_cast<size_t>(count)] = source;
    SavedSurfaceOps[p][static_cast<size_t>(count)] = op;
    SavedSurfaceOpCounts[p] = count + 1;
    return 1;
}

void STEPwriteEmpty(int position) {
    if (!validPosition(position)) return;
    std::lock_guard lock(STEPmutex());
    const auto p = static_cast<size_t>(position);
    const int32_t count = SavedSurfaceOpCounts[p];
    if (count < 0 || count >= KeptStepMax) return;
    SavedSurfaceEntries[p][static_cast<size_t>(count)] = 0;
    SavedSurfaceOps[p][static_cast<size_t>(count)] = EmptySurfaceOp;
}

void STEPresetAll() {
    std::lock_guard lock(STEPmutex());
    SavedSurfaceList.fill(0);
    SavedSurfaceOpCounts.fill(0);
    for (auto& e : SavedSurfaceEntries) e.fill(0);
    for (auto& ops : SavedSurfaceOps) ops.fill(SurfaceOp{});
}
