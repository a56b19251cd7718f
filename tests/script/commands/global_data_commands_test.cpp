// The global data commands as scripts call them: runs of values clipped to
// both tables, the write switch, the family names and the replay guard.
#include "script/commands/global_data_commands.h"

#include "host/backend.h"
#include "platform/fixtures.h"
#include "script/shared/global_data.h"
#include "support/handler_call.h"

namespace {

using namespace handler_call;

// Replay is a switch outside the test object, so it has to go off even when a test body ends
// early. gtest runs TearDown in that case too, which keeps replay from silencing the commands of
// the next test.
class GlobalDataCommands : public ProgramFolder {
protected:
    void TearDown() override { replaying(false); }
};

TEST_F(GlobalDataCommands, ValueRunsAreClippedToTheRegistersAndTheValues) {
    // Value n holds 1000 + n, so the number found in a register tells which value it was copied
    // from.
    for (int32_t n = 0; n < GlobalValueCount; ++n) gGlobalData.GlobalValues[static_cast<size_t>(n)] = 1000 + n;
    struct Case {
        int32_t reg, first, count;
        int32_t firstWritten, lastWritten;  // registers written (-1: none)
    };
    // Clipping drops pairs and does not shift them. For {-2, 0, 4} registers -2 and -1 fall away
    // together with values 0 and 1, so register 0 gets value 2, which is 1002. For {100, -3, 5}
    // the first three pairs go, and register 103 gets value 0.
    const Case cases[] = {
        {100, 0, 3, 100, 102},
        {100, 0, 0, -1, -1},             // a count of 0 writes nothing
        {4998, 10, 5, 4998, 4999},       // the register file ends
        {100, 398, 5, 100, 101},         // the value table ends
        {-2, 0, 4, 0, 1},                // registers below 0 are skipped
        {100, -3, 5, 103, 104},          // values below 0 are skipped
        {100, 0, -1, 100, 499},          // the count is unsigned: the run reaches the table's end
        {100, 400, 1, -1, -1},
    };
    for (const Case& c : cases) {
        // No value equals -1, so any register still holding it was left alone by the command.
        gRegisters.Register.fill(-1);
        call(cmd::IGblValGet, {num(c.reg), num(c.first), num(c.count)});
        for (int32_t r = 0; r < RegisterCount; ++r) {
            const bool written = c.firstWritten >= 0 && r >= c.firstWritten && r <= c.lastWritten;
            const int32_t want = written ? 1000 + c.first + (r - c.reg) : -1;
            // The assertion is fatal, so a wrong run stops at its first bad register instead of
            // reporting thousands of them.
            ASSERT_EQ(gRegisters.Register[static_cast<size_t>(r)], want) << c.reg << "," << c.first << "," << c.count << " r" << r;
        }
    }
    // And the other way: values from registers, clipped the same.
    for (int32_t r = 0; r < RegisterCount; ++r) gRegisters.Register[static_cast<size_t>(r)] = -r;
    // The operands are first value, first register, count. Values 398 and 399 take registers 4990
    // and 4991, then the value table ends and the other 98 pairs are dropped.
    call(cmd::IGblValSet, {num(398), num(4990), num(100)});
    EXPECT_EQ(GBLvalGet(398), -4990);
    EXPECT_EQ(GBLvalGet(399), -4991);
    EXPECT_EQ(GBLvalGet(397), 1397);
    // Here the registers end first: the unsigned count is huge, but only register 4999 is left to
    // read, so value 1 keeps its 1001.
    call(cmd::IGblValSet, {num(0), num(4999), num(-1)});
    EXPECT_EQ(GBLvalGet(0), -4999);
    EXPECT_EQ(GBLvalGet(1), 1001);
}

TEST_F(GlobalDataCommands, FlagsThroughTheRegisters) {
    call(cmd::IGblFlgSet, {num(40)});  // on defaults to 1
    EXPECT_EQ(GBLflagGet(40), 1);
    // The destination register comes first, the flag second.
    call(cmd::IGblFlgGet, {num(7), num(40)});
    EXPECT_EQ(gRegisters.Register[7], 1);
    call(cmd::IGblFlgSet, {num(40), num(0)});
    EXPECT_EQ(GBLflagGet(40), 0);
    call(cmd::IGblFlgSet, {num(41), num(1)});
    call(cmd::IGblFlgMsk, {num(41)});
    EXPECT_EQ(GBLflagGet(41), 0);
    // A flag number below 0 reads as 0, and the register is the one named by the first operand.
    call(cmd::IGblFlgGet, {num(8), num(-1)});
    EXPECT_EQ(gRegisters.Register[8], 0);
    call(cmd::IGblFlgGet, {num(5000), num(40)});  // no such register: nothing
}

TEST_F(GlobalDataCommands, TheFirstSaveOnlyEnablesWritingAndTheNextChangeWrites) {
    // This flag is set before writing is enabled, yet it must be in the file later: a write covers
    // the whole state, not just the changes made since enabling.
    call(cmd::IGblFlgSet, {num(3)});
    call(cmd::ISaveGbl, {});
    EXPECT_EQ(gGlobalData.GlobalFileWriteEnable, 1);
    EXPECT_EQ(gGlobalData.GlobalFilePending, 0);
    call(cmd::IGblFlgSet, {num(4)});
    EXPECT_EQ(gGlobalData.GlobalFilePending, 1);
    ASSERT_EQ(GBLflush(), 1);
    call(cmd::ISaveGbl, {});  // once enabled, saving writes
    EXPECT_EQ(gGlobalData.GlobalFilePending, 1);
    ASSERT_EQ(GBLflush(), 1);
    // The reset sits between flush and load so that the flags checked below come from the file and
    // not from memory.
    GBLreset();
    call(cmd::ILoadGbl, {});
    EXPECT_EQ(GBLflagGet(3), 1);
    EXPECT_EQ(GBLflagGet(4), 1);
    EXPECT_EQ(gGlobalData.GlobalFileWriteEnable, 1);
}

TEST_F(GlobalDataCommands, NameSetTakesTheTextsOfOneFamily) {
    call(cmd::IFNameSet, {num(1), text("Slots", 3000), text("sv", 3100), text("bin", 3200), text("MAGIC", 3300)});
    char path[SavePathSize];
    uint8_t magic[8];
    SAVbuildPath(path, magic, 7, 0);
    EXPECT_STREQ(path, "Slots\\sv07.bin");
    // All 8 bytes are compared, because the name must be padded with zeros and a string compare
    // would stop at the first one.
    EXPECT_EQ(std::memcmp(magic, "MAGIC\0\0\0", 8), 0);
    // The refusal covers the whole call: prefix "x" and extension "dat" are not taken either, so
    // the path stays as the first call left it.
    call(cmd::IFNameSet, {num(1), text("..\\..", 3000), text("x", 3100), text("dat", 3200), text("M", 3300)});
    SAVbuildPath(path, nullptr, 7, 0);
    EXPECT_STREQ(path, "Slots\\sv07.bin") << "a folder climbing out is refused";
    // Family 5 leaves the global file's name alone. Slot -1 asks for that name, which has neither
    // a folder nor a slot number.
    call(cmd::IFNameSet, {num(5), text("", 3000), text("x", 3100), text("dat", 3200), text("M", 3300)});
    SAVbuildPath(path, nullptr, -1, 0);
    EXPECT_STREQ(path, "ZOR_gbl.dat");
}

TEST_F(GlobalDataCommands, ReplayedPagesChangeNothing) {
    struct Command {
        const char* name;
        void (*run)();
    };
    const Command commands[] = {
        {"IGblFlgSet", [] { call(cmd::IGblFlgSet, {num(9)}); }},
        {"IGblValSet", [] { call(cmd::IGblValSet, {num(9), num(10), num(1)}); }},
        {"IGblValGet", [] { call(cmd::IGblValGet, {num(11), num(9), num(1)}); }},
        {"IGblFlgGet", [] { call(cmd::IGblFlgGet, {num(11), num(21)}); }},
        {"IFNameSet", [] { call(cmd::IFNameSet, {num(0), text("", 3000), text("x", 3100), text("y", 3200), text("z", 3300)}); }},
        {"ISaveGbl", [] { call(cmd::ISaveGbl, {}); }},
        {"ILoadGbl", [] { call(cmd::ILoadGbl, {}); }},
    };
    for (const Command& c : commands) {
        GBLreset();
        // Flag 21 is on so that an unguarded IGblFlgGet would leave a 1 in register 11, where the
        // last check would see it.
        GBLflagSet(21);
        gRegisters.Register.fill(0);
        gRegisters.Register[10] = 5;
        replaying(true);
        // The copy is taken after the setup, so only what the command itself changes can make the
        // comparison fail.
        const GlobalDataState before = gGlobalData;
        c.run();
        // Replay goes off before the next round, whose reset and flag setup must run as in normal
        // play.
        replaying(false);
        EXPECT_EQ(gGlobalData, before) << c.name;
        EXPECT_EQ(gRegisters.Register[11], 0) << c.name;
    }
}

}  // namespace
