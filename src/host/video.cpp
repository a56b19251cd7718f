// The host video: the screen buffer holds what was last presented, on both
// backends; the SDL backend then shows the presented rectangle in its window.
#include "host/video.h"

#include <png.h>

#include <algorithm>
#include <vector>

#include "host/backend.h"
#include "host/call_log.h"
#include "host/files.h"
#include "host/sdl/sdl_services.h"

namespace {
// The screen as last presented and the primary's state; a black 800x600
// screen and no primary at start.
struct HostVideoState {
    // Row length of `screen`, which holds width * height pixels; HOSTvideoOpen changes all three
    // together, and the row offsets below depend on it.
    int32_t width = 800;
    int32_t height = 600;
    // Parentheses matter here: braces would make a list of the two values 480000 and 0.
    std::vector<uint32_t> screen = std::vector<uint32_t>(800 * 600, 0);
    bool open = false;
    // Kept across open and close; only HOSTvideoReset sets it back to 0.
    int32_t presents = 0;
};
HostVideoState gHostVideo;
}  // namespace

// The size limits come first and bound the buffer at 8192 x 8192 pixels. The record changes only
// after the backend has accepted, so a failed open leaves the former picture and state as they
// were.
bool HOSTvideoOpen(int32_t width, int32_t height) {
    HOSTlogCall("video open");
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    if (HOSTbackend() == HostBackend::Sdl && !sdlVideoOpen(width, height)) return false;
    gHostVideo.width = width;
    gHostVideo.height = height;
    gHostVideo.screen.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    gHostVideo.open = true;
    return true;
}

void HOSTvideoClose() {
    if (gHostVideo.open) HOSTlogCall("video close");
    if (gHostVideo.open && HOSTbackend() == HostBackend::Sdl) sdlVideoClose();
    gHostVideo.open = false;
}

// `pitch` counts pixels, not bytes. Source and screen share coordinates, so a rectangle picks what
// is copied but never moves it.
bool HOSTvideoPresentRects(const uint32_t* pixels, int32_t pitch, std::span<const HostRect> rects) {
    if (!gHostVideo.open || !pixels || pitch < gHostVideo.width) return false;
    std::vector<HostRect> copied;
    copied.reserve(rects.size());
    for (HostRect r : rects) {
        // On an 800x600 screen, {-10, 590, 50, 620} becomes {0, 590, 50, 600}: ten rows of 50
        // pixels.
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, gHostVideo.width);
        r.bottom = std::min(r.bottom, gHostVideo.height);
        if (r.left >= r.right || r.top >= r.bottom) continue;
        for (int32_t y = r.top; y < r.bottom; ++y) {
            const uint32_t* from = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
            std::copy(from + r.left, from + r.right, gHostVideo.screen.begin() + static_cast<ptrdiff_t>(y) * gHostVideo.width + r.left);
        }
        copied.push_back(r);
    }
    if (copied.empty()) return true;
    // One call counts once however many rectangles it has, and counts even if the SDL show then
    // fails.
    ++gHostVideo.presents;
    HOSTlogCall("present");
    if (HOSTbackend() == HostBackend::Sdl) return sdlVideoShow(gHostVideo.screen.data(), gHostVideo.width, copied);
    return true;
}

bool HOSTvideoPresent(const uint32_t* pixels, int32_t pitch, const HostRect* rect) {
    if (!gHostVideo.open || !pixels || pitch < gHostVideo.width) return false;
    const HostRect r = rect ? *rect : HostRect{0, 0, gHostVideo.width, gHostVideo.height};
    // Tested here because HOSTvideoPresentRects reports success for a rectangle wholly off the
    // screen, while a single present must give false.
    if (std::max(r.left, 0) >= std::min(r.right, gHostVideo.width) || std::max(r.top, 0) >= std::min(r.bottom, gHostVideo.height))
        return false;
    return HOSTvideoPresentRects(pixels, pitch, std::span<const HostRect>(&r, 1));
}

void HOSTvideoWaitVBlank() {}  // neither backend has a beam to wait for
bool HOSTvideoIsOpen() { return gHostVideo.open; }

uint64_t HOSTvideoChecksum() {
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a over the pixels, little-endian bytes
    // The shifts take the low byte first whatever the machine's byte order: 0x00112233 goes in as
    // 33, 22, 11, 00. The top byte counts too, though it is never shown in the PNG.
    for (const uint32_t p : gHostVideo.screen)
        for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((p >> shift) & 0xFFu)) * 0x100000001B3ull;
    return hash;
}

// A view of the live buffer: later presents change what it shows, and an open or reset can leave
// it dangling. Copy the pixels to keep a frame.
std::span<const uint32_t> HOSTvideoScreen() { return gHostVideo.screen; }
int32_t HOSTvideoWidth() { return gHostVideo.width; }
int32_t HOSTvideoHeight() { return gHostVideo.height; }
int32_t HOSTvideoPresentCount() { return gHostVideo.presents; }

namespace {
// libpng's output goes straight into the writer; a failed write sticks to it.
void writePngBytes(png_structp png, png_bytep data, size_t length) {
    static_cast<HostAtomicWriter*>(png_get_io_ptr(png))->write(std::span<const uint8_t>(data, length));
}
// Passed because with a null flush function libpng would use its default one, which takes the io
// pointer for a FILE.
void flushNothing(png_structp) {}
}  // namespace

bool HOSTvideoSavePng(const std::string& utf8Path) { return HOSTvideoSavePng(utf8Path, gHostVideo.screen); }

bool HOSTvideoSavePng(const std::string& utf8Path, std::span<const uint32_t> screen) {
    // The rows below are cut by the current width and height, so a copy with another pixel count
    // is refused before the file is opened.
    if (screen.size() != gHostVideo.screen.size()) return false;
    HostAtomicWriter file;
    if (!file.open(utf8Path)) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Made before setjmp, so that a longjmp out of libpng does not jump over its destructor.
    std::vector<png_byte> row(static_cast<size_t>(gHostVideo.width) * 3);
    volatile bool ok = false;  // set after setjmp, read after a longjmp
    // A libpng error comes back here with a nonzero value and skips the block, leaving `ok` false.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &file, writePngBytes, flushNothing);
        png_set_IHDR(png, info, static_cast<png_uint_32>(gHostVideo.width), static_cast<png_uint_32>(gHostVideo.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < gHostVideo.height; ++y) {
            for (int32_t x = 0; x < gHostVideo.width; ++x) {
                const uint32_t p = screen[static_cast<size_t>(y) * static_cast<size_t>(gHostVideo.width) + static_cast<size_t>(x)];
                // Red goes first, as PNG wants: 0x00112233 is stored as 11, 22, 33 and the top
                // byte is dropped.
                row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>(p >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // Written whole or not at all: a full disk never leaves a cut picture.
    return ok && file.commit();
}

void HOSTvideoReset() {
    // Must come before the record is cleared: with `open` already false, the close would not
    // release the SDL side.
    HOSTvideoClose();
    gHostVideo = {};
}
