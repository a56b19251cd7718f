// The host video: the screen buffer holds what was last presented, on both
// backends; the SDL backend then shows the presented rectangle in its window.
#include "host/video.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/backend.h"
#include "host/sdl/sdl_services.h"

namespace {
int32_t gWidth = 800;
int32_t gHeight = 600;
std::vector<uint32_t> gScreen(800 * 600, 0);
bool gOpen = false;
int32_t gPresents = 0;
}  // namespace

bool HOSTvideoOpen(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    if (HOSTbackend() == HostBackend::Sdl && !sdlVideoOpen(width, height)) return false;
    gWidth = width;
    gHeight = height;
    gScreen.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    gOpen = true;
    return true;
}

void HOSTvideoClose() {
    if (gOpen && HOSTbackend() == HostBackend::Sdl) sdlVideoClose();
    gOpen = false;
}

bool HOSTvideoPresentRects(const uint32_t* pixels, int32_t pitch, std::span<const HostRect> rects) {
    if (!gOpen || !pixels || pitch < gWidth) return false;
    std::vector<HostRect> copied;
    copied.reserve(rects.size());
    for (HostRect r : rects) {
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, gWidth);
        r.bottom = std::min(r.bottom, gHeight);
        if (r.left >= r.right || r.top >= r.bottom) continue;
        for (int32_t y = r.top; y < r.bottom; ++y) {
            const uint32_t* from = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
            std::copy(from + r.left, from + r.right, gScreen.begin() + static_cast<ptrdiff_t>(y) * gWidth + r.left);
        }
        copied.push_back(r);
    }
    if (copied.empty()) return true;
    ++gPresents;
    if (HOSTbackend() == HostBackend::Sdl) return sdlVideoShow(gScreen.data(), gWidth, copied);
    return true;
}

bool HOSTvideoPresent(const uint32_t* pixels, int32_t pitch, const HostRect* rect) {
    if (!gOpen || !pixels || pitch < gWidth) return false;
    const HostRect r = rect ? *rect : HostRect{0, 0, gWidth, gHeight};
    if (std::max(r.left, 0) >= std::min(r.right, gWidth) || std::max(r.top, 0) >= std::min(r.bottom, gHeight))
        return false;
    return HOSTvideoPresentRects(pixels, pitch, std::span<const HostRect>(&r, 1));
}

void HOSTvideoWaitVBlank() {}  // neither backend has a beam to wait for
bool HOSTvideoIsOpen() { return gOpen; }

uint64_t HOSTvideoChecksum() {
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a over the pixels, little-endian bytes
    for (const uint32_t p : gScreen)
        for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((p >> shift) & 0xFFu)) * 0x100000001B3ull;
    return hash;
}

std::span<const uint32_t> HOSTvideoScreen() { return gScreen; }
int32_t HOSTvideoWidth() { return gWidth; }
int32_t HOSTvideoHeight() { return gHeight; }
int32_t HOSTvideoPresentCount() { return gPresents; }

bool HOSTvideoSavePng(const std::string& utf8Path) { return HOSTvideoSavePng(utf8Path, gScreen); }

bool HOSTvideoSavePng(const std::string& utf8Path, std::span<const uint32_t> screen) {
    if (screen.size() != gScreen.size()) return false;
    FILE* file = std::fopen(utf8Path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(gWidth) * 3);
    bool ok = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(gWidth), static_cast<png_uint_32>(gHeight), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < gHeight; ++y) {
            for (int32_t x = 0; x < gWidth; ++x) {
                const uint32_t p = screen[static_cast<size_t>(y) * static_cast<size_t>(gWidth) + static_cast<size_t>(x)];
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
    return std::fclose(file) == 0 && ok;
}

void HOSTvideoReset() {
    HOSTvideoClose();
    gWidth = 800;
    gHeight = 600;
    gScreen.assign(800 * 600, 0);
    gPresents = 0;
}
