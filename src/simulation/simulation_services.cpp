// The simulation subsystem's shared tables, the chip pool and the camera store.
// Chips gain their behaviour with the particle commands; a step of a chip that
// no command has set up does nothing.
#include "simulation/simulation_services.h"

#include "display/sprite.h"

// Keeps the simulation's shared state in gSimulation, which the chip and camera functions work on.
// CHIPalloc claims a chip record and CHIPfree gives it back together with its sprite. CAMsetView
// widens its vectors for CAMapplyView, and CAMrestore sends the stored values through the same
// setters again.
SimulationState gSimulation;

namespace {

void freeChip(ChipRecord& chip) {
    // A free record is left alone, so freeing a chip twice releases its sprite once.
    if (chip.words[ChipParent] <= 0) return;
    if (chip.words[ChipSprite] >= 0) SPRfree(chip.words[ChipSprite]);
    chip = ChipRecord{};
}
}  // namespace

void CHIPupdateAll() {}

void EVTclearDefinitions() {}

void CHIPfree(int32_t id) {
    if (id == 0) {
        for (ChipRecord& chip : gSimulation.ChipTable) freeChip(chip);
    } else if (id >= 1 && id <= ChipCount) {
        freeChip(gSimulation.ChipTable[static_cast<size_t>(id - 1)]);
    }
}

int32_t CHIPalloc(int32_t parent) {
    for (int32_t id = 1; id <= ChipCount; ++id) {
        ChipRecord& chip = gSimulation.ChipTable[static_cast<size_t>(id - 1)];
        if (chip.words[ChipParent] > 0) continue;
        chip.words = {};
        chip.words[ChipSelf] = id;
        chip.words[ChipParent] = parent == 0 ? id : parent;
        // Zeroing the words left 0 here, which freeChip would take for a sprite to release. In an
        // empty table CHIPalloc(0) returns 1 with parent 1, and CHIPalloc(1) then returns 2 with
        // parent 1.
        chip.words[ChipSprite] = -1;
        return id;
    }
    return 0;
}

void CHIPresetCamera() {
    gSimulation.CameraState.fov = CameraDefaultFov;
    gSimulation.CameraState.farPlane = CameraDefaultFar;
}

int32_t CAMsetFov(float fov) {
    gSimulation.CameraState.fov = fov;
    return 1;
}

void CAMsetView(const float target[3], float distance, const float angles[3]) {
    const float target4[4] = {target[0], target[1], target[2], 0.0f};
    const float angles4[4] = {angles[0], angles[1], angles[2], 0.0f};
    CAMapplyView(target4, distance, angles4);
}

int32_t CAMapplyView(const float target[4], float distance, const float angles[4]) {
    // CAMrestore passes the stored arrays themselves, so the copy must stay correct when source
    // and destination are the same.
    for (int i = 0; i < 4; ++i) {
        gSimulation.CameraState.target[static_cast<size_t>(i)] = target[i];
        gSimulation.CameraState.angles[static_cast<size_t>(i)] = angles[i];
    }
    gSimulation.CameraState.distance = distance;
    return 1;
}

void CAMrestore() {
    CAMsetFov(gSimulation.CameraState.fov);
    CAMapplyView(gSimulation.CameraState.target.data(), gSimulation.CameraState.distance,
                 gSimulation.CameraState.angles.data());
}

void SIMresetServices() {
    // Must come before the assignment, which would drop the sprite ids still to be released.
    CHIPfree(0);
    gSimulation = {};
}
