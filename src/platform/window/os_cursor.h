// The OS cursor: the loaded cursor file and its name, the shown choice, and
// the routines that load a cursor file, choose what the pointer shows and
// move the pointer. The window, the cursor pass and the cursor commands share it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/window/cursor.h"  // the shapes, animation table and visibility words they edit

constexpr int CursorNameSize = 32;

extern int32_t OsCursor;                                // host cursor id, HostCursorArrow, or 0 none
extern std::array<char, CursorNameSize> CursorName;     // NUL-terminated
struct CursorChoiceWords {
    int32_t shown = 0, overFrame = 0;
};
extern CursorChoiceWords CursorLastChoice;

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
// Every cursor word back to its start (between in-process runs).
void INPcursorReset();
