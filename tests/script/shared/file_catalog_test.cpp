// The file catalog's lookups: by name (the whole name or up to its '.',
// without case, the first entry in slot order) and by key, and its mask tests.
#include "script/shared/file_catalog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/fresh_engine.h"

namespace {

using FileCatalog = EngineTest;

TEST_F(FileCatalog, NamesAreFoundWholeOrUpToTheirDot) {
    CATadd(9, "BGM010.ogg");
    CATadd(1, "bgm01.ogg");
    CATadd(2, "BGM01.wav");
    CATadd(3, "title");
    CATadd(4, "Them");
    struct Case {
        const char* wanted;
        int32_t key;  // 0: none
    };
    const Case cases[] = {
        {"BGM01", 2},   // the first of the two whose names end there, not "BGM010.ogg"
        {"BGM010", 10},
        {"bgm0", 0},    // a shorter name matches no entry
        {"TITLE", 4},   // a name without an extension ends where it ends
        {"Theme", 0},   // longer than the entry
        {"", 0},
        {"BGM01.ogg", 2},  // "BGM01.wav" ends its match at the '.' only when the candidate ends there
    };
    for (const Case& c : cases) EXPECT_EQ(CATprefixKey(c.wanted, std::strlen(c.wanted)), c.key) << c.wanted;
    EXPECT_EQ(CATprefixKey(nullptr, 3), 0);
    EXPECT_EQ(CATprefixKey("BGM01.wav-and-more-than-31-bytes-long", 37), 0);
}

TEST_F(FileCatalog, KeysNameTheFirstEntryAndZeroNamesNothing) {
    CATadd(0, "first.gks");
    CATadd(0, "second.gks");  // ids are not unique: a second entry
    CATadd(6, "other.gks");
    EXPECT_STREQ(CATname(1), "first.gks");
    EXPECT_STREQ(CATname(7), "other.gks");
    EXPECT_EQ(CATname(0), nullptr);
    EXPECT_EQ(CATname(2), nullptr);
    CATfree(1);
    EXPECT_EQ(CATname(1), nullptr);
    EXPECT_STREQ(CATname(7), "other.gks");
    EXPECT_EQ(CATadd(-1, "x"), -1);  // id -1 would make the free mark
    CATfree(-1);
    EXPECT_EQ(CATname(7), nullptr);
}

TEST_F(FileCatalog, NamesAreCutToTheirField) {
    const int32_t e = CATadd(0, "a-name-that-is-longer-than-thirty-one-bytes.gks");
    ASSERT_GE(e, 0);
    EXPECT_EQ(std::strlen(gCatalog.CatalogNames[static_cast<size_t>(e)].data()), 31u);
}

TEST_F(FileCatalog, MaskTestsSelectEntries) {
    const int32_t a = CATadd(0, "a"), b = CATadd(1, "b"), c = CATadd(2, "c");
    gCatalog.CatalogInts[static_cast<size_t>(a)] = {5, 0, 1, 0, 0, 0, 0, 0};
    gCatalog.CatalogInts[static_cast<size_t>(b)] = {4, 0, 2, 0, 0, 0, 0, -1};
    gCatalog.CatalogInts[static_cast<size_t>(c)] = {9, 0, 6, 0, 0, 0, 0, 0};
    using V = std::array<int32_t, CatalogIntCount>;
    struct Case {
        uint32_t mask;
        V values;
        int32_t count;
    };
    const Case cases[] = {
        {0, {}, 3},
        {0x1, {5}, 1},                          // e(0) == 5
        {0x100, {5}, 2},                        // e(0) != 5
        {0x10000, {5}, 2},                      // e(0) >= 5
        {0x800000, {0, 0, 0, 0, 0, 0, 0, -2}, 3},  // e(7) >= -2, signed
        {0x4000000, {0, 0, 2}, 2},              // e(2) shares a bit with 2
        {0x10001, {5}, 1},                      // both tests
    };
    for (const Case& t : cases) EXPECT_EQ(CATnthPassing(-1, t.mask, t.values), t.count) << std::hex << t.mask;
    EXPECT_EQ(CATnthPassing(1, 0x10000, V{5}), c);
    EXPECT_EQ(CATnthPassing(2, 0x10000, V{5}), -1);
}

}  // namespace
