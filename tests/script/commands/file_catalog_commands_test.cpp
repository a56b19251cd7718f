// The file catalog commands as scripts call them: entries made with what was
// given, counted, read into registers within the register file, and freed.
#include "script/commands/file_catalog_commands.h"

#include <gtest/gtest.h>

#include "script/shared/file_catalog.h"
#include "support/fresh_engine.h"
#include "support/handler_call.h"

namespace {

using namespace handler_call;

class FileCatalogCommands : public EngineTest {
protected:
    void TearDown() override { replaying(false); }
};

TEST_F(FileCatalogCommands, SetKeepsWhatAReusedEntryIsNotGiven) {
    call(cmd::IFileSet, {num(4), text("bg01.png", 3000), num(1), num(2), num(3), num(4), num(5), num(6), num(7), num(8),
                         text("one", 3100), text("two", 3200)});
    ASSERT_STREQ(CATname(5), "bg01.png");
    EXPECT_EQ(gCatalog.CatalogInts[0][7], 8);
    call(cmd::IFileReset, {num(5)});  // the operand is the key, id + 1
    EXPECT_EQ(CATname(5), nullptr);
    call(cmd::IFileSet, {num(8), text("bg02.png", 3000), num(70)});
    EXPECT_STREQ(CATname(9), "bg02.png");
    EXPECT_EQ(gCatalog.CatalogInts[0], (std::array<int32_t, 8>{70, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_STREQ(gCatalog.CatalogStrings[0][1].data(), "two");
    // IFileSet runs in a replay too.
    replaying(true);
    call(cmd::IFileSet, {num(8), text("bg02.png", 3000)});
    replaying(false);
    EXPECT_EQ(CATnthPassing(-1, 0, std::array<int32_t, CatalogIntCount>{}), 2);
}

TEST_F(FileCatalogCommands, NumValAndStrReadThePassingEntries) {
    for (int32_t id = 0; id < 4; ++id)
        call(cmd::IFileSet, {num(id), text("f", 3000), num(id * 2), num(0), num(0), num(0), num(0), num(0), num(0), num(id),
                             text(std::string(40, static_cast<char>('a' + id)), 3100)});
    call(cmd::IFileNum, {num(100), num(0x10000), num(4)});
    EXPECT_EQ(gRegisters.Register[100], 2);  // first integers 4 and 6
    call(cmd::IFileNum, {num(101), num(0)});
    EXPECT_EQ(gRegisters.Register[101], 4);
    call(cmd::IFileVal, {num(200), num(1), num(0x10000), num(4)});
    EXPECT_EQ(gRegisters.Register[200], 6);
    EXPECT_EQ(gRegisters.Register[207], 3);
    call(cmd::IFileVal, {num(4995), num(0), num(0)});  // the cells past 4999 are skipped
    EXPECT_EQ(gRegisters.Register[4999], 0);
    EXPECT_EQ(gRegisters.Register[4995], 0);
    call(cmd::IFileVal, {num(300), num(4), num(0)});  // no fifth entry
    EXPECT_EQ(gRegisters.Register[300], 0);

    struct Case {
        int32_t reg, n, which;
        char expected;  // first byte written at reg, 0 when nothing is
    };
    const Case cases[] = {
        {1000, 2, 0, 'c'}, {4988, 0, 0, 'a'}, {4990, 0, 0, 0},  // 40 bytes and a NUL pass cell 4999
        {1100, 0, 4, 0},   {1200, 0, -1, 0},  {-5, 0, 0, 0},     {1300, 9, 0, 0},
    };
    for (const Case& c : cases) {
        gRegisters.Register.fill(0);
        call(cmd::IFileStr, {num(c.reg), num(c.n), num(c.which), num(0)});
        if (c.reg >= 0) {
            EXPECT_EQ(static_cast<char>(gRegisters.Register[static_cast<size_t>(c.reg)] & 0xFF), c.expected) << c.reg;
        }
    }
}

TEST_F(FileCatalogCommands, ReplayedPagesReadAndFreeNothing) {
    call(cmd::IFileSet, {num(0), text("a", 3000), num(5)});
    replaying(true);
    call(cmd::IFileNum, {num(100), num(0)});
    call(cmd::IFileVal, {num(200), num(0), num(0)});
    call(cmd::IFileReset, {num(-1)});
    replaying(false);
    EXPECT_EQ(gRegisters.Register[100], 0);
    EXPECT_EQ(gRegisters.Register[200], 0);
    EXPECT_STREQ(CATname(1), "a");
}

}  // namespace
