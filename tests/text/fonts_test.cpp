// Font slots against the fake's face list: which faces enter the list, the
// matching by fragments, the fallback walk, the fitting loops, index
// resolution and the fonts reported to the system settings.
#include "text/fonts.h"

#include <limits>

#include "text/text_fixture.h"

namespace texttest {
namespace {

// Fixture for the slot tests. The fake's faces are read into gFonts.FaceList before each test. A
// test then fills slots, fallback lists and size records, runs FONTmatch or FONTsetup, and reads
// the result from gFonts or from the calls the fake recorded.
class FontTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        FONTenumerate();
    }

    // Slot `slot` enabled with its preferred and excluded fragments.
    void slot(int32_t n, std::vector<const char*> preferred, std::vector<const char*> excluded = {}) {
        gFonts.FontSlotEnabled[static_cast<size_t>(n)] = 1;
        // Both kinds of fragment share one array: preferred ones from index 0, excluded ones from
        // index 16, so at most 16 preferred fragments fit. Entries beyond the given lists keep
        // their old text, so cases with different fragments need a reset in between.
        for (size_t k = 0; k < preferred.size(); ++k) copyName(gFonts.FontSlotNames[static_cast<size_t>(n)][k], preferred[k]);
        for (size_t k = 0; k < excluded.size(); ++k)
            copyName(gFonts.FontSlotNames[static_cast<size_t>(n)][16 + k], excluded[k]);
    }

    // Makes a FONTmatch result comparable as text; a negative index means no face was found.
    static std::string faceName(int32_t face) {
        if (face < 0) return "(none)";
        return gFonts.FaceList[static_cast<size_t>(face)].name.data();
    }

    static std::vector<HostFontCall> creates() {
        std::vector<HostFontCall> out;
        for (const HostFontCall& c : HOSTfontCalls())
            if (c.kind == HostFontCall::Kind::Create) out.push_back(c);
        return out;
    }
};

// The order counts too: FONTmatch returns positions in this list, and later tests expect 2 for
// "Delta Mincho".
TEST_F(FontTest, OnlyTrueTypeJapaneseFixedPitchHorizontalFacesAreListed) {
    std::vector<std::string> names;
    for (const FontFace& f : gFonts.FaceList) names.push_back(f.name.data());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha Gothic", "Beta Gothic Bold", "Delta Mincho"}));
}

TEST_F(FontTest, FragmentOrderBeatsFaceOrderAndExclusionsPassFacesOver) {
    struct Case {
        const char* what;
        std::vector<const char*> preferred, excluded;
        const char* expected;
    };
    // FONTmatch tries fragment 0 against the whole list before fragment 1. With {"Mincho",
    // "Gothic"}, Delta Mincho at index 2 therefore wins over Alpha Gothic at index 0. Excluding
    // "Bold" and "Alpha" drops both Gothic faces, so a match then needs a further fragment.
    const Case cases[] = {
        {"the first face that holds the fragment", {"Gothic"}, {}, "Alpha Gothic"},
        {"fragment 0 before an earlier face with fragment 1", {"Mincho", "Gothic"}, {}, "Delta Mincho"},
        {"an excluded fragment passes a face over", {"Gothic"}, {"Alpha"}, "Beta Gothic Bold"},
        {"every holder excluded: the next fragment", {"Gothic", "Mincho"}, {"Bold", "Alpha"}, "Delta Mincho"},
        {"nothing left", {"Gothic"}, {"Bold", "Alpha"}, "(none)"},
        {"a proportional face is never listed", {"PGothic"}, {}, "(none)"},
        {"a vertical face is never listed", {"@"}, {}, "(none)"},
        {"an empty first fragment ends the list", {"", "Gothic"}, {}, "(none)"},
        {"an empty excluded fragment ends that list", {"Gothic"}, {"", "Alpha"}, "Alpha Gothic"},
        {"fragments are byte-wise and case-sensitive", {"gothic"}, {}, "(none)"},
    };
    for (const Case& c : cases) {
        // Without the reset a second fragment would live on in the next case: "Mincho" from the
        // case where each holder is excluded would give Delta Mincho where "(none)" is expected.
        // FONTmatch is called directly here, so the faces must be listed beforehand.
        FONTreset();
        FONTenumerate();
        slot(0, c.preferred, c.excluded);
        gFonts.FontSizeRecords[0] = FontSizeRecord{20, 10, {400}};
        FontParams params{};
        EXPECT_EQ(faceName(FONTmatch(params, 0, 0)), c.expected) << c.what;
    }
}

TEST_F(FontTest, ADisabledSlotOrAnUnusableSizeMatchesNothing) {
    struct Case {
        int32_t enabled;
        FontSizeRecord size;
        bool matches;
    };
    // A negative height, width or weight makes a size unusable, while zeros still match, as the
    // last case shows. The weight that counts is the one stored for the slot, here entry 0.
    const Case cases[] = {
        {1, {20, 10, {400}}, true},  {0, {20, 10, {400}}, false}, {1, {-1, 10, {400}}, false},
        {1, {20, -1, {400}}, false}, {1, {20, 10, {-1}}, false},  {1, {0, 0, {0}}, true},
    };
    for (const Case& c : cases) {
        slot(0, {"Gothic"});
        gFonts.FontSlotEnabled[0] = c.enabled;
        gFonts.FontSizeRecords[0] = c.size;
        FontParams params{};
        EXPECT_EQ(FONTmatch(params, 0, 0) >= 0, c.matches) << c.enabled << " " << c.size.height;
    }
    // The last case left slot 0 enabled and size 0 usable, so both -1 results come from the index
    // alone: slot 16 and size -1 are out of range.
    FontParams params{};
    EXPECT_EQ(FONTmatch(params, 16, 0), -1);
    EXPECT_EQ(FONTmatch(params, 0, -1), -1);
}

// An empty pattern counts as not contained, unlike with strstr, which finds it at the start.
TEST(FontText, ContainsIsASubstringTestOfNonEmptyTexts) {
    struct Case {
        const char *text, *pattern;
        int expected;
    };
    const Case cases[] = {{"Alpha Gothic", "Goth", 1}, {"Alpha", "Alpha", 1}, {"Alpha", "Alphas", 0},
                          {"Alpha", "", 0},           {"", "a", 0},          {"Alpha", "alpha", 0}};
    for (const Case& c : cases) EXPECT_EQ(FONTstrContains(c.text, c.pattern), c.expected) << c.text << "/" << c.pattern;
}

TEST_F(FontTest, ParamsComeFromTheSizeAndTheMatchingSlot) {
    slot(0, {"Mincho"});
    // The mode carries two things: the 2 is expected back as the quality, the italic bit as italic
    // 1.
    gFonts.FontSlotMode[0] = 2 | static_cast<int32_t>(FontModeItalic);
    FontSizeRecord size{30, 14, {}};
    size.weight[0] = 700;
    gFonts.FontSizeRecords[3] = size;
    FontParams p{};
    ASSERT_EQ(FONTmatch(p, 0, 3), 2);
    EXPECT_EQ(p.height, 30);
    EXPECT_EQ(p.width, 14);
    EXPECT_EQ(p.escapement, 0);
    EXPECT_EQ(p.orientation, 1800);
    EXPECT_EQ(p.weight, 700);
    EXPECT_EQ(p.italic, 1);
    EXPECT_EQ(p.charset, 128);
    EXPECT_EQ(p.outPrecision, 7);
    EXPECT_EQ(p.clipPrecision, 32);
    EXPECT_EQ(p.quality, 2);
    EXPECT_EQ(p.face, 2);
    EXPECT_EQ(p.nominalWidth, 14);
    EXPECT_EQ(p.nominalHeight, 30);
}

TEST_F(FontTest, FallbackSlotsAreWalkedToTheirEnd) {
    struct Case {
        const char* what;
        std::vector<int32_t> fallbacks;
        int32_t match, used;
    };
    // Slot 1 finds nothing itself; slot 2 matches "Mincho", slot 3 nothing.
    const Case cases[] = {
        {"the first fallback that finds a face", {2}, 2, 0},
        {"past one that finds nothing", {3, 2}, 2, 1},
        {"0 ends the list", {3, 0, 2}, -1, -1},
        {"slot 0 cannot serve: it ends the list", {0, 2}, -1, -1},
        {"an unset entry ends the walk", {-1, 2}, -1, -1},
        {"a slot out of range ends the walk", {16, 2}, -1, -1},
        {"a full list of misses", std::vector<int32_t>(16, 3), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FONTreset();
        slot(1, {"Nothing like it"});
        slot(2, {"Mincho"});
        slot(3, {"Nothing either"});
        FontSizeRecord size{20, 10, {}};
        size.weight[1] = 400;
        size.weight[2] = 800;
        gFonts.FontSizeRecords[5] = size;
        gFonts.FontSlotMode[2] = static_cast<int32_t>(FontModeItalic);
        // Entries behind the copied ones must be 0, the end mark, or the walk would run on into
        // them.
        gFonts.FontFallbackLists[1].fill(0);
        std::copy(c.fallbacks.begin(), c.fallbacks.end(), gFonts.FontFallbackLists[1].begin());
        HOSTfontClearCalls();
        FONTsetup();
        EXPECT_EQ(gFonts.FontFaceMatch[1][5], c.match);
        EXPECT_EQ(gFonts.FontFallbackUsed[1][5], c.used);
        const FontHandlePair& pair = gFonts.FontHandles[1][5];
        EXPECT_EQ(pair.normal != 0, c.match >= 0);
        if (c.match < 0) continue;
        // The fonts stand under slot 1 with the weight and italic of slot 2.
        bool seen = false;
        // Slot 2 has a usable size too, so the log can also hold creations for its own fonts. The
        // handle picks out the call behind slot 1's font, and `seen` fails the test if no call
        // matches.
        for (const HostFontCall& call : creates()) {
            if (call.font != pair.normal) continue;
            seen = true;
            EXPECT_EQ(call.request.weight, 800);
            EXPECT_EQ(call.request.italic, 1);
            EXPECT_EQ(call.request.face, "Delta Mincho");
        }
        EXPECT_TRUE(seen);
    }
}

TEST_F(FontTest, FittingLoopsNarrowTheRequestUntilTheWidestGlyphFits) {
    struct Case {
        const char* what;
        int32_t extraMaxWidth;
        bool failMetrics;
        FontSizeRecord size;
        std::vector<int32_t> doubleWidths, normalWidths;  // the widths asked for, in order
    };
    // The loops start six pixels above the nominal width: for width 10 the normal font is
    // requested at 16 down to 10, the double one at 32 down to 20 in steps of 2. With two extra
    // pixels, nominal width 2 ends at 1 and its double width 4 at 2. A zero height gives no fonts,
    // although FONTmatch accepts a zero size.
    const Case cases[] = {
        {"fits at the nominal width", 0, false, {20, 10, {400}}, {32, 30, 28, 26, 24, 22, 20}, {16, 15, 14, 13, 12, 11, 10}},
        {"a face two pixels wider fits one step below the nominal width", 2, false, {8, 2, {400}}, {16, 14, 12, 10, 8, 6, 4, 2}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"a failed measurement keeps the first font", 0, true, {20, 10, {400}}, {32}, {16}},
        {"a width of 512 gets no fonts", 0, false, {20, 512, {400}}, {}, {}},
        {"a width of 511 still fits both", 0, false, {20, 511, {400}}, {1034, 1032, 1030, 1028, 1026, 1024, 1022}, {517, 516, 515, 514, 513, 512, 511}},
        {"a zero height gets no fonts", 0, false, {0, 10, {400}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostFakeFonts fake;
        fake.faces = fakeFaces();
        fake.extraMaxWidth = c.extraMaxWidth;
        fake.failMetrics = c.failMetrics;
        HOSTfontUseFake(fake);
        FONTreset();
        slot(0, {"Gothic"});
        gFonts.FontSizeRecords[0] = c.size;
        FONTsetup();
        std::vector<int32_t> doubled, normal;
        for (const HostFontCall& call : creates())
            (call.request.height == 2 * c.size.height ? doubled : normal).push_back(call.request.width);
        EXPECT_EQ(doubled, c.doubleWidths);
        EXPECT_EQ(normal, c.normalWidths);
        // Every attempt but the kept one is deleted again.
        const FontHandlePair& pair = gFonts.FontHandles[0][0];
        EXPECT_EQ(pair.doubled != 0, !c.doubleWidths.empty());
        EXPECT_EQ(pair.normal != 0, !c.normalWidths.empty());
        size_t deletes = 0;
        // Each comparison adds 1 or 0. In the first case 14 fonts are made and two kept, so 12
        // deletions are expected.
        for (const HostFontCall& call : HOSTfontCalls()) deletes += call.kind == HostFontCall::Kind::Delete;
        const size_t made = c.doubleWidths.size() + c.normalWidths.size();
        EXPECT_EQ(deletes, made - (pair.doubled != 0) - (pair.normal != 0));
    }
}

TEST_F(FontTest, AFaceThatNeverFitsStillEndsItsLoops) {
    // No width can pass here, so the loops must end at their lower limit. The double width falls
    // from 32 in steps of 2 and stops at 2, since the next value would be 0.
    HostFakeFonts fake;
    fake.faces = fakeFaces();
    fake.extraMaxWidth = 1 << 20;  // the widest glyph never fits
    HOSTfontUseFake(fake);
    FONTreset();
    slot(0, {"Gothic"});
    gFonts.FontSizeRecords[0] = FontSizeRecord{20, 10, {400}};
    FONTsetup();
    std::vector<int32_t> doubled, normal;
    for (const HostFontCall& call : creates()) (call.request.height == 40 ? doubled : normal).push_back(call.request.width);
    ASSERT_FALSE(doubled.empty());
    ASSERT_FALSE(normal.empty());
    EXPECT_EQ(doubled.front(), 32);
    EXPECT_EQ(doubled.back(), 2);  // the requested width never falls below 1
    EXPECT_EQ(normal.front(), 16);
    EXPECT_EQ(normal.back(), 1);
    EXPECT_NE(gFonts.FontHandles[0][0].normal, 0);  // the last attempt is kept
}

TEST_F(FontTest, NegativeIndicesTakeTheActiveFontType) {
    struct Case {
        int32_t type, index, expected;
    };
    // A negative index is negated, rounded down to a multiple of 3, and the active type is added:
    // type 2 with -6 gives 6 + 2 = 8, type 1 with -8 gives 6 + 1 = 7. Other indices come back
    // unchanged, even 70. The smallest int32 stays negative when its negation wraps, and rounding
    // it toward zero gives -2147483646.
    const Case cases[] = {
        {0, 0, 0},  {0, 5, 5},  {0, -1, 0}, {0, -2, 0}, {0, -3, 3},  {0, -5, 3},   {1, -7, 7},
        {1, -8, 7}, {2, -6, 8}, {2, 70, 70}, {0, std::numeric_limits<int32_t>::min(), -2147483646},
        {std::numeric_limits<int32_t>::max(), -3, std::numeric_limits<int32_t>::min() + 2},  // wraps, never traps
    };
    for (const Case& c : cases) {
        gFonts.ActiveFontType = c.type;
        EXPECT_EQ(FONTresolveIndex(c.index), c.expected) << c.type << " " << c.index;
    }
}

TEST_F(FontTest, PresetsAreThirteenRowsOfThreeEqualEntries) {
    struct Case {
        int32_t font, height, width, weight;
    };
    // The row is the font number divided by 3: 18 lies in row 6, and 38 is the last entry of row
    // 12. Thirteen rows of three make 39 entries, so 39 is the first number without a preset.
    const Case cases[] = {{0, 6, 3, 600}, {2, 6, 3, 600}, {18, 24, 12, 600}, {24, 40, 20, 900}, {38, 120, 60, 900}};
    for (const Case& c : cases) {
        const FontParams* p = FONTpreset(c.font);
        ASSERT_NE(p, nullptr) << c.font;
        EXPECT_EQ(p->height, c.height);
        EXPECT_EQ(p->width, c.width);
        EXPECT_EQ(p->weight, c.weight);
        EXPECT_EQ(p->charset, 128);
    }
    EXPECT_EQ(FONTpreset(39), nullptr);
    EXPECT_EQ(FONTpreset(-1), nullptr);
}

TEST_F(FontTest, TheChosenFontsOfTheThreeFontTypes) {
    slot(0, {"Gothic"});
    slot(1, {"Nothing like it"});
    slot(2, {"Nothing either"});
    slot(4, {"Mincho"});
    // Slot 3 is not set up in this test, so slot 1 passes over it and takes slot 4. The result
    // holds the serving slot's number, 4, not its list position, 1.
    gFonts.FontFallbackLists[1][0] = 3;
    gFonts.FontFallbackLists[1][1] = 4;
    gFonts.FontSizeRecords[6] = FontSizeRecord{20, 10, {400, 400, 400, 400, 400}};
    gFonts.FontSizeRecords[0] = FontSizeRecord{-1, 0, {}};
    gFonts.ActiveFontType = 1;
    FONTsetup();
    EXPECT_EQ(FONTchosenFonts(), 0x01FF0400u);  // type 1, slot 2 none, slot 1 through slot 4, slot 0 itself
}

TEST_F(FontTest, DeletingEveryFontEmptiesTheHandlesAndTheFaceList) {
    slot(0, {"Gothic"});
    gFonts.FontSizeRecords[0] = FontSizeRecord{20, 10, {400}};
    FONTsetup();
    // Proves that the font existed, so the zero afterwards is the work of FONTdeleteAll.
    ASSERT_NE(gFonts.FontHandles[0][0].normal, 0);
    FONTdeleteAll();
    EXPECT_EQ(gFonts.FontHandles[0][0], (FontHandlePair{0, 0}));
    EXPECT_TRUE(gFonts.FaceList.empty());
    EXPECT_EQ(FONThandle(0, 1), 0);
}

}  // namespace
}  // namespace texttest
