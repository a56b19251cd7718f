// The register commands through compiled scripts: number and printf text,
// the string end rule, cuts by bytes, characters and lines, the RegCalc
// operations on every operand kind, copies, fills and data-file loads, all
// kept inside the register file.
#include <bit>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "script/commands/register_commands.h"
#include "script/compiler.h"
#include "script/script_fixture.h"

namespace {

// Compiles short script lines as the main script, runs them for one frame and compares the cells
// they leave in gRegisters with expected values. Inputs are put straight into the registers before
// a run. A test may run many scripts in a row, so what one row leaves behind is still there for
// the next unless the test resets it. Text is read back through text(), singles through their bit
// patterns. The load and put-text tests also call the helpers directly, to check the counts and
// flags they return.
class RegisterCommandsTest : public ScriptTest {
protected:
    // Compiles the lines as the main script and runs one frame.
    void run(const std::string& lines) { runMain(":start\n" + lines); }

    // Copies the text, so the result stays as read even when a later run overwrites the cells.
    static std::string text(int n) { return std::string(REGtextAt(n)); }
    // A cell holds a single as its raw 32 bits, so singles enter and leave the integer registers
    // this way: 1.5f is 0x3FC00000.
    static int32_t bits(float f) { return std::bit_cast<int32_t>(f); }
};

TEST_F(RegisterCommandsTest, SetNumFormatsInItsRadixAndWidth) {
    struct Row {
        const char* args;  // cells, fullWidth, width, radix, signed, value
        std::string expected;
    };
    // A negative width pads with zeros to its magnitude. The full-width rows expect two bytes per
    // character, 0x82 0x4F being the full-width 0. The last two rows meet the builder's limit, not
    // that of the 40 cells (160 bytes): 66 blanks, the digit and the end byte make 68, while 33
    // double-byte characters take 66 and a 34th would leave no room for the end byte.
    const Row rows[] = {
        {"4, 0, 4, 10, 1, -5", "  -5"},
        {"4, 0, -4, 10, 1, -5", "4294967291"},  // a zero-padded width formats unsigned
        {"4, 0, -4, 16, 0, 255", "00ff"},
        {"4, 0, 0, 10, 0, -5", "4294967291"},
        {"4, 1, -4, 16, 0, 255", "\x82\x4f\x82\x4f\x82\x86\x82\x86"},
        {"4, 1, 4, 10, 1, -5", "\x81\x40\x81\x40\x81\x7c\x82\x54"},
        {"4, 2, 0, 10, 1, 7", "7"},  // only 1 asks for full width
        {"4, 0, 0, 2, 0, 5", "101"},
        {"4, 0, 0, 36, 0, 35", "z"},
        {"4, 0, 0, 0, 1, -3", "-3"},    // radix outside 2..36: decimal
        {"4, 0, 0, 1, 0, 255", "255"},
        {"4, 0, 0, 37, 0, 255", "255"},
        {"1, 0, 0, 10, 0, 12345", "123"},  // the end rule of one cell
        {"40, 0, 1000, 10, 0, 1", std::string(66, ' ') + "1"},  // the 68-byte builder
        {"40, 1, -1000, 10, 0, 1", [] { std::string s; for (int i = 0; i < 32; ++i) s += "\x82\x4f"; return s + "\x82\x50"; }()},
    };
    // The cells are not cleared between rows, so a command that failed to end its text would show
    // the tail of a longer earlier one: "00ff" comes right after "4294967291".
    for (const Row& row : rows) {
        run(std::string("RegSetNum 100, ") + row.args);
        EXPECT_EQ(text(100), row.expected) << row.args;
    }
}

TEST_F(RegisterCommandsTest, StringWritesKeepTheEndRuleWithinTheFile) {
    struct Row {
        const char* line;
        int cell;
        std::string expected;
        bool cell100Untouched;
    };
    // n cells hold 4n - 1 bytes of text and an end byte. Whether the last byte is half a character
    // can't be told from that byte alone: 0x81 is dropped as a lead byte but kept as a second
    // byte, so the text has to be walked from its start.
    const Row rows[] = {
        {"RegSetStr 100, 1, \"abcdef\"", 100, "abc", false},
        {"RegSetStr 100, 1, \"ab\x82\xa0\"", 100, "ab", false},   // a lead byte in the last place goes
        {"RegSetStr 100, 1, \"a\x81\x81\"", 100, "a\x81\x81", false},  // a whole character ending in a lead-range byte stays
        {"RegSetStr 100, 2, \"abcdefghij\"", 100, "abcdefg", false},
        {"RegSetStr 100, 0, \"xyz\"", 100, "", true},             // fewer than one cell writes nothing
        {"RegSetStr 100, -3, \"xyz\"", 100, "", true},
        {"RegSetStr 4999, 5, \"abcdefg\"", 4999, "abc", true},     // cut at the end of the file
        {"RegSetStr 5000, 1, \"abc\"", 4999, "", true},
        {"RegSetStr -1, 2, \"abc\"", 0, "", true},
    };
    for (const Row& row : rows) {
        gRegisters.Register.fill(0);
        // A guard just below the target, to catch a write that starts too early.
        gRegisters.Register[99] = 0x11111111;
        gRegisters.Register[100] = 0;
        run(row.line);
        EXPECT_EQ(text(row.cell), row.expected) << row.line;
        EXPECT_EQ(gRegisters.Register[99], 0x11111111) << row.line;
        if (row.cell100Untouched) {
            EXPECT_EQ(gRegisters.Register[100], 0) << row.line;
        }
    }
}

TEST_F(RegisterCommandsTest, PrintfConversions) {
    struct Row {
        const char* args;  // after "RegPrintf 100, 60, "
        std::string expected;
    };
    // A conversion and the plain text up to the next "%" form one segment. "%q rest " disappears
    // whole and leaves the 5 for "%d", while "%d<" given a string disappears whole but uses the
    // string up. A missing value is milder: "%dc" still prints its "c".
    const Row rows[] = {
        {"\"%d|%5d|%-5d|%05d\", -12, 34, 34, 34", "-12|   34|34   |00034"},
        {"\"%x %X %#x %#X\", 255, 255, 255, 255", "ff FF 0xff 0XFF"},
        {"\"%.3d %u %c\", 7, -1, 65", "007 4294967295 A"},
        {"\"[%s][%s][%s][%s]\", 300, \"lit\", @5, @@1", "[hi][lit][hi][hi]"},
        {"\"%5.2s|%d\", \"hello\", @6", "   he|42"},
        {"\"%%%d%%\", 5", "%5%"},
        {"\"%q rest %d\", 5", "5"},              // an unknown letter drops its segment and takes no value
        {"\"%.0d|%d\", 5", "5"},                 // a precision starts with 1-9
        {"\"%d<%d>\", \"str\", 5", "5>"},        // a string where a number is needed prints nothing
        {"\"a%db%dc\", 1", "a1bc"},              // a missing value prints nothing
        {"\"\x82\xa0%d\", 1", "\x82\xa0" "1"},
        {"\"%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16",
         "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
    };
    for (const Row& row : rows) {
        gRegisters.Register.fill(0);
        REGstoreText(300, 2, "hi");
        // "%s" takes a number as the cell where a text starts: @5 holds 300, and "hi" is stored at
        // cell 300. The local register @@1 below is set up the same way.
        gRegisters.Register[5] = 300;
        gRegisters.Register[6] = 42;
        gVm.LocalRegister[MainContextId * LocalRegisterCount + 1] = 300;
        run(std::string("RegPrintf 100, 60, ") + row.args);
        EXPECT_EQ(text(100), row.expected) << row.args;
    }
}

TEST_F(RegisterCommandsTest, PrintfTextIsBoundedByItsBufferAndTheCells) {
    // 400 cells would hold 1599 characters and the format asks for 2000, so the limit met here is
    // the 1023 of the printf buffer.
    run("RegPrintf 100, 400, \"%1000d%1000d\", 1, 2");
    EXPECT_EQ(text(100).size(), 1023u);
    run("RegPrintf 100, 2, \"%d\", 123456789");
    EXPECT_EQ(text(100), "1234567");
}

TEST_F(RegisterCommandsTest, StrCutModes) {
    struct Row {
        const char* args;  // cells, src, mode, start, length
        std::string expected;
    };
    // The source at 200 has a, b at bytes 0 and 1, the double-byte character at 2 and 3, then c,
    // d. Start 2 and length 2 thus give that character alone by bytes, but that character and "c"
    // by characters. Lines are joined without their breaks. The rows with 2147483647 check that
    // start plus length does not overflow.
    const Row rows[] = {
        {"10, 200, 0, 1, 2", "b\x82"},         // bytes, even half a character
        {"10, 200, 1, 1, 2", "b"},             // characters that lie wholly inside
        {"10, 200, 2, 2, 2", "\x82\xa0"},
        {"10, 200, 0x100, 2, 2", "\x82\xa0" "c"},
        {"1, 200, 0x100, 0, 10", "abc"},       // the double-byte character does not fit; "c" still does
        {"10, 210, 0x200, 1, 1", "two"},
        {"10, 210, 0x200, 0, 2", "onetwo"},
        {"10, 210, 0x200, 2, 2147483647", "three"},
        {"10, 200, 7, 0, 5", ""},
        {"10, 200, 0x100, -2147483647, 2147483647", ""},
    };
    for (const Row& row : rows) {
        gRegisters.Register.fill(0);
        REGstoreText(200, 3, "ab\x82\xa0" "cd");
        REGstoreText(210, 5, "one\ntwo\nthree");
        // Fills the target with "AAAA", so an empty result shows that the command wrote an end
        // byte rather than nothing.
        gRegisters.Register[100] = 0x41414141;
        run(std::string("RegStrCut 100, ") + row.args);
        EXPECT_EQ(text(100), row.expected) << row.args;
    }
    gRegisters.Register[100] = 7;
    run("RegStrCut 100, 0, 200, 0, 0, 5");
    EXPECT_EQ(gRegisters.Register[100], 7);
}

TEST_F(RegisterCommandsTest, CalcOperations) {
    struct Row {
        // The low byte picks the operation; the higher bits say what kind of operand a and b are.
        uint32_t op;
        int32_t a, b, expected;
    };
    constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    // Code 2 clears b's bits in a: 12 & ~10 = 4. Code 128 gives the sign of b and ignores a. Where
    // a is a single, the bit, remainder and unsigned operations still work on integers: -7.5 % 2
    // is -7 % 2 = -1, and 3 * 4294967295 wraps to 4294967293 before it becomes a single. In the
    // immediate rows b's cell holds 0, so a result that counts 2 must come from the index.
    const Row rows[] = {
        {0, 5, 9, 9},
        {1, 12, 10, 14},
        {2, 12, 10, 4},
        {3, 12, 10, 8},
        {4, 12, 10, 6},
        {5, 12, 10, 12},  // unknown code: unchanged
        {16, kMax, 1, kMin},
        {17, 5, 9, -4},
        {18, 65536, 65536, 0},
        {19, -7, 2, -3},
        {19, 7, 0, 7},  // division by 0 leaves a
        {19, kMin, -1, kMin},
        {20, -7, 2, -1},
        {20, 7, 0, 7},
        {20, kMin, -1, 0},
        {34, -2, 3, -6},
        {35, -2, 2, kMax},  // unsigned
        {35, 7, 0, 7},
        {128, 5, -7, -1},
        {128, 5, 0, 0},
        {128, 5, 9, 1},
        {0x30010, 5, 0, 7},  // b immediate (the index 2 itself)
        // Singles: a's cell (0x10000000), b's cell (0x100000).
        {0x10000010, bits(1.5f), 2, bits(3.5f)},
        {0x10100012, bits(1.5f), bits(2.0f), bits(3.0f)},
        {0x100013, 7, bits(2.0f), 3},
        {0x10000013, bits(1.5f), 0, bits(1.5f)},
        {0x10000022, bits(3.0f), -1, bits(4294967293.0f)},  // unsigned product
        {0x10000001, bits(3.0f), 4, bits(7.0f)},
        {0x10000014, bits(-7.5f), 2, bits(-1.0f)},
        {0x100000, 0, bits(2.75f), 2},
        {0x10000000, 0, 3, bits(3.0f)},
        {0x10000080, 0, -7, bits(-1.0f)},
        {0x10130010, bits(1.5f), 0, bits(3.5f)},  // an immediate b as a single
    };
    for (const Row& row : rows) {
        gRegisters.Register[1] = row.a;
        gRegisters.Register[2] = row.b;
        run("RegCalc 1, 2, " + std::to_string(row.op));
        EXPECT_EQ(gRegisters.Register[1], row.expected) << std::hex << "op 0x" << row.op;
    }
}

TEST_F(RegisterCommandsTest, CalcOnLocalAndWorkRegistersStaysInTheirTables) {
    int32_t& local3 = gVm.LocalRegister[MainContextId * LocalRegisterCount + 3];
    local3 = 10;
    gRegisters.Register[2] = 5;
    run("RegCalc 3, 2, 0x2000010");
    EXPECT_EQ(local3, 15);
    run("RegCalc 1, 3, 0x1020000");  // work register 1 = local 3
    EXPECT_EQ(SPRget(MainContextId)->work[1], 15);
    gRegisters.Register[1] = 1;
    // Each line has an index just outside its table or sets both table bits for a. The last one
    // would make register 1 equal 6 if it fell back to the plain registers.
    for (const char* line : {"RegCalc 64, 2, 0x2000010", "RegCalc 4, 2, 0x1000010", "RegCalc 5000, 2, 16",
                             "RegCalc 1, 5000, 16", "RegCalc 1, -1, 0x20010", "RegCalc 1, 2, 0x3000010"})
        run(line);
    EXPECT_EQ(gRegisters.Register[1], 1);
}

TEST_F(RegisterCommandsTest, SetCopyFillAndLength) {
    for (int i = 0; i < 4; ++i) gRegisters.Register[10 + static_cast<size_t>(i)] = i + 1;
    // The lines depend on their order. RegCopy goes upwards cell by cell, so copying 10..12 to
    // 11..13 spreads the 1 over all of them, and the later copy to 4998 therefore stores 1 twice.
    // Ranges are clipped at both ends: RegFill from -2 over 4 cells reaches cells 0 and 1.
    run("RegCopy 11, 10, 3\nRegFill 20, 3, 9\nRegSet 30, 1, 2, 3\nRegSet 4999, 1, 2\n"
        "RegCopy 4998, 10, 5\nRegFill -2, 4, 5\nRegFill 40, 0, 5\nRegCopy 45, 10, -1");
    const std::vector<std::pair<int, int32_t>> expected = {
        {10, 1}, {11, 1}, {12, 1}, {13, 1}, {20, 9}, {21, 9}, {22, 9}, {23, 0}, {30, 1}, {31, 2}, {32, 3},
        {4998, 1}, {4999, 1}, {0, 5}, {1, 5}, {2, 0}, {40, 0}, {45, 0},
    };
    for (const auto& [cell, value] : expected)
        EXPECT_EQ(gRegisters.Register[static_cast<size_t>(cell)], value) << "@" << cell;

    REGstoreText(200, 3, "ab\x82\xa0" "cd");
    std::memset(&gRegisters.Register[4998], 'a', 8);  // a text that runs to the end of the file
    run("RegStrLen 40, 200\nRegStrLen 41, 4998\nRegStrLen 42, 5000\nRegStrLen 5000, 200");
    EXPECT_EQ(gRegisters.Register[40], 6);
    EXPECT_EQ(gRegisters.Register[41], 8);
    EXPECT_EQ(gRegisters.Register[42], 0);
}

TEST_F(RegisterCommandsTest, LoadCopiesDataFilesIntoTheCells) {
    std::filesystem::create_directories(dir_.path() / "Dat");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // script loads it.
    std::ofstream(dir_.path() / "Dat" / "data.bin", std::ios::binary) << "0123456789";
    gRegisters.Register[102] = 0x7A7A7A7A;
    // Two cells take 8 of the 10 bytes, without an end byte; the "zzzz" in cell 102 must survive.
    // A count of 0, used below, loads as much as the file and the registers allow.
    run("RegLoad 100, 2, \"data.bin\"");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&gRegisters.Register[100]), 12), std::string("01234567zzzz"));
    run("RegLoad 200, 0, \"data.bin\"\nRegLoad 4999, 0, \"data.bin\"\nRegLoad 300, 1, \"missing.bin\"");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&gRegisters.Register[200]), 10), "0123456789");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&gRegisters.Register[4999]), 4), "0123");
    EXPECT_EQ(gRegisters.Register[300], 0);

    std::array<uint8_t, 4> buffer{};
    // The second argument limits the bytes, with 0 for the whole buffer, and the last is the file
    // offset: from 7, three of the ten bytes are left.
    EXPECT_EQ(REGloadDataFile(buffer, 0, "data.bin", 7), 3);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 3), "789");
    EXPECT_EQ(REGloadDataFile(buffer, 2, "data.bin", 0), 2);
    EXPECT_EQ(REGloadDataFile(buffer, 0, "data.bin", 10), 0);
    EXPECT_EQ(REGloadDataFile(buffer, 0, "data.bin", -1), 0);
    EXPECT_EQ(REGloadDataFile(buffer, 0, "missing.bin", 0), 0);
}

TEST_F(RegisterCommandsTest, PutTextEndsWithinTheFile) {
    EXPECT_EQ(REGputText(4999, "abcdef"), 1);
    EXPECT_EQ(text(4999), "abc");
    // The character fits exactly: three bytes of text and the end byte fill the last cell.
    EXPECT_EQ(REGputText(4999, "a\x82\xa0" "b"), 1);
    EXPECT_EQ(text(4999), "a\x82\xa0");
    EXPECT_EQ(REGputText(5000, "x"), 0);
    EXPECT_EQ(REGputText(-1, "x"), 0);
    EXPECT_TRUE(REGtextAt(-1).empty());
}

}  // namespace
