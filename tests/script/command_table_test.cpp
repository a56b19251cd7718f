// The command table: its signature, every row against a frozen copy, a
// sample of rows, the token table and the handlers that are shared or do
// nothing.
#include "script/command_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "command_table_frozen_rows.h"
#include "script/commands/scr_nop.h"
#include "script/table/command_table.h"

namespace {

// The signature is pinned as a literal, so an edit to a row that alters it fails here until the
// number is changed with it.
TEST(CommandTable, SignatureOfTheTable) {
    EXPECT_EQ(SCRtableSignature(CommandTable.data(), CommandCount), 3489u);
    EXPECT_EQ(CMDbuildTokenTable(), CommandSignature);
    EXPECT_EQ(CommandTableCount, CommandCount);
    // One row follows the last command, and its null name marks the end. Index CommandCount can
    // therefore be read, but loops that use the name as text must stop before it.
    EXPECT_EQ(CommandTable[CommandCount].name, nullptr);
}

TEST(CommandTable, SignatureChangesWithAnyNamePropertyOrOrder) {
    const uint32_t base = SCRtableSignature(CommandTable.data(), CommandCount);
    // Each call edits its own copy of the rows, so the edits do not add up and each result is
    // measured against the same base.
    auto changed = [&](auto edit) {
        auto t = CommandRows;  // a copy of the rows
        edit(t);
        return SCRtableSignature(t.data(), CommandCount) != base;
    };
    EXPECT_TRUE(changed([](auto& t) { t[16].precedence = 13; }));
    EXPECT_TRUE(changed([](auto& t) { t[132].name = "LoadPix"; }));
    // A swap keeps the same set of rows, so a changed result here can only come from their order.
    EXPECT_TRUE(changed([](auto& t) { std::swap(t[200], t[201]); }));
    // Row 397 normally accepts up to 999 arguments, as the sample rows below show, so 998 is a
    // change of one in a single field.
    EXPECT_TRUE(changed([](auto& t) { t[398 - 1].maxArgs = 998; }));
    EXPECT_FALSE(changed([](auto& t) { t[132].exec = nullptr; }));  // handlers do not enter it
}

// The signature leaves the handlers out, so every field of every row, the
// handler and the terminator included, is compared with the frozen copy.
TEST(CommandTable, EveryRowMatchesTheFrozenCopyFieldByField) {
    // The loop indexes the frozen rows by the size of the live table, so a size mismatch has to
    // stop the test before an index runs past the shorter array.
    ASSERT_EQ(std::size(FrozenCommandRows), CommandRows.size());
    for (size_t i = 0; i < CommandRows.size(); ++i) {
        const FrozenCommandRow& want = FrozenCommandRows[i];
        const CommandRecord& got = CommandRows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " " << (want.name ? want.name : "(terminator)")
                                        << ", handler " << want.execName);
        if (want.name) {
            // The text is compared, not the pointer, because the two tables need not share their
            // string literals.
            EXPECT_STREQ(got.name, want.name);
        } else {
            EXPECT_EQ(got.name, nullptr);
        }
        EXPECT_EQ(got.emitter, want.emitter);
        EXPECT_EQ(got.exec, want.exec);
        EXPECT_EQ(got.flags, want.flags);
        EXPECT_EQ(got.token, want.token);
        EXPECT_EQ(got.classBits, want.classBits);
        EXPECT_EQ(got.precedence, want.precedence);
        EXPECT_EQ(got.leftOperands, want.leftOperands);
        EXPECT_EQ(got.minArgs, want.minArgs);
        EXPECT_EQ(got.maxArgs, want.maxArgs);
        EXPECT_EQ(got.results, want.results);
    }
}

// The expected fields of one row, found by index because names repeat: "+" is row 10 with no left
// operand and precedence 15, and again row 19 with one left operand and precedence 11. A token of
// -1 means that the row has none.
struct Row {
    int index;
    const char* name;
    int32_t token;
    uint32_t classBits;
    int32_t precedence, left, minArgs, maxArgs, results;
    uint32_t flags;
};

TEST(CommandTable, SampleRowsMatchTheirDefinitions) {
    // In these rows the lowest flag bit is set exactly where the token is 0 or higher: "If2" has
    // token 12 and flags 0x10101, "LoadPic" has token -1 and flags 0x10100.
    const Row rows[] = {
        {0, "MsgOut", 0, 0, -997, 0, 1, 1, 0, 0x10101},
        {3, ";", 3, 0x1101, -999, 0, 0, 0, 0, 0x10101},
        {4, "(", 4, 0x10001000, -997, 0, 0, 999, 1, 0x20101},
        {8, ";", 8, 0x11000000, -997, 0, 0, 0, 0, 0x1},
        {9, ",", 9, 0x1000100, -996, 0, 1, 1, 1, 0x1},
        {10, "+", -1, 0x10001000, 15, 0, 1, 1, 1, 0x1000100},
        {14, "@@", 10, 0x10001001, 15, 0, 1, 1, 1, 0x1000101},
        {19, "+", -1, 0x1000100, 11, 1, 1, 1, 1, 0x100},
        {20, "-", -1, 0x1000100, 11, 1, 1, 1, 1, 0x100},
        {31, "|", -1, 0x1000100, 5, 1, 1, 1, 1, 0x100},
        {33, "||", -1, 0x1000100, 3, 1, 1, 1, 1, 0x100},
        {34, "=", -1, 0x1000100, 1, 1, 1, 1, 1, 0x1010100},
        {42, "%FileFlag", -1, 0x10001000, -997, 0, 0, 0, 1, 0x2010100},
        {52, "\\Shadow(", -1, 0x110000, -997, 0, 3, 3, 0, 0x10100},
        {57, "\\FaceInit(", -1, 0x110000, -997, 0, 34, 34, 0, 0x10100},
        {90, "\\r", -1, 0x110000, -997, 0, 0, 0, 0, 0x2010100},
        {95, "\\t", -1, 0x110000, -997, 0, 1, 1, 0, 0x10100},
        {110, "CallSub", -1, 0x1, -997, 0, 1, 999, 0, 0x10100},
        {119, "If2", 12, 0x1, -997, 0, 2, 2, 0, 0x10101},
        {126, "Break", 19, 0x1, -997, 0, 1, 1, 0, 0x10101},
        {133, "LoadPic", -1, 0x1, -997, 0, 2, 3, 0, 0x10100},
        {143, "SPrintf", -1, 0x1, -997, 0, 14, 999, 0, 0x10100},
        {349, "IHistChk", -1, 0x1, -997, 0, 1, 1, 0, 0x10100},
        {350, "IPageStart", 20, 0x1, -997, 0, 1, 2, 0, 0x10101},
        {351, "IPageEnd", -1, 0x1, -997, 0, 1, 2, 0, 0x10100},
        {397, "SLGPrmCtrl", -1, 0x1, -997, 0, 1, 999, 0, 0x10100},
    };
    for (const Row& row : rows) {
        const CommandRecord& r = CommandTable[static_cast<size_t>(row.index)];
        SCOPED_TRACE(row.index);
        EXPECT_STREQ(r.name, row.name);
        EXPECT_EQ(r.token, row.token);
        EXPECT_EQ(r.classBits, row.classBits);
        EXPECT_EQ(r.precedence, row.precedence);
        EXPECT_EQ(r.leftOperands, row.left);
        EXPECT_EQ(r.minArgs, row.minArgs);
        EXPECT_EQ(r.maxArgs, row.maxArgs);
        EXPECT_EQ(r.results, row.results);
        EXPECT_EQ(r.flags, row.flags);
    }
}

TEST(CommandTable, TokenTableAndTokenFlag) {
    // Built here as well, so that this test does not depend on another one having run first.
    CMDbuildTokenTable();
    // The position is the token and the value is the row that carries it. Token 10 leads to row
    // 14, "@@", and token 20 to row 350, "IPageStart", which agrees with the sample rows above.
    const int expected[CommandTokenCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15,
                                             119, 120, 121, 122, 123, 124, 125, 126, 350};
    for (int t = 0; t < CommandTokenCount; ++t) EXPECT_EQ(CMDtokenIndex(t), expected[t]) << t;
    // One below and one past the valid tokens both give -1 instead of a row.
    EXPECT_EQ(CMDtokenIndex(-1), -1);
    EXPECT_EQ(CMDtokenIndex(CommandTokenCount), -1);
    for (int i = 0; i < CommandCount; ++i) {
        const CommandRecord& r = CommandTable[static_cast<size_t>(i)];
        // Token 0 is a real token, so the test is for 0 or higher and not for nonzero. The
        // comparison works both ways: a flag without a token fails, and so does a token without
        // the flag.
        EXPECT_EQ((r.flags & CmdHasToken) != 0, r.token >= 0) << i;
    }
}

TEST(CommandTable, HandlersPunctuationNopAndEmitters) {
    for (int i = 6; i <= 9; ++i) EXPECT_EQ(CommandTable[static_cast<size_t>(i)].exec, nullptr) << i;
    const char* nops[] = {"DebugS", "DebugPrintf", "EndIf", "EndSwitch", "MdlMode", "TweenCtrl",
                          "CRotate", "GLineAuto", "PDivAuto", "GFillSet", "MsgReinit", "ShellExit",
                          "ExtGame", "SysReset"};
    int nopCount = 0;
    for (int i = 0; i < CommandCount; ++i) {
        const CommandRecord& r = CommandTable[static_cast<size_t>(i)];
        if (r.exec == cmd::SCRnop) ++nopCount;
        // The loop at the top shows that rows 6 to 9 have no handler, and this shows that no other
        // command lacks one.
        if (r.exec == nullptr) {
            EXPECT_TRUE(i >= 6 && i <= 9) << i;
        }
    }
    EXPECT_EQ(nopCount, 35);  // the records documented as doing nothing
    for (const char* name : nops) {
        // Stays false when the name is missing from the table, so a renamed command fails as well
        // as one that got a different handler.
        bool found = false;
        for (int i = 0; i < CommandCount; ++i)
            if (std::strcmp(CommandTable[static_cast<size_t>(i)].name, name) == 0)
                found = CommandTable[static_cast<size_t>(i)].exec == cmd::SCRnop;
        EXPECT_TRUE(found) << name;
    }
    // The terminator has the do-nothing handler too, but the count above stops before it and does
    // not include it.
    EXPECT_EQ(CommandTable[CommandCount].exec, cmd::SCRnop);
    EXPECT_EQ(CommandTable[125].emitter, CommandEmitter::LoopExit);
    EXPECT_EQ(CommandTable[126].emitter, CommandEmitter::LoopExit);
    EXPECT_EQ(CommandTable[119].emitter, CommandEmitter::If2);
    EXPECT_EQ(CommandTable[124].emitter, CommandEmitter::EndSwitch);
    EXPECT_EQ(CommandTable[127].emitter, CommandEmitter::Command);
}

}  // namespace
