// Script slots, the loader's validation of compiled images, label lookups and
// the name helpers.
#include <cstring>
#include <functional>

#include "host/bytes.h"
#include "host/debug.h"
#include "host/message_box.h"
#include "script_fixture.h"

// GCC 12 at -O3 reports a false -Wrestrict inside libstdc++'s operator+ of a
// literal and a temporary string ("s" + std::to_string(i)), inlined here.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace {

using SlotTest = ScriptTest;

std::vector<uint8_t> tinyScript(const char* label = "start") {
    GsxAssembler a;
    a.label(label).integer(1).string("text").command(CmdA, 2);
    return a.build();
}

TEST_F(SlotTest, SameScriptNamedTwiceOrInAnotherCaseLoadsOnce) {
    writeCompiled("first", tinyScript());
    const int id = SCRload(-1, "first.gks");
    ASSERT_LT(id, 0);
    removeCompiled("first");  // a second read would now fail
    EXPECT_EQ(SCRload(-1, "first.gks"), id);
    EXPECT_EQ(SCRload(-1, "FIRST.GKS"), id);
    EXPECT_EQ(SCRload(-1, "First"), id);
    EXPECT_STREQ(SCRslotGet(id)->baseName, "first");
    EXPECT_STREQ(SCRslotGet(id)->givenName, "first.gks");
    EXPECT_EQ(SCRload(-1, "missing.gks"), 0);
    EXPECT_EQ(SCRslotFind(-1, "missing.gks"), 0);
}

TEST_F(SlotTest, SixtyFourthScriptEvictsTheLeastRecentlyUsedIdleSlot) {
    const std::vector<uint8_t> image = tinyScript();
    std::vector<int> ids;
    for (int i = 0; i < CachedSlotCount + 1; ++i) writeCompiled("s" + std::to_string(i), image);
    for (int i = 0; i < CachedSlotCount; ++i) ids.push_back(SCRload(-1, ("s" + std::to_string(i) + ".gks").c_str()));
    EXPECT_EQ(ids.front(), -1);
    EXPECT_EQ(ids.back(), -CachedSlotCount);
    // s0 is the oldest but the main context runs it, s1 is run by a thread,
    // s2 was used again lately: s3 is the victim.
    SPRget(MainContextId)->scriptSlot = ids[0];
    startThread(5, ids[1], 0);
    EXPECT_EQ(SCRload(-1, "s2.gks"), ids[2]);
    EXPECT_EQ(SCRslotVictim(-1, "s63.gks"), ids[3]);
    EXPECT_EQ(SCRload(-1, "s63.gks"), ids[3]);
    EXPECT_STREQ(SCRslotGet(ids[3])->baseName, "s63");
    EXPECT_EQ(SCRslotFind(-1, "s3.gks"), 0);
    // Named again, s3 is loaded again, into the next idle victim (s4's slot).
    EXPECT_EQ(SCRload(-1, "s3.gks"), ids[4]);
    EXPECT_EQ(gScriptSlots.SlotMru[0], -ids[4]);
}

TEST_F(SlotTest, NoVictimWhileASlotIsFreeOrWhenEveryCandidateIsInUse) {
    writeCompiled("a", tinyScript());
    EXPECT_EQ(SCRslotVictim(-1, "a.gks"), 0);  // free slots left
    // Fill every cached slot by name; all are then in use by threads and main.
    for (int k = 1; k <= CachedSlotCount; ++k) {
        ASSERT_EQ(SCRslotAssign(0, ("n" + std::to_string(k)).c_str()), -k);
    }
    EXPECT_EQ(SCRslotAssign(0, "more"), 0);
    SPRget(MainContextId)->scriptSlot = -1;
    for (int k = 2; k <= ActiveThreadMax + 1; ++k) startThread(k, -k, 0);
    EXPECT_EQ(SCRslotVictim(-1, "a.gks"), -(ActiveThreadMax + 2));
}

TEST_F(SlotTest, SlotAssignAndFreeKeepTheMruList) {
    EXPECT_EQ(SCRslotAssign(0, "x"), -1);
    EXPECT_EQ(SCRslotAssign(0, "y"), -2);
    EXPECT_EQ(SCRslotAssign(-1, "x"), -1);
    EXPECT_EQ(gScriptSlots.SlotMru[0], 1);
    EXPECT_EQ(gScriptSlots.SlotMru[1], 2);
    EXPECT_EQ(SCRslotAssign(-64, "z"), 0);
    EXPECT_EQ(SCRslotAssign(3, "fixed"), 3);
    EXPECT_EQ(SCRslotFind(3, "fixed.gks"), 3);
    EXPECT_EQ(SCRslotFind(0, "fixed.gks"), 0);
    EXPECT_EQ(SCRslotFind(32, "fixed.gks"), 0);
    EXPECT_EQ(SCRslotVictim(3, "other.gks"), 3);
    EXPECT_EQ(SCRslotVictim(3, "fixed.gks"), 0);
    SCRslotFree(-1);
    EXPECT_EQ(gScriptSlots.SlotMru[0], 2);
    EXPECT_EQ(gScriptSlots.SlotMru[1], 0);
    EXPECT_EQ(SCRslotGet(-1)->baseName[0], '\0');
}

TEST_F(SlotTest, ANameFoundAgainAfterItsSlotWasRenamedOrFreedIsLoadedAgain) {
    writeCompiled("a", tinyScript("froma"));
    writeCompiled("b", tinyScript("fromb"));
    const std::pair<const char*, std::function<void(int)>> cases[] = {
        // The slot that last held "a" now names "b" (and stays most recently used).
        {"renamed", [](int id) { SCRslotAssign(id, "b.gks"); }},
        // The slot is freed and "b" is loaded into it.
        {"freed and reused", [](int id) {
             SCRslotFree(id);
             EXPECT_EQ(SCRload(-1, "b.gks"), id);
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        SCRslotsReset();
        const int a = SCRload(-1, "a.gks");
        ASSERT_NE(a, 0);
        EXPECT_EQ(SCRload(-1, "a.gks"), a);  // found again: nothing changes
        change(a);
        const int again = SCRload(-1, "a.gks");
        ASSERT_NE(again, 0);
        EXPECT_NE(again, a);
        EXPECT_STREQ(SCRslotGet(again)->baseName, "a");
        EXPECT_NE(LBLfind(again, "froma", 0), NoCodeOffset);
        EXPECT_STREQ(SCRslotGet(a)->baseName, "b");
    }
}

TEST_F(SlotTest, StoredNamesAreBoundedAndCutWholeCharacters) {
    // 258 bytes, then a double-byte character across the 259-byte limit.
    const std::string name = std::string(258, 'q') + "\x82\xa0" + "tail.gks";
    const int id = SCRslotAssign(0, name.c_str());
    EXPECT_EQ(std::string(SCRslotGet(id)->baseName), std::string(258, 'q'));
    EXPECT_EQ(std::string(SCRslotGet(id)->givenName), std::string(258, 'q'));
    EXPECT_STREQ(SCRslotGet(SCRslotAssign(0, "dir\\sub\\base.ext.gks"))->baseName, "base");
}

// Mutations of a sound image and the fault each one plants.
struct Corruption {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> edit;
    const char* why;  // the start of the reason the loader gives
};

TEST_F(SlotTest, CorruptCompiledFilesAreRefused) {
    GsxAssembler a;
    a.label("start").integer(1).string("text").command(CmdA, 2).marker(0, MarkIf2, 0);
    const std::vector<uint8_t> good = a.build();
    // Layout: 40 header, pool 16 ("start\0text\0" padded), label 16, marker 8, code 24.
    const uint32_t pool = 40, label = 56, marker = 72, code = 80;
    ASSERT_EQ(good.size(), code + 24u);
    const auto set32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { storeU32(b.data() + at, v); };
    const auto set16 = [](std::vector<uint8_t>& b, size_t at, uint16_t v) { storeU16(b.data() + at, v); };
    const Corruption cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "it is shorter than"},
        {"short header", [](auto& b) { b.resize(39); }, "it is shorter than"},
        {"truncated code", [](auto& b) { b.pop_back(); }, "a section"},
        {"truncated to the header", [](auto& b) { b.resize(40); }, "a section"},
        {"magic", [](auto& b) { b[3] = '2'; }, "it is not a compiled script"},
        {"signature of another table", [&](auto& b) { set32(b, 4, (3488u << 16) + 398); }, "it was compiled for another command table"},
        {"pool outside", [&](auto& b) { set32(b, 12, 0xFFFFFFF0u); }, "a section"},
        {"pool offset inside the header", [&](auto& b) { set32(b, 8, 0); }, "a section"},
        {"label size not whole", [&](auto& b) { set32(b, 20, 15); }, "a section"},
        {"code offset past the end", [&](auto& b) { set32(b, 32, static_cast<uint32_t>(b.size()) + 8); }, "a section"},
        {"code size wraps", [&](auto& b) { set32(b, 36, 0xFFFFFFF8u); }, "a section"},
        {"label name outside the pool", [&](auto& b) { set32(b, label + 4, 16); }, "a label's name"},
        {"label target outside the code", [&](auto& b) { set32(b, label + 12, 32); }, "a label points"},
        {"label target inside an instruction", [&](auto& b) { set32(b, label + 12, 4); }, "a label points"},
        {"marker target outside the code", [&](auto& b) { set32(b, marker + 4, 0x1000); }, "a block marker"},
        {"command index past the table", [&](auto& b) { set16(b, code + 18, CommandCount); }, "command 398 is not in the command table at code offset 16"},
        {"command index 0x7fff", [&](auto& b) { set16(b, code + 18, 0x7FFF); }, "command 32767"},
        {"placeholder operand", [&](auto& b) { set16(b, code + 2, KindPlaceholder); }, "an operand of unknown kind at code offset 0"},
        {"unknown operand kind", [&](auto& b) { set16(b, code + 2, 0x8003); }, "an operand of unknown kind"},
        {"string outside the pool", [&](auto& b) { set32(b, code + 12, 16); }, "a text operand lies outside the text pool at code offset 8"},
        {"pool offset of an integer outside", [&](auto& b) { b[code] = EntryPoolOffset; set32(b, code + 4, 99); }, "a text operand"},
        {"string without its NUL", [&](auto& b) { std::memset(b.data() + pool + 6, 'x', 10); }, "a text operand"},
        {"more arguments than operands", [&](auto& b) { b[code + 17] = 3; }, "a command takes more values"},
    };
    writeCompiled("good", good);
    EXPECT_LT(SCRload(-1, "good.gks"), 0);
    EXPECT_EQ(SCRload(-1, "absent.gks"), 0);
    EXPECT_EQ(SCRloadErrorText(SCRlastLoadError()), "\"absent.gks\": no archive or loose file holds its compiled form");
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        c.edit(bad);
        writeCompiled("bad", bad);
        GsxSections s{};
        std::string why;
        EXPECT_EQ(GSXvalidate(bad, s, &why), 0);
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        EXPECT_EQ(SCRload(-1, "bad.gks"), 0);
        EXPECT_EQ(SCRslotFind(-1, "bad.gks"), 0);  // the slot was freed again
        EXPECT_EQ(SCRlastLoadError().failure, ScriptLoadFailure::Refused);
        EXPECT_EQ(SCRloadErrorText(SCRlastLoadError()), "\"bad.gks\": its compiled form was refused: " + why);
    }
}

TEST_F(SlotTest, ArgumentCountsFollowTheStackAcrossAStatement) {
    // 3 operands; "[" (one left operand) leaves one result; a command then
    // takes two values: the first operand and that result. After the
    // statement end nothing is left.
    GsxAssembler ok;
    ok.integer(1).integer(2).integer(3).command(5, 1).command(CmdA, 2).command(3, 0);
    GsxSections s{};
    EXPECT_EQ(GSXvalidate(ok.build(), s), 1);
    GsxAssembler tooMany;
    tooMany.integer(1).integer(2).integer(3).command(5, 1).command(CmdA, 3);
    EXPECT_EQ(GSXvalidate(tooMany.build(), s), 0);
    GsxAssembler afterEnd;
    afterEnd.integer(1).command(3, 0).command(CmdA, 1);
    EXPECT_EQ(GSXvalidate(afterEnd.build(), s), 0);
}

TEST_F(SlotTest, EmptyScriptIsAValidFortyByteFile) {
    const std::vector<uint8_t> image = GsxAssembler().build();
    ASSERT_EQ(image.size(), 40u);
    for (size_t at : {8u, 16u, 24u, 32u}) EXPECT_EQ(loadU32(image.data() + at), 40u);
    writeCompiled("empty", image);
    const int id = SCRload(-1, "empty.gks");
    ASSERT_NE(id, 0);
    EXPECT_EQ(LBLfind(id, nullptr, 1), 0u);
    EXPECT_EQ(SCRslotGet(id)->instructionCount, 0u);
}

TEST_F(SlotTest, LabelLookups) {
    GsxAssembler a;
    a.label("start").integer(0).command(CmdA, 1);
    a.label("twice").integer(0).command(CmdA, 1);
    a.label("other").integer(0).command(CmdA, 1);
    a.label("twice").integer(0).command(CmdA, 1);
    a.label("\x88\x9f_x");
    a.label("");
    writeCompiled("labels", a.build());
    const int id = SCRload(-1, "labels.gks");
    ASSERT_NE(id, 0);
    struct Case {
        const char* label;
        uint32_t expected;
    } cases[] = {
        {nullptr, 0},          // the first label
        {"start", 0},
        {"twice", 48},         // the later definition wins
        {"twice:more", 48},    // only the identifier counts
        {"twice and", 48},
        {"\x88\x9f_x", 64},
        {":start", NoCodeOffset},  // starts with a non-identifier character
        {"", NoCodeOffset},        // an empty label never matches
        {"star", NoCodeOffset},
        {"starts", NoCodeOffset},
    };
    for (const Case& c : cases) EXPECT_EQ(LBLfind(id, c.label, 0), c.expected) << (c.label ? c.label : "(null)");
}

// Labels hash their raw bytes but compare without case: another letter case
// finds a label only when both spellings land in the same bucket.
TEST_F(SlotTest, LabelCaseIsFoundOnlyWhereTheHashesMeet) {
    const char* label = "zcgnhtbthu";
    const char* sameBucket = "ZcGnhTbThu";
    const char* otherBucket = "ZCGNHTBTHU";
    ASSERT_EQ(SCRsymHash(label, 10), SCRsymHash(sameBucket, 10));
    ASSERT_NE(SCRsymHash(label, 10), SCRsymHash(otherBucket, 10));
    GsxAssembler a;
    a.integer(0).command(CmdA, 1).label(label).integer(0).command(CmdA, 1);
    writeCompiled("cases", a.build());
    const int id = SCRload(-1, "cases.gks");
    EXPECT_EQ(LBLfind(id, label, 0), 16u);
    EXPECT_EQ(LBLfind(id, sameBucket, 0), 16u);
    EXPECT_EQ(LBLfind(id, otherBucket, 0), NoCodeOffset);
}

TEST_F(SlotTest, LabelErrorsShowTheirBoxes) {
    writeCompiled("boxes", tinyScript());
    const int id = SCRload(-1, "boxes.gks");
    const size_t before = HOSTshownBoxes().size();
    EXPECT_EQ(LBLfind(id, "nowhere", 1), NoCodeOffset);
    EXPECT_EQ(LBLfind(-40, "start", 1), NoCodeOffset);  // no script in that slot
    EXPECT_EQ(LBLfind(0, "start", 1), NoCodeOffset);
    int got = 0;
    EXPECT_EQ(LBLfindExt(&got, -1, "absent.gks", "start", 1), NoCodeOffset);
    EXPECT_EQ(LBLfind(id, "nowhere", 0), NoCodeOffset);  // silent
    const auto& boxes = HOSTshownBoxes();
    ASSERT_EQ(boxes.size(), before + 4);
    const char* texts[] = {"Label label not found.\n", "Label src_buf not found.\n", "Label src_buf not found.\n",
                           "ExtLabel file not found.\n"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[before + i].text, texts[i]);
        EXPECT_EQ(boxes[before + i].caption, "Velmora");
    }
    EXPECT_EQ(got, 0);
    // The debugger lines name what was looked for and where.
    const std::vector<std::string> lines = HOSTdebugStrings();
    ASSERT_GE(lines.size(), 4u);
    const std::vector<std::string> last(lines.end() - 4, lines.end());
    EXPECT_EQ(last, (std::vector<std::string>{
                        "Label label not found: label \"nowhere\" in \"boxes.gks\"\n",
                        "Label src_buf not found: label \"start\": no script is loaded in slot -40\n",
                        "Label src_buf not found: label \"start\": no script is loaded in slot 0\n",
                        "ExtLabel file not found: label \"start\" of \"absent.gks\": no archive or loose file holds "
                        "its compiled form\n"}));
    EXPECT_EQ(LBLfindExt(&got, -1, "boxes.gks", "start", 1), 0u);
    EXPECT_EQ(got, id);
    EXPECT_EQ(LBLfindExt(nullptr, -1, "boxes.gks", "start", 1), 0u);
}

TEST_F(SlotTest, NameHelpers) {
    struct Case {
        const char* in;
        const char* fixed;
        const char* base;
    } cases[] = {
        {"a/b:c", "a\\b\\c", "c"},
        {"plain", "plain", "plain"},
        {"dir\\\x95\\x", "dir\\\x95\\x", "\x95\\x"},  // 0x5C as a trail byte is no separator
        {"\x82/\x81:", "\x82\\\x81\\", "\x82\\\x81\\"},  // each byte pair then reads as one character
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        SCRfixSeparators(text.data());
        EXPECT_EQ(text, c.fixed);
        EXPECT_STREQ(SCRbaseName(c.fixed), c.base) << c.in;
    }
}

TEST_F(SlotTest, SymbolTablesRefuseEntriesWhenFull) {
    SymbolTable t;
    SCRsymAlloc(t, 2, 16);
    EXPECT_EQ(SCRsymAdd(t, "one", 1), 1);
    EXPECT_EQ(SCRsymAdd(t, "two", 2), 1);
    EXPECT_EQ(SCRsymAdd(t, "three", 3), 0);
    ASSERT_NE(SCRsymFind(t, "two"), nullptr);
    EXPECT_EQ(SCRsymFind(t, "two")->value, 2);
    SCRsymFree(t);
    EXPECT_EQ(SCRsymFind(t, "one"), nullptr);
    EXPECT_EQ(SCRidentLen("ab_9+"), 4);
    EXPECT_EQ(SCRidentLen("\x88\x9f" "a"), 3);
    EXPECT_EQ(SCRidentLen("\x88"), 0);  // a lead byte without its trail byte
}

}  // namespace
