// FPK archives: prefixes and case folding in lookups, nested archives in
// consecutive slots, and every header, count and range of a bad archive
// refused without filling a slot.
#include "platform/fpk.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixtures.h"
#include "host/bytes.h"
#include "platform/file_layer.h"

namespace {
// These tests build archives in memory, some with bytes changed on purpose, write them to the
// program folder and mount them from a chosen slot. FPKmount returns how many slots it filled: one
// for the archive and one more for each archive nested in it, or 0 with the reason in
// FileErrorCode. A mount is all or nothing, so after a refusal the slots are checked to be empty.
// Lookups then go to one slot at a time, which shows which archive answers.
class Fpk : public ProgramFolder {
protected:
    bool finds(const char* name, uint32_t slot, uint32_t* index = nullptr) {
        uint32_t ignored = 0;
        return FPKfind(name, index ? index : &ignored, slot) == 1;
    }
    // Both ends are included.
    void expectEmpty(uint32_t first, uint32_t last) {
        for (uint32_t s = first; s <= last; ++s) {
            EXPECT_FALSE(FPKslot(s)->hasDirectory) << "slot " << s;
            EXPECT_EQ(FPKslot(s)->entryCount, 0u) << "slot " << s;
        }
    }
};

FpkWriterEntry entry(const std::string& name, const std::string& text) { return {name, bytesOf(text)}; }
// The entry's content is itself a finished archive. Its prefix is relative to the container's, and
// mounting joins the two.
FpkWriterEntry nested(const std::string& name, std::string_view prefix, std::vector<FpkWriterEntry> entries) {
    return {name, buildArchive(prefix, std::move(entries))};
}
}  // namespace

TEST_F(Fpk, PrefixAndCaseFoldingDecideWhatASlotAnswers) {
    put("zor_grp.FPK", buildArchive("Graph\\", {entry("title.png", "T"), entry("abcdefgh.png", "12 bytes")}));
    ASSERT_EQ(FPKmount("ZOR_Grp.fpk", 0), 1u) << "the archive name is matched case-insensitively";
    struct Case { const char* name; bool found; };
    // A name must carry the prefix, spelled with a backslash, and match in its full length: one
    // byte more or less is another name. Letter case does not matter in either part.
    const Case cases[] = {
        {"Graph\\title.png", true},     {"title.png", false},          {"GRAPH\\TITLE.PNG", true},
        {"graph\\Title.Png", true},     {"Graph\\title.pn", false},    {"Graph\\title.png2", false},
        {"Graph\\abcdefgh.png", true},  {"Graph\\abcdefgh.pngx", false}, {"Graph\\abcdefgh.pn", false},
        {"Graph/title.png", false},     {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(finds(c.name, 0), c.found) << c.name;
    uint32_t index = 9;
    EXPECT_EQ(FPKfindW(u"GRAPH\\title.PNG", &index, 0), 1);
    // title.png was given first but has index 1, because the directory is kept in sorted order and
    // abcdefgh.png comes before it.
    EXPECT_EQ(index, 1u);
}

TEST_F(Fpk, BinarySearchFindsEveryEntryOfALargeDirectory) {
    std::vector<FpkWriterEntry> entries;
    std::vector<std::string> names;
    for (int i = 0; i < 150; ++i) {
        // The stems mix upper and lower case, an underscore, which lies between the two cases in
        // ASCII, and a two-byte character. Writer and search must fold and order them alike, or
        // the binary search would miss entries.
        const char* stems[] = {"_u", "Ab", "ab", "zz", "M", "\x83\x5c"};
        // i * 7 differs for each entry, so names stay distinct even where "Ab" and "ab" fold
        // together.
        const std::string name = std::string(stems[i % 6]) + std::to_string(i * 7) + ".dat";
        names.push_back(name);
        entries.push_back(entry(name, name));
    }
    put("big.fpk", buildArchive("", std::move(entries)));
    ASSERT_EQ(FPKmount("big.fpk", 0), 1u);
    for (const std::string& name : names) {
        EXPECT_TRUE(finds(name.c_str(), 0)) << name;
        EXPECT_FALSE(finds((name + "x").c_str(), 0)) << name;
    }
}

TEST_F(Fpk, NestedArchivesFillConsecutiveSlotsBreadthFirst) {
    put("Data/outer.fpk",
        buildArchive("", {nested("Graph.fpk", "Graph\\",
                                 {entry("title.png", "t"), nested("Deep.FPK", "Deep\\", {entry("x.txt", "x")})}),
                          entry("readme.txt", "r"), nested("Sound.FPK", "Sound\\", {entry("se1.wav", "s")})}));
    // Slot 5 takes the outer archive, 6 and 7 its two nested ones, and 8 the one inside Graph.
    // Deep comes after Sound because one level is finished before the next begins.
    ASSERT_EQ(FPKmount("data\\OUTER.fpk", 5), 4u);
    // The folder in the mounted path becomes the start of each prefix, in the spelling given to
    // FPKmount and not the one on disk.
    const char* prefixes[] = {"data\\", "data\\Graph\\", "data\\Sound\\", "data\\Graph\\Deep\\"};
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(FPKslot(5 + s)->prefix, prefixes[s]) << "slot " << 5 + s;
    EXPECT_TRUE(finds("Data\\readme.txt", 5));
    EXPECT_TRUE(finds("Data\\Graph\\title.png", 6));
    EXPECT_TRUE(finds("Data\\Sound\\se1.wav", 7));
    EXPECT_TRUE(finds("Data\\Graph\\Deep\\x.txt", 8));
    EXPECT_EQ(FPKslot(8)->pathA, "data\\OUTER.fpk") << "a nested archive keeps its container's path";
    EXPECT_EQ(FPKslot(8)->pathW, u"data\\OUTER.fpk");
}

TEST_F(Fpk, EmptyArchiveFillsItsSlotAndAnswersNothing) {
    put("empty.fpk", buildArchive("Graph\\", {}));
    ASSERT_EQ(FPKmount("empty.fpk", 0), 1u);
    EXPECT_TRUE(FPKslot(0)->hasDirectory);
    // The prefix alone leaves an empty entry name, which must not count as found.
    EXPECT_FALSE(finds("Graph\\", 0));
    EXPECT_FALSE(finds("", 0));
}

TEST_F(Fpk, BadHeadersAndDirectoriesAreRefused) {
    // base: header 21 bytes (empty prefix), entries a.txt (10 bytes) and b.txt (5 bytes): 84 bytes.
    const std::vector<uint8_t> base = buildArchive("", {entry("a.txt", "0123456789"), entry("b.txt", "abcde")});
    ASSERT_EQ(base.size(), 84u);
    using Mutate = std::function<void(std::vector<uint8_t>&)>;
    // Gives back a change that writes one 32-bit field. Offset 8 holds the header size and 12 the
    // entry count; in a 24-byte entry, offset 4 is the data's position and 8 its size.
    auto setU32 = [](size_t at, uint32_t v) { return Mutate([=](std::vector<uint8_t>& b) { storeU32(b.data() + at, v); }); };
    struct Case { const char* what; Mutate mutate; int32_t code; };
    // The near misses: three entries need 21 + 3 * 24 = 93 bytes of the 84. 0x0AAAAAAB * 24 wraps
    // to 8 in 32 bits, which would seem to fit. Data of 5 bytes at 80 ends at 85. 0xFFFFFFF0 +
    // 0x20 wraps to 0x10.
    const Case cases[] = {
        {"signature's fourth byte", [](std::vector<uint8_t>& b) { b[3] = 1; }, 243},
        {"version 0101", [](std::vector<uint8_t>& b) { b[7] = '1'; }, 243},
        {"file shorter than the fixed header", [](std::vector<uint8_t>& b) { b.resize(11); }, 241},
        {"header size 19", setU32(8, 19), 241},
        {"header size 281", setU32(8, 281), 241},
        {"header beyond the file", setU32(8, 200), 241},
        {"prefix without its NUL", [](std::vector<uint8_t>& b) { b[20] = 'x'; }, 241},
        {"directory beyond the file", setU32(12, 3), 241},
        {"count whose size wraps 32 bits", setU32(12, 0x0AAAAAABu), 241},
        {"entry beyond the file", setU32(21 + 24 + 4, 80), 241},
        {"entry range wrapping 32 bits", [](std::vector<uint8_t>& b) {
             storeU32(b.data() + 21 + 4, 0xFFFFFFF0u);
             storeU32(b.data() + 21 + 8, 0x20u);
         }, 241},
        {"directory cut short", [](std::vector<uint8_t>& b) { b.resize(40); }, 241},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = base;
        c.mutate(bytes);
        put("bad.fpk", bytes);
        // Many cases expect the same code, so it is cleared to keep an earlier result from passing
        // for this one.
        FileErrorCode = 0;
        EXPECT_EQ(FPKmount("bad.fpk", 0), 0u) << c.what;
        EXPECT_EQ(FileErrorCode, c.code) << c.what;
        expectEmpty(0, 0);
    }
    put("bad.fpk", base);
    EXPECT_EQ(FPKmount("bad.fpk", 0), 1u) << "the unchanged archive mounts";
    EXPECT_EQ(FPKmount("missing.fpk", 1), 0u);
    EXPECT_EQ(FileErrorCode, 240);
}

TEST_F(Fpk, NestedArchiveCoveringItsParentIsACycleAndRefused) {
    std::vector<uint8_t> bytes = buildArchive("", {entry("loop.fpk", "xxxx")});
    // Following the entry would mount the same bytes again without end. The mount must stop with
    // an error and leave none of the slots filled.
    storeU32(bytes.data() + 21 + 4, 0);  // the entry is the whole archive again
    storeU32(bytes.data() + 21 + 8, static_cast<uint32_t>(bytes.size()));
    put("loop.fpk", bytes);
    EXPECT_EQ(FPKmount("loop.fpk", 0), 0u);
    EXPECT_EQ(FileErrorCode, 241);
    expectEmpty(0, FpkSlotCount - 1);
}

TEST_F(Fpk, FailedMountEmptiesEverySlotItFilled) {
    const std::vector<uint8_t> good = buildArchive("", {entry("a.txt", "a")});
    std::vector<uint8_t> bad = good;
    // Changes the first of the four version bytes, so this copy is refused with 243 while its
    // neighbour a.fpk is good.
    bad[4] = '9';
    put("three.fpk", buildArchive("", {{"a.fpk", good}, {"b.fpk", good}}));
    put("broken.fpk", buildArchive("", {{"a.fpk", good}, {"b.fpk", bad}}));
    const std::string longFolder(200, 'F');
    // Each prefix is short enough alone, but joined they make 201 + 61 = 262 bytes.
    put("long.fpk", buildArchive(longFolder + "\\", {nested("n.fpk", std::string(60, 'N') + "\\", {})}));

    EXPECT_EQ(FPKmount("broken.fpk", 0), 0u);
    EXPECT_EQ(FileErrorCode, 243);
    expectEmpty(0, 2);
    EXPECT_EQ(FPKmount("long.fpk", 0), 0u) << "a nested prefix over 259 bytes";
    expectEmpty(0, 1);
    // The archive and its two nested ones would need slots 62 to 64, and 63 is the last. From 61
    // they fit exactly.
    EXPECT_EQ(FPKmount("three.fpk", 62), 0u) << "three slots do not fit from slot 62";
    EXPECT_EQ(FileErrorCode, 242);
    expectEmpty(62, 63);
    EXPECT_EQ(FPKmount("three.fpk", 64), 0u);
    EXPECT_EQ(FPKmount("three.fpk", 61), 3u);
    // Slot 62 holds the first nested archive, which shows that the earlier refusals left the slots
    // usable.
    EXPECT_TRUE(finds("a.txt", 62));
}

TEST_F(Fpk, RemountingTheSameFirstSlotReplacesIt) {
    put("one.fpk", buildArchive("", {entry("one.txt", "1")}));
    put("two.fpk", buildArchive("", {entry("two.txt", "2")}));
    ASSERT_EQ(FPKmount("one.fpk", 0), 1u);
    ASSERT_EQ(FPKmount("two.fpk", 0), 1u);
    // The second mount needs no unmount before it, and nothing of the first directory may still
    // answer.
    EXPECT_FALSE(finds("one.txt", 0));
    EXPECT_TRUE(finds("two.txt", 0));
    FPKunmount(0);
    expectEmpty(0, 0);
}
