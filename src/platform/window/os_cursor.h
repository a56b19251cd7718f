// The OS cursor: the loaded cursor file and its name, the shown choice, and
// the routines that load a cursor file, choose what the pointer shows and
// move the pointer. The window, the cursor pass and the cursor commands share it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/window/cursor.h"  // the shapes, animation table and visibility words they edit

constexpr int CursorNameSize = 32;

struct CursorChoiceWords {
    int32_t shown = 0, overFrame = 0;
    bool operator==(const CursorChoiceWords&) const = default;
};

// The OS cursor's words; nothing is loaded or shown at start.
struct OsCursorState {
    int32_t OsCursor = 0;                           // host cursor id, HostCursorArrow, or 0 none
    std::array<char, CursorNameSize> CursorName{};  // NUL-terminated
    CursorChoiceWords CursorLastChoice;
    std::string loadedCandidate;  // the whole name the current cursor came from (CursorName may be cut)
    bool operator==(const OsCursorState&) const = default;
};
extern OsCursorState gOsCursor;

// Loads the OS cursor of the name (its extension replaced: ANI, CUR, OVL, each
// in the program folder and "Cursor\"); null or empty drops it. 1 when an OS
// cursor is loaded afterwards.
int32_t INPloadCursor(const char* name);
// Chooses and sets the cursor the pointer shows; unless forced, only when the
// choice changed.
void INPupdateCursor(int32_t force);
// Moves the pointer to game-screen (x, y); 1.
int32_t INPwarpCursor(int32_t x, int32_t y);
// Drops every cursor: none loaded, not shown, not forced, the pointer bare.
void INPdropCursors();
// Frees the OS cursor and puts the words back to their start (between in-process runs).
void INPcursorReset();
