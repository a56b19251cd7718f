// The simulation subsystem's tables that the base reaches (particle chips, the
// day schedule, event occupancy and map layers) with their stored sizes, the
// particle entry points the shell and the page restore call, and the 3D camera.
#pragma once

#include <array>
#include <cstdint>

// A particle chip: 102 words (408 bytes). Word 0 its own id, word 1 its parent
// (its own id for an emitter; 0 or less marks a free record), word 2 its
// display object (a sprite id, -1 none), word 6 the warm-up step count.
constexpr int ChipRecordWords = 102;
constexpr int ChipCount = 4096;  // ids 1..4096
enum ChipField : int { ChipSelf = 0, ChipParent = 1, ChipSprite = 2, ChipWarmUp = 6 };
struct ChipRecord {
    std::array<int32_t, ChipRecordWords> words;
    ChipRecord() : words{} { words[ChipSprite] = -1; }  // a free chip shows no sprite
    bool operator==(const ChipRecord&) const = default;
};
static_assert(sizeof(ChipRecord) == 408, "a chip is stored as 408 bytes");

struct DaySchedule {
    std::array<std::array<int32_t, 16>, 5> entries;
    std::array<int32_t, 5> counts;
    std::array<std::array<int32_t, 16>, 5> timers;
    bool operator==(const DaySchedule&) const = default;
};
static_assert(sizeof(DaySchedule) == 660);
struct MapLayer {
    std::array<int32_t, 11> words;
    bool operator==(const MapLayer&) const = default;
};
static_assert(sizeof(MapLayer) == 44);
constexpr int SimulationBlockBytes = 660 + 5 * 64 * 4 + 64 * 44 + 4;
static_assert(SimulationBlockBytes == 4760);

constexpr float CameraDefaultFov = 0.25f;
constexpr float CameraDefaultFar = 1000.0f;

// The camera as last stored.
struct Camera {
    float fov = CameraDefaultFov;
    std::array<float, 4> target{};
    float distance = 0.0f;
    std::array<float, 4> angles{};  // pitch, yaw, roll (radians), spare
    float farPlane = CameraDefaultFar;
    bool operator==(const Camera&) const = default;
};

// The simulation's tables; the member initialisers are the start values.
struct SimulationState {
    std::array<ChipRecord, ChipCount> ChipTable{};  // indexed by id - 1
    // The day schedule, event occupancy and map layers: stored whole, in this
    // order, 4760 bytes.
    DaySchedule DayScheduleTable{};
    std::array<std::array<int32_t, 64>, 5> EvtOccupancy{};
    std::array<MapLayer, 64> MapLayers{};
    int32_t MapLayerCount = 0;
    Camera CameraState{};
    bool operator==(const SimulationState&) const = default;
};
extern SimulationState gSimulation;

// Advances every chip by one simulation step.
void CHIPupdateAll();
// 0: frees every chip and the sprites of the chips; 1..4096: that chip only.
void CHIPfree(int32_t id);
// Takes the lowest free chip; word 0 its id, word 1 `parent` (its own id for 0);
// returns the id, 0 when none is free.
int32_t CHIPalloc(int32_t parent);
// Resets the camera (viewport, far plane, field of view).
void CHIPresetCamera();
// Stores the field of view and rebuilds the projection; returns 1.
int32_t CAMsetFov(float fov);
// Stores target, distance and angles (pitch, yaw, roll) and applies them.
void CAMsetView(const float target[3], float distance, const float angles[3]);
// Stores the four-float target and angles and the distance, rebuilds the view; 1.
int32_t CAMapplyView(const float target[4], float distance, const float angles[4]);
// Applies the stored field of view and view again (after the display device
// was re-created for a new mode).
void CAMrestore();
// Empties the event actor, place and event definition tables; none exist until
// the event definitions are built, so there is nothing to empty yet.
void EVTclearDefinitions();
// Every table back to its start values (between in-process runs).
void SIMresetServices();
