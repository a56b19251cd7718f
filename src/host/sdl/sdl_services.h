// The SDL backend's halves of the host services (internal to src/host).
#pragma once

#include <cstdint>
#include <string>

#include "host/video.h"
#include "host/window.h"

uint32_t sdlTicks();
void sdlSleep(uint32_t ms);

bool sdlWindowCreate(const std::string& utf8Title, const std::string& identity);
void sdlWindowDestroy();
void sdlWindowShow(bool visible);
void sdlWindowPlace(bool fullScreen, int32_t x, int32_t y, int32_t width, int32_t height);
void sdlWindowSetTitle(const std::string& utf8Title);
void sdlWindowSetPointer(int32_t x, int32_t y);
void sdlDesktopSize(int32_t& width, int32_t& height);
void sdlWindowUpdateState(HostWindowState& state);

// Moves SDL's pending events into the host queues.
void sdlPumpEvents();
// PC scan code (1..255) of an SDL scancode, 0 when it has none.
int32_t sdlPcScanCode(int32_t sdlScancode);

bool sdlVideoOpen(int32_t width, int32_t height);
void sdlVideoClose();
// Uploads the rectangle of the screen buffer and shows the whole texture.
bool sdlVideoShow(const uint32_t* screen, int32_t width, const HostRect& rect);
