// The host font service: the real fonts unless a test has put the fake in
// their place, and the drawing helpers both share.
#include "host/fonts.h"

#include <algorithm>
#include <cstring>

#include "host/font_services.h"

namespace {
// Sends each font call to the real or the fake fonts by one process-wide flag, and holds the text
// decoding and clipped pixel writes that realDraw builds on. Each half numbers its own fonts, so
// an id means nothing to the other half. Switching therefore resets both halves before the flag
// changes.
bool gFake = false;
}  // namespace

namespace hostfonts {

std::vector<char32_t> codePoints(std::u16string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // A high surrogate joins only with a low one right after it: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

void fillBox(const HostPixels& t, int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t colour) {
    if (!t.pixels) return;
    // Clipping in 64 bits keeps a box far beyond the target from wrapping; a box wholly outside
    // leaves an empty range and the loops do nothing.
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, t.width);
    bottom = std::min<int64_t>(bottom, t.height);
    const uint32_t value = colour & 0x00FFFFFFu;
    for (int64_t y = top; y < bottom; ++y) {
        uint8_t* row = t.pixels + y * t.pitchBytes;
        for (int64_t x = left; x < right; ++x) std::memcpy(row + x * 4, &value, 4);
    }
}

void putPixel(const HostPixels& t, int64_t x, int64_t y, uint32_t colour) {
    if (!t.pixels || x < 0 || y < 0 || x >= t.width || y >= t.height) return;
    const uint32_t value = colour & 0x00FFFFFFu;
    std::memcpy(t.pixels + y * t.pitchBytes + x * 4, &value, 4);
}

}  // namespace hostfonts

using namespace hostfonts;

const std::vector<HostFaceInfo>& HOSTfontFaces() { return gFake ? fakeFaces() : realFaces(); }

int32_t HOSTfontCreate(const HostFontRequest& request) { return gFake ? fakeCreate(request) : realCreate(request); }

void HOSTfontDelete(int32_t font) { gFake ? fakeDelete(font) : realDelete(font); }

int HOSTfontMetrics(int32_t font, HostFontMetrics* out) {
    // realMetrics writes through out unchecked, so null has to stop here.
    if (!out) return 0;
    return gFake ? fakeMetrics(font, out) : realMetrics(font, out);
}

int32_t HOSTfontDraw(int32_t font, const HostPixels& target, int32_t x, int32_t y, std::u16string_view text,
                     uint32_t colour, int64_t background) {
    return gFake ? fakeDraw(font, target, x, y, text, colour, background)
                 : realDraw(font, target, x, y, text, colour, background);
}

void HOSTfontReset() {
    // Real ids restart at 1, so an id kept across a reset can name a different font.
    realReset();
    fakeReset();
}

void HOSTfontUseFake(HostFakeFonts fake) {
    HOSTfontReset();
    fakeInstall(std::move(fake));
    gFake = true;
}

void HOSTfontUseReal() {
    HOSTfontReset();
    gFake = false;
}

// Reads the fake's log even while the real fonts are active; those add nothing to it.
const std::vector<HostFontCall>& HOSTfontCalls() { return fakeCalls(); }

void HOSTfontClearCalls() { fakeCalls().clear(); }
