// The SDL backend's halves of the host services (internal to src/host).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/clock.h"
#include "host/cursor.h"
#include "host/video.h"
#include "host/window.h"

uint32_t sdlTicks();
void sdlSleep(uint32_t ms);
// The system's wall clock, in local time or in UTC.
HostDateTime sdlWallTime(bool local);

bool sdlWindowCreate(const std::string& utf8Title, const std::string& identity);
void sdlWindowDestroy();
void sdlWindowShow(bool visible);
void sdlWindowPlace(bool fullScreen, int32_t x, int32_t y, int32_t width, int32_t height);
void sdlWindowSetTitle(const std::string& utf8Title);
void sdlWindowSetPointer(int32_t x, int32_t y);
void sdlDesktopSize(int32_t& width, int32_t& height);
HostRect sdlDesktopWorkArea();
// The frame of the windowed window: the window manager's borders when it
// reports them (kept from the last time they were seen), else none.
HostFrame sdlWindowFrame();
void sdlWindowUpdateState(HostWindowState& state);

// Opens the attached joysticks and game controllers (two at most).
void sdlInputOpen();
// Closes them.
void sdlInputClose();
// Turns a joystick or controller event into device events; false for others.
bool sdlInputEvent(const union SDL_Event& event);

// An SDL colour cursor of the frame (null when none can be made), freed with
// sdlCursorFree; sdlCursorShow shows it, or with null the arrow or nothing.
void* sdlCursorMake(const HostCursorFrame& frame);
void sdlCursorFree(void* cursor);
void sdlCursorShow(void* cursor, bool arrow);

// Moves SDL's pending events into the host queues.
void sdlPumpEvents();
// PC scan code (1..255) of an SDL scancode, 0 when it has none.
int32_t sdlPcScanCode(int32_t sdlScancode);

bool sdlVideoOpen(int32_t width, int32_t height);
void sdlVideoClose();
// Uploads the rectangles of the screen buffer and shows the whole texture once.
bool sdlVideoShow(const uint32_t* screen, int32_t width, std::span<const HostRect> rects);
