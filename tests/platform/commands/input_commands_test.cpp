// The input and cursor commands in compiled scripts, run by the headless
// runner with scripted input: masks read and changed, a click that jumps, a
// cursor file loaded and shown, the pointer moved, the replay guard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/headless_run.h"
#include "host/backend.h"
#include "host/cursor.h"
#include "host/files.h"
#include "host/input.h"
#include "host/process.h"
#include "platform/commands/input_commands.h"
#include "platform/window/cursor_file_bytes.h"
#include "platform/window/input.h"
#include "platform/window/os_cursor.h"
#include "platform/window/window.h"
#include "script/command_table.h"
#include "script/compiler.h"
#include "script/script_slots.h"
#include "script/shared/global_data.h"
#include "script/shared/play_mode.h"
#include "script/vm.h"
#include "support/fresh_engine.h"
#include "support/game_run.h"
#include "support/temp_dir.h"
#include "text/shared/text_services.h"

namespace fs = std::filesystem;

namespace {

constexpr int kProbe = 99;  // the DebugPrintf record

// DebugPrintf stands for the start of a history-page replay by the running
// thread when its first value is 1 and for its end when it is 0.
class InputCommandTest : public EngineTest {
protected:
    void SetUp() override {
        saved_ = CommandTable[kProbe].exec;
        CommandTable[kProbe].exec = [](ArgCursor* c) {
            int32_t replay = 0;
            VMargInt(c, &replay);
            gPlayMode.PlayModeFlags =
                replay ? gPlayMode.PlayModeFlags | PlayModeReplay : gPlayMode.PlayModeFlags & ~PlayModeReplay;
            gPlayMode.ReplayThread = replay ? gVm.RunningSprite : nullptr;
        };
    }
    void TearDown() override {
        CommandTable[kProbe].exec = saved_;
        HOSTprocessEnd();
    }
    void writeScript(const std::string& source) {
        std::vector<uint8_t> image;
        std::vector<CompileError> errors;
        ASSERT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, &errors), 1)
            << (errors.empty() ? "" : errors[0].message + " line " + std::to_string(errors[0].line));
        fs::create_directories(game.path() / "ScrBin");
        std::ofstream(game.path() / "ScrBin" / "system.gkx", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    EngineRunState run(int32_t frames, const std::string& input) { return runGame(game.path(), frames, input); }
    TempDir game;
    CommandExecFn saved_ = nullptr;
};

TEST_F(InputCommandTest, ScriptsReadMasksAndAClickAdvances) {
    std::vector<uint8_t> cursor = cursorbytes::cur32(4, 4, 0xFFFFFFFFu, 1, 1);
    fs::create_directories(game.path() / "Cursor");
    std::ofstream(game.path() / "Cursor" / "pointer.CUR", std::ios::binary)
        .write(reinterpret_cast<const char*>(cursor.data()), static_cast<std::streamsize>(cursor.size()));
    writeScript(
        ":start\n"
        "KeyStsGet 2 130\n@131 = @131 | @130\n"        // pressed, filtered
        "KeyStsGet 128 132\n@133 = @133 | @132\n"      // held, unfiltered
        "KeyStsGet 1 134\n@135 = @135 + (@134 != 0)\n" // repeat frames of anything held
        "KeyJump 65536 0 \"clicked\"\n"                // button 16, the left button, pressed
        "Wait 1\nJump \"start\"\n"
        ":clicked\n@140 = @140 + 1\n"
        "Mouse 1 \"pointer\"\n"
        "MPos 10 20\n"
        "@142 = 0 - 1\nKeyStsSet 3, @142, 0\nKeyStsGet 3 141\n"         // released set for the rest of this frame
        "Wait 1\nJump \"start\"\n");
    // The first tick settles for 63 frames; input after that counts.
    const EngineRunState state = run(120,
                                     "70 key down 0x1C\n71 key up 0x1C\n"
                                     "80 key down 0xC8\n80 key down 0x11\n82 key up 0xC8\n82 key up 0x11\n"
                                     "90 mouse move 300 200\n90 mouse down left\n90 mouse up left\n");
    const auto reg = [&](int n) { return static_cast<uint32_t>(state.registers[static_cast<size_t>(n)]); };
    EXPECT_EQ(reg(131) & (1u << 4), 1u << 4);           // Enter pressed
    EXPECT_EQ(reg(131) & (1u << 14), 0u);               // W dropped by the up key...
    EXPECT_EQ(reg(133) & (1u << 14), 1u << 14);         // ...but there before the filters
    EXPECT_EQ(reg(140), 1u);                            // one click, shorter than a frame, one jump
    EXPECT_EQ(reg(141), 0xFFFFFFFFu);
    // Only a file that loaded leaves its own name (a failure keeps the last
    // extension tried, "OVL"); the shutdown's switch to windowed dropped it.
    EXPECT_EQ(std::string(gOsCursor.CursorName.data()), "Cursor\\pointer.CUR");
    EXPECT_EQ(HOSTinputState().mouseX, 10);
    EXPECT_EQ(HOSTinputState().mouseY, 20);
    EXPECT_GE(reg(135), 3u);  // a press, then 3 frames later the release changes the held word
}

TEST_F(InputCommandTest, KeyJumpTakesLabelsAsLongAsJumpDoes) {
    // Found in full, not cut: a cut label would not be found and end the run.
    for (const size_t length : {63u, 64u, 200u, 255u}) {
        std::string label(length, 'x');
        label[0] = 'k';
        writeScript(":start\nKeyJump 65536 0 \"" + label + "\"\nWait 1\nJump \"start\"\n:" + label +
                    "\n@150 = @150 + 1\nWait 1\nJump \"start\"\n");
        const EngineRunState state = run(80, "70 mouse move 300 200\n70 mouse down left\n70 mouse up left\n");
        EXPECT_EQ(state.registers[150], 1) << length;
        EXPECT_TRUE(state.messageBoxes.empty()) << length;
    }
}

TEST_F(InputCommandTest, ReplayLeavesOnlyKeyJumpAndMouseResetActive) {
    writeScript(
        ":boot\n"
        "Mouse 1 \"_arrow_\"\n"              // a cursor shown before any replay
        ":start\n"
        "DebugPrintf 1 0\n"                  // this thread replays from here
        "KeyMouse 5\nKeyStsGet 0 152\nCurCtrl 0 515 0 7\nMouse 255\n"
        "MouseReset\n"
        "KeyJump 16 1 \"held\"\n"
        "DebugPrintf 0 0\nWait 1\nJump \"start\"\n"
        ":held\nDebugPrintf 0 0\n@151 = 1\nWait 1\nJump \"start\"\n");
    const EngineRunState state = run(80, "70 key down 0x1C\n");
    EXPECT_EQ(state.registers[151], 1);   // KeyJump still jumps
    EXPECT_EQ(state.registers[152], 0);   // KeyStsGet did nothing
    EXPECT_EQ(gInput.KeyMouseMode & 0xFFu, 0u);
    EXPECT_EQ(gCursor.CursorShape[0], 0);
    EXPECT_EQ(gCursor.CursorVisibility.forced, 0);
    // MouseReset still drops the cursor that was shown.
    EXPECT_EQ(gOsCursor.CursorName[0], '\0');
    EXPECT_EQ(gCursor.CursorVisibility.shown, 0);
}

TEST_F(InputCommandTest, CursorCommandsKeepTheirIndicesInTheTables) {
    writeScript(
        ":start\n"
        "CurCtrl 0 259 7 15 1 2 3 4 5 6 7 8\n"   // last shape, last frame
        "CurCtrl 0 259 8 0 1 2 3 4 5 6 7 8\n"    // outside: nothing
        "CurCtrl 0 259 0 16 1 2 3 4 5 6 7 8\n"
        "@1 = 0 - 1\nCurCtrl 0 515 7 42\nCurCtrl 0 515 8 43\nCurCtrl 0, 515, @1, 44\n"
        "CurCtrl 0 999 1 2 3\n"
        "KeyStsGet 0 5000\nKeyStsGet 0, @1\n"
        "Mouse 1 \"_arrow_\"\n"
        "Wait 1\nJump \"start\"\n");
    run(2, "");
    const CursorFrame f = gCursor.CursorAnimTable[7][15];
    EXPECT_EQ((std::array{f.duration, f.next, f.x, f.y, f.w, f.h, f.hotX, f.hotY}),
              (std::array{7, 8, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(gCursor.CursorShape[7], 42);
    EXPECT_EQ(std::string(gOsCursor.CursorName.data()), "_arrow_");
    EXPECT_EQ(HOSTcursorCurrent(), HostCursorArrow);
}

}  // namespace

namespace {

TEST_F(InputCommandTest, ApplicationInformationStaysInsideItsFieldsAndRegisters) {
    // "hello" in cells 300-301; 20 bytes in 310-315; "abcdef" and a
    // double-byte character (0x82 0xA0) in 320-322.
    writeScript(
        ":start\n"
        "@300 = 1819043176\n@301 = 111\n"
        "@310 = 1684234849\n@311 = 1751606885\n@312 = 1818978921\n@313 = 1886350957\n@314 = 1953722993\n@315 = 0\n"
        "@320 = 1684234849\n@321 = 0 - 1602066843\n@322 = 0\n@330 = 77\n"
        "SetAppInfo 0 300\nGetAppInfo 400 2 0\n"
        "SetAppInfo 257 310\nGetAppInfo 410 2 257\n"
        "SetAppInfo 1792 320\nGetAppInfo 420 2 1792\n"
        "SetAppInfo 258 330\nGetAppInfo 430 1 258\n"
        "GetAppInfo 4999 9 257\n"
        "GetAppInfo 440 2 12345\nGetAppInfo 441 0 257\n"
        "Wait 1\nJump \"start\"\n");
    const EngineRunState state = run(1, "");
    const auto reg = [&](int n) { return static_cast<uint32_t>(state.registers[static_cast<size_t>(n)]); };
    EXPECT_EQ(std::string(WNDappInfo(0)->text.data()), "hello");
    EXPECT_EQ(reg(400), 1819043176u);
    EXPECT_EQ(reg(401), 111u);
    EXPECT_EQ(reg(410), 1684234849u);                     // "abcd"
    EXPECT_EQ(reg(411), 0x00676665u);                     // "efg" and the terminator: 7 bytes
    EXPECT_EQ(reg(420), 1684234849u);
    EXPECT_EQ(reg(421) & 0xFFFFFFu, 0x006665u) << "the lead byte without its trail is not copied";
    EXPECT_EQ(reg(430), 77u);
    EXPECT_EQ(reg(4999), 0x00636261u);                    // the last cell only: "abc"
    EXPECT_EQ(reg(440) | reg(441), 0u);
}

TEST_F(InputCommandTest, CursorNamesAreSearchedInOrder) {
    APPresetEngine();
    HOSTsetProgramDir(game.path().string());
    const std::vector<uint8_t> cursor = cursorbytes::cur32(2, 2, 0xFFFFFFFFu, 0, 0);
    auto put = [&](const fs::path& name) {
        fs::create_directories((game.path() / name).parent_path());
        std::ofstream(game.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(cursor.data()), static_cast<std::streamsize>(cursor.size()));
    };
    put("a.CUR");
    put("Cursor/a.ANI");
    put("Cursor/b.CUR");
    GBLflagSet(GflagCursorFiles);
    struct Case {
        const char* given;
        const char* name;
        bool loaded;
    };
    const Case cases[] = {
        {"a", "Cursor\\a.ANI", true},          // ANI in both places before CUR
        {"b.xyz", "Cursor\\b.CUR", true},      // its own extension is replaced
        {"missing", "missing.OVL", false},
        {"_ARROW_", "_arrow_", true},
        {"a-very-long-cursor-name-beyond-the-field", "a-very-long-cursor-name-beyond-", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(INPloadCursor(c.given), c.loaded ? 1 : 0) << c.given;
        EXPECT_EQ(std::string(gOsCursor.CursorName.data()), c.name) << c.given;
    }
    // The same file again: nothing is loaded anew.
    INPloadCursor("a");
    const int32_t first = gOsCursor.OsCursor;
    ASSERT_GT(first, 0);
    EXPECT_EQ(INPloadCursor("A.ani"), 1);
    EXPECT_EQ(gOsCursor.OsCursor, first);
    // With the cursor-files flag clear only "OVL" names are tried, and none is a cursor.
    GBLflagClear(GflagCursorFiles);
    EXPECT_EQ(INPloadCursor("b"), 0);
    EXPECT_EQ(gOsCursor.OsCursor, 0);
    EXPECT_EQ(std::string(gOsCursor.CursorName.data()), "b.OVL");
    // Shown only while the scripts ask and nothing hides it, unless forced.
    GBLflagSet(GflagCursorFiles);
    INPloadCursor("a");
    gCursor.CursorVisibility = {1, 0};
    INPupdateCursor(1);
    EXPECT_EQ(HOSTcursorCurrent(), gOsCursor.OsCursor);
    gTextServices.CursorHide = 1;
    INPupdateCursor(0);
    EXPECT_EQ(HOSTcursorCurrent(), HostCursorNone);
    gCursor.CursorVisibility.forced = 1;
    INPupdateCursor(0);
    EXPECT_EQ(HOSTcursorCurrent(), gOsCursor.OsCursor);
    INPdropCursors();
    EXPECT_EQ(HOSTcursorCurrent(), HostCursorNone);
    EXPECT_EQ(gOsCursor.CursorName[0], 0);
}

// Loading another cursor while one shows (Mouse 1, "b" after "a") shows the
// new one at once: the unchanged choice is applied again, so the pointer is
// not left with the arrow the freed cursor gave way to.
TEST_F(InputCommandTest, ANewlyLoadedCursorShowsAtOnce) {
    HOSTsetProgramDir(game.path().string());
    for (const char* name : {"a.CUR", "b.CUR"}) {
        const std::vector<uint8_t> cursor = cursorbytes::cur32(2, 2, 0xFFFFFFFFu, 0, 0);
        std::ofstream(game.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(cursor.data()), static_cast<std::streamsize>(cursor.size()));
    }
    GBLflagSet(11);
    struct Case {
        const char* first;
        const char* second;
        bool shown;
        bool osCursorAfter;  // the pointer shows OsCursor; else nothing
    };
    const Case cases[] = {
        {"a", "b", true, true},
        {"_arrow_", "b", true, true},
        {"a", "_arrow_", true, true},
        {"a", "missing", true, false},  // no file: the software cursor takes over
        {"a", "b", false, false},
    };
    for (const Case& c : cases) {
        INPdropCursors();
        gCursor.CursorVisibility = {c.shown ? 1 : 0, 0};
        INPloadCursor(c.first);
        INPupdateCursor(1);
        INPloadCursor(c.second);
        INPupdateCursor(0);  // as Mouse does
        EXPECT_EQ(HOSTcursorCurrent(), c.osCursorAfter ? gOsCursor.OsCursor : HostCursorNone) << c.first << " " << c.second;
        EXPECT_EQ(gOsCursor.OsCursor != 0, std::string(c.second) != "missing") << c.second;
    }
}

}  // namespace
