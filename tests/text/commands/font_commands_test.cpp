// FontCtrl through compiled scripts: every operation with its defaults and
// index checks, the pair series with its refusals, the icon tables and sheet,
// the rebuild, and the replay guard.
#include "text/commands/font_commands.h"

#include <filesystem>
#include <functional>
#include <fstream>

#include "support/png_encode.h"
#include "text/text_fixture.h"

namespace texttest {
namespace {

// Runs short scripts through the FontCtrl command and compares what they leave in the global
// tables gFonts and gGlyphs with literal values. The second operand picks the operation; for the
// table operations the third is the index they start at. The tables outlive a single script, so
// the table-driven tests call restart() before each case and expect the start values in entries
// the script must not touch. The two helpers read and pre-fill the name lists, whose entries 0 to
// 15 hold preferred fragments and 16 to 31 excluded ones.
class FontCtrlTest : public TextTest {
protected:
    // Reads the entry up to its NUL, so a cleared entry compares equal to "" whatever bytes follow
    // the terminator.
    static std::string name(int32_t slot, int entry) {
        return gFonts.FontSlotNames[static_cast<size_t>(slot)][static_cast<size_t>(entry)].data();
    }
    // Puts the same text in every entry of every slot, so that a cleared entry ("") can be told
    // from an untouched one. restart() resets the engine, so call this after it.
    void fillNames(const char* text) {
        for (auto& slot : gFonts.FontSlotNames)
            for (auto& entry : slot) copyName(entry, text);
    }
};

TEST_F(FontCtrlTest, AScriptBuildsItsFontsAndAWindowUsesThem) {
    // Operation 256 clears the tables, 273 enables slot 0, 274 gives it a name fragment, 289 fills
    // size record 0 and 305 points pair 24 at slot 0 and size record 0. Operation 0 comes last
    // because it builds the fonts from those tables.
    run(cp932("FontCtrl 0, 256\nFontCtrl 0, 273, 0, 1\nFontCtrl 0, 274, 0, \"Mincho\"\n"
              "FontCtrl 0, 289, 0, 20, 10, 400\nFontCtrl 0, 305, 24, 0, 0\nFontCtrl 0, 0\n"),
        1);
    // The fragment "Mincho" is only part of the face name, so this also shows that a partial match
    // is enough.
    EXPECT_EQ(gFonts.FontFaceMatch[0][0], 2);  // "Delta Mincho"
    EXPECT_NE(FONThandle(24, 1), 0);
    EXPECT_NE(FONThandle(24, 2), 0);
    // 65535 undoes the build: the handle reads 0 again and the list of faces is empty.
    run("FontCtrl 0, 65535\n", 1);
    EXPECT_EQ(FONThandle(24, 1), 0);
    EXPECT_TRUE(gFonts.FaceList.empty());
}

TEST_F(FontCtrlTest, ClearEmptiesEverythingButTheEnableWords) {
    // Every table gets a value in slot 3 that differs from its cleared value, so a table the clear
    // missed would show up below.
    fillNames("old");
    gFonts.FontSlotEnabled[3] = 1;
    gFonts.FontSlotMode[3] = 2;
    gFonts.FontFallbackLists[3][0] = 4;
    gFonts.FontSizeRecords[3] = FontSizeRecord{1, 2, {3}};
    gFonts.FontPairTable[3] = FontPair{1, 1};
    run("FontCtrl 0, 256\n", 1);
    EXPECT_EQ(name(3, 0), "");
    // The very last entry of the last slot, to show that the clear reaches the end of the table.
    EXPECT_EQ(name(15, 31), "");
    EXPECT_EQ(gFonts.FontSlotEnabled[3], 1);
    EXPECT_EQ(gFonts.FontSlotMode[3], 0);
    // Cleared fallbacks and pairs hold -1, since 0 is a valid index there; modes and size records
    // go back to 0.
    EXPECT_EQ(gFonts.FontFallbackLists[3][0], -1);
    EXPECT_EQ(gFonts.FontFallbackLists[3][15], -1);
    EXPECT_EQ(gFonts.FontSizeRecords[3], (FontSizeRecord{0, 0, {}}));
    EXPECT_EQ(gFonts.FontPairTable[3], (FontPair{-1, -1}));
}

TEST_F(FontCtrlTest, SlotOperations) {
    struct Case {
        const char* what;
        const char* script;
        // A function rather than a value, because the cases look at different tables and must do
        // so after the script has run.
        std::function<void()> check;
    };
    const std::string longText(200, 'a');
    const Case cases[] = {
        {"enable", "FontCtrl 0, 273, 3, 5\n", [] { EXPECT_EQ(gFonts.FontSlotEnabled[3], 5); }},
        {"enable without a value", "FontCtrl 0, 273, 3\n", [] { EXPECT_EQ(gFonts.FontSlotEnabled[3], 0); }},
        {"enable a slot out of range", "FontCtrl 0, 273, 16, 5\n",
         [] {
             // Looks at every slot, so an index that was clamped or wrapped instead of refused
             // would be caught too.
             for (int32_t v : gFonts.FontSlotEnabled) EXPECT_EQ(v, 0);
         }},
        {"preferred fragments; the rest cleared", "FontCtrl 0, 274, 2, \"A\", \"B\"\n",
         [] {
             EXPECT_EQ(name(2, 0), "A");
             EXPECT_EQ(name(2, 1), "B");
             EXPECT_EQ(name(2, 2), "");
             EXPECT_EQ(name(2, 15), "");
             EXPECT_EQ(name(2, 16), "old");  // the excluded half stays
             EXPECT_EQ(name(1, 0), "old");
         }},
        {"an empty text ends the list", "FontCtrl 0, 274, 2, \"A\", \"\", \"C\"\n",
         [] {
             EXPECT_EQ(name(2, 0), "A");
             EXPECT_EQ(name(2, 1), "");
             EXPECT_EQ(name(2, 2), "");
         }},
        {"excluded fragments", "FontCtrl 0, 275, 2, \"X\"\n",
         [] {
             EXPECT_EQ(name(2, 0), "old");
             EXPECT_EQ(name(2, 16), "X");
             EXPECT_EQ(name(2, 17), "");
             EXPECT_EQ(name(2, 31), "");
         }},
        {"fragments of a slot out of range", "FontCtrl 0, 274, -1, \"A\"\n",
         [] {
             for (int32_t s = 0; s < FontSlotCount; ++s) EXPECT_EQ(name(s, 0), "old");
         }},
        {"mode", "FontCtrl 0, 276, 4, 0x1000003\n", [] { EXPECT_EQ(gFonts.FontSlotMode[4], 0x1000003); }},
        {"fallbacks; missing ones unset", "FontCtrl 0, 277, 4, 5, 6, 0\n",
         [] {
             // The 0 given in the script is a real fallback and is kept; only the places with no
             // operand become -1.
             const std::array<int32_t, 16> expected{5, 6, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
             EXPECT_EQ(gFonts.FontFallbackLists[4], expected);
         }},
        {"size; missing words 0", "FontCtrl 0, 289, 31, 20, 10, 300, 500\n",
         [] { EXPECT_EQ(gFonts.FontSizeRecords[31], (FontSizeRecord{20, 10, {300, 500}})); }},
        {"size out of range", "FontCtrl 0, 289, 32, 20, 10\n",
         [] {
             for (const FontSizeRecord& r : gFonts.FontSizeRecords) EXPECT_EQ(r, (FontSizeRecord{}));
         }},
        {"pair; missing words unset", "FontCtrl 0, 305, 63, 2\n",
         [] { EXPECT_EQ(gFonts.FontPairTable[63], (FontPair{2, -1})); }},
        {"pair out of range", "FontCtrl 0, 305, 64, 2, 2\n",
         [] {
             // Pairs start at {0, 0} after a restart, and become {-1, -1} only through a clear or
             // missing operands, so {0, 0} here means untouched.
             for (const FontPair& p : gFonts.FontPairTable) EXPECT_EQ(p, (FontPair{0, 0}));
         }},
        {"unknown operation", "FontCtrl 0, 300, 1, 2, 3\n",
         [] { EXPECT_EQ(gFonts.FontPairTable[1], (FontPair{0, 0})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: reset, fill the names, run, check. Filling before the restart would
        // lose the "old" texts that several checks rely on.
        restart();
        fillNames("old");
        run(c.script, 1);
        c.check();
    }
    // Texts longer than an entry are cut on a character boundary.
    restart();
    // Each kana takes two bytes in code page 932, so the 127 bytes an entry can hold end in the
    // middle of a character.
    const std::string wide = cp932("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
                                   "あいうえおかきくけこさしすせそたちつてとなにぬねの");
    ASSERT_GT(wide.size(), 127u);
    run("FontCtrl 0, 274, 1, \"" + longText + "\", \"" + wide + "\"\n", 1);
    EXPECT_EQ(name(1, 0), std::string(127, 'a'));
    // 126 bytes are 63 whole characters; a 127th byte would be a lead byte without its trail byte.
    EXPECT_EQ(name(1, 1), wide.substr(0, 126));
}

TEST_F(FontCtrlTest, PairListsSkipIndicesOutsideTheTable) {
    struct Case {
        const char* script;
        std::vector<std::pair<int, FontPair>> expected;
    };
    // The operands are a first index, a count and the pairs. A skipped index still uses up its
    // pair: from -1, the pair {1, 2} is dropped and index 0 gets {3, 4}. From 62, the third pair
    // would fall on 64 and is dropped, not wrapped round to 0.
    const Case cases[] = {
        {"FontCtrl 0, 306, 62, 3, 1, 2, 3, 4, 5, 6\n", {{62, {1, 2}}, {63, {3, 4}}, {0, {0, 0}}}},
        {"FontCtrl 0, 306, -1, 3, 1, 2, 3, 4, 5, 6\n", {{0, {3, 4}}, {1, {5, 6}}, {2, {0, 0}}}},
        {"FontCtrl 0, 306, 10, 2, 7\n", {{10, {7, -1}}, {11, {-1, -1}}}},
        {"FontCtrl 0, 306, 10, 0, 7, 7\n", {{10, {0, 0}}}},
        {"FontCtrl 0, 306, 10, -5, 7, 7\n", {{10, {0, 0}}}},
        // An enormous count from far below the table ends at once.
        {"FontCtrl 0, 306, -100, 0x7FFFFFFF\n", {{0, {-1, -1}}, {63, {-1, -1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        restart();
        run(c.script, 1);
        for (const auto& [index, pair] : c.expected) EXPECT_EQ(gFonts.FontPairTable[static_cast<size_t>(index)], pair) << index;
    }
}

TEST_F(FontCtrlTest, PairSeries) {
    // After the first index and the count come two groups of start, step, divisor and modulus, one
    // for each word of the pair. Entry i gets (start + i * step) / divisor % modulus, so i = 38
    // gives 38 / 1 % 3 = 2 and 38 / 3 % 13 = 12.
    run("FontCtrl 0, 307, 0, 39, 0, 1, 1, 3, 0, 1, 3, 13\n", 1);
    for (int32_t r = 0; r < 13; ++r)
        for (int32_t t = 0; t < 3; ++t) EXPECT_EQ(gFonts.FontPairTable[static_cast<size_t>(3 * r + t)], (FontPair{t, r}));
    EXPECT_EQ(gFonts.FontPairTable[39], (FontPair{0, 0}));

    struct Case {
        const char* what;
        const char* script;
        std::vector<std::pair<int, FontPair>> expected;
    };
    // In the first case the first word is -7 / 2 = -3, then -3 % 3 = 0, and next -8 / 2 = -4, then
    // -4 % 3 = -1. In the cut series, i = 0 and 1 fall on -2 and -1, so index 0 receives the value
    // for i = 2.
    const Case cases[] = {
        {"quotients truncate and remainders keep the dividend's sign", "FontCtrl 0, 307, 5, 2, -7, -1, 2, 3, -8, 0, 1, 3\n",
         {{5, {0, -2}}, {6, {-1, -2}}}},
        {"a zero divisor is refused", "FontCtrl 0, 307, 5, 2, 0, 1, 0, 3, 0, 1, 1, 3\n", {{5, {0, 0}}}},
        {"a zero modulus is refused", "FontCtrl 0, 307, 5, 2, 0, 1, 1, 3, 0, 1, 1, 0\n", {{5, {0, 0}}}},
        {"a missing modulus is refused", "FontCtrl 0, 307, 5, 2, 0, 1, 1, 3, 0, 1, 1\n", {{5, {0, 0}}}},
        {"INT_MIN / -1 has no result: that entry is skipped", "FontCtrl 0, 307, 5, 2, 0x80000000, 1, -1, 7, 0, 0, 1, 5\n",
         {{5, {0, 0}}, {6, {1, 0}}}},
        {"the start of the table cuts the series", "FontCtrl 0, 307, -2, 4, 0, 1, 1, 9, 0, 0, 1, 5\n",
         {{0, {2, 0}}, {1, {3, 0}}, {2, {0, 0}}}},
        {"a count of 0 does nothing", "FontCtrl 0, 307, 5, 0, 1, 1, 1, 3, 1, 1, 1, 3\n", {{5, {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        run(c.script, 1);
        for (const auto& [index, pair] : c.expected) EXPECT_EQ(gFonts.FontPairTable[static_cast<size_t>(index)], pair) << index;
    }
}

TEST_F(FontCtrlTest, IconTables) {
    run("FontCtrl 0, 528, 9, 1, 0, 1, 2, 3, 4, 5, 6\n", 1);
    EXPECT_EQ(gGlyphs.IconCells[9][1][0], (IconCell{1, 2, 3, 4, 5, 6}));
    // The flag 7 lands in the same row as the flag 1 did, and the four values not given keep what
    // the first call stored.
    run("FontCtrl 0, 528, 9, 7, 0, 10, 20\n", 1);  // any non-zero flag; missing values stay
    EXPECT_EQ(gGlyphs.IconCells[9][1][0], (IconCell{10, 20, 3, 4, 5, 6}));
    run("FontCtrl 0, 528, 256, 0, 0, 1, 1, 1, 1, 1, 1\n", 1);
    // Index 256 is refused rather than clamped, so the last row is still empty.
    EXPECT_EQ(gGlyphs.IconCells[255][0][0], (IconCell{}));

    run(cp932("FontCtrl 0, 544, 3, \"xyz!\", 1, 4\nFontCtrl 0, 544, 4, \"aあい\", 0, 2\nFontCtrl 0, 544, 64, \"q\", 0, 2\n"), 1);
    // The text field holds three bytes and a NUL, so the "!" is dropped.
    EXPECT_EQ(gGlyphs.IconGlyph[3], (IconGlyphRecord{{'x', 'y', 'z', 0}, 1, 4}));
    const std::string a = cp932("aあ");
    // One single-byte and one double-byte character fill the three bytes exactly, and the third
    // character no longer fits.
    EXPECT_EQ(gGlyphs.IconGlyph[4], (IconGlyphRecord{{a[0], a[1], a[2], 0}, 0, 2}));

    run("FontCtrl 0, 545, 3, 2, 5, 9\nFontCtrl 0, 545, 4, 1, 16, 8\nFontCtrl 0, 545, 4, 32, 0, 8\n", 1);
    EXPECT_EQ(gGlyphs.IconCellIndex[3][2][5], 9);
    EXPECT_EQ(gGlyphs.IconCellIndex[3][2][4], 0);
    // Slot number 16, one past the last, stands for all sixteen slots.
    for (int32_t slot = 0; slot < 16; ++slot) EXPECT_EQ(gGlyphs.IconCellIndex[4][1][static_cast<size_t>(slot)], 8);
}

TEST_F(FontCtrlTest, TheIconSheetIsLoadedIntoItsSurfaceAndTheTablesEmptied) {
    std::filesystem::create_directories(dir_.path() / "Graph");
    const std::vector<uint8_t> png = makePng(6, 4, [](int, int) { return 0xFF00FF00u; });
    std::ofstream(dir_.path() / "Graph" / "icons.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The surface starts at 2 x 2, so a width of 6 later proves that the picture's own size
    // replaced it.
    ASSERT_EQ(DXGLcreateSurf(50, 2, 2, SurfDib), 1);
    gGlyphs.IconGlyph[0] = IconGlyphRecord{{'x', 0, 0, 0}, 1, 2};
    gGlyphs.IconCells[0][0][0] = IconCell{1, 1, 1, 1, 1, 1};
    run("FontCtrl 0, 512, 1008, \"icons\"\n", 1);  // outside the surface table: refused
    EXPECT_EQ(gGlyphs.IconSheetSurface, 0);
    // The refusal comes before the tables are emptied, so the icon set above is still there.
    EXPECT_EQ(gGlyphs.IconGlyph[0].width, 2);
    run("FontCtrl 0, 512, 50, \"icons\"\n", 1);
    EXPECT_EQ(gGlyphs.IconSheetSurface, 50);
    EXPECT_STREQ(gGlyphs.IconSheetFile.data(), "icons");
    ASSERT_NE(DXGLgetSurf(50), nullptr);
    EXPECT_EQ(DXGLgetSurf(50)->width, 6);
    EXPECT_EQ(gGlyphs.IconGlyph[0], (IconGlyphRecord{}));
    EXPECT_EQ(gGlyphs.IconCells[0][0][0], (IconCell{}));
    // An emptied cell index is -1, not the 0 it holds at engine start.
    EXPECT_EQ(gGlyphs.IconCellIndex[63][31][15], -1);
    // This drops the surface, but the reload below takes no arguments, so the surface number and
    // file name have to survive it.
    run("FontCtrl 0, 767\n", 1);
    EXPECT_EQ(DXGLgetSurf(50), nullptr);
    TEXTiconSheetEnsure();  // the sheet comes back on first use
    EXPECT_NE(DXGLgetSurf(50), nullptr);
}

TEST_F(FontCtrlTest, NothingHappensForTheReplayingThread) {
    // The guard needs both the replay flag and the running thread as the replaying one. Without
    // them the same script stores 5, as the "enable" case shows.
    gPlayMode.PlayModeFlags = PlayModeReplay;
    gPlayMode.ReplayThread = SPRget(MainContextId);
    run("FontCtrl 0, 273, 3, 5\n", 1);
    EXPECT_EQ(gFonts.FontSlotEnabled[3], 0);
}

}  // namespace
}  // namespace texttest
