// The software cursor: the mouse cursor and the message windows' wait icon
// drawn into the page each tick from the cursor sheet (surface 998), with the
// page area under them saved in surface 999 and put back the next tick; the
// cursor animation tables that the cursor commands fill.
#pragma once

#include <array>
#include <cstdint>

#include "display/surface.h"

constexpr int CursorSheetSurface = 998;
constexpr int CursorSaveSurface = 999;
constexpr int CursorShapeCount = 8;
constexpr int CursorFrameCount = 16;
constexpr uint32_t CursorSheetKey = 0xFF00FF00u;  // opaque pure green is transparent

// One animation frame: logic frames it stays, the step to the next frame
// (0 the following one, -1 stay), its rectangle in the sheet and its hot spot.
struct CursorFrame {
    int32_t duration, next, x, y, w, h, hotX, hotY;
    bool operator==(const CursorFrame&) const = default;
};
// The scripts' mouse-cursor wishes: shown (non-zero) and forced.
struct CursorVisibilityWords {
    int32_t shown, forced;
    bool operator==(const CursorVisibilityWords&) const = default;
};

// Animation state of each shape: logic frames accumulated and the current frame.
struct CursorAnimState {
    int32_t time, frame;
    bool operator==(const CursorAnimState&) const = default;
};

// What a drawn cursor left on the page: the saved area (surface 999, 0 none),
// its rectangle there, the page it came from, the screen rectangle, the sheet
// and the rectangle in the sheet.
struct CursorRecord {
    int32_t saveSurface;
    Rect saveRect;
    int32_t page;
    Rect screenRect;
    int32_t sheet;
    Rect sheetRect;
    bool operator==(const CursorRecord&) const = default;
};
constexpr int CursorWaitIcon = 0;  // CursorRecords index of the wait icon
constexpr int CursorMouse = 1;     // and of the mouse cursor

// The cursor pass's words; everything starts at 0.
struct CursorState {
    // The shape used by cursor slot k: slot 0 the mouse cursor, 1..7 the wait icons.
    std::array<int32_t, CursorShapeCount> CursorShape{};
    std::array<std::array<CursorFrame, CursorFrameCount>, CursorShapeCount> CursorAnimTable{};
    CursorVisibilityWords CursorVisibility{};
    std::array<CursorAnimState, CursorShapeCount> CursorAnim{};
    std::array<CursorRecord, 2> CursorRecords{};
    int32_t CursorDrawnLastTick = 0;
    bool operator==(const CursorState&) const = default;
};
extern CursorState gCursor;

// The cursor pass: puts back (or, with reset, forgets) last tick's saved
// areas, then draws the wait icon and the mouse cursor; 1 when it drew one.
int32_t CURdraw(uint32_t reset);
// Advances shape's animation by `frames` logic frames; its current frame index.
int32_t CURanimate(int32_t shape, int32_t frames);
// Forgets every cursor record, animation state and table (start, between runs).
void CURreset();
