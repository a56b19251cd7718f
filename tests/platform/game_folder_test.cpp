// A whole game folder: the packer makes the start-up archives (some missing,
// nested ones, scrambled and FBX-packed entries) from folders and lists, the
// start-up order mounts them, and every name reads back byte-exact through
// FILEload from the archive or loose file that should win. The packer's
// command line is run once as well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "fixtures.h"
#include "platform/file_layer.h"

namespace fs = std::filesystem;

namespace {
// Builds a miniature game installation and checks that lookups by name find the right bytes.
// Source files go under src in the temporary folder, the packer turns them into archives in game,
// and expected maps each game name to the bytes that should win. The archives are then mounted in
// start-up order and each expected name is loaded and compared. Sources therefore have to be
// registered in mount order, because the first bytes recorded for a name are the ones required
// later.
class GameFolder : public EngineTest {
protected:
    void SetUp() override {
        SCRAMBLEstartup();
        fs::create_directories(game());
        // Archives are mounted by bare file name and loose files are looked up here too, so the
        // program folder must be set before mounting.
        HOSTsetProgramDir(game().string());
    }
    fs::path game() const { return dir.path() / "game"; }
    fs::path source(const std::string& relative) const { return dir.path() / "src" / relative; }

    // A source file whose bytes are expected under `name` unless an earlier
    // (higher-priority) archive already holds that name.
    void source(const std::string& relative, const std::string& name, const std::vector<uint8_t>& bytes) {
        writeHostFile(source(relative), bytes);
        // emplace leaves an existing key alone, so a second source for the same name is packed but
        // never replaces the earlier expectation.
        expected.emplace(name, bytes);
    }
    // A source file whose name an earlier archive already holds.
    void hidden(const std::string& relative, const std::vector<uint8_t>& bytes) {
        writeHostFile(source(relative), bytes);
    }
    // The ASSERT lines leave only this helper when they fail; the calling test goes on and fails
    // again at the slot count.
    void pack(const std::string& archive, const std::string& folder, std::string_view prefix = "",
              FpkPackOptions options = {}) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(FPKbuildFromFolder(source(folder).string(), prefix, options, bytes, error)) << error;
        ASSERT_TRUE(FPKsaveFile((game() / archive).string(), bytes, error)) << error;
    }
    void packList(const std::string& archive, const std::string& list, const std::string& text,
                  std::string_view prefix = "") {
        // Paths inside a list are relative to the folder the list is in, so the list is written
        // among the sources and not beside the archives.
        writeHostFile(source(list), bytesOf(text));
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(FPKbuildFromList(source(list).string(), prefix, bytes, error)) << error;
        ASSERT_TRUE(FPKsaveFile((game() / archive).string(), bytes, error)) << error;
    }
    uint32_t mountAtStartUp() {
        uint32_t counter = 0;
        // The running total is the first free slot for the next archive, and each mount returns
        // how many slots it took. A missing archive adds nothing, while one with two nested
        // archives adds 3.
        for (const char* name : FpkStartupArchives) counter += FPKmount(name, counter);
        return counter;
    }
    void expectEveryFileReadsBack() {
        for (const auto& [name, bytes] : expected) {
            uint32_t size = 0;
            void* block = FILEload(name.c_str(), &size, 0, 0);
            ASSERT_NE(block, nullptr) << name << ": FileErrorCode " << FileErrorCode;
            EXPECT_EQ(FileErrorCode, 0) << name;
            // Building the vector from the reported size checks length and content in one
            // comparison.
            EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size), bytes)
                << name;
            MEMfree(block);
        }
    }

    TempDir dir;
    std::map<std::string, std::vector<uint8_t>> expected;
};
}  // namespace

TEST_F(GameFolder, StartUpArchivesMountInOrderAndEveryFileReadsBack) {
    // Built in mount order: the first source of a name is the one expected.
    packList("ZOR_AD8.fpk", "ad8.lst", "# an empty patch archive\n");

    source("ad2/title.png", "Graph\\title.png", bytesOf("title from AD2"));
    // Written directly and not through source(), since the list is packer input and no game name
    // should be expected for it.
    writeHostFile(source("graph2.lst"), bytesOf("file title.png ad2/title.png\n"));
    source("ad2script/a.gks", "Script\\a.gks", bytesOf("patched script"));
    // The outer archive and its two nested ones take slots 1 to 3. The file name's case differs
    // from its neighbours, yet its three slots are part of the total checked below.
    packList("zor_ad2.FPK", "ad2.lst",
             "archive Graph.fpk Graph\\ graph2.lst\n"
             "folder Script.fpk Script\\ ad2script\n");

    hidden("ad1/title.png", bytesOf("title from AD1"));
    pack("ZOR_AD1.fpk", "ad1", "Graph\\");

    const std::vector<uint8_t> big = patternBytes(200000, 5);
    source("sys/system.gks", "system.gks", bytesOf("main script"));
    hidden("sys/Script/a.gks", bytesOf("original a"));
    source("sys/Script/b.gks", "Script\\b.gks", bytesOf("script b"));
    source("sys/Dat/table.txt", "Dat\\table.txt", bytesOf("1,2,3\n"));
    source("sys/Dat/Deep/x.dat", "Dat\\Deep\\x.dat", big);
    // Each subfolder becomes a nested archive that extends the prefix, so Dat/Deep/x.dat is found
    // as Dat\Deep\x.dat.
    pack("ZOR_Sys.fpk", "sys");

    // An fbx entry is looked up with the extension FBX, whatever its source was called, so the
    // expected name differs from the packed file's.
    source("grp/bg01.png", "Graph\\bg01.FBX", patternBytes(3000, 1));
    source("grp/cur.png", "Graph\\cur.FBX", std::vector<uint8_t>(5000, 0x7F));
    source("grp/ev01.png", "Graph\\ev01.png", patternBytes(777, 2));
    hidden("grp/title.png", bytesOf("original title"));
    packList("ZOR_Grp.fpk", "grp.lst",
             "file bg01.png grp/bg01.png fbx\n"
             "file cur.png grp/cur.png fbx scrambled\n"
             "file ev01.png grp/ev01.png scrambled\n"
             "file title.png grp/title.png\n",
             "Graph\\");

    source("snd/se01.wav", "Sound\\se01.wav", patternBytes(4001, 3));
    source("snd/se02.ogg", "Sound\\se02.ogg", patternBytes(13, 4));
    pack("ZOR_Snd.fpk", "snd", "Sound\\", {.scramble = true});

    source("vo1/v001.ogg", "Sound\\v001.ogg", bytesOf("voice one"));
    pack("ZOR_Vo1.fpk", "vo1", "Sound\\");
    hidden("vo2/v001.ogg", bytesOf("voice one, hidden"));
    source("vo2/v002.ogg", "Sound\\v002.ogg", bytesOf("voice two"));
    pack("ZOR_Vo2.fpk", "vo2", "Sound\\");
    source("bgm/bgm01.ogg", "Sound\\bgm01.ogg", patternBytes(65536, 6));
    pack("ZOR_Bgm.fpk", "bgm", "Sound\\", {.fbx = true});
    // Packing the whole folder as fbx renames the entry, so the expectation moves to the new key.
    // The bytes must be copied before the old key is erased.
    expected["Sound\\bgm01.FBX"] = expected["Sound\\bgm01.ogg"];
    expected.erase("Sound\\bgm01.ogg");

    // Loose files: hidden where an archive holds the name, found otherwise.
    writeHostFile(game() / "Graph" / "title.png", bytesOf("loose title, hidden"));
    writeHostFile(game() / "Graph" / "Loose.PNG", bytesOf("only loose"));
    // The key is in lower case while the file on disk is Graph/Loose.PNG, so this also needs a
    // lookup that ignores case.
    expected.emplace("graph\\loose.png", bytesOf("only loose"));
    writeHostFile(game() / "Save" / "config.dat", bytesOf("cfg"));
    expected.emplace("Save\\config.dat", bytesOf("cfg"));

    // Missing: AD9, AD7 to AD3, Vo3, Vo4. Slots: AD8 1, AD2 3, AD1 1, Sys 4 (Script, Dat, Deep),
    // Grp 1, Snd 1, Vo1 1, Vo2 1, Bgm 1.
    EXPECT_EQ(mountAtStartUp(), 14u);
    EXPECT_EQ(FPKslot(0)->entryCount, 0u) << "AD8 fills slot 0";
    // AD8 has slot 0 and the outer AD2 archive slot 1, so slot 2 is the nested Graph archive.
    EXPECT_EQ(FPKslot(2)->prefix, "Graph\\");
    expectEveryFileReadsBack();
    EXPECT_EQ(FILEexists("Graph\\title.png"), 1);
    FileFlags flags;
    FILEexists("Sound\\se01.wav", &flags);
    EXPECT_EQ(flags.scrambled, 1);
}

TEST_F(GameFolder, PackerCommandLineWritesMountableArchives) {
    writeHostFile(source("cli/readme.txt"), bytesOf("read me"));
    writeHostFile(source("cli/Graph/title.png"), bytesOf("title"));
    writeHostFile(source("list/one.bin"), patternBytes(300, 9));
    // The folder line climbs out of the list's own folder, and Sub gets a nested Graph archive
    // from cli.
    writeHostFile(source("list/pack.lst"), bytesOf("file one.bin one.bin scrambled fbx\nfolder Sub.fpk Sub\\ ../cli\n"));
    const std::string tool = std::string(VELMORA_BINARY_DIR) + "/velmora-pack";
    const std::string dirCommand = "'" + tool + "' -o '" + (game() / "ZOR_AD1.fpk").string() + "' --dir '" +
                                   source("cli").string() + "' --scramble";
    // The single quotes keep the shell from treating the prefix's trailing backslash as an escape.
    const std::string listCommand = "'" + tool + "' --prefix 'Data\\' -o '" + (game() / "ZOR_Sys.fpk").string() +
                                    "' --list '" + source("list/pack.lst").string() + "'";
    ASSERT_EQ(std::system(dirCommand.c_str()), 0) << dirCommand;
    ASSERT_EQ(std::system(listCommand.c_str()), 0) << listCommand;
    EXPECT_NE(std::system(("'" + tool + "' --bogus 2>/dev/null").c_str()), 0);
    expected.emplace("readme.txt", bytesOf("read me"));
    expected.emplace("Graph\\title.png", bytesOf("title"));
    expected.emplace("Data\\one.FBX", patternBytes(300, 9));
    expected.emplace("Data\\Sub\\Graph\\title.png", bytesOf("title"));
    // AD1 takes 2 slots (itself and Graph) and Sys takes 3 (itself, Sub and Sub's Graph).
    EXPECT_EQ(mountAtStartUp(), 5u);
    expectEveryFileReadsBack();
}
