// The host video: the primary surface that shows the engine's 800x600 32-bit
// page. A present copies the whole page or one rectangle of it to the screen.
// SDL shows it through a streaming ARGB8888 texture; headless keeps a screen
// buffer that tests read and the runner saves as PNG.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct HostRect {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};

// Makes the primary for a width x height page (the window must exist for SDL).
bool HOSTvideoOpen(int32_t width, int32_t height);
// Releases the primary; the headless screen buffer keeps its last picture.
void HOSTvideoClose();
// Presents the page (0x00RRGGBB pixels, `pitch` pixels per row, the primary's
// size): all of it when `rect` is null, else the part inside the rectangle,
// clipped to the page. False when there is no primary or nothing to copy.
bool HOSTvideoPresent(const uint32_t* pixels, int32_t pitch, const HostRect* rect);
// Headless: the screen as last presented (width x height pixels, row by row).
std::span<const uint32_t> HOSTvideoScreen();
int32_t HOSTvideoWidth();
int32_t HOSTvideoHeight();
// Presents made since start.
int32_t HOSTvideoPresentCount();
// Headless: writes the screen buffer as an RGB PNG; false on failure.
bool HOSTvideoSavePng(const std::string& utf8Path);
// Forgets everything (between in-process runs): no primary, a black 800x600 screen.
void HOSTvideoReset();
