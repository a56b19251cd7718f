// The recorded build steps of kept surfaces: the SavedSurfaceList (surfaces
// whose steps the page snapshot keeps) with, per position, a step count and up
// to four steps of a source and six parameter words; and the lock that the
// picture loader thread and the main thread share around these tables.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

constexpr int KeptSurfaceCount = 80;   // positions of the SavedSurfaceList
constexpr int KeptStepMax = 4;         // steps recorded per position

// One build step's six parameter words (the source is kept beside it).
struct SurfaceOp {
    std::array<uint32_t, 6> words;
    bool operator==(const SurfaceOp&) const = default;
};

// The list and the recorded steps; everything is free at start.
struct SurfaceStepState {
    // Surface id + 1 per position; 0 marks a free position.
    std::array<int32_t, KeptSurfaceCount> SavedSurfaceList{};
    std::array<int32_t, KeptSurfaceCount> SavedSurfaceOpCounts{};                          // 0..4
    std::array<std::array<int32_t, KeptStepMax>, KeptSurfaceCount> SavedSurfaceEntries{};  // sources
    std::array<std::array<SurfaceOp, KeptStepMax>, KeptSurfaceCount> SavedSurfaceOps{};
    bool operator==(const SurfaceStepState&) const = default;
};
extern SurfaceStepState gSurfaceSteps;

// The empty step {0, 0, 0, 0x00FFFFFF, 0, 0}.
constexpr SurfaceOp EmptySurfaceOp{{0, 0, 0, 0x00FFFFFFu, 0, 0}};

// Held by the loader thread while it serves a request and by every step
// update; recursive because a surface creation under it records a step.
std::recursive_mutex& STEPmutex();
// Position of the surface in the SavedSurfaceList, or -1.
int STEPfind(int surface);
// Adds the surface at the first free position; the position, or -1 when full.
int STEPkeep(int surface);
// Count 0 and step 0 back to {source 0; the empty step}.
void STEPreset(int position);
// Appends a counted step; 0 (nothing written) when the position is full or invalid.
int STEPappend(int position, int32_t source, const SurfaceOp& op);
// Writes the empty step at the next place without counting it (nothing when full).
void STEPwriteEmpty(int position);
// Empties the list and every recorded step (also between in-process runs).
void STEPresetAll();
