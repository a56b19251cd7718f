// The host cursor service: colour cursors made from 32-bit pixels (one frame,
// or several shown in turn for their durations), the system arrow, and which
// of them the pointer shows. The SDL backend makes SDL colour cursors; the
// headless one keeps only the records.
#pragma once

#include <cstdint>
#include <vector>

struct HostCursorFrame {
    int32_t width = 0, height = 0;  // 1..256
    int32_t hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;     // width * height pixels, 0xAARRGGBB, top row first
    uint32_t ms = 0;                // how long the frame shows (animated cursors; at least 1 is used)
};

constexpr int32_t HostCursorNone = 0;    // no cursor: the pointer is hidden
constexpr int32_t HostCursorArrow = -1;  // the system arrow

// Makes a cursor of the frames; its id (> 0), or 0 when a frame is malformed.
int32_t HOSTcursorCreate(const std::vector<HostCursorFrame>& frames);
// Frees a cursor made by HOSTcursorCreate (the arrow is shown if it was current).
void HOSTcursorFree(int32_t id);
// Shows a cursor: an id, HostCursorArrow or HostCursorNone.
void HOSTcursorSet(int32_t id);
// The cursor shown now.
int32_t HOSTcursorCurrent();
// Frames of a live cursor, 0 for an unknown id.
int32_t HOSTcursorFrames(int32_t id);
// Moves an animated cursor on to the frame due now; the event pump calls it.
void HOSTcursorAnimate();
// Frees every cursor and shows the arrow (between in-process runs).
void HOSTcursorReset();
