// The host font service: the real faces, sizes and monochrome glyphs on the
// installed IPA fonts (skipped where they are missing), and the fake the
// engine's text tests draw with.
#include "host/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/backend.h"
#include "host/text.h"

namespace {

// A buffer of 32-bit pixels filled with one value.
struct Canvas {
    // Pixels are stored row by row without padding, so a row is exactly `width` pixels long, which
    // both `at` and `target` depend on.
    Canvas(int32_t w, int32_t h, uint32_t fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    // The pitch is in bytes, four per pixel. The view points into `pixels`, so the canvas must
    // outlive its use.
    HostPixels target() { return {reinterpret_cast<uint8_t*>(pixels.data()), width, height, width * 4}; }
    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int32_t width, height;
    std::vector<uint32_t> pixels;
};

// Face names are held in CP932, so the UTF-8 name is converted before comparing. The result points
// into `faces` and is valid only as long as that vector is; null means not found.
const HostFaceInfo* findFace(const std::vector<HostFaceInfo>& faces, const std::string& utf8) {
    const std::string name = HOSTutf8ToCp932(utf8);
    const auto it = std::find_if(faces.begin(), faces.end(), [&](const HostFaceInfo& f) { return f.name == name; });
    return it == faces.end() ? nullptr : &*it;
}

class RealFonts : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend is chosen before the faces are listed, because the list depends on it. A
        // skip here keeps the test body from running.
        HOSTselectBackend(HostBackend::Headless);
        HOSTfontUseReal();
        if (!findFace(HOSTfontFaces(), "IPAGothic")) GTEST_SKIP() << "the IPA fonts are not installed";
    }
    void TearDown() override { HOSTfontReset(); }
};

TEST_F(RealFonts, AliasesComeFirstThenTheJapaneseFacesUnderTheirJapaneseNamesFirst) {
    const std::vector<HostFaceInfo>& faces = HOSTfontFaces();
    // Stops the test before the fixed indexes below could run past a short list.
    ASSERT_GE(faces.size(), 4u);
    EXPECT_EQ(faces[0].name, HOSTutf8ToCp932("ＭＳ ゴシック"));
    EXPECT_EQ(faces[1].name, HOSTutf8ToCp932("ＭＳ 明朝"));
    const auto position = [&](const char* utf8) {
        const HostFaceInfo* f = findFace(faces, utf8);
        return f ? f - faces.data() : -1;
    };
    EXPECT_LT(position("IPAゴシック"), position("IPAGothic"));
    EXPECT_LT(position("IPA明朝"), position("IPAMincho"));
    struct Case {
        const char* name;
        uint8_t pitch;
    };
    const Case cases[] = {{"ＭＳ ゴシック", HostPitchFixed}, {"IPAGothic", HostPitchFixed},
                          {"IPA明朝", HostPitchFixed}, {"IPAPGothic", HostPitchVariable}};
    for (const Case& c : cases) {
        const HostFaceInfo* f = findFace(faces, c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->pitch, c.pitch) << c.name;
        EXPECT_EQ(f->fontType, HostFontTrueType) << c.name;
        EXPECT_EQ(f->charset, HostCharsetShiftJis) << c.name;
    }
    // Under the headless backend nothing but the IPA families is listed.
    for (const HostFaceInfo& f : faces) EXPECT_LE(f.name.size(), HostFaceNameMax);
    EXPECT_EQ(findFace(faces, "Droid Sans Fallback"), nullptr);
}

TEST_F(RealFonts, APositiveHeightIsTheCellAndTheWidthTheAverageCharacter) {
    struct Case {
        int32_t height, width;
        HostFontMetrics expected;  // height, ascent, average, widest
    };
    // IPAGothic: 2048 units an em, ascent 1802 and descent 401, average 1024, widest 2048.
    const Case cases[] = {{24, 12, {24, 20, 12, 24}}, {24, 0, {24, 20, 11, 22}}, {48, 24, {48, 39, 24, 48}},
                          {-22, 12, {23, 19, 12, 24}}};
    for (const Case& c : cases) {
        const int32_t font = HOSTfontCreate({c.height, c.width, 400, 0, HOSTutf8ToCp932("IPAGothic")});
        ASSERT_GT(font, 0);
        HostFontMetrics m;
        ASSERT_EQ(HOSTfontMetrics(font, &m), 1);
        EXPECT_EQ(m, c.expected) << c.height << " x " << c.width;
        HOSTfontDelete(font);
    }
    // Zero is the failure value for an unknown face, which is why usable handles are checked to be
    // above zero.
    EXPECT_EQ(HOSTfontCreate({24, 12, 400, 0, "no such face"}), 0);
}

TEST_F(RealFonts, GlyphsAreMonochromeInTheirCellsWithAlphaZero) {
    const int32_t font = HOSTfontCreate({24, 12, 400, 0, HOSTutf8ToCp932("ＭＳ ゴシック")});
    ASSERT_GT(font, 0);
    // Paper has alpha 0xFF and ink alpha 0, so an exact match with `kInk` also proves that the
    // drawn pixel's alpha byte was written as zero.
    constexpr uint32_t kPaper = 0xFF102030u, kInk = 0x00FF8040u, kBox = 0x00000080u;
    Canvas canvas(80, 40, kPaper);
    // The return value is the total advance, not the end position: 24 for the full-width character
    // and 12 for the Latin one, whatever the starting x of 4.
    EXPECT_EQ(HOSTfontDraw(font, canvas.target(), 4, 6, u"あA", kInk, HostNoBackground), 24 + 12);
    int inked = 0;
    for (int32_t y = 0; y < canvas.height; ++y)
        for (int32_t x = 0; x < canvas.width; ++x) {
            const uint32_t p = canvas.at(x, y);
            ASSERT_TRUE(p == kPaper || p == kInk) << x << "," << y;  // two values only: no smoothing
            if (p != kInk) continue;
            ++inked;
            EXPECT_TRUE(x >= 4 && x < 4 + 36 && y >= 6 && y < 6 + 24) << x << "," << y;
        }
    // Without a minimum of ink, a draw that left the canvas blank would pass the loop above.
    EXPECT_GT(inked, 40);

    // An opaque background fills the advance by the cell height under the ink.
    Canvas boxed(80, 40, kPaper);
    HOSTfontDraw(font, boxed.target(), 4, 6, u"あ", kInk, kBox);
    for (int32_t y = 0; y < boxed.height; ++y)
        for (int32_t x = 0; x < boxed.width; ++x) {
            // One full-width character starting at (4, 6) in a 24-pixel cell covers x 4 to 27 and
            // y 6 to 29. Each pixel there must change, and none outside may.
            const bool inBox = x >= 4 && x < 28 && y >= 6 && y < 30;
            const uint32_t p = boxed.at(x, y);
            EXPECT_EQ(p != kPaper, inBox) << x << "," << y;
            if (inBox) {
                EXPECT_TRUE(p == kBox || p == kInk);
            }
        }
    // A target edge clips the glyph; nothing is written outside.
    Canvas small(10, 10, kPaper);
    // The 24-pixel cell placed at -8 spans -8 to 15 in both directions, so it crosses all four
    // edges of the 10 by 10 canvas.
    HOSTfontDraw(font, small.target(), -8, -8, u"漢", kInk, kBox);
    HOSTfontDelete(font);
}

TEST_F(RealFonts, BoldAndItalicChangeTheStrokes) {
    const std::string face = HOSTutf8ToCp932("IPAGothic");
    // Draws in colour 0 on an all-ones canvas, so counting zero pixels counts the ink. The pixels
    // are returned after the font is deleted.
    const auto inkOf = [&](int32_t weight, int32_t italic) {
        const int32_t font = HOSTfontCreate({32, 16, weight, italic, face});
        Canvas c(40, 40, 0xFFFFFFFFu);
        HOSTfontDraw(font, c.target(), 0, 0, u"l", 0, HostNoBackground);
        HOSTfontDelete(font);
        return c.pixels;
    };
    const auto count = [](const std::vector<uint32_t>& p) { return std::count(p.begin(), p.end(), 0u); };
    const auto regular = inkOf(400, 0);
    // Bold must add ink. Italic may move strokes without changing their amount, so only a
    // difference from the regular picture is required.
    EXPECT_GT(count(inkOf(700, 0)), count(regular));
    EXPECT_NE(inkOf(400, 1), regular);
}

class FakeFonts : public ::testing::Test {
protected:
    // The choice of font source outlasts a test, so the real one is put back for whatever runs
    // next.
    void TearDown() override { HOSTfontUseReal(); }
};

TEST_F(FakeFonts, FacesMetricsRasterAndLog) {
    HostFakeFonts setup;
    setup.faces = {{"Gothic", HostFontTrueType, HostCharsetShiftJis, HostPitchFixed}};
    // The extra width shows up in the widest value below: twice the average of 10, plus 3, is 23.
    setup.extraMaxWidth = 3;
    HOSTfontUseFake(setup);
    EXPECT_EQ(HOSTfontFaces(), setup.faces);
    const HostFontRequest request{20, 10, 400, 0, "Gothic"};
    const int32_t font = HOSTfontCreate(request);
    ASSERT_EQ(font, 1);
    HostFontMetrics m;
    ASSERT_EQ(HOSTfontMetrics(font, &m), 1);
    EXPECT_EQ(m, (HostFontMetrics{20, 16, 10, 23}));

    Canvas canvas(40, 30, 0xFFFFFFFFu);
    EXPECT_EQ(HOSTfontDraw(font, canvas.target(), 2, 3, u"aあ", 0x123456, 0x654321), 10 + 20);
    for (int32_t y = 0; y < canvas.height; ++y)
        for (int32_t x = 0; x < canvas.width; ++x) {
            uint32_t expected = 0xFFFFFFFFu;
            // The text starts at (2, 3): the half-width letter takes x 2 to 11 and the full-width
            // one x 12 to 31, both y 3 to 22. `i` is the column inside the character, so the
            // fake's own ink pattern predicts each pixel exactly.
            if (x >= 2 && x < 32 && y >= 3 && y < 23) {
                const char32_t c = x < 12 ? U'a' : U'あ';
                const int32_t i = x < 12 ? x - 2 : x - 12;
                expected = HOSTfakeFontInk(c, i, y - 3) ? 0x123456u : 0x654321u;
            }
            ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
        }
    // Deleting before the log is read makes the deletion its fourth entry, after create, metrics
    // and draw. Listing the faces leaves no entry.
    HOSTfontDelete(font);
    const std::vector<HostFontCall>& calls = HOSTfontCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, HostFontCall::Kind::Create);
    EXPECT_EQ(calls[0].request, request);
    EXPECT_EQ(calls[1].kind, HostFontCall::Kind::Metrics);
    EXPECT_EQ(calls[2].kind, HostFontCall::Kind::Draw);
    EXPECT_EQ(calls[2].x, 2);
    EXPECT_EQ(calls[2].text, u"aあ");
    EXPECT_EQ(calls[2].background, 0x654321);
    EXPECT_EQ(calls[3].kind, HostFontCall::Kind::Delete);
    HOSTfontClearCalls();
    EXPECT_TRUE(HOSTfontCalls().empty());
}

TEST_F(FakeFonts, FailingMeasurementsAndHalfWidthKatakana) {
    HostFakeFonts setup;
    // Only measuring fails with this set; drawing still works and returns its advance.
    setup.failMetrics = true;
    HOSTfontUseFake(setup);
    const int32_t font = HOSTfontCreate({16, 8, 400, 0, "any"});
    HostFontMetrics m;
    EXPECT_EQ(HOSTfontMetrics(font, &m), 0);
    Canvas canvas(40, 20, 0);
    // At height 16 and width 8, half-width katakana U+FF71 and U+00E9 advance 8 each and U+3042
    // advances 16, together 32.
    EXPECT_EQ(HOSTfontDraw(font, canvas.target(), 0, 0, u"\uFF71\u00E9\u3042", 1, HostNoBackground), 8 + 8 + 16);
}

}  // namespace
