// The fake fonts of the tests: the injected faces, metrics that follow the
// request by fixed rules, a raster derived from the code point, and a log of
// every call so tests can pin where and how text was drawn.
#include <algorithm>
#include <cstdint>
#include <map>

#include "host/font_services.h"

namespace {

// Hands out numbered fonts whose metrics are worked out once, at creation, and then serve both the
// metrics query and drawing. One global state holds the setup, the live fonts, the next id and the
// call log, with no lock around it. Installing a setup clears fonts, ids and log, so fonts are
// created after it. Drawing logs the call, fills the background if one is given, then sets ink
// pixels cell by cell, clipped to the target.
struct FakeFont {
    HostFontRequest request;
    HostFontMetrics metrics;
};

struct FakeState {
    HostFakeFonts setup;
    std::map<int32_t, FakeFont> fonts;
    int32_t nextId = 1;
    std::vector<HostFontCall> calls;
};

FakeState gHostFakeFonts;

FakeState& fake() { return gHostFakeFonts; }

HostFontMetrics metricsFor(const HostFontRequest& r, int32_t extraMaxWidth) {
    HostFontMetrics m;
    // A negative height counts by its size (-20 gives 20) and zero means 16. INT32_MIN cannot be
    // negated in 32 bits, so it becomes INT32_MAX.
    m.height = r.height > 0 ? r.height : r.height < 0 ? (r.height == INT32_MIN ? INT32_MAX : -r.height) : 16;
    // Integer division: height 16 gives 16 - 3 = 13, and below 5 the ascent is the whole height.
    m.ascent = m.height - m.height / 5;
    // At least 1, so that even a font of height 1 moves the pen.
    m.aveCharWidth = r.width > 0 ? r.width : (m.height / 2 > 0 ? m.height / 2 : 1);
    const int64_t widest = int64_t{2} * m.aveCharWidth + extraMaxWidth;
    m.maxCharWidth = widest > INT32_MAX ? INT32_MAX : static_cast<int32_t>(widest);
    return m;
}

}  // namespace

// Half-width katakana (U+FF61 to U+FF9F) lie above 0x100 but take one cell.
int HOSTfakeFontFullWidth(char32_t c) { return c >= 0x100 && !(c >= 0xFF61 && c <= 0xFF9F) ? 1 : 0; }

int HOSTfakeFontInk(char32_t c, int32_t i, int32_t j) {
    // Gives diagonal stripes: for 'A' (65) row 0 has ink at i = 1, 4, 7 and row 1 at i = 2, 5, 8.
    return (static_cast<int64_t>(i) + 2 * static_cast<int64_t>(j) + c) % 3 == 0 ? 1 : 0;
}

namespace hostfonts {

void fakeInstall(HostFakeFonts setup) {
    fakeReset();
    fake().setup = std::move(setup);
}

const std::vector<HostFaceInfo>& fakeFaces() { return fake().setup.faces; }

int32_t fakeCreate(const HostFontRequest& request) {
    FakeState& f = fake();
    // Ids start at 1 and are not reused after a delete, only after a reset.
    const int32_t id = f.nextId++;
    f.fonts[id] = FakeFont{request, metricsFor(request, f.setup.extraMaxWidth)};
    HostFontCall call;
    call.kind = HostFontCall::Kind::Create;
    call.font = id;
    call.request = request;
    f.calls.push_back(call);
    return id;
}

void fakeDelete(int32_t font) {
    FakeState& f = fake();
    // Deleting an unknown id leaves no log entry, whereas metrics and draw calls are logged even
    // when they fail.
    if (f.fonts.erase(font) == 0) return;
    HostFontCall call;
    call.kind = HostFontCall::Kind::Delete;
    call.font = font;
    f.calls.push_back(call);
}

int fakeMetrics(int32_t font, HostFontMetrics* out) {
    FakeState& f = fake();
    HostFontCall call;
    call.kind = HostFontCall::Kind::Metrics;
    call.font = font;
    f.calls.push_back(call);
    const auto it = f.fonts.find(font);
    // On failure the caller's metrics stay untouched.
    if (it == f.fonts.end() || f.setup.failMetrics) return 0;
    *out = it->second.metrics;
    return 1;
}

int32_t fakeDraw(int32_t font, const HostPixels& target, int32_t x, int32_t y, std::u16string_view text,
                 uint32_t colour, int64_t background) {
    FakeState& f = fake();
    HostFontCall call;
    call.kind = HostFontCall::Kind::Draw;
    call.font = font;
    call.x = x;
    call.y = y;
    call.text = std::u16string(text);
    call.colour = colour;
    call.background = background;
    f.calls.push_back(call);
    const auto it = f.fonts.find(font);
    if (it == f.fonts.end()) return 0;
    const HostFontMetrics& m = it->second.metrics;
    const std::vector<char32_t> chars = codePoints(text);
    int64_t pen = x;
    if (background != HostNoBackground) {
        int64_t end = x;
        // Adds up the same advances as the drawing loop, so the box ends where the pen will.
        for (char32_t c : chars) end += HOSTfakeFontFullWidth(c) ? 2 * int64_t{m.aveCharWidth} : m.aveCharWidth;
        fillBox(target, x, y, end, int64_t{y} + m.height, static_cast<uint32_t>(background));
    }
    for (char32_t c : chars) {
        const int64_t advance = HOSTfakeFontFullWidth(c) ? 2 * int64_t{m.aveCharWidth} : m.aveCharWidth;
        // Only the part of the cell inside the target is looked at.
        const int64_t left = std::max<int64_t>(0, -pen), right = std::min<int64_t>(advance, target.width - pen);
        // With y = -3 the rows start at j = 3; widening first keeps the negation from overflowing.
        const int64_t top = std::max<int64_t>(0, -int64_t{y}), bottom = std::min<int64_t>(m.height, target.height - int64_t{y});
        for (int64_t j = top; j < bottom; ++j)
            for (int64_t i = left; i < right; ++i)
                if (HOSTfakeFontInk(c, static_cast<int32_t>(i), static_cast<int32_t>(j))) putPixel(target, pen + i, y + j, colour);
        pen += advance;
    }
    // Counts clipped characters too, so the result does not depend on the target's size.
    const int64_t total = pen - x;
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

void fakeReset() {
    // The setup survives a reset; only fakeInstall replaces it.
    FakeState& f = fake();
    f.fonts.clear();
    f.nextId = 1;
    f.calls.clear();
}

std::vector<HostFontCall>& fakeCalls() { return fake().calls; }

}  // namespace hostfonts
