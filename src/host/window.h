// The host window: one top-level window with a title and an identity (the
// engine's window class), shown or hidden, placed windowed or as desktop full
// screen with an 800x600 logical page, the desktop size and the pointer
// position. The headless backend keeps the same state without a display.
#pragma once

#include <cstdint>
#include <string>

#include "host/video.h"

// The frame the window manager draws around the client area, in pixels.
struct HostFrame {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // top includes the caption
};

struct HostWindowState {
    bool exists = false;
    bool visible = false;
    bool fullScreen = false;
    bool focused = false;                         // the active window: it has the input focus
    int32_t x = 0, y = 0, width = 0, height = 0;  // outer position (frame included), as it is now, and client size
    HostFrame frame;                              // of the windowed window (the last one seen)
    std::string title;                            // UTF-8
    std::string identity;                         // the class name it was made with
    int32_t pointerX = 0, pointerY = 0;           // last pointer position set, page coordinates
};

// Creates the window (hidden); false when none could be made.
bool HOSTwindowCreate(const std::string& utf8Title, const std::string& identity);
// Destroys the window if it exists.
void HOSTwindowDestroy();
// Shows or hides the window.
void HOSTwindowShow(bool visible);
// Windowed: moves the window's outer top-left corner to (x, y), with a width
// x height client area.
// Full screen: covers the desktop, the page scaled into it.
void HOSTwindowPlace(bool fullScreen, int32_t x, int32_t y, int32_t width, int32_t height);
// Sets the title (UTF-8).
void HOSTwindowSetTitle(const std::string& utf8Title);
// Puts the pointer at a point of the 800x600 page.
void HOSTwindowSetPointer(int32_t x, int32_t y);
// The desktop resolution (headless: 1024 x 768).
void HOSTdesktopSize(int32_t& width, int32_t& height);
// The part of the desktop that windows may take (without panels and docks).
HostRect HOSTdesktopWorkArea();
// Headless: the work area and the window frame a window manager would give
// (by default the whole desktop and no frame).
void HOSTsetHeadlessDesktop(const HostRect& workArea, const HostFrame& frame);
// Headless: the player moves the window's outer corner to (x, y): the state
// follows and a move event is posted. Under SDL the window manager does it.
void HOSTwindowUserMove(int32_t x, int32_t y);
// The window's current state.
HostWindowState HOSTwindowState();
// Headless: the window gains or loses the focus, as the runner's activation
// events say (showing the window gives it the focus, hiding takes it away).
// Under SDL the window manager decides and this does nothing.
void HOSTwindowSetFocus(bool focused);
// Test hook: the next HOSTwindowCreate fails.
void HOSTwindowFailNextCreate();
// Destroys the window and forgets its state (between in-process runs).
void HOSTwindowReset();
// The headless desktop back to its 1024 x 768 work area without a frame.
void HOSTheadlessDesktopReset();
