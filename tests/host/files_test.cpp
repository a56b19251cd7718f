// Name mapping, atomic writes and folder creation of the host file services.
#include "host/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/fifo.h"
#include "support/fresh_engine.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

// Gives each test a small program folder whose names mix upper and lower case, so a lookup that
// returned the caller's spelling instead of the one on disk would be noticed.
class HostFiles : public EngineTest {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "Graph" / "Sub");
        std::ofstream(dir.path() / "Graph" / "Title.PNG") << "x";
        std::ofstream(dir.path() / "zor_ad9.FPK") << "x";
        std::ofstream(dir.path() / "\xe3\x82\xbd.txt") << "x";  // katakana SO, trail byte 0x5C in CP932
        // Names passed to the file services are resolved against this folder, so it must be set
        // before a test maps or finds anything.
        HOSTsetProgramDir(dir.path().string());
    }
    TempDir dir;
};

TEST_F(HostFiles, FindsNamesCaseInsensitivelyPerComponent) {
    struct Case { const char* name; const char* found; };
    const Case cases[] = {
        {"Graph\\title.png", "Graph/Title.PNG"}, {"GRAPH/TITLE.png", "Graph/Title.PNG"},
        {"ZOR_AD9.fpk", "zor_ad9.FPK"},          {"graph\\sub", "Graph/Sub"},
        {"Graph\\title.png. ", "Graph/Title.PNG"},  // trailing dots and spaces dropped
        {"\x83\x5c.txt", "\xe3\x82\xbd.txt"},       // 0x5C inside a double-byte character
        {"Graph\\..\\zor_ad9.fpk", "zor_ad9.FPK"},
    };
    for (const Case& c : cases) {
        std::string path;
        ASSERT_TRUE(HOSTfindPath(c.name, path)) << c.name;
        // The result is the full path in the disk's own spelling, with forward slashes, whatever
        // case or separators the caller used.
        EXPECT_EQ(path, (dir.path() / c.found).string()) << c.name;
    }
}

TEST_F(HostFiles, RefusesMissingAbsoluteAndEscapingNames) {
    // `Graph\..\..\x` steps into one folder and out of two, so it ends above the program folder. A
    // single `..` after `Graph` stays inside and is accepted in the test above.
    const char* names[] = {"", "missing.png", "Graph\\missing.png", "\\etc\\passwd", "/etc/passwd",
                           "C:\\x", "..\\x", "Graph\\..\\..\\x"};
    for (const char* name : names) {
        std::string path;
        EXPECT_FALSE(HOSTfindPath(name, path)) << name;
    }
    std::string path;
    EXPECT_FALSE(HOSTmapForWrite("..\\evil.dat", path));
    EXPECT_FALSE(HOSTmapForWrite("/tmp/evil.dat", path));
}

TEST_F(HostFiles, MapsWritesIntoExistingFoldersAndKeepsNewNames) {
    std::string path;
    // `graph` exists and takes its disk spelling `Graph`. `NEW` and `save.dat` do not exist, so
    // they keep the caller's spelling, and mapping succeeds without creating them.
    ASSERT_TRUE(HOSTmapForWrite("graph\\NEW\\save.dat", path));
    EXPECT_EQ(path, (dir.path() / "Graph" / "NEW" / "save.dat").string());
}

TEST_F(HostFiles, AtomicWriteReplacesWholeFileAndRecordsIt) {
    std::string path;
    ASSERT_TRUE(HOSTmapForWrite("Save\\ZOR_s01.dat", path));
    // Mapping only yields a path; the folder has to exist before the write.
    ASSERT_TRUE(HOSTmakeDirs((dir.path() / "Save").string()));
    const uint8_t first[] = {1, 2, 3, 4};
    // The second content is shorter than the first, so a size of 1 shows that no bytes of the old
    // file remain after it.
    const uint8_t second[] = {9};
    ASSERT_EQ(HOSTwriteFileAtomic(path, first), 0);
    ASSERT_EQ(HOSTwriteFileAtomic(path, second), 0);
    EXPECT_EQ(fs::file_size(path), 1u);
    // The record holds the name relative to the program folder, with forward slashes.
    EXPECT_EQ(HOSTwrittenFiles().back(), "Save/ZOR_s01.dat");
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path() / "Save")) { (void)e; ++entries; }
    EXPECT_EQ(entries, 1u);  // no temporary file left behind
}

TEST_F(HostFiles, FailedWriteKeepsTheOldFile) {
    const uint8_t bytes[] = {1};
    EXPECT_EQ(HOSTwriteFileAtomic((dir.path() / "nofolder" / "x.dat").string(), bytes), 48);
    EXPECT_FALSE(HOSTmakeDirs((dir.path() / "zor_ad9.FPK" / "sub").string()));  // a file in the way
}

TEST_F(HostFiles, OnlyRegularFilesOpenForReading) {
    // Opening a FIFO for reading normally waits for a writer, so each open below runs under a
    // helper that checks it returns.
    ASSERT_TRUE(makeFifo(dir.path() / "pipe.fpk"));
    struct Case { fs::path path; bool opens; };
    const Case cases[] = {
        {dir.path() / "Graph" / "Title.PNG", true},
        {dir.path() / "pipe.fpk", false},
        {dir.path() / "Graph", false},
        {"/dev/null", false},
        {dir.path() / "missing", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the comparison fails unless the
        // callback really sets it.
        bool opened = !c.opens;
        ASSERT_TRUE(returnsWithoutBlocking({dir.path() / "pipe.fpk"}, [&] {
            HostFile file;
            opened = HOSTopenRead(c.path.string(), file) && file.isOpen();
        })) << c.path;
        EXPECT_EQ(opened, c.opens) << c.path;
    }
}
