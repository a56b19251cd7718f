// The resource resolver: the three passes over the kind table as a table of
// cases, flags, output cutting, absolute names, the loose-only mode, and
// candidates too long to be names.
#include "platform/resource.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/file_layer.h"

namespace {
class Resolver : public ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        // The two extensions differ in case on purpose: lookups ignore case, and the result
        // carries the spelling of the kind table, so sc comes back as sc.PNG although the entry is
        // sc.png.
        put("g.fpk", buildArchive("Graph\\", {{"bg01.PNG", bytesOf("b")}, {"sc.png", bytesOf("s"), true}}));
        ASSERT_EQ(FPKmount("g.fpk", 0), 1u);
        for (const char* loose : {"Graph/Title.PNG", "Movie/opening.MPEG", "Script/system.gks", "sub/x.png",
                                  "Sound/se01.ogg", "Dat/table.txt"})
            put(loose, bytesOf("x"));
    }
    // Ends in a backslash so that a relative name can be appended directly to form the expected
    // absolute result.
    std::string program() const { return FILEprogramDirCp932() + "\\"; }
};
}  // namespace

TEST_F(Resolver, PassesOverTheKindTable) {
    struct Case { const char* kind; const char* name; int32_t found; const char* out; uint32_t flags; };
    // The flags add up: 0x100 for a name found in an archive, 0x200 for a scrambled entry, 0x10000
    // when the resolver built the name instead of taking it as given. A scrambled archive entry
    // found through its kind thus gives 0x10300.
    const Case cases[] = {
        {"Graph", "bg01", 1, "Graph\\bg01.PNG", 0x10100},       // third pass, from an archive
        {"graph", "bg01", 1, "Graph\\bg01.PNG", 0x10100},       // kinds compare case-insensitively
        {"Graph", "Graph\\bg01.png", 1, "Graph\\bg01.png", 0x100},  // as given: no 0x10000
        {"Graph", "sc", 1, "Graph\\sc.PNG", 0x10300},            // scrambled entry
        {"Graph", "title.png", 1, "Graph\\title.png", 0x10000},  // loose, case folded on disk
        {"Graph", "sub\\x", 1, "sub\\x.PNG", 0x10000},           // second pass: own folder
        {"Movie", "opening.mpg", 1, "Movie\\opening.MPEG", 0x10000},
        {"Script", "system", 1, "Script\\system.GKS", 0x10000},
        {"BGM", "se01", 1, "Sound\\se01.OGG", 0x10000},
        {"Dat", "table", 1, "Dat\\table.TXT", 0x10000},
        {"Nope", "bg01", 0, nullptr, 0},                         // unknown kind: only as given
        {"Nope", "Graph\\bg01.PNG", 1, "Graph\\bg01.PNG", 0x100},
        {"", "title.png", 0, nullptr, 0},
        {"Sound", "bg01", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        char out[260] = {};
        // Starts with bits set, so a miss passes only if the resolver writes 0 itself.
        uint32_t flags = 0xFFFF;
        EXPECT_EQ(RESresolve(out, sizeof out, &flags, c.name, c.kind, ResolveModeDefault), c.found)
            << c.kind << " " << c.name;
        if (c.out) {
            EXPECT_STREQ(out, c.out) << c.kind << " " << c.name;
        }
        EXPECT_EQ(flags, c.flags) << c.kind << " " << c.name;
    }
}

TEST_F(Resolver, MissNamesTheLastCandidateInAbsoluteForm) {
    char out[260];
    uint32_t flags = 1;
    EXPECT_EQ(RESresolve(out, sizeof out, &flags, "nothing", "Graph", ResolveModeDefault), 0);
    // A miss still fills the output. The extension is the last one tried for this kind, so a
    // change to the order of the kind table changes this expected name.
    EXPECT_EQ(out, program() + "Graph\\nothing.FBX");
    EXPECT_EQ(flags, 0u);
}

TEST_F(Resolver, OutputIsCutWithoutSplittingACharacter) {
    // Room for four characters and the terminator. The name is cut but the call still reports a
    // find, so the result alone does not tell that the output is complete.
    char out[5];
    EXPECT_EQ(RESresolve(out, sizeof out, nullptr, "bg01", "Graph", ResolveModeDefault), 1);
    EXPECT_STREQ(out, "Grap");
    put("\xe3\x82\xbd\xe3\x82\xbd.png", bytesOf("x"));  // ソソ.png
    // Three bytes are free for text. The second character needs two and only one is left, so it is
    // dropped whole. Its trail byte 0x5C is also the code of a backslash and must not be taken for
    // a separator.
    char small[4];
    EXPECT_EQ(RESresolve(small, sizeof small, nullptr, "\x83\x5c\x83\x5c.png", "Graph", ResolveModeDefault), 1);
    EXPECT_STREQ(small, "\x83\x5c");
    // A zero size, a missing name and a missing output are refused before anything is written,
    // unlike an ordinary miss, which fills the output.
    char untouched[8] = "keep";
    EXPECT_EQ(RESresolve(untouched, 0, nullptr, "bg01", "Graph", ResolveModeDefault), 0);
    EXPECT_EQ(RESresolve(untouched, sizeof untouched, nullptr, nullptr, "Graph", ResolveModeDefault), 0);
    EXPECT_EQ(RESresolve(nullptr, 8, nullptr, "bg01", "Graph", ResolveModeDefault), 0);
    EXPECT_STREQ(untouched, "keep");
}

TEST_F(Resolver, LooseOnlyModeAndAbsoluteNames) {
    char out[260];
    uint32_t flags = 7;
    EXPECT_EQ(RESresolve(out, sizeof out, &flags, "bg01", "Graph", 0), 0) << "archives are not searched";
    EXPECT_EQ(RESresolve(out, sizeof out, &flags, "title.png", "Graph", 0), 1);
    // Without archives a find is given in absolute form, where the default mode returns the
    // relative name for the same file.
    EXPECT_EQ(out, program() + "Graph\\title.png");
    EXPECT_EQ(flags, 0x10000u);
    uint32_t size = 0;
    void* block = FILEload(out, &size, 0, 0);
    EXPECT_NE(block, nullptr) << "the absolute result loads";
    MEMfree(block);
    // An absolute name is tried only as it stands. Joining it to the program or kind folder would
    // find the loose title.png, so a miss with the name unchanged proves that neither is done.
    for (const char* absolute : {"C:\\Graph\\title.png", "\\Graph\\title.png"}) {
        EXPECT_EQ(RESresolve(out, sizeof out, &flags, absolute, "Graph", ResolveModeDefault), 0) << absolute;
        EXPECT_STREQ(out, absolute);
        EXPECT_EQ(flags, 0u);
    }
}

TEST_F(Resolver, CandidatesOverTheNameLimitAreSkippedNotCut) {
    // "Graph\\" + 257 letters would be cut to "Graph\\" + 253 letters: that file exists.
    put("Graph/" + std::string(253, 'a'), bytesOf("wrong file"));
    // The bare name of 257 letters fits the limit, but with the six characters of the folder it
    // has 263 and does not. The bare name is therefore the one reported.
    const std::string name(257, 'a');
    char out[300];
    EXPECT_EQ(RESresolve(out, sizeof out, nullptr, name.c_str(), "Graph", ResolveModeDefault), 0);
    EXPECT_EQ(std::string(out), program() + name) << "the last candidate tried is the last that fit";
}

TEST_F(Resolver, WideTwinAndWideMode) {
    char16_t out[260];
    // The capacity of the wide output is given in characters, not bytes.
    uint32_t flags = 0;
    EXPECT_EQ(RESresolveW(out, 260, &flags, u"bg01", "Graph", ResolveModeDefault), 1);
    EXPECT_EQ(std::u16string(out), u"Graph\\bg01.PNG");
    EXPECT_EQ(flags, 0x10100u);
    gFileLayer.WideMode = 1;
    char cp932[260];
    const int32_t found = RESresolve(cp932, sizeof cp932, &flags, "title.png", "Graph", ResolveModeDefault);
    // The mode is global, so it is put back right after the call and before the checks.
    gFileLayer.WideMode = 0;
    EXPECT_EQ(found, 1);
    EXPECT_STREQ(cp932, "Graph\\title.png");
}
