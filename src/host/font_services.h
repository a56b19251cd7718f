// The two halves behind host/fonts.h (internal to src/host): the real fonts on
// FreeType and fontconfig, and the fake the tests put in their place. Each
// keeps its own fonts and ids; host/fonts.cpp chooses between them.
#pragma once

#include <vector>

#include "host/fonts.h"

namespace hostfonts {

const std::vector<HostFaceInfo>& realFaces();
int32_t realCreate(const HostFontRequest& request);
void realDelete(int32_t font);
int realMetrics(int32_t font, HostFontMetrics* out);
int32_t realDraw(int32_t font, const HostPixels& target, int32_t x, int32_t y, std::u16string_view text,
                 uint32_t colour, int64_t background);
void realReset();

void fakeInstall(HostFakeFonts fake);
const std::vector<HostFaceInfo>& fakeFaces();
int32_t fakeCreate(const HostFontRequest& request);
void fakeDelete(int32_t font);
int fakeMetrics(int32_t font, HostFontMetrics* out);
int32_t fakeDraw(int32_t font, const HostPixels& target, int32_t x, int32_t y, std::u16string_view text,
                 uint32_t colour, int64_t background);
void fakeReset();
std::vector<HostFontCall>& fakeCalls();

// Code points of UTF-16 text; an unpaired surrogate stands for itself.
std::vector<char32_t> codePoints(std::u16string_view text);
// Fills the box [left, right) x [top, bottom) of the target, clipped, with colour (alpha byte 0).
void fillBox(const HostPixels& target, int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t colour);
// Sets one pixel when it lies inside the target.
void putPixel(const HostPixels& target, int64_t x, int64_t y, uint32_t colour);

}  // namespace hostfonts
