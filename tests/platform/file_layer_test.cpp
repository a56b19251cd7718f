// The file layer: lookup order, read windows that never leave the data,
// buffer capacities and short reads, scrambled and FBX entries, refused
// names, writes and folders, path splitting, per-thread state and the heap.
#include "platform/file_layer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "fbx_encoder.h"
#include "fixtures.h"
#include "platform/fbx.h"
#include "platform/fpk.h"
#include "support/fifo.h"

namespace fs = std::filesystem;

namespace {
// These tests write files and archives into a temporary program folder, mount the archives into
// numbered slots and then ask for data by name, as the program would. A request looks through the
// slots in rising order before it turns to the folder, and leaves its outcome in FileErrorCode,
// which each thread has for itself and the next call may overwrite. Blocks handed out by the
// loading calls belong to the caller and go back through MEMfree. The path and heap tests at the
// end need no folder and call their functions directly.
class FileLayer : public ProgramFolder {
protected:
    std::string load(const char* name, uint32_t offset = 0, uint32_t length = 0) {
        // Starts at a value that no test expects, so a load that left the size unwritten would not
        // pass unnoticed.
        uint32_t size = 0xDEAD;
        void* block = FILEload(name, &size, offset, length);
        // A failure becomes text such as "<null 32>", so one comparison checks both the null
        // result and the error code. The code has to be read before any other file call.
        if (!block) return "<null " + std::to_string(FileErrorCode) + ">";
        std::string text(static_cast<const char*>(block), size);
        MEMfree(block);
        return text;
    }
};

FpkWriterEntry entry(const std::string& name, const std::string& text, bool scrambled = false) {
    return {name, bytesOf(text), scrambled};
}
}  // namespace

TEST_F(FileLayer, LowerSlotWinsThenArchivesThenLooseFiles) {
    put("first.fpk", buildArchive("", {entry("same.txt", "first")}));
    put("second.fpk", buildArchive("", {entry("same.txt", "second"), entry("only2.txt", "two")}));
    put("same.txt", bytesOf("loose"));
    put("loose.txt", bytesOf("just loose"));
    ASSERT_EQ(FPKmount("first.fpk", 0), 1u);
    ASSERT_EQ(FPKmount("second.fpk", 1), 1u);
    EXPECT_EQ(load("same.txt"), "first");
    EXPECT_EQ(load("only2.txt"), "two");
    EXPECT_EQ(load("LOOSE.TXT"), "just loose");
    FileFlags flags;
    EXPECT_EQ(FILEexists("same.txt", &flags), 1);
    EXPECT_EQ(flags.inArchive, 1);
    EXPECT_EQ(FILEexists("loose.txt", &flags), 1);
    EXPECT_EQ(flags.inArchive, 0);
    EXPECT_EQ(FILEexistsLoose("only2.txt"), 0) << "archives are not searched for loose files";
    // Slot 0 stays mounted and its directory still lists the name; just the file on disk is gone.
    // The lookup has to move on to slot 1 instead of failing.
    fs::remove(at("first.fpk"));
    EXPECT_EQ(load("same.txt"), "second") << "an archive that no longer opens is passed over";
}

TEST_F(FileLayer, ReadWindowsStayInsideTheData) {
    put("ten.txt", bytesOf("0123456789"));
    // The second entry gives the archive bytes that do not belong to ten.txt, so a window limited
    // by the file instead of the entry could bring them up.
    put("pack.fpk", buildArchive("A\\", {entry("ten.txt", "0123456789"), entry("zzz.txt", "ABCDEFGH")}));
    ASSERT_EQ(FPKmount("pack.fpk", 0), 1u);
    struct Case { uint32_t offset, length; const char* expected; };
    // Length 0 means up to the end, a length that is too long is cut, and an offset at or past the
    // end gives an empty result without an error. Two cases wrap in 32 bits: 3 + 0xFFFFFFFF
    // becomes 2, and 0xFFFFFFF0 + 0x20 becomes 0x10, which a check on the plain sum would take for
    // valid ends.
    const Case cases[] = {
        {0, 0, "0123456789"}, {4, 100, "456789"}, {4, 0, "456789"},   {0, 3, "012"},
        {3, 0xFFFFFFFFu, "3456789"}, {10, 5, ""}, {12, 1, ""},        {0xFFFFFFF0u, 0x20, ""},
    };
    // The same table runs against the loose file and the archive entry, which must behave alike.
    for (const char* name : {"ten.txt", "A\\ten.txt"}) {
        for (const Case& c : cases) {
            EXPECT_EQ(load(name, c.offset, c.length), c.expected) << name << " @" << c.offset << "+" << c.length;
            char buffer[16] = {};
            uint32_t size = 0xDEAD;
            FILEread(name, buffer, sizeof buffer, &size, c.offset, c.length);
            EXPECT_EQ(FileErrorCode, 0);
            EXPECT_EQ(std::string(buffer, size), c.expected) << name << " @" << c.offset << "+" << c.length;
        }
    }
}

TEST_F(FileLayer, BufferCapacityAndShortReadsFail) {
    put("ten.txt", bytesOf("0123456789"));
    // The dashes and the 77 are markers: after the refused read both must be unchanged, so a
    // caller never sees part of a file.
    char buffer[5] = {'-', '-', '-', '-', '-'};
    uint32_t size = 77;
    FILEread("ten.txt", buffer, sizeof buffer, &size, 0, 0);
    EXPECT_EQ(FileErrorCode, 33);
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(std::string(buffer, 5), "-----");
    // Capacity is measured against the window and not the file: five of the ten bytes fit exactly.
    FILEread("ten.txt", buffer, sizeof buffer, &size, 2, 5);
    EXPECT_EQ(FileErrorCode, 0);
    EXPECT_EQ(std::string(buffer, size), "23456");

    put("cut.fpk", buildArchive("", {entry("long.txt", std::string(100, 'L'))}));
    // Mounted while still whole, so the slot's directory promises 100 bytes. The cut on the next
    // line leaves 60 of them, and the shortage can show only when the entry is read.
    ASSERT_EQ(FPKmount("cut.fpk", 0), 1u);
    fs::resize_file(at("cut.fpk"), fs::file_size(at("cut.fpk")) - 40);
    EXPECT_EQ(load("long.txt"), "<null 33>") << "a short read never delivers a zero-filled tail";
    // Larger than the entry, so the 33 here comes from the short read and not from the capacity.
    char big[128];
    FILEread("long.txt", big, sizeof big, &size, 0, 0);
    EXPECT_EQ(FileErrorCode, 33);
}

TEST_F(FileLayer, ScrambledEntriesComeOutPlain) {
    const std::string plain = "thirteen byte";
    put("s.fpk", buildArchive("", {entry("s.txt", plain, true), entry("t.txt", "plain")}));
    ASSERT_EQ(FPKmount("s.fpk", 0), 1u);
    EXPECT_EQ(FPKslot(0)->directory[0].size, 24u) << "13 bytes are stored as 24";
    EXPECT_EQ(load("s.txt"), plain);
    EXPECT_EQ(load("s.txt", 4, 5), plain.substr(4, 5)) << "a window is taken from the plain bytes";
    EXPECT_EQ(load("s.txt", 9, 0), plain.substr(9));
    // Exactly the plain length, though the entry takes 24 bytes in the archive: the caller needs
    // room for the plain bytes only. With 12 the read is refused.
    char buffer[13];
    uint32_t size = 0;
    FILEread("s.txt", buffer, sizeof buffer, &size, 0, 0);
    EXPECT_EQ(FileErrorCode, 0);
    EXPECT_EQ(std::string(buffer, size), plain);
    FILEread("s.txt", buffer, 12, &size, 0, 0);
    EXPECT_EQ(FileErrorCode, 33);

    // Both handles are kept open together, so flags held in one shared place would be overwritten
    // by the second lookup.
    FileHandle scrambled = FILEopen("s.txt", &size);
    FileHandle loose = FILEopen("t.txt", &size);
    EXPECT_EQ(scrambled.scrambled(), 1) << "a later lookup does not change an earlier handle's flags";
    EXPECT_EQ(loose.scrambled(), 0);

    // Any key other than the start-up one will do. The load still succeeds, but with the 24 stored
    // bytes instead of the 13 plain ones. SetUp runs SCRAMBLEstartup again before the next test.
    SCRAMBLEsetKey(ScrambleStartupKey ^ 1);
    EXPECT_EQ(load("s.txt").size(), 24u) << "a trailer that does not check delivers the bytes read";
}

TEST_F(FileLayer, FbxContainersUnpackThroughTheLayer) {
    put("cur.fbx", FBXencode(bytesOf("abcabcabc"), "png"));
    put("zero.fbx", FBXencode({}, "png"));
    put("plain.fbx", bytesOf("not a container at all"));
    // The entry is named pic.png here, but with its fourth field set it is asked for below as
    // pic.fbx. Its content is both packed and scrambled, so loading has to undo the two in the
    // right order.
    FpkWriterEntry picture{"pic.png", bytesOf("picture bytes, picture bytes"), true, true};
    put("g.fpk", buildArchive("Graph\\", {picture}));
    ASSERT_EQ(FPKmount("g.fpk", 0), 1u);
    EXPECT_EQ(load("cur.FBX"), "abcabcabc");
    // Offset and length count unpacked bytes: of the nine in "abcabcabc", offset 7 leaves "bc"
    // however long the window.
    EXPECT_EQ(load("cur.fbx", 3, 3), "abc");
    EXPECT_EQ(load("cur.fbx", 7, 100), "bc");
    EXPECT_EQ(load("Graph\\pic.fbx"), "picture bytes, picture bytes") << "scrambled and packed";
    // An unpacked size of 0 is reported with code 1, just as a file that is no container at all,
    // while a missing file keeps 32.
    EXPECT_EQ(load("zero.fbx"), "<null 1>");
    EXPECT_EQ(load("plain.fbx"), "<null 1>");
    EXPECT_EQ(load("none.fbx"), "<null 32>");

    char buffer[9] = {};
    uint32_t size = 0;
    // The window is only three bytes long, but unpacking needs room for all nine before the window
    // is taken, so eight are too few. FILEread on the same name has the same need and succeeds
    // with nine.
    FBXread("cur.fbx", buffer, 8, &size, 6, 3);
    EXPECT_EQ(FileErrorCode, 33) << "the buffer must hold the whole unpacked file";
    FILEread("cur.fbx", buffer, 9, &size, 6, 3);
    EXPECT_EQ(FileErrorCode, 0);
    EXPECT_EQ(std::string(buffer, size), "abc");
    // 30 bytes would hold the 22 of plain.fbx, so the failure is about the content. The '#' and
    // the size of 5 show that nothing was delivered.
    char untouched[30] = {'#'};
    size = 5;
    FBXread("plain.fbx", untouched, sizeof untouched, &size, 0, 0);
    EXPECT_EQ(FileErrorCode, 1);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(untouched[0], '#');
    void* block = FBXloadW(u"Cur.Fbx", &size, 0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 9u);
    MEMfree(block);
}

TEST_F(FileLayer, NamesOutsideTheProgramFolderAreNotFound) {
    put("game/inside.txt", bytesOf("in"));
    put("outside.txt", bytesOf("out"));
    // The program folder moves one level down, so outside.txt is a real file next to it. The names
    // that lead there are refused for where they point, not because the file is missing.
    HOSTsetProgramDir(at("game").string());
    const std::string absolute = at("outside.txt").string();
    const std::string longName(300, 'n');
    // The list mixes parent steps, a drive, a host path, a leading separator, a name of 300 bytes
    // and the empty name.
    const char* names[] = {"missing.txt",        "..\\outside.txt", "sub\\..\\..\\outside.txt",
                           "C:\\outside.txt",    absolute.c_str(),  "\\outside.txt",
                           longName.c_str(),     ""};
    for (const char* name : names) {
        EXPECT_EQ(load(name), "<null 32>") << name;
        EXPECT_EQ(FILEexists(name), 0) << name;
        EXPECT_EQ(FILEexistsLoose(name), 0) << name;
        EXPECT_FALSE(FILEopenLoose(name).isOpen());
        // Opening directly reports 16, while a load of the same name reports 32, so the two codes
        // must not be merged.
        EXPECT_EQ(FileErrorCode, 16);
    }
    EXPECT_EQ(load("inside.txt"), "in");
    const std::string programAbsolute = FILEprogramDirCp932() + "\\inside.txt";
    EXPECT_EQ(load(programAbsolute.c_str()), "in") << "a path inside the program folder is fine";
}

TEST_F(FileLayer, WritesReplaceWholeFilesAndRefuseEscapingNames) {
    // Only the part before the last separator is made into folders, so x.dat itself does not
    // appear. A name without a folder has nothing to make and counts as success.
    ASSERT_EQ(FILEmakeDirs("Save\\sub\\x.dat"), 1);
    EXPECT_TRUE(fs::is_directory(at("Save/sub")));
    EXPECT_FALSE(fs::exists(at("Save/sub/x.dat")));
    EXPECT_EQ(FILEmakeDirs("plain.dat"), 1);
    EXPECT_EQ(FILEmakeDirs("..\\up\\x.dat"), 0);
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "up"));

    // The folder was made as Save\sub. The other spelling must find it instead of making a second
    // one on a host whose file names are case-sensitive.
    FILEwrite("save\\SUB\\x.dat", "first version", 13);
    EXPECT_EQ(FileErrorCode, 0);
    // Shorter than the first text, so bytes left over from the 13 would show if the file were not
    // replaced as a whole.
    FILEwrite("Save\\sub\\x.dat", "second", 6);
    EXPECT_EQ(FileErrorCode, 0);
    EXPECT_EQ(readHostFile(at("Save/sub/x.dat")), bytesOf("second"));
    // One directory entry means that the two spellings did not make separate folders' worth of
    // files and that no temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(at("Save/sub")), fs::directory_iterator()), 1);

    const std::string outside = (dir.path().parent_path() / "velmora-escape.dat").string();
    for (const char* name : {"..\\velmora-escape.dat", outside.c_str(), "Save\\..\\..\\velmora-escape.dat"}) {
        FILEwrite(name, "x", 1);
        EXPECT_EQ(FileErrorCode, 48) << name;
    }
    EXPECT_FALSE(fs::exists(outside));
    // Writing does not make missing folders; FILEmakeDirs has to be called first.
    FILEwrite("nofolder\\x.dat", "x", 1);
    EXPECT_EQ(FileErrorCode, 48);
}

TEST_F(FileLayer, LastWriteTimeIsThatOfTheFileHoldingTheName) {
    put("loose.txt", bytesOf("x"));
    put("t.fpk", buildArchive("", {entry("inner.txt", "y")}));
    ASSERT_EQ(FPKmount("t.fpk", 0), 1u);
    const auto when = fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(978307200)));
    fs::last_write_time(at("loose.txt"), when);
    // One second later than the loose file, so the archive's time can be told apart: it adds
    // 10,000,000 ticks of 100 ns.
    fs::last_write_time(at("t.fpk"), when + std::chrono::seconds(1));
    FileTime time;
    ASSERT_EQ(FILEgetTime(&time, "loose.txt"), 1);
    // The value counts 100 ns ticks from 1601: 978307200 s plus the 11644473600 s between 1601 and
    // 1970 give 12622780800 s, times ten million.
    EXPECT_EQ((uint64_t{time.highDateTime} << 32) | time.lowDateTime, 126227808000000000ull);  // 2001-01-01
    ASSERT_EQ(FILEgetTime(&time, "inner.txt"), 1);
    EXPECT_EQ((uint64_t{time.highDateTime} << 32) | time.lowDateTime, 126227808010000000ull);
    EXPECT_EQ(FILEgetTime(&time, "none.txt"), 0);
    EXPECT_EQ(FileErrorCode, 32);
}

TEST_F(FileLayer, WideTwinsShareTheCp932Lookup) {
    put("\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\x88\xe3\x83\xab.txt", bytesOf("loose title"));  // タイトル.txt
    // The second byte of the prefix character is 0x5C, the same as a backslash. A split that went
    // byte by byte would break the folder name there.
    put("w.fpk", buildArchive("\x83\x5c\\", {entry("\x83\x5e.txt", "archived")}));    // ソ\タ.txt
    ASSERT_EQ(FPKmount("w.fpk", 0), 1u);
    uint32_t size = 0;
    void* block = FILEloadW(u"\u30bf\u30a4\u30c8\u30eb.TXT", &size, 0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(block), size), "loose title");
    MEMfree(block);
    FileFlags flags;
    EXPECT_EQ(FILEexistsW(u"\u30bd\\\u30bf.txt", &flags), 1);
    EXPECT_EQ(flags.inArchive, 1);
    EXPECT_TRUE(FILEopenW(u"\u30bd\\\u30bf.txt", &size).isOpen());
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(FILEexistsLooseW(u"\u30bf\u30a4\u30c8\u30eb.txt"), 1);
    // Too long a name must count as not found, not be shortened to some other name.
    const std::u16string tooLong(600, u'a');
    EXPECT_EQ(FILEexistsW(tooLong.c_str()), 0);
    EXPECT_EQ(FILEloadW(tooLong.c_str(), &size, 0, 0), nullptr);
    EXPECT_EQ(FileErrorCode, 32);
}

TEST_F(FileLayer, AFifoInAFilesPlaceIsNeitherReadNorWaitedFor) {
    // An archive, a picture and a container that are FIFOs: start-up and
    // loads go on as if they were missing.
    std::filesystem::create_directories(at("Graph"));
    for (const char* name : {"ZOR_Sys.fpk", "Graph/title.png", "cur.fbx"}) ASSERT_TRUE(makeFifo(at(name))) << name;
    struct Result { uint32_t slots; int32_t mountError, exists, loadError, fbxError; void* block; void* fbx; };
    Result r{};
    // The helper fails the test if the calls hang. Results are copied into r right after each
    // call, since the next one may change FileErrorCode, and are checked once the lambda has
    // returned.
    ASSERT_TRUE(returnsWithoutBlocking({at("ZOR_Sys.fpk"), at("Graph/title.png"), at("cur.fbx")}, [&] {
        r.slots = FPKmount("ZOR_Sys.fpk", 0);
        r.mountError = FileErrorCode;
        r.exists = FILEexists("Graph\\title.png", nullptr);
        r.block = FILEload("Graph\\title.png", nullptr, 0, 0);
        r.loadError = FileErrorCode;
        r.fbx = FILEload("cur.fbx", nullptr, 0, 0);
        r.fbxError = FileErrorCode;
    }));
    // 240 is the code that mounting a missing archive gives as well.
    EXPECT_EQ((std::array{r.slots, uint32_t(r.mountError)}), (std::array{0u, 240u}));
    EXPECT_EQ(r.exists, 0);
    EXPECT_EQ(r.block, nullptr);
    EXPECT_EQ(r.fbx, nullptr);
    EXPECT_EQ((std::array{r.loadError, r.fbxError}), (std::array{32, 32}));
}

TEST_F(FileLayer, ThreadsKeepTheirOwnErrorCodeAndDirectory) {
    put("Graph/pic.txt", bytesOf("picture"));
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> disturbed{0};
    // The loader expects success on every round while the main thread keeps failing with 32. With
    // a shared error code it would now and then read that 32, so it counts such rounds for the
    // check after the join.
    std::thread loader([&] {
        while (!stop) {
            uint32_t size = 0;
            void* block = FILEload("Graph\\pic.txt", &size, 0, 0);
            if (!block || FileErrorCode != 0 || size != 7) ++disturbed;
            MEMfree(block);
        }
    });
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(FILEload("missing.txt", nullptr, 0, 0), nullptr);
        EXPECT_EQ(FileErrorCode, 32);
    }
    // Has to come before the join, or the loader would never leave its loop.
    stop = true;
    loader.join();
    EXPECT_EQ(disturbed, 0);
    char after[4096];
    // The current directory belongs to the whole process, so a change by either thread would show
    // here.
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after) << "no lookup changes the current directory";
}

TEST(FilePaths, ExtensionsAndNames) {
    struct Case { const char* path; const char* ext; const char* name; };
    // Both the backslash and the colon end a folder part, so a dot before them is no extension. A
    // leading dot belongs to the name, and with several dots the last one counts.
    const Case cases[] = {
        {"a\\b.png", "png", "b.png"},        {"a.d\\file", "", "file"},
        {".txt", "", ".txt"},                {"dir.x\\file", "", "file"},
        {"file.tar.gz", "gz", "file.tar.gz"}, {"C:", "", ""},
        {"a\\b\\", "", ""},                  {"C:file.x", "x", "file.x"},
        {"name.", "", "name."},              {"a..b", "b", "a..b"},
        {"\x83\x5c.png", "png", "\x83\x5c.png"},  // the trail byte 0x5C is no separator
        {"\x83\x2e\x83\x5c", "", "\x83\x2e\x83\x5c"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FILEgetExt(c.path), c.ext) << c.path;
        EXPECT_STREQ(FILEgetName(c.path), c.name) << c.path;
    }
    // The name starts with a character of two UTF-16 units, which must come through whole.
    const std::u16string wide = u"dir.x\\\U0001F600.tar.gz";
    EXPECT_EQ(std::u16string(FILEgetExtW(wide.c_str())), u"gz");
    EXPECT_EQ(std::u16string(FILEgetNameW(wide.c_str())), u"\U0001F600.tar.gz");
    EXPECT_EQ(std::u16string(FILEgetExtW(u"a.d\\file")), u"");
    EXPECT_EQ(std::u16string(FILEgetNameW(u"C:")), u"");
    // path + 4 is the c after the backslash, so the dot at index 5 is beyond the limit and the one
    // at index 1 is the answer.
    const char* path = "a.b\\c.d";
    EXPECT_EQ(FILElastSep(path + 4, path), path + 1) << "the limit hides the later separators";
}

TEST(Heap, ResizeInPlaceOrByCopy) {
    auto* block = static_cast<uint8_t*>(MEMalloc(0, 10));
    ASSERT_NE(block, nullptr);
    std::memset(block, 7, 10);
    // The caller passes the old size, and the call has to keep those 10 bytes and clear the 11 new
    // ones. The OR below is 0 only if the first and the last new byte both are.
    EXPECT_EQ(MEMresize(HEAP_REALLOC_IN_PLACE_ONLY | HEAP_ZERO_MEMORY, block, 10, 21), block);
    EXPECT_EQ(block[9], 7);
    EXPECT_EQ(block[10] | block[20], 0);
    // A refused resize leaves the block as it was, so it is still valid for the next call.
    EXPECT_EQ(MEMresize(HEAP_REALLOC_IN_PLACE_ONLY, block, 21, 4096), nullptr) << "no room in place";
    // Without the in-place flag the block may move. From here on only the returned pointer may be
    // used.
    auto* moved = static_cast<uint8_t*>(MEMresize(0, block, 21, 4096));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved[0], 7);
    // The zeroing flag concerns added bytes; when a block shrinks, the bytes kept must survive.
    auto* shrunk = static_cast<uint8_t*>(MEMresize(HEAP_ZERO_MEMORY, moved, 4096, 2));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(shrunk[1], 7);
    MEMfree(shrunk);
    // A null block with old size 0 works as a fresh allocation.
    void* fresh = MEMresize(HEAP_ZERO_MEMORY, nullptr, 0, 8);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(fresh)[7], 0);
    MEMfree(fresh);
    MEMfree(nullptr);
}
