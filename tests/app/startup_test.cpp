// Start-up: the order in which WinMain starts the host services, its exit
// codes, the program folder, and the release of what a failed engine
// start-up had started.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fpk_writer.h"
#include "host/files.h"
#include "host/instance_lock.h"
#include "host/text.h"
#include "host/window.h"
#include "platform/fpk.h"
#include "script/shared/registers.h"
#include "shell_fixture.h"
#include "support/game_run.h"
#include "support/restore.h"

namespace fs = std::filesystem;

namespace {

using Startup = ShellTest;

// A game folder without the main script but with one archive, which start-up
// mounts and the end of a failed start unmounts again.
void packArchiveOnly(const fs::path& folder) {
    std::vector<uint8_t> archive;
    std::string error;
    ASSERT_TRUE(FPKbuild("Graph\\", {{"title.png", {1, 2, 3}}}, archive, error)) << error;
    ASSERT_TRUE(FPKsaveFile((folder / "ZOR_Grp.fpk").string(), archive, error)) << error;
}

bool anyArchiveMounted() {
    for (uint32_t s = 0; s < FpkSlotCount; ++s)
        if (!FPKslot(s)->hostPath.empty()) return true;
    return false;
}

EngineRunState runOn(const fs::path& folder) { return runGame(folder, 10); }

TEST_F(Startup, WithoutTheMainScriptStartUpFailsAndReleasesWhatItStarted) {
    packArchiveOnly(dir.path());
    const EngineRunState state = runOn(dir.path());
    EXPECT_EQ(state.exitCode, ExitEngineFailed);
    EXPECT_NE(APPstartFailure().find("\"system.gks\""), std::string::npos);
    // What start-up had started goes, the last first, then the components;
    // the run's end closes the window and lets the lock go.
    const std::vector<std::string> expected = {"input close",    "video close",    "window hide", "audio close",
                                               "components end", "window destroy", "lock release"};
    EXPECT_EQ(callsFrom("input close"), expected);
    EXPECT_EQ(SPRget(MainContextId), nullptr) << "the script system ended";
    EXPECT_FALSE(anyArchiveMounted());
    EXPECT_EQ(state.framesRun, 0);
    // The defaults that start-up set before it failed.
    EXPECT_EQ(state.globalFlags[21], 1);
    EXPECT_EQ(state.globalFlags[11], 1);
    EXPECT_EQ(state.globalValues[32], 1);
    EXPECT_EQ(state.registers[9], 1);
    EXPECT_EQ(state.registers[8], 0);
}

TEST_F(Startup, HostServicesStartInOrder) {
    runOn(dir.path());
    // The window is made before the engine starts; the sound device before
    // the display device, the window shown and placed before the input
    // devices, the pointer centred last (global flag 21 starts set: full screen).
    const std::vector<std::string> expected = {
        "lock acquire",
        "components start",
        "folder set",
        "window create",
        "window place full screen",
        "audio open",
        "video open",
        "window show",
        "window place full screen",
        "input open",
        "pointer set",
    };
    const auto& calls = HOSTlogCalls();
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<ptrdiff_t>(expected.size())),
              expected);
}

TEST_F(Startup, NoWindowEndsWith0xE812) {
    packArchiveOnly(dir.path());
    HOSTwindowFailNextCreate();
    const EngineRunState state = runOn(dir.path());
    EXPECT_EQ(state.exitCode, ExitNoWindow);
    EXPECT_EQ(countOf("audio open") + countOf("video open"), 0) << "the engine was not started";
    EXPECT_EQ(countOf("components end"), 1);
    EXPECT_FALSE(anyArchiveMounted());
}

TEST_F(Startup, ComFailureEndsWith0x8010BeforeAnythingElse) {
    HOSTcomponentsFailNextStart();
    EXPECT_EQ(WinMain(1, 0, "", 1), ExitComFailed);
    EXPECT_EQ(HOSTlogCalls(), (std::vector<std::string>{"lock acquire", "components start"}));
    EXPECT_FALSE(HOSTwindowState().exists);
}

TEST_F(Startup, PreviousInstanceHandleEndsWith1) {
    EXPECT_EQ(WinMain(1, 1, "", 1), ExitOtherInstance);
    EXPECT_EQ(HOSTlogCalls(), std::vector<std::string>{"lock acquire"});
}

TEST_F(Startup, SecondInstanceOnTheSameFolderExits1AndDoesNothingElse) {
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // the first instance: holds the folder's lock until told to end
        char byte = HOSTacquireInstanceLock(HOSTinstanceLockName(WindowClassName)) == InstanceLock::Taken ? 'y' : 'n';
        (void)!write(fromChild[1], &byte, 1);
        (void)!read(toChild[0], &byte, 1);
        HOSTreleaseInstanceLock();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(fromChild[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    HOSTreleaseInstanceLock();

    const EngineRunState second = runOn(dir.path());
    EXPECT_EQ(second.exitCode, ExitOtherInstance);
    EXPECT_EQ(HOSTlogCalls(), std::vector<std::string>{"lock acquire"});
    EXPECT_FALSE(HOSTwindowState().exists);

    TempDir other;  // another game folder is not excluded
    EXPECT_EQ(runOn(other.path()).exitCode, ExitEngineFailed);

    (void)!write(toChild[1], "x", 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
    EXPECT_EQ(runOn(dir.path()).exitCode, ExitEngineFailed);  // free again once the first ended
}

TEST_F(Startup, NoLockToBeHadEndsWith1AndSaysWhy) {
    // No runtime folder, and a file where the private lock folder would be.
    TempDir temp;
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmp("TMPDIR", temp.path().c_str());
    std::ofstream(temp.path() / ("velmora-" + std::to_string(geteuid()))) << "in the way";
    const EngineRunState state = runOn(dir.path());
    EXPECT_EQ(state.exitCode, ExitOtherInstance);
    EXPECT_EQ(APPstartFailure().rfind("the single-instance lock could not be taken: the lock folder ", 0), 0u)
        << APPstartFailure();
    EXPECT_EQ(HOSTlogCalls(), std::vector<std::string>{"lock acquire"});
}

TEST(ExitStatus, CodesMapToDistinctStatuses) {
    struct Case {
        int32_t code;
        bool scriptError;
        int status;
    };
    const Case cases[] = {{0x6820, false, 0}, {1, false, 1},          {0x8010, false, 0x10},
                          {0xE812, false, 0x12}, {0xE813, false, 0x13}, {0x6820, true, 0x14},
                          {0xE813, true, 0x13}};
    for (const Case& c : cases) EXPECT_EQ(APPexitStatus(c.code, c.scriptError), c.status) << c.code;
}

TEST_F(Startup, ProgramFolderIsTheInvokedExecutablesFolder) {
    const fs::path game = dir.path() / "game";
    fs::create_directories(game);
    fs::create_symlink("/bin/true", game / "velmora");  // a link placed in the game folder
    HOSTsetExecutablePath((game / "velmora").string());
    APPinitEnv();
    EXPECT_EQ(HOSTprogramDir(), game.string());
    EXPECT_EQ(std::string(gShell.ProgramDirCp932.data()), game.string());
    EXPECT_EQ(HOSTutf16ToUtf8(gShell.ProgramDir.data()), game.string());
    EXPECT_EQ(fs::current_path(), game);
    EXPECT_EQ(gDisplay.DesktopWidth, 1024);

    fs::current_path(dir.path());
    HOSTsetExecutablePath("game/./velmora");  // relative to the current directory
    EXPECT_EQ(HOSTexecutablePath(), (game / "velmora").string());
}

TEST_F(Startup, LongProgramFoldersAreCutWithoutSplittingCharacters) {
    std::string kana = "/";
    for (int i = 0; i < 200; ++i) kana += "\xE3\x81\x82";  // one double-byte character in CP932 each
    HOSTsetExecutablePath(kana + "/velmora");
    APPinitEnv();
    const std::string cp932 = gShell.ProgramDirCp932.data();
    EXPECT_EQ(cp932.size(), 259u);  // '/' and 129 whole characters
    EXPECT_EQ(HOSTsafeCut(cp932, cp932.size()), cp932.size());

    std::string faces = "/a";
    for (int i = 0; i < 200; ++i) faces += "\xF0\x9F\x98\x80";  // a surrogate pair in UTF-16 each
    HOSTsetExecutablePath(faces + "/velmora");
    APPinitEnv();
    const std::u16string wide = gShell.ProgramDir.data();
    EXPECT_EQ(wide.size(), 258u);  // unit 259 would have split a pair
    EXPECT_TRUE(wide.back() >= 0xDC00 && wide.back() <= 0xDFFF);
}

}  // namespace
