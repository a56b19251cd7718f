// The global data: the file's layout byte for byte, round trips, files that
// are refused, where the file is read from, a write killed before its rename,
// read marks and choice records, and the save-file paths and names.
#include "script/shared/global_data.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "host/backend.h"
#include "host/bytes.h"
#include "host/debug.h"
#include "host/files.h"
#include "platform/file_layer.h"
#include "platform/fixtures.h"
#include "platform/fpk.h"
#include "platform/scrambler.h"

namespace {

// Exercises the GBL functions, which keep flags, values, read marks and choice records in
// gGlobalData and store them in one file of fixed size, and the SAV functions, which give that
// file and the save slots their path and magic. A change reaches memory at once; with
// GlobalFileWriteEnable set it also raises GlobalFilePending, and the next GBLflush writes the
// whole file. GBLread goes the other way and replaces the tables only when the file passes its
// checks. Cases that read back call GBLreset first, so that what they find can have come only from
// the file.
class GlobalData : public ProgramFolder {
protected:
    // Start-up's defaults, then some of everything, written.
    void fillAndWrite() {
        setDefaults();
        // Enabling must come before the changes: a change made earlier does not raise
        // GlobalFilePending, and GBLflush would then return 1 without writing a file. The defaults
        // set above still reach the file, since a write stores whole tables.
        gGlobalData.GlobalFileWriteEnable = 1;
        GBLflagSet(0);
        GBLflagSet(3199);
        GBLvalSet(0, -5);
        GBLvalSet(399, 0x12345678);
        GBLmarkRead(0);
        GBLmarkRead(39999);
        GBLchoiceSetBits(GBLchoiceTake(77), 0x10005);
        ASSERT_EQ(GBLflush(), 1);
    }
    static void setDefaults() {
        GBLflagSet(GflagFullScreen);
        GBLflagSet(GflagCursorFiles);
        GBLvalSet(GvalFontType, 0);
        GBLvalSet(GvalTextSmoothing, 1);
    }
    std::vector<uint8_t> file() const { return readHostFile(at("ZOR_gbl.dat")); }
};

TEST_F(GlobalData, FlagsAndValuesStayInsideTheirTables) {
    struct Case {
        int32_t n;
        bool inside;
    };
    // 31 and 32 lie on either side of a word boundary, 3199 and 3200 on either side of the table's
    // end. A number outside is ignored when set and reads as 0.
    for (const Case c : {Case{0, true}, Case{31, true}, Case{32, true}, Case{3199, true}, Case{3200, false},
                         Case{-1, false}}) {
        GBLflagSet(c.n);
        EXPECT_EQ(GBLflagGet(c.n), c.inside ? 1 : 0) << c.n;
        GBLflagClear(c.n);
        EXPECT_EQ(GBLflagGet(c.n), 0) << c.n;
    }
    GBLflagSet(33);
    EXPECT_EQ(gGlobalData.GlobalFlags[1], 2u);  // flag n is bit n % 32 of word n / 32
    for (const Case c : {Case{0, true}, Case{399, true}, Case{400, false}, Case{-1, false}}) {
        GBLvalSet(c.n, -7);
        EXPECT_EQ(GBLvalGet(c.n), c.inside ? -7 : 0) << c.n;
    }
}

TEST_F(GlobalData, FileLayoutByteForByte) {
    fillAndWrite();
    std::vector<uint8_t> bytes = file();
    // The tables follow the 28-byte header without gaps: 40000 marks are 1250 words, so the flags
    // start at 28 + 5000 = 5028; 3200 flags are 100 words, so the values start at 5428; 400 values
    // of 4 bytes put the choice records at 7028.
    ASSERT_EQ(bytes.size(), GlobalFileSize);
    // Only the first 28 bytes are scrambled, as one block of 20 plain bytes.
    uint32_t size = 28;
    // SCRAMBLEdecode works in place and lowers size from 28 to 20; the 8 bytes it takes off are
    // the trailer, which is still there to be read at offset 20.
    ASSERT_EQ(SCRAMBLEdecode(bytes.data(), &size), 1);
    EXPECT_EQ(size, 20u);
    const uint16_t date[6] = {2005, 3, 15, 0, 0, 0};  // the headless wall clock
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(loadU16(&bytes[2 * i]), date[i]) << i;
    EXPECT_EQ(std::memcmp(&bytes[12], "ZOR1G100", 8), 0);
    EXPECT_EQ(loadU32(&bytes[20]), 20u);  // the trailer's length
    EXPECT_EQ(loadU32(&bytes[28]), 1u);                   // page 0
    EXPECT_EQ(loadU32(&bytes[28 + 4 * 1249]), 0x80000000u);  // page 39999
    EXPECT_EQ(loadU32(&bytes[5028]), 1u << 0 | 1u << 11 | 1u << 21);  // flags 0, 11, 21
    EXPECT_EQ(loadU32(&bytes[5028 + 4 * 99]), 0x80000000u);          // flag 3199
    EXPECT_EQ(loadI32(&bytes[5428]), -5);
    EXPECT_EQ(loadI32(&bytes[5428 + 4 * 32]), 1);
    EXPECT_EQ(loadI32(&bytes[5428 + 4 * 399]), 0x12345678);
    EXPECT_EQ(loadU32(&bytes[7028]), 77u);
    EXPECT_EQ(loadU32(&bytes[7032]), 0x10005u);
    EXPECT_EQ(loadU32(&bytes[7036]), 0u);  // the next record is free
}

TEST_F(GlobalData, WrittenTablesReadBackOverTheDefaults) {
    fillAndWrite();
    // The copy also holds GlobalFileWriteEnable as 1, which a read does not bring back, so the
    // tables are compared one by one and not as a whole state.
    const GlobalDataState written = gGlobalData;
    GBLreset();
    setDefaults();
    ASSERT_EQ(GBLread(), 1);
    EXPECT_EQ(gGlobalData.GlobalFlags, written.GlobalFlags);
    EXPECT_EQ(gGlobalData.GlobalValues, written.GlobalValues);
    EXPECT_EQ(gGlobalData.ReadMarks, written.ReadMarks);
    EXPECT_EQ(gGlobalData.ChoiceRecords, written.ChoiceRecords);
    EXPECT_EQ(gGlobalData.GlobalFileWriteEnable, 0);  // reading enables nothing by itself
}

TEST_F(GlobalData, ShortLongDamagedOrForeignFilesAreRefusedAndTheDefaultsStay) {
    fillAndWrite();
    const std::vector<uint8_t> good = file();
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    };
    // Length and content are both checked: two cases change the size by one byte, offset 13 falls
    // inside the 20 scrambled bytes and offset 21 inside the trailer's length word.
    const Case cases[] = {
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"one byte long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"scrambled header damaged", [](std::vector<uint8_t>& b) { b[13] ^= 0x40; }},
        {"trailer damaged", [](std::vector<uint8_t>& b) { b[21] ^= 1; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        put("ZOR_gbl.dat", bytes);
        GBLreset();
        setDefaults();
        const GlobalDataState defaults = gGlobalData;
        EXPECT_EQ(GBLread(), 0) << c.what;
        EXPECT_EQ(gGlobalData, defaults) << c.what;
    }
    // A file written under another family-0 magic is not this game's.
    put("ZOR_gbl.dat", good);
    GBLreset();
    // Path and contents stay right and only the magic differs, so the refusal can come from
    // nothing else. Flag 0 is set in the file and not in the defaults, which is why it must read 0
    // afterwards.
    ASSERT_EQ(SAVsetNames(0, "", "ZOR_gbl", "dat", "OTHER"), 1);
    setDefaults();
    EXPECT_EQ(GBLread(), 0);
    EXPECT_EQ(GBLvalGet(GvalTextSmoothing), 1);
    EXPECT_EQ(GBLflagGet(0), 0);
}

TEST_F(GlobalData, TheLooseFileWinsOverAnArchiveCopy) {
    fillAndWrite();
    const std::vector<uint8_t> loose = file();
    GBLvalSet(0, 9);
    ASSERT_EQ(GBLflush(), 1);
    put("ZOR_Sys.fpk", buildArchive("", {{"ZOR_gbl.dat", file(), false}}));  // the archive holds value 0 = 9
    put("ZOR_gbl.dat", loose);                                                 // the loose file -5
    ASSERT_GT(FPKmount("ZOR_Sys.fpk", 0), 0);
    GBLreset();
    ASSERT_EQ(GBLread(), 1);
    EXPECT_EQ(GBLvalGet(0), -5);
    std::filesystem::remove(at("ZOR_gbl.dat"));
    GBLreset();
    ASSERT_EQ(GBLread(), 1);  // no loose file: the archive copy stands in
    EXPECT_EQ(GBLvalGet(0), 9);
}

TEST_F(GlobalData, ChangesWriteOnlyOnceEnabledAndOnlyWhenSomethingChanged) {
    setDefaults();
    GBLflagSet(5);
    EXPECT_EQ(gGlobalData.GlobalFilePending, 0);  // writing is not enabled
    EXPECT_EQ(GBLflush(), 1);
    EXPECT_FALSE(std::filesystem::exists(at("ZOR_gbl.dat")));
    gGlobalData.GlobalFileWriteEnable = 1;
    struct Case {
        const char* what;
        void (*change)();
        bool writes;
    };
    // The cases run in order on one state, each starting from what the one before left: flag 5 is
    // cleared by the second, so the third finds nothing to change.
    const Case cases[] = {
        {"a flag already set", [] { GBLflagSet(5); }, false},
        {"a flag cleared", [] { GBLflagClear(5); }, true},
        {"a clear flag cleared", [] { GBLflagClear(5); }, false},
        {"a value to what it holds", [] { GBLvalSet(GvalTextSmoothing, 1); }, false},
        {"a value changed", [] { GBLvalSet(7, 3); }, true},
        {"a page marked", [] { GBLmarkRead(12); }, true},
        {"a marked page again", [] { GBLmarkRead(12); }, false},
        {"a page outside the marks", [] { GBLmarkRead(40000); }, false},
        {"a flag outside the table", [] { GBLflagSet(3200); }, false},
    };
    for (const Case& c : cases) {
        c.change();
        // Pending is read before the flush, because the flush clears it; the count of written
        // files then shows whether a write took place.
        EXPECT_EQ(gGlobalData.GlobalFilePending, c.writes ? 1 : 0) << c.what;
        const size_t before = HOSTwrittenFiles().size();
        EXPECT_EQ(GBLflush(), 1) << c.what;
        EXPECT_EQ(HOSTwrittenFiles().size() - before, c.writes ? 1u : 0u) << c.what;
    }
}

TEST_F(GlobalData, AFailedWriteIsReportedAndTheNextChangeTriesAgain) {
    // A plain file stands where the family's folder should be.
    put("Blocked", bytesOf("not a folder"));
    ASSERT_EQ(SAVsetNames(0, "Blocked\\Inner", "ZOR_gbl", "dat", "ZOR1G100"), 1);
    gGlobalData.GlobalFileWriteEnable = 1;
    GBLvalSet(1, 1);
    EXPECT_EQ(GBLflush(), 0);
    EXPECT_EQ(gGlobalData.GlobalFileWriteFailed, 1);
    EXPECT_EQ(HOSTdebugStrings().back(), "GBLwrite : the global data file was not written\n");
    EXPECT_EQ(GBLvalGet(1), 1);  // the change stays in memory
    // The failed flush has cleared the pending mark, so this one has nothing to do and returns 1
    // although the file still does not exist.
    EXPECT_EQ(GBLflush(), 1);    // and is not retried every frame
    std::filesystem::remove(at("Blocked"));
    GBLvalSet(1, 2);  // the next change tries again
    EXPECT_EQ(GBLflush(), 1);
    EXPECT_EQ(gGlobalData.GlobalFileWriteFailed, 0);
    EXPECT_EQ(readHostFile(at("Blocked/Inner/ZOR_gbl.dat")).size(), GlobalFileSize);
}

TEST_F(GlobalData, AProcessKilledBetweenTheWriteAndTheRenameLeavesTheOldFileWhole) {
    fillAndWrite();
    const std::vector<uint8_t> old = file();
    // The child inherits the tables and the enabled writing from fillAndWrite, so one changed
    // value is enough to make its flush write.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HostBeforeRenameHook = [] { raise(SIGKILL); };
        GBLvalSet(2, 2);
        GBLflush();
        _exit(0);  // not reached: the kill comes first
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by signal proves that the child got as far as the rename; a child with nothing to
    // write would have exited with 0.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(file(), old);
    GBLreset();
    EXPECT_EQ(GBLread(), 1);
    EXPECT_EQ(GBLvalGet(0), -5);
}

TEST_F(GlobalData, ReadMarksCoverPagesZeroTo39999) {
    struct Case {
        int32_t page;
        bool kept;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{31, true}, Case{32, true}, Case{39999, true},
                         Case{40000, false}, Case{-1, false}, Case{INT32_MIN, false}}) {
        EXPECT_EQ(GBLisRead(c.page), 0) << c.page;
        GBLmarkRead(c.page);
        EXPECT_EQ(GBLisRead(c.page), c.kept ? 1 : 0) << c.page;
    }
    EXPECT_EQ(gGlobalData.ReadMarks[0], 0x80000003u);  // pages 0, 1 and 31
    EXPECT_EQ(gGlobalData.ReadMarks[1], 1u);
    EXPECT_EQ(GBLisRead(2), 0);
}

TEST_F(GlobalData, ChoiceRecordsTakeTheFirstFreeRecordAndPageZeroHasNone) {
    // Page 0 is what marks a record as free, as the file layout shows, so it cannot own one.
    EXPECT_EQ(GBLchoiceTake(0), -1);
    EXPECT_EQ(GBLchoiceTake(10), 0);
    EXPECT_EQ(GBLchoiceTake(20), 1);
    EXPECT_EQ(GBLchoiceTake(10), 0);  // found again
    GBLchoiceSetBits(1, 0x4);
    GBLchoiceFree(10);
    EXPECT_EQ(GBLchoiceFind(10), -1);
    EXPECT_EQ(GBLchoiceTake(30), 0);  // the freed record is reused
    EXPECT_EQ(GBLchoiceBits(20), 0x4u);
    EXPECT_EQ(GBLchoiceBits(30), 0u);
    EXPECT_EQ(GBLchoiceBits(99), 0u);
    // Pages 30 and 20 hold records 0 and 1, so 198 new pages fill records 2 to 199.
    for (uint32_t page = 100; page < 100 + ChoiceRecordCount - 2; ++page) ASSERT_GE(GBLchoiceTake(page), 2);
    EXPECT_EQ(GBLchoiceTake(5000), -1);  // all 200 in use: a new page gets none
    // GBLchoiceTake's -1 may be passed straight on, which is what allows the two calls to be
    // chained as in fillAndWrite.
    GBLchoiceSetBits(-1, 1);
    GBLchoiceSetBits(ChoiceRecordCount, 1);  // outside the records: nothing
    EXPECT_EQ(GBLchoiceBits(20), 0x4u);
}

TEST_F(GlobalData, SlotPathsAndMagicsFollowTheirFamily) {
    struct Case {
        int32_t slot;
        const char* path;
        const char* magic;
    };
    // Slot -1 takes family 0 and has no digits. The others put the slot's low byte into the name
    // as two upper-case hex digits: 0x1AB gives AB and -2 gives FE. 0x10000 and 0x100FF select a
    // family whose names are empty here, so only the digits and the dot remain.
    const Case cases[] = {
        {-1, "ZOR_gbl.dat", "ZOR1G100"},   {5, "Save\\ZOR_s05.dat", "ZOR1S100"},
        {0x1AB, "Save\\ZOR_sAB.dat", "ZOR1S100"}, {0xFF, "Save\\ZOR_sFF.dat", "ZOR1S100"},
        {-2, "Save\\ZOR_sFE.dat", "ZOR1S100"},  {0x10000, "00.", ""},
        {0x100FF, "FF.", ""},
    };
    for (const Case& c : cases) {
        char path[SavePathSize];
        uint8_t magic[8];
        EXPECT_EQ(SAVbuildPath(path, magic, c.slot, 0), 1) << c.slot;
        EXPECT_STREQ(path, c.path) << c.slot;
        uint8_t expected[8] = {};
        std::memcpy(expected, c.magic, std::strlen(c.magic));
        EXPECT_EQ(std::memcmp(magic, expected, 8), 0) << c.slot;
    }
    // Null buffers are skipped.
    EXPECT_EQ(SAVbuildPath(nullptr, nullptr, 3, 0), 1);
}

TEST_F(GlobalData, FamilyNamesAreCutToTheirFieldsAndNeverLeaveTheProgramFolder) {
    ASSERT_EQ(SAVsetNames(1, "", "ab", "xyz", "ABCD"), 1);
    char path[SavePathSize];
    uint8_t magic[8];
    SAVbuildPath(path, magic, 0x2A, 0);
    EXPECT_STREQ(path, "ab2A.xyz");
    EXPECT_EQ(std::memcmp(magic, "ABCD\0\0\0\0", 8), 0);
    ASSERT_EQ(SAVsetNames(1, "dir\\", "n", "extension", "0123456789"), 1);  // cut to 3 and 8
    SAVbuildPath(path, magic, 1, 0);
    EXPECT_STREQ(path, "dir\\n01.ext");
    EXPECT_EQ(std::memcmp(magic, "01234567", 8), 0);
    // A folder ending in the second byte 0x5C of a double-byte character still gets its separator.
    ASSERT_EQ(SAVsetNames(1, "\x95\x5C", "n", "dat", "M"), 1);
    SAVbuildPath(path, nullptr, 1, 0);
    EXPECT_STREQ(path, "\x95\x5C\\n01.dat");
    ASSERT_EQ(SAVsetNames(1, "Save", "ZOR_s", "dat", "ZOR1S100"), 1);

    struct Refused {
        const char* folder;
        const char* name;
    };
    // Rooted paths, drive letters and parts made of dots that could climb are refused, even
    // a/../b, which would end up inside again. The name is checked as well as the folder, since it
    // too could carry a separator.
    for (const Refused r : {Refused{"\\etc", "x"}, Refused{"/etc", "x"}, Refused{"C:\\games", "x"}, Refused{"C:", "x"},
                            Refused{"..", "x"}, Refused{"a\\..\\..", "x"}, Refused{"a/../b", "x"}, Refused{".. ", "x"},
                            Refused{"...", "x"}, Refused{"", "..\\x"}, Refused{"", "\\x"}}) {
        EXPECT_EQ(SAVsetNames(1, r.folder, r.name, "dat", "M"), 0) << r.folder << " " << r.name;
        SAVbuildPath(path, nullptr, 1, 0);
        EXPECT_STREQ(path, "Save\\ZOR_s01.dat") << r.folder << " " << r.name;  // the family keeps its names
    }
    EXPECT_EQ(SAVsetNames(3, "", "x", "dat", "M"), 0);
    EXPECT_EQ(SAVsetNames(-1, "", "x", "dat", "M"), 0);
    EXPECT_EQ(SAVsetNames(1, "a..b", "x.", "dat", "M"), 1);  // dots inside a name do not climb

    // A path over 259 bytes is refused.
    const std::string folder(200, 'f'), name(100, 'n');
    // The names are accepted here, and the length is checked only when SAVbuildPath joins them.
    // The buffer still holds the last loop's path, so the empty result shows that a refusal clears
    // it.
    ASSERT_EQ(SAVsetNames(1, folder.c_str(), name.c_str(), "dat", "M"), 1);
    EXPECT_EQ(SAVbuildPath(path, nullptr, 1, 0), 0);
    EXPECT_STREQ(path, "");
}

TEST_F(GlobalData, WritingMakesTheFamilyFolders) {
    ASSERT_EQ(SAVsetNames(0, "Data\\Global", "g", "dat", "ZOR1G100"), 1);
    gGlobalData.GlobalFileWriteEnable = 1;
    GBLflagSet(1);
    ASSERT_EQ(GBLflush(), 1);
    EXPECT_EQ(readHostFile(at("Data/Global/g.dat")).size(), GlobalFileSize);
    GBLreset();
    // Named again after the reset, so that the read looks under the same path and magic as the
    // write.
    ASSERT_EQ(SAVsetNames(0, "Data\\Global", "g", "dat", "ZOR1G100"), 1);
    ASSERT_EQ(GBLread(), 1);
    EXPECT_EQ(GBLflagGet(1), 1);
}

}  // namespace
