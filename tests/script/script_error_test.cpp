// Script errors that end the game: each cause is recorded with its thread,
// script and label, the program's exit status tells it from a normal end,
// and the program prints it on standard error.
#include "script/script_error.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/shell.h"
#include "script/compiler.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Compiles the source in memory and stores the image as ScrBin/<base>.gkx under `dir`. The
// assertion comes before the write, so a source that does not compile fails the test and leaves no
// file behind.
void writeCompiled(const fs::path& dir, const std::string& base, const std::string& source) {
    std::vector<uint8_t> image;
    ASSERT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, nullptr), 1)
        << source;
    fs::create_directories(dir / "ScrBin");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before an engine run can open it.
    std::ofstream(dir / "ScrBin" / (base + ".gkx"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

// A game folder: system.gks from `source`, other.gks with one label, and a
// damaged compiled file.
void makeGame(const fs::path& dir, const std::string& source) {
    writeCompiled(dir, "system", source);
    // It has no label "nowhere", so a jump there loads the script and then fails on the label, not
    // on the file.
    writeCompiled(dir, "other", ":there\n:other_idle\nWait 1\nJump \"other_idle\"\n");
    // These 21 bytes are fewer than the 40 of an image header, so the file is found but refused,
    // unlike "absent", which has no file at all. The calls above have already made ScrBin.
    std::ofstream(dir / "ScrBin" / "damaged.gkx", std::ios::binary) << "GSX1 but nothing more";
}

// The leading newline ends the statement it is appended to. Cases may also jump to "idle"
// themselves.
constexpr const char* kIdle = "\n:idle\nWait 1\nJump \"idle\"\n";
constexpr const char* kNotFound = "script could not be loaded: no archive or loose file holds its compiled form";

// Runs every case in a game folder of its own, then checks the recorded error, the line printed
// for it and the JSON state.
TEST(ScriptError, EachCauseEndsTheGameWithItsOwnStatus) {
    using C = ScriptErrorCause;
    struct Case {
        const char* source;
        bool idleTail;       // the script ends in an endless wait
        C cause;
        // 1500 stands for the main script; the cases that start a thread with CAnime 4 expect 4.
        int32_t thread;
        // The script that was searched or asked for, not the one that ran the command: ExtCall
        // "absent" from system.gks expects "absent.gks", with the extension added.
        const char* script;
        const char* label;
        const char* why;     // part of the text
    };
    // In the thread cases the main script jumps to "idle" past ":t", so only thread 4 reaches the
    // failing statement. ":deep" calls itself without returning until the call stack is full.
    const Case cases[] = {
        {"Jump \"nowhere\"", true, C::LabelNotFound, 1500, "system.gks", "nowhere", "label not found"},
        {"If 1, \"nowhere\"", true, C::LabelNotFound, 1500, "system.gks", "nowhere", "label not found"},
        {"Call \"nowhere\"", true, C::LabelNotFound, 1500, "system.gks", "nowhere", "label not found"},
        {"ExtCall \"absent\", \"x\"", true, C::ScriptNotLoaded, 1500, "absent.gks", "x", kNotFound},
        {"ExtJump \"absent.gks\", \"x\"", true, C::ScriptNotLoaded, 1500, "absent.gks", "x", kNotFound},
        {"ExtJump \"other.gks\", \"nowhere\"", true, C::LabelNotFound, 1500, "other.gks", "nowhere", "label not found"},
        {"ExtCall \"damaged\", \"x\"", true, C::ScriptNotLoaded, 1500, "damaged.gks", "x",
         "script could not be loaded: its compiled form was refused: "},
        {"CMake 4\nCAnime 4, \"t\"\nJump \"idle\"\n:t\nJump \"nowhere\"", true, C::LabelNotFound, 4, "system.gks",
         "nowhere", "label not found"},
        {"CMake 4\nCAnime 4, \"t\"\nJump \"idle\"\n:t\nExtCall \"absent\", \"x\"", true, C::ScriptNotLoaded, 4,
         "absent.gks", "x", kNotFound},
        {"Return", true, C::CallStackUnder, 1500, "system.gks", "", "call stack under"},
        {":deep\nCall \"deep\"", true, C::CallStackOver, 1500, "system.gks", "deep", "call stack over"},
        {"@5 = 1", false, C::RanOffCode, 1500, "system.gks", "", "ran off the end of its code"},
        {"ForceJump 1, 0, 0, \"absent.gks\", \"x\", 1\nForceJump 0, 0", true, C::ScriptNotLoaded, 1500, "absent.gks",
         "x", kNotFound},
        {"ReserveJump 1, -1, \"other.gks\", \"nowhere\"\nWaitR 1", true, C::LabelNotFound, 1500, "other.gks",
         "nowhere", "label not found"},
    };
    for (const Case& c : cases) {
        TempDir game;
        // With the idle tail, a script whose error went unnoticed would wait until the frame limit
        // instead of running off its code, which would be a different script error.
        makeGame(game.path(), std::string(":start\n") + c.source + (c.idleTail ? kIdle : "\n"));
        HeadlessRun run;
        run.gameDir = game.path().string();
        // Only an upper bound: the error has to end the run earlier, which the runningAtLimit
        // check below confirms.
        run.frames = 70;
        EngineRunState state;
        std::string error;
        ASSERT_TRUE(HEADrun(run, state, error)) << error;
        EXPECT_EQ(state.exitCode, ExitNormal) << c.source;  // the engine itself ended as it always does
        EXPECT_EQ(state.exitStatus, ExitStatusScriptError) << c.source;
        EXPECT_FALSE(state.runningAtLimit) << c.source;
        const ScriptError& e = state.scriptError;
        // The remaining fields are compared only once an error is known to be recorded.
        ASSERT_TRUE(e.set) << c.source;
        EXPECT_EQ(e.cause, c.cause) << c.source;
        EXPECT_EQ(e.thread, c.thread) << c.source;
        EXPECT_EQ(e.script, c.script) << c.source;
        EXPECT_EQ(e.label, c.label) << c.source;
        // A substring is enough, because a refused file's reason goes on after the colon with the
        // loader's own detail.
        EXPECT_NE(e.why.find(c.why), std::string::npos) << c.source << " -> " << e.why;
        const std::string line = SCRerrorLine(e);
        EXPECT_NE(line.find(std::string("\"") + c.script + "\""), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
        // An object opening with the thread is expected here; a run without an error writes null
        // instead.
        EXPECT_NE(HEADstateJson(state).find("\"script_error\": {\"thread\": "), std::string::npos) << c.source;
    }
}

TEST(ScriptError, ANormalEndIsNoError) {
    struct Case {
        const char* source;
        int32_t frames;
        bool atLimit;
    };
    const Case cases[] = {
        {"@10 = 1", 70, false},  // the quit request
        {"CMake 4\nCAnime 4, \"t\"\nJump \"idle\"\n:t\nCErase 4", 70, false},  // a thread that ends itself
        {"@5 = 1", 70, true},    // closed at the frame limit while it runs
    };
    for (const Case& c : cases) {
        TempDir game;
        // Every case gets the idle tail, since a main script that ran off its code would itself
        // count as a script error.
        makeGame(game.path(), std::string(":start\n") + c.source + kIdle);
        HeadlessRun run;
        run.gameDir = game.path().string();
        run.frames = c.frames;
        EngineRunState state;
        std::string error;
        ASSERT_TRUE(HEADrun(run, state, error)) << error;
        EXPECT_EQ(state.exitCode, ExitNormal) << c.source;
        EXPECT_EQ(state.exitStatus, 0) << c.source;
        EXPECT_FALSE(state.scriptError.set) << c.source << ": " << state.scriptError.why;
        EXPECT_NE(HEADstateJson(state).find("\"script_error\": null"), std::string::npos) << c.source;
    }
}

// Starts the built program as a separate process, so the real exit status and standard error are
// checked rather than the state HEADrun fills in.
TEST(ScriptError, TheProgramExitsWithItsStatusAndSaysWhy) {
    TempDir game;
    makeGame(game.path(), ":start\nExtJump \"other.gks\", \"nowhere\"\n");
    // The command passes no game folder; the link places the program beside the ScrBin of this
    // test's game.
    fs::create_symlink(std::string(VELMORA_BINARY_DIR) + "/velmora", game.path() / "velmora");
    const fs::path err = game.path() / "err.txt";
    const std::string command = "env VELMORA_HOST=headless XDG_RUNTIME_DIR=" + game.path().string() + " " +
                                (game.path() / "velmora").string() + " 2>" + err.string();
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only for a process that exited by itself, so this must hold first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), ExitStatusScriptError);
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    // The main thread is printed in words, not as 1500, and the script named is the jump's target,
    // not system.gks.
    EXPECT_NE(text.str().find("script error in the main script, script \"other.gks\", label \"nowhere\": label not found"),
              std::string::npos)
        << text.str();
}

}  // namespace
