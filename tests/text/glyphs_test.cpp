// Glyph drawing on the fake raster: advances by pitch and scale, icon codes and
// escaped bytes, the shadow rings with their boxes, emphasis marks, extents,
// colours, fonts that are missing, the surface kinds, and the icon drawn
// through the borrowed main-context id.
#include "text/glyphs.h"

#include <cstring>

#include "text/text_fixture.h"

namespace texttest {
namespace {

// Distinct values, so the colour of a recorded call or a pixel tells which palette entry was used.
// The fixture stores them in this order as entries 1 to 4 of table 0.
constexpr uint32_t kInk = 0x00102030u, kShadow = 0x00A0B0C0u, kBox = 0x00405060u, kRuby = 0x00708090u;

// Fixture for the drawing tests: it fills colour table 0 and builds a 20 by 10 font. A test takes
// a window from makeWindow, changes its record or its sprite, draws, and then checks the recorded
// calls, the surface's pixels or the pen.
class GlyphTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        auto& palette = gTextColours.TextPalette[0];
        palette[0] = 0x00FFFFFF;
        palette[1] = static_cast<int32_t>(kInk);
        palette[2] = static_cast<int32_t>(kShadow);
        palette[3] = static_cast<int32_t>(kBox);
        palette[4] = static_cast<int32_t>(kRuby);
        buildFont(20, 10);
    }
};

// A recorded text call cut down to place and text. The defaulted comparison lets whole vectors be
// compared, and googletest finds PrintTo by argument-dependent lookup, so a failure shows readable
// UTF-8.
struct Drawn {
    int32_t x, y;
    std::u16string text;
    bool operator==(const Drawn&) const = default;
    friend void PrintTo(const Drawn& d, std::ostream* os) {
        *os << "(" << d.x << ", " << d.y << ", \"" << HOSTutf16ToUtf8(d.text) << "\")";
    }
};

std::vector<Drawn> drawnTexts() {
    std::vector<Drawn> out;
    for (const HostFontCall& c : draws()) out.push_back({c.x, c.y, c.text});
    return out;
}

// Ring r has 8r entries and starts at index 4r(r - 1): 0, 8, 24 and 48, which makes 80 entries for
// four rings. Each starts at its lower right corner, as y grows downwards. Index 13 is five steps
// into ring 2: four up the right side to (2, -2), then one left to (1, -2).
TEST(ShadowOffsetTable, RingsRunUpTheRightThenRoundCounterClockwise) {
    const std::vector<std::pair<int32_t, int32_t>> ring1 = {{1, 1},   {1, 0},   {1, -1}, {0, -1},
                                                            {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};
    for (size_t i = 0; i < ring1.size(); ++i) {
        EXPECT_EQ(ShadowOffsets[i].dx, ring1[i].first) << i;
        EXPECT_EQ(ShadowOffsets[i].dy, ring1[i].second) << i;
    }
    const auto at = [](size_t i) { return std::make_pair(ShadowOffsets[i].dx, ShadowOffsets[i].dy); };
    EXPECT_EQ(at(8), std::make_pair(2, 2));
    EXPECT_EQ(at(9), std::make_pair(2, 1));
    EXPECT_EQ(at(13), std::make_pair(1, -2));
    EXPECT_EQ(at(21), std::make_pair(-1, 2));
    EXPECT_EQ(at(23), std::make_pair(1, 2));
    EXPECT_EQ(at(24), std::make_pair(3, 3));  // ring 3 starts at 4 x 3 x 2
    EXPECT_EQ(at(48), std::make_pair(4, 4));
    EXPECT_EQ(at(79), std::make_pair(3, 4));
}

TEST_F(GlyphTest, GlyphsAdvanceByPitchUnitsAndScale) {
    struct Case {
        const char* what;
        const char* utf8;
        int32_t pitch, penX, penY, srcX, srcY;
        bool doubled;
        std::vector<Drawn> expected;
        int32_t penAfter, columnAfter;
    };
    // A half-width glyph takes one unit, a full-width one two, and the pen moves by (pitch * units
    // + 1) / 2, doubled at double size. With pitch 21 "A" takes 11 and "あ" 21, so "Aあb" is drawn
    // at 0, 11 and 32 and ends at 43. The column counts units and ignores the scale. Source
    // offsets shift the drawing but not the pen.
    const Case cases[] = {
        {"full width", "あ", 20, 0, 0, 0, 0, false, {{0, 0, u"あ"}}, 20, 2},
        {"half width with an odd pitch", "A", 21, 0, 0, 0, 0, false, {{0, 0, u"A"}}, 11, 1},
        {"mixed", "Aあb", 21, 0, 0, 0, 0, false, {{0, 0, u"A"}, {11, 0, u"あ"}, {32, 0, u"b"}}, 43, 4},
        {"half-width katakana is one byte", "\xEF\xBD\xB1", 20, 0, 0, 0, 0, false, {{0, 0, u"\uFF71"}}, 10, 1},
        {"escaped '#'", "\\#", 21, 0, 0, 0, 0, false, {{0, 0, u"#"}}, 11, 1},
        {"escaped backslash", "\\\\", 20, 0, 0, 0, 0, false, {{0, 0, u"\\"}}, 10, 1},
        {"icon code without an icon", "#x", 20, 0, 0, 0, 0, false, {{0, 0, u"x"}}, 10, 1},
        {"pen and source offsets", "あ", 20, 30, 12, 5, 7, false, {{35, 19, u"あ"}}, 20, 2},
        {"double size", "あA", 20, 0, 0, 0, 0, true, {{0, 0, u"あ"}, {40, 0, u"A"}}, 60, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageWindow& w = makeWindow();
        w.pitch = c.pitch;
        w.penX = c.penX;
        w.penY = c.penY;
        w.column = 0;
        Sprite* object = SPRget(kWindowSprite);
        object->srcX = c.srcX;
        object->srcY = c.srcY;
        object->effectMode = c.doubled ? 18 : 0;  // effect mode 17 draws text at double size
        HOSTfontClearCalls();
        TEXTdrawString(cp932(c.utf8).c_str());
        EXPECT_EQ(drawnTexts(), c.expected);
        for (const HostFontCall& call : draws()) EXPECT_EQ(call.font, FONThandle(0, c.doubled ? 2 : 1));
        EXPECT_EQ(w.penX, c.penX + c.penAfter);
        EXPECT_EQ(w.column, c.columnAfter);
    }
}

TEST_F(GlyphTest, TheHalfSizeEffectDrawsAtNormalSizeWhileTheScaleModeIsSet) {
    MessageWindow& w = makeWindow();
    SPRget(kWindowSprite)->effectMode = 18;
    // On its own, effect mode 18 selects the double font. With TextScaleMode at 1 it takes the
    // normal font, and the pen moves by 20 instead of 40.
    gTextServices.TextScaleMode = 1;
    TEXTdrawString(cp932("あ").c_str());
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].font, FONThandle(0, 1));
    EXPECT_EQ(w.penX, 20);
}

TEST_F(GlyphTest, ATerminatorRightAfterAPairByteEndsTheCut) {
    struct Case {
        std::string text;
        std::vector<Drawn> expected;
        int32_t penAfter;
    };
    // A lone '#' or backslash has nothing to combine with and is drawn as itself. 0x82 opens a
    // two-byte CP932 character; cut off by the terminator it still counts one unit, so the pen
    // ends at 10 + 10.
    const Case cases[] = {
        {"#", {{0, 0, u"#"}}, 10},
        {"\\", {{0, 0, u"\\"}}, 10},
        {"A\x82", {{0, 0, u"A"}}, 20},  // half a character draws nothing but takes its half width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessageWindow& w = makeWindow();
        HOSTfontClearCalls();
        // Bytes after the terminator must never be read: they would draw "Z".
        std::string buffer = c.text + std::string("\0ZZ", 3);
        TEXTdrawString(buffer.c_str());
        EXPECT_EQ(drawnTexts(), c.expected);
        EXPECT_EQ(w.penX, c.penAfter);
    }
}

TEST_F(GlyphTest, ShadowRingsAreDrawnAtTheirOffsetsBeforeTheMainPass) {
    struct Case {
        const char* what;
        int32_t first, last;
        bool doubled;
        std::vector<size_t> entries;  // the ShadowOffsets entries drawn, in order
    };
    // `first` and `last` form an inclusive range of table entries. A last entry past the table is
    // cut to 79, but a negative first entry is not raised to 0: it gives no shadow at all, like a
    // reversed range.
    const Case cases[] = {
        {"one-pixel outline", 0, 7, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"drop shadow", 0, 0, false, {0}},
        {"second ring", 8, 10, false, {8, 9, 10}},
        {"at double size", 0, 1, true, {0, 1}},
        {"past the table's end", 78, 500, false, {78, 79}},
        {"negative first entry", -1, 5, false, {}},
        {"first past last", 5, 3, false, {}},
        {"first past the table", 80, 90, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageWindow& w = makeWindow();
        w.flags = MsgWindowShadowPass;
        w.style.shadowFirst = c.first;
        w.style.shadowLast = c.last;
        w.penX = 40;
        w.penY = 20;
        SPRget(kWindowSprite)->effectMode = c.doubled ? 18 : 0;
        const int32_t scale = c.doubled ? 2 : 1;
        HOSTfontClearCalls();
        TEXTdrawString(cp932("あ").c_str());
        const std::vector<HostFontCall> calls = draws();
        ASSERT_EQ(calls.size(), c.entries.size() + 1);
        for (size_t i = 0; i < c.entries.size(); ++i) {
            // The offsets grow with the scale: at double size entry 0, (1, 1), puts the shadow at
            // (42, 22).
            const ShadowOffset& o = ShadowOffsets[c.entries[i]];
            EXPECT_EQ(calls[i].x, 40 + o.dx * scale) << i;
            EXPECT_EQ(calls[i].y, 20 + o.dy * scale) << i;
            EXPECT_EQ(calls[i].colour, kShadow) << i;
        }
        EXPECT_EQ(calls.back().x, 40);
        EXPECT_EQ(calls.back().y, 20);
        EXPECT_EQ(calls.back().colour, kInk);
        EXPECT_EQ(w.penX, 40 + 20 * scale);  // the shadow pass leaves the pen where the main pass takes it
        EXPECT_EQ(w.column, 2);
    }
}

TEST_F(GlyphTest, BackgroundBoxesGoWithTheShadowPassWhenItRuns) {
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t first, last;
        std::vector<int64_t> backgrounds;  // per draw call, in order
    };
    // A shadow pass takes over the box, because a box under the main glyph would cover the shadows
    // just drawn. The flag decides this, not the number of shadows: with a first entry of -1 the
    // shadow pass draws nothing, and the main pass still leaves the box out.
    const Case cases[] = {
        {"no shadow pass: under the main glyph", 0, 0, 1, {kBox}},
        {"a shadow pass: under every shadow, not the main glyph", MsgWindowShadowPass, 0, 1,
         {kBox, kBox, HostNoBackground}},
        {"a shadow pass with an empty range: no box at all", MsgWindowShadowPass, -1, 1, {HostNoBackground}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageWindow& w = makeWindow();
        w.flags = c.flags;
        w.style.background = 3;
        w.style.shadowFirst = c.first;
        w.style.shadowLast = c.last;
        HOSTfontClearCalls();
        TEXTdrawString(cp932("あ").c_str());
        std::vector<int64_t> backgrounds;
        for (const HostFontCall& call : draws()) backgrounds.push_back(call.background);
        EXPECT_EQ(backgrounds, c.backgrounds);
    }
}

// The whole surface after an outlined glyph over a box, against the fake's
// raster laid down in the order the passes draw.
TEST_F(GlyphTest, AnOutlinedGlyphPixelForPixel) {
    MessageWindow& w = makeWindow(40, 30);
    w.flags = MsgWindowShadowPass;
    // Colour 1 is the ink, 3 the box and 2 the shadow; the closing 0 and 7 select the whole first
    // ring.
    w.style = TextStyle{1, 3, 2, -1, -1, 0, 7};
    w.penX = 6;
    w.penY = 4;
    TEXTdrawString(cp932("あ").c_str());
    std::vector<uint32_t> expected(40 * 30, kPaper);
    // Lays one pass into `expected`. It does no clipping and relies on the pen at (6, 4): offsets
    // of one pixel keep the 20 by 20 cells within columns 5 to 26 and rows 3 to 24 of the 40 by 30
    // surface.
    const auto paint = [&](int32_t x0, int32_t y0, uint32_t colour, bool box) {
        for (int32_t j = 0; j < 20; ++j)
            for (int32_t i = 0; i < 20; ++i) {
                uint32_t& p = expected[static_cast<size_t>((y0 + j) * 40 + x0 + i)];
                if (HOSTfakeFontInk(U'あ', i, j)) {
                    p = colour;
                } else if (box) {
                    p = kBox;
                }
            }
    };
    // The boxes overlap, so a later one wipes parts of the shadows before it. The result therefore
    // depends on the table's order, and the main glyph comes last without a box.
    for (size_t i = 0; i < 8; ++i) paint(6 + ShadowOffsets[i].dx, 4 + ShadowOffsets[i].dy, kShadow, true);
    paint(6, 4, kInk, false);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(pixel(kWindowSurface, x, y), expected[static_cast<size_t>(y * 40 + x)]) << x << "," << y;
}

TEST_F(GlyphTest, EmphasisMarksSitCentredAboveEveryGlyph) {
    gFonts.FontSizeRecords[1] = FontSizeRecord{10, 5, {400}};
    gFonts.FontPairTable[1] = FontPair{0, 1};
    // Font 1 now means slot 0 at size 1; the setup has to run again so that this new size gets its
    // fonts.
    FONTsetup();
    struct Case {
        const char* what;
        const char* utf8;
        bool doubled;
        std::vector<Drawn> expected;
    };
    // The mark is centred over the glyph's advance: (24 - 12) / 2 = 6 for full width, 0 for half
    // width, where both take 12, and (48 - 24) / 2 = 12 at double size. It stands one ruby line
    // pitch above the pen, 10 pixels or 20 when doubled, and is drawn before its glyph.
    const Case cases[] = {
        {"full-width glyph", "あ", false, {{6, 30 - 10, u"・"}, {0, 30, u"あ"}}},
        {"half-width glyph", "A", false, {{0, 20, u"・"}, {0, 30, u"A"}}},
        {"double size", "あ", true, {{12, 30 - 20, u"・"}, {0, 30, u"あ"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageWindow& w = makeWindow();
        w.pitch = 24;
        w.penY = 30;
        w.rubyFont = 1;
        w.rubyPitch = 12;
        w.rubyLinePitch = 10;
        w.rubyStyle = TextStyle{4, 3, 2, -1, -1, 0, 0};
        const std::string mark = cp932("・");
        std::memcpy(w.emphasisMark.data(), mark.data(), mark.size());
        SPRget(kWindowSprite)->effectMode = c.doubled ? 18 : 0;
        HOSTfontClearCalls();
        TEXTdrawString(cp932(c.utf8).c_str());
        EXPECT_EQ(drawnTexts(), c.expected);
        const std::vector<HostFontCall> calls = draws();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].font, FONThandle(1, c.doubled ? 2 : 1));
        EXPECT_EQ(calls[0].colour, kRuby);
        EXPECT_EQ(calls[0].background, kBox);  // the ruby style's box, as no shadow pass ran
    }
}

TEST_F(GlyphTest, ExtentsGrowWithEveryLineInUnscaledPixels) {
    struct Case {
        const char* what;
        bool doubled, mark;
        TextExtent expected;
    };
    // Two lines: "ああ" with the pen at (10, 30), then "あ" a line pitch (24) lower.
    const Case cases[] = {
        {"normal size", false, false, {10, 30, 50, 78, 10, 30, 30, 78}},
        {"double size", true, false, {10, 30, 50, 78, 10, 30, 30, 78}},
        {"with an emphasis mark 8 pixels up", false, true, {10, 22, 50, 78, 10, 30, 30, 78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageWindow& w = makeWindow();
        const int32_t s = c.doubled ? 2 : 1;
        SPRget(kWindowSprite)->effectMode = c.doubled ? 18 : 0;
        w.rubyLinePitch = 8;
        w.emphasisMark = {};
        if (c.mark) w.emphasisMark[0] = '*';
        const TextExtent start{10, 30, 10, 30, 10, 30, 10, 30};
        gGlyphs.MsgExtentRect = gGlyphs.TextRect = start;
        // The pen counts scaled pixels and the extents unscaled ones, so the same start is (20,
        // 60) at double size.
        w.penX = 10 * s;
        w.penY = 30 * s;
        TEXTdrawString(cp932("ああ").c_str());
        EXPECT_EQ(gGlyphs.MsgExtentRect.right, w.penX / s);  // the unscaled pen
        EXPECT_EQ(gGlyphs.MsgExtentRect.bottom, 30 + 24);     // the pen's line plus the line pitch
        w.penX = 10 * s;
        w.penY = (30 + 24) * s;
        TEXTdrawString(cp932("あ").c_str());
        EXPECT_EQ(gGlyphs.MsgExtentRect, c.expected);
        EXPECT_EQ(gGlyphs.TextRect, c.expected);
    }
}

TEST_F(GlyphTest, ColourNumbersComeFromTheTableInForce) {
    struct Case {
        int32_t table, colour;
        uint32_t expected;
    };
    gTextColours.TextPalette[3][1] = 0x00ABCDEF;
    gTextColours.TextPalette[3][0] = 0x00111111;
    // A colour number outside the table, 256 or -7, takes entry 0 of the table in force. Table 9
    // is out of range and falls back to table 0, with the colour number kept.
    const Case cases[] = {
        {0, 1, kInk}, {3, 1, 0x00ABCDEF}, {3, 256, 0x00111111}, {3, -7, 0x00111111}, {9, 1, kInk},
    };
    for (const Case& c : cases) {
        MessageWindow& w = makeWindow();
        gTextColours.TextColourTable = c.table;
        w.style.colour = c.colour;
        HOSTfontClearCalls();
        TEXTdrawString("A");
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0].colour, c.expected) << c.table << " " << c.colour;
    }
}

TEST_F(GlyphTest, WithoutAFontNothingIsDrawnButThePenMoves) {
    struct Case {
        const char* what;
        int32_t font;
        FontPair pair;
    };
    // The way from font number to handle is broken at different points: in the pair's values, in
    // the font number itself, or by a pair in range that has no face. The pen still moves by 20
    // for "あ" and 10 for the 'x' of the icon code.
    const Case cases[] = {
        {"unset pair", 2, FontPair{-1, -1}},
        {"pair out of range", 2, FontPair{16, 40}},
        {"index past the pair table", 64, FontPair{0, 0}},
        {"negative index", -3, FontPair{0, 0}},
        {"a pair without a face", 2, FontPair{5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageWindow& w = makeWindow();
        gFonts.FontPairTable[2] = c.pair;
        w.font = c.font;
        HOSTfontClearCalls();
        TEXTdrawString(cp932("あ#x").c_str());
        EXPECT_TRUE(draws().empty());
        EXPECT_EQ(w.penX, 30);
    }
}

TEST_F(GlyphTest, OnlyADrawableWindowIsDrawnInto) {
    struct Case {
        const char* what;
        int32_t id;
        bool sprite, surface;
    };
    // Unlike with a missing font, the pen stays at 0 here as well.
    const Case cases[] = {
        {"a free record", 0, true, true},
        {"an id without a sprite", 31, false, true},
        {"a sprite without a source surface", kWindowSprite, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window is set up anew for each case, since the case before may have freed its sprite
        // or surface.
        MessageWindow& w = makeWindow();
        w.id = c.id;
        if (!c.sprite) SPRfree(kWindowSprite);
        if (!c.surface) DXGLreleaseSurf(kWindowSurface);
        HOSTfontClearCalls();
        TEXTdrawString("A");
        EXPECT_TRUE(draws().empty());
        EXPECT_EQ(w.penX, 0);
    }
    makeWindow();
    // The window made just before is complete, so the missing selection alone stops the drawing.
    gTextServices.CurrentMsgWindow = NoMsgWindow;
    TEXTdrawString("A");
    EXPECT_TRUE(draws().empty());
}

TEST_F(GlyphTest, AnotherSurfaceKindIsMadeADibSectionClearedToTheColourKey) {
    struct Case {
        uint32_t kind;
        uint32_t expectedPaper;
    };
    const Case cases[] = {{SurfHeap, 0x00123456u}, {SurfDib, kPaper}};
    for (const Case& c : cases) {
        makeWindow(40, 30, c.kind);
        // The key must be set before the drawing, since the draw call is what converts the
        // surface. One that already is a DIB section keeps its pixels, so the key does not show
        // there.
        SPRget(kWindowSprite)->colourKey = 0x00123456u;
        TEXTdrawString("A");
        const Surface* s = DXGLgetSurf(kWindowSurface);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->flags & SurfDib);
        EXPECT_EQ(s->width, 40);
        EXPECT_EQ(pixel(kWindowSurface, 39, 29), c.expectedPaper);
        EXPECT_EQ(pixel(kWindowSurface, 0, 0), HOSTfakeFontInk(U'A', 0, 0) ? kInk : c.expectedPaper);
    }
}

TEST_F(GlyphTest, WideTextCutsByUnits) {
    struct Case {
        const char16_t* text;
        std::vector<Drawn> expected;
        int32_t column;
    };
    // Width goes by character and not by code unit: U+FF71 and U+00E9 take one unit each, while
    // the surrogate pair takes two as a single glyph. Escapes and a lone '#' behave as in byte
    // text.
    const Case cases[] = {
        {u"Aあ", {{0, 0, u"A"}, {10, 0, u"あ"}}, 3},
        {u"\uFF71\u00E9", {{0, 0, u"\uFF71"}, {10, 0, u"\u00E9"}}, 2},
        {u"\U00020B9F", {{0, 0, u"\U00020B9F"}}, 2},  // a surrogate pair is one full-width glyph
        {u"\\#x", {{0, 0, u"#"}, {10, 0, u"x"}}, 2},
        {u"#", {{0, 0, u"#"}}, 1},
    };
    for (const Case& c : cases) {
        MessageWindow& w = makeWindow();
        HOSTfontClearCalls();
        TEXTdrawStringW(c.text);
        EXPECT_EQ(drawnTexts(), c.expected);
        EXPECT_EQ(w.column, c.column);
    }
    // The emphasis mark is one wide character in the mark's four bytes.
    MessageWindow& w = makeWindow();
    w.rubyFont = 0;
    // The two elements fill all four bytes, so the zero also overwrites whatever stood behind the
    // mark.
    const char16_t mark[2] = {u'*', 0};
    std::memcpy(w.emphasisMark.data(), mark, sizeof mark);
    HOSTfontClearCalls();
    TEXTdrawStringW(u"あ");
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[0].text, u"*");
}

TEST_F(GlyphTest, PrintedTextIsLoggedPerWindow) {
    makeWindow(200, 60, SurfDib, 2);
    // Both calls add to the log of window 2 without a separator. The log holds UTF-8, and the
    // escape is already resolved to '#'.
    TEXTdrawString(cp932("あA").c_str());
    TEXTdrawString(cp932("\\#").c_str());
    EXPECT_EQ(MSGprintedText(2), "あA#");
    EXPECT_EQ(MSGprintedText(0), "");
    MSGlogClear(2);
    EXPECT_EQ(MSGprintedText(2), "");
}

// An icon sheet on surface 5: a 4 x 4 cell of colour 0xFF884422 at (0, 0)
// with its right column pure green (transparent), and a shadow cell below.
class IconTest : public GlyphTest {
protected:
    void SetUp() override {
        GlyphTest::SetUp();
        ASSERT_EQ(DXGLcreateSurf(5, 8, 8, SurfHeap), 1);
        DXGLfillRect(5, nullptr, 0xFF884422u);
        const Rect green{3, 0, 4, 8};
        DXGLfillRect(5, &green, IconSheetKey);
        gGlyphs.IconSheetSurface = 5;
        // Zero would name cell 0, so the entries are first set to -1, meaning no cell. Icon 3 then
        // gets cell 7 for slot 0 and size 0.
        for (auto& icon : gGlyphs.IconCellIndex)
            for (auto& size : icon) size.fill(-1);
        // The final 4 is the icon's width in units. At pitch 20 the pen moves by (20 * 4 + 1) / 2
        // = 40, although the cell itself is 4 pixels wide.
        gGlyphs.IconGlyph[3] = IconGlyphRecord{{'x', 0, 0, 0}, 0, 4};
        gGlyphs.IconCellIndex[3][0][0] = 7;
        // The last index separates the main cell, 0, from the shadow cell, 1.
        gGlyphs.IconCells[7][0][0] = IconCell{0, 0, 4, 4, 0, 0};
        gGlyphs.IconCells[7][0][1] = IconCell{0, 4, 4, 4, 0, 0};
    }
};

TEST_F(IconTest, AnIconCodeDrawsItsCellPaintedInTheTextColour) {
    struct Case {
        const char* what;
        uint32_t flags;
        uint32_t expected;
    };
    const Case cases[] = {{"painted in the text colour", 0, kInk}, {"its own colours", IconKeepsColours, 0x00884422u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageWindow& w = makeWindow();
        gGlyphs.IconGlyph[3].flags = c.flags;
        w.penX = 10;
        HOSTfontClearCalls();
        TEXTdrawString("#xA");
        EXPECT_EQ(pixel(kWindowSurface, 10, 0) & 0x00FFFFFFu, c.expected);
        EXPECT_EQ(pixel(kWindowSurface, 13, 0), kPaper);  // the green column stays transparent
        EXPECT_EQ(pixel(kWindowSurface, 10, 4), kPaper);  // the cell is 4 high
        ASSERT_EQ(draws().size(), 1u);                    // the icon is no text
        EXPECT_EQ(draws()[0].x, 10 + (20 * 4 + 1) / 2);  // the pen moved by the icon's width
        EXPECT_EQ(w.column, 4 + 1);
    }
}

TEST_F(IconTest, TheShadowPassDrawsTheShadowCellInTheShadowColour) {
    MessageWindow& w = makeWindow();
    w.flags = MsgWindowShadowPass;
    w.style.shadowFirst = w.style.shadowLast = 0;  // one pixel down and right
    TEXTdrawString("#x");
    // The shadow cell lies one pixel down and right, so its third column falls on x = 3. The main
    // cell's fourth column is transparent there and lets the shadow show.
    EXPECT_EQ(pixel(kWindowSurface, 3, 3) & 0x00FFFFFFu, kShadow);  // only the shadow reaches past the main cell
    EXPECT_EQ(pixel(kWindowSurface, 0, 0) & 0x00FFFFFFu, kInk);
}

TEST_F(IconTest, TheMainContextsRecordComesBackUntouched) {
    Sprite* main = SPRget(MainContextId);
    ASSERT_NE(main, nullptr);
    main->pc = 1234;
    main->x = 77;
    main->waitCounter = 5;
    // The copy must follow the three assignments. Their nonzero values would expose a record that
    // the icon drawing cleared and did not restore.
    const Sprite before = *main;
    makeWindow();
    TEXTdrawString("#x");
    ASSERT_EQ(SPRget(MainContextId), main);
    EXPECT_EQ(std::memcmp(main, &before, sizeof before), 0);
    EXPECT_NE(pixel(kWindowSurface, 0, 0), kPaper);  // the icon was drawn
}

TEST_F(IconTest, AnIconThatCannotBeDrawnStillMovesThePen) {
    struct Case {
        const char* what;
        int32_t cell;
        int32_t sheet;
    };
    // Cell 300 is past the cell table, and surface 6 is not created in this test. The pen moves by
    // 40 in both cases, so the text behind a failed icon keeps its place.
    const Case cases[] = {{"a cell past the table", 300, 5}, {"no sheet surface", 7, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageWindow& w = makeWindow();
        gGlyphs.IconCellIndex[3][0][0] = c.cell;
        gGlyphs.IconSheetSurface = c.sheet;
        TEXTdrawString("#x");
        EXPECT_EQ(pixel(kWindowSurface, 0, 0), kPaper);
        EXPECT_EQ(w.penX, (20 * 4 + 1) / 2);
    }
}

TEST_F(IconTest, IconsAreFoundByTheFirstByteOfTheirCodeForTheFont) {
    // Icon 1 starts with 'x' too but has no cell for slot 0 and size 0, so the search goes on to
    // icon 3. Icon 2 has a cell but an empty code, which must not match an empty text.
    gGlyphs.IconGlyph[1] = IconGlyphRecord{{'x', 'y', 0, 0}, 0, 2};  // no cell for this font
    gGlyphs.IconGlyph[2] = IconGlyphRecord{{0, 0, 0, 0}, 0, 2};
    gGlyphs.IconCellIndex[2][0][0] = 1;
    struct Case {
        const char* code;
        int32_t slot, size, expected;
    };
    // The first byte decides: "xq" finds icon 3, while "y", the second byte of icon 1's code,
    // finds nothing. Slot 1 has no cell for the icon; slot -1 and size 32 are out of range.
    const Case cases[] = {
        {"x", 0, 0, 3}, {"xq", 0, 0, 3}, {"", 0, 0, -1}, {"y", 0, 0, -1}, {"x", 1, 0, -1}, {"x", -1, 0, -1}, {"x", 0, 32, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(TEXTiconFind(c.code, c.slot, c.size), c.expected) << c.code << c.slot << c.size;
    EXPECT_EQ(TEXTiconFindW(u"xyz", 0, 0), 3);
    EXPECT_EQ(TEXTiconFindW(u"", 0, 0), -1);
}

}  // namespace
}  // namespace texttest
