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
    bool operator==(const HostRect&) const = default;
};

// Makes the primary for a width x height page (the window must exist for SDL).
bool HOSTvideoOpen(int32_t width, int32_t height);
// Releases the primary; the headless screen buffer keeps its last picture.
void HOSTvideoClose();
// Presents the page (0x00RRGGBB pixels, `pitch` pixels per row, the primary's
// size): all of it when `rect` is null, else the part inside the rectangle,
// clipped to the page. False when there is no primary or nothing to copy.
bool HOSTvideoPresent(const uint32_t* pixels, int32_t pitch, const HostRect* rect);
// Presents several rectangles of one source in one go (the primary's changed
// areas): each is clipped to the screen and copied; SDL uploads only those
// rectangles and shows the frame once. False when there is no primary; an
// empty list or rectangles wholly outside the screen copy nothing and give true.
bool HOSTvideoPresentRects(const uint32_t* pixels, int32_t pitch, std::span<const HostRect> rects);
// Waits for the start of the vertical blank (SDL: the renderer paces nothing
// itself, the frame loop does; headless: only counted).
void HOSTvideoWaitVBlank();
// True while a primary is open.
bool HOSTvideoIsOpen();
// Headless: the screen as last presented (width x height pixels, row by row).
std::span<const uint32_t> HOSTvideoScreen();
int32_t HOSTvideoWidth();
int32_t HOSTvideoHeight();
// Presents made since start.
int32_t HOSTvideoPresentCount();
// Headless: writes the screen buffer as an RGB PNG; false on failure.
bool HOSTvideoSavePng(const std::string& utf8Path);
// Writes a copy of the screen taken earlier (the screen's width x height pixels) as an RGB PNG.
bool HOSTvideoSavePng(const std::string& utf8Path, std::span<const uint32_t> screen);
// Headless: the screen's pixels as the checksum of the engine tests take them.
uint64_t HOSTvideoChecksum();
// Forgets everything (between in-process runs): no primary, a black 800x600 screen.
void HOSTvideoReset();
