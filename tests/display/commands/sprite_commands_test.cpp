// Sprite commands through compiled scripts: creation and the property
// commands (position, groups, priority, tone, zoom, alpha, clip, source
// animation), the visibility stack, and sprite threads with their list.
#include "display/commands/sprite_commands.h"

#include <png.h>

#include <cstring>
#include <fstream>

#include "display/compositor.h"
#include "display/effect_params.h"
#include "display/display_script_fixture.h"
#include "display/sprite.h"
#include "script/replay_guard.h"
#include "script/shared/play_mode.h"

namespace {

class SpriteCommands : public DisplayScriptTest {
protected:
    static Sprite& sprite(int id) { return *SPRget(id); }
};

TEST_F(SpriteCommands, MakeSetsTheRecordAndPositionsFollowTheirRules) {
    run("CMake 3, 7, 1, 2, 30, 40, 100, 200, 5, 9\n"
        "CMakeZ 4, 7, 0, 0, 8, 8, 1, 2, 3\n"
        "CPos 4, 1, 2, 3\n"            // the same values: not dirty
        "CMakeZ 5, 7, 0, 0, 8, 8, 1, 2, 3\nCShow 5, 1\n"
        "CPos 5, 11\nCPos 5, 11, 2, 3, 4, 1, 2\n"  // omitted values keep the sprite's; scale 1/2
        "CMakeZ 6, 7, 0, 0, 8, 8, 10, 20, 30\nCShow 6, 1\n"
        "CPosM 6, 0x33, 5, 7, 0, 0\n"  // x = 5 then + 5, y = 7 then + 7
        "CMakeZ 8, 0, 0, 0, 8, 8, 1, 2, 3\nCPosZ 8, 1, 2, 4\nChangeZ 8, 40\n");
    const Sprite& a = sprite(3);
    EXPECT_EQ(a.source, 7);
    EXPECT_EQ((std::array{a.srcX, a.srcY, a.srcW, a.srcH, a.x, a.y, a.z, a.priority}),
              (std::array{1, 2, 30, 40, 100, 200, 5, 9}));
    EXPECT_EQ(a.alpha, 256);
    EXPECT_EQ(a.visible, 0);
    EXPECT_EQ(a.target, DrawingPage);
    EXPECT_EQ(sprite(4).priority, 0);
    EXPECT_EQ(sprite(4).dirty, 0);
    EXPECT_EQ((std::array{sprite(5).x, sprite(5).y, sprite(5).priority}), (std::array{11, 2, 4}));
    EXPECT_FLOAT_EQ(sprite(5).posScale, 0.5f);
    EXPECT_EQ(sprite(5).dirty, 1);
    EXPECT_EQ((std::array{sprite(6).x, sprite(6).y, sprite(6).z}), (std::array{10, 14, 30}));
    EXPECT_EQ((std::array{sprite(8).z, sprite(8).dirty}), (std::array{40, 0}));  // hidden: never dirty
}

TEST_F(SpriteCommands, ToneAlphaZoomAndKeys) {
    struct Case {
        const char* line;
        int32_t tone;
        uint32_t toneColour;
        int32_t alpha, alphaMode;
        float zoomX, zoomY, zoomZ;
    };
    const Case cases[] = {
        {"CTone 1, 100", 100, 0, 256, AlphaModePlain, 1, 1, 1},
        {"CTone 1, 256", 255, 0xFFFFFF, 256, AlphaModePlain, 1, 1, 1},  // toward white, no visible tone
        {"CTone 1, 384", 127, 0xFFFFFF, 256, AlphaModePlain, 1, 1, 1},
        {"CToneC 1, 0x102030, 9", 9, 0x102030, 256, AlphaModePlain, 1, 1, 1},
        {"CAlpha 1, 128", 255, 0, 128, AlphaModeBlend, 1, 1, 1},
        {"CAlphaM 1, 77, 2", 255, 0, 77, AlphaModeAdd, 1, 1, 1},
        {"CAlphaM 1, 77, 5", 255, 0, 256, AlphaModePlain, 1, 1, 1},     // no such mode: opaque, plain
        {"CReduct 1, 32768", 255, 0, 256, AlphaModePlain, 0.5f, 0.5f, 0.5f},
        {"CReduct 1, -3, 2", 255, 0, 256, AlphaModePlain, -1.5f, -1.5f, -1.5f},  // mirrored
        {"CReduct 1, 5, 0", 255, 0, 256, AlphaModePlain, 1, 1, 1},       // zero denominator: refused
        {"CReductXY 1, 65536, 131072", 255, 0, 256, AlphaModePlain, 1, 2, 1},  // z keeps its value
        {"CReductXY 1, 1, 2, 4, 4", 255, 0, 256, AlphaModePlain, 0.25f, 0.5f, 1},
        {"CReductXY 1, 1, 2, 4, 0", 255, 0, 256, AlphaModePlain, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCRslotsReset();
        run(std::string("CMake 1\n") + c.line);
        const Sprite& s = sprite(1);
        EXPECT_EQ(s.toneLevel, c.tone) << c.line;
        EXPECT_EQ(s.toneColour, c.toneColour) << c.line;
        EXPECT_EQ(s.alpha, c.alpha) << c.line;
        EXPECT_EQ(s.alphaMode, c.alphaMode) << c.line;
        EXPECT_FLOAT_EQ(s.zoomX, c.zoomX) << c.line;
        EXPECT_FLOAT_EQ(s.zoomY, c.zoomY) << c.line;
        EXPECT_FLOAT_EQ(s.zoomZ, c.zoomZ) << c.line;
    }
}

TEST_F(SpriteCommands, GroupsShowHideAndTheVisibilityStack) {
    run("CMake 1\nCMake 2\nCMake 3\nCGroup 1, 1, 1\nCGroup 2, 3, 0\nCGroup 3, 2, 1\n"
        "CShow 1, 1\nCShow 2, 1\nCShow 3, 1\n"
        "CShowGroup 0, 1, 0, 1\n"      // group-out 1: sprites 1 and 2 hidden, pushed
        "@1 = 0\n");
    EXPECT_EQ((std::array{sprite(1).visible, sprite(2).visible, sprite(3).visible}), (std::array{0, 0, 1}));
    EXPECT_EQ(sprite(1).groupOut, 1u);
    SCRslotsReset();
    for (int id = 1; id <= 3; ++id) sprite(id).dirty = 0;
    run("CShowGroup 0, 1, -1, 0\n");   // pop: back as they were
    EXPECT_EQ((std::array{sprite(1).visible, sprite(2).visible, sprite(3).visible}), (std::array{1, 1, 1}));
    EXPECT_EQ((std::array{sprite(1).dirty, sprite(3).dirty}), (std::array{1, 0}));
    SCRslotsReset();
    run("CShowGroup 1, 1, 0, 0\nCShowGroup 0, 1, -1, 0\n");  // group-in 1 hidden; the empty stack keeps them
    EXPECT_EQ((std::array{sprite(1).visible, sprite(2).visible, sprite(3).visible}), (std::array{0, 1, 0}));
    // A fourth push is dropped.
    SPRshowGroup(2, 0, 1, 1);
    SPRshowGroup(2, 0, 1, 1);
    SPRshowGroup(2, 0, 1, 1);
    SPRshowGroup(2, 0, 0, 1);
    EXPECT_EQ(sprite(3).visDepth, 3);
}

TEST_F(SpriteCommands, DrawModesSourcesKeysAndOverlays) {
    run("CMake 1, 0, 0, 0, 10, 10\nCShow 1, 1\n"
        "CDrawMode 1, 2, 1\nCDrawMode 1, 0x10000, 2\nCDrawMode 1, 20, 255\n"
        "CSrc 1, 4, 5, 0, 0\n"         // sw 0 keeps the size
        "CSrcC 1, 0x80000000, 0x80000000, 6, 0x80000000, 3, 0x80000000\n"
        "CCKey 1, 0xFF00FF\nCSurf 1, 12\nCDrawSurf 1, 997\nCOvl 1, 2, 44\n"
        "CMake 2\nCOvl 2, 1, 0\nCOvl 2, 7, 0\n");
    const Sprite& s = sprite(1);
    EXPECT_EQ(s.drawFlags, 0x3u);
    EXPECT_EQ(gRegisters.Register[20], 3);
    EXPECT_EQ((std::array{s.srcX, s.srcY, s.srcW, s.srcH, s.originX, s.originY}), (std::array{4, 5, 6, 10, 3, 0}));
    EXPECT_EQ(s.colourKey, 0xFF00FFu);
    EXPECT_EQ((std::array{s.source, s.target, s.overlayMode, s.followSprite}), (std::array{12, 997, 3, 44}));
    EXPECT_EQ(sprite(2).overlayMode, 2);
}

TEST_F(SpriteCommands, ClipRectanglesAreSharedUntilTheTableIsFull) {
    std::string source = "CMake 1\nCMake 2\nCClip 1, 0, 0, 800, 600\nCClip 2, 1, 2, 3, 4\nCClip 1, 1, 2, 3, 4\n";
    run(source);
    EXPECT_EQ((std::array{sprite(1).clipIndex, sprite(2).clipIndex, gCompositor.ClipRectCount}), (std::array{1, 1, 2}));
    for (int i = 2; i < 16; ++i) EXPECT_EQ(SPRsetClip(1, Rect{i, 0, 10, 10}), i);
    EXPECT_EQ(SPRsetClip(2, Rect{99, 0, 10, 10}), -1);  // the seventeenth is refused
    EXPECT_EQ(sprite(2).clipIndex, 1);
    EXPECT_EQ(SPRsetClip(2, Rect{5, 0, 10, 10}), 5);  // an equal one is still found
}

TEST_F(SpriteCommands, FrameWaitsHoldTheScriptForTheirFrames) {
    run("CMake 1\nCSrcA 1, 3, 8, 9, 2, 2\n@1 = 1\nCSrcAC 1, 0, 1, 1, 0x80000000, 0x80000000, 5, 5\n@2 = 1\n");
    EXPECT_EQ((std::array{sprite(1).srcX, sprite(1).srcW}), (std::array{8, 2}));  // applied at once
    EXPECT_EQ(gRegisters.Register[1], 0);
    frames(2);
    EXPECT_EQ(gRegisters.Register[1], 0);
    frames(1);  // the fourth frame goes on; a 0-frame wait ends at once
    EXPECT_EQ((std::array{gRegisters.Register[1], gRegisters.Register[2], sprite(1).originX}), (std::array{1, 1, 5}));
}

TEST_F(SpriteCommands, ThreadsRunMoveAndStop) {
    run("CMake 5\nCMake 6\nCAnime 5, \"mover\"\nCAnime 6, \"stopper\"\n"
        "CChk 10, 5\nCChk 11, 1499\nCChk 12, -1\nCAChk 13, 5\n"
        "Jump \"wait_here\"\n"
        ":mover\nCChk 20, -1\n:mover_loop\nCPosM 5, 0x10, 3\nWait 1\nJump \"mover_loop\"\n"
        ":stopper\n@30 = @30 + 1\nCAStop 6, 1\n@31 = 1\n"
        ":wait_here\n",
        1);
    EXPECT_EQ((std::array{gRegisters.Register[10], gRegisters.Register[11], gRegisters.Register[12],
                          gRegisters.Register[13]}),
              (std::array{5, -1, 1500, 1}));
    EXPECT_EQ(gRegisters.Register[20], 5);  // the thread ran in the frame it started
    EXPECT_EQ(sprite(5).x, 3);
    EXPECT_EQ((std::array{gRegisters.Register[30], gRegisters.Register[31]}),
              (std::array{1, 0}));  // stopped itself at once
    EXPECT_EQ(gVm.ActiveThreadCount, 1);
    frames(3);
    EXPECT_EQ(sprite(5).x, 12);
    EXPECT_EQ(gRegisters.Register[30], 1);
    // Erasing the sprite ends its thread and takes it off the list.
    SPRfree(5);
    EXPECT_EQ(gVm.ActiveThreadCount, 0);
}

TEST_F(SpriteCommands, AThreadErasingItselfEndsAndTheFiftyFirstIsRefused) {
    run("CMake 7\nCAnime 7, \"self\"\nJump \"done\"\n:self\nCErase 7\n@40 = 1\n:done\n");
    EXPECT_EQ(SPRget(7), nullptr);
    EXPECT_EQ(gRegisters.Register[40], 0);
    // Fifty threads fill the list; the next start is refused and changes nothing.
    for (int id = 0; id < 51; ++id) SPRalloc(id);
    for (int id = 0; id < 50; ++id) ASSERT_EQ(SPRanimStart(id, "t", 0), 1);
    EXPECT_EQ(SPRanimStart(50, "t", 0), 0);
    EXPECT_EQ(sprite(50).fileName[0], '\0');
    EXPECT_EQ(gVm.ActiveThreadCount, ActiveThreadMax);
    EXPECT_EQ(SPRanimStart(MainContextId, "t", 0), 0);
    // A restart keeps its place and tells the call-stack owner.
    int cleared = -1;
    static int* seen = nullptr;
    seen = &cleared;
    SprThreadStartHook = [](int position) { *seen = position; };
    EXPECT_EQ(SPRanimStart(20, "again", 8), 1);
    SprThreadStartHook = nullptr;
    EXPECT_EQ(cleared, 20);
    EXPECT_STREQ(sprite(20).fileName, "again");
}

// A thread that frees or re-makes its own record ends its slice there: the
// statements after it never run (a wait would touch the freed record), and
// the next thread of the list still runs in the same frame.
TEST_F(SpriteCommands, AThreadFreeingOrRemakingItsOwnRecordEndsItsSlice) {
    struct Case {
        const char* statement;
        bool recordLives;     // sprite 7 exists afterwards (fresh, without a thread)
        bool otherRan;        // thread 8 ran after it in the frame
        int32_t threadsLeft;
    };
    const Case cases[] = {
        {"CMake 7, 3", true, true, 1},
        {"CMakeZ 7, 3, 0, 0, 0, 0, 0, 0, 0", true, true, 1},
        {"CErase 7", false, true, 1},
        {"CErase -1", false, false, 0},
        {"CInit", false, false, 0},
    };
    for (const Case& c : cases) {
        SCRslotsReset();
        gRegisters.Register.fill(0);
        run(std::string("CMake 7\nCMake 8\nCAnime 7, \"self\"\nCAnime 8, \"other\"\nJump \"done\"\n"
                        ":self\n") + c.statement +
                "\n@40 = 1\nWait 1\n@41 = 1\n"
                ":other\n@42 = 1\n:other_wait\nWait 1000\nJump \"other_wait\"\n:done\n",
            2);
        EXPECT_EQ((std::array{gRegisters.Register[40], gRegisters.Register[41]}), (std::array{0, 0})) << c.statement;
        ASSERT_EQ(SPRget(7) != nullptr, c.recordLives) << c.statement;
        if (c.recordLives) {
            EXPECT_EQ(sprite(7).source, 3) << c.statement;
            EXPECT_EQ(sprite(7).fileName[0], '\0') << c.statement;
        }
        EXPECT_EQ(VMthreadPosition(7), -1) << c.statement;
        EXPECT_EQ(gRegisters.Register[42], c.otherRan ? 1 : 0) << c.statement;
        EXPECT_EQ(gVm.ActiveThreadCount, c.threadsLeft) << c.statement;
        EXPECT_TRUE(gVm.RunningSprite == nullptr || gVm.RunningSprite == SPRget(gVm.RunningThread)) << c.statement;  // never left dangling
    }
}

TEST_F(SpriteCommands, ExternalThreadsStartAtALabelOfAnotherScript) {
    writeCompiled("other", compile(":go\n@50 = 7\n:stay\nWait 100\nJump \"stay\"\n"));
    run("CMake 9\nCExtAnime 9, \"other.txt\", \"go\"\nCMake 10\nCExtAnime 10, \"other\", \"missing\"\n");
    EXPECT_EQ(gRegisters.Register[50], 7);
    EXPECT_STREQ(sprite(9).fileName, "other.gks");
    EXPECT_EQ(sprite(10).fileName[0], '\0');
    EXPECT_EQ(gVm.ActiveThreadCount, 1);
    SCRslotsReset();
    run("CInit\n");
    EXPECT_EQ((std::array{SPRget(9) == nullptr, gVm.ActiveThreadCount == 0, SPRget(MainContextId) != nullptr}),
              (std::array{true, true, true}));
}

TEST_F(SpriteCommands, EffectModesTakeRecordsThatKeepTheirParameters) {
    run("CMake 4\nCMake 5\nCExtDraw 4, 17\n"
        "CExtPrm 4, 1, 10\nCExtPrm 4, 1, 5, 16\nCExtPrm 4, 2, -7\nCExtPrm 4, 2, 2, 35\nCExtPrm 4, 1, 300, 255\n"
        "CExtPrm 4, 19, 1\nCExtPrm 4, -1, 1\n"  // no such parameters: ignored
        "CExtDraw 5, 6\nCExtPrm 5, 0, 9\nCExtDraw 5, 6\n"
        "CExtDraw 77, 3\nCExtPrm 77, 0, 1\n");
    EXPECT_EQ((std::array{sprite(4).effectMode, sprite(4).effectRecord}), (std::array{18, 1}));
    EXPECT_EQ(gRegisters.Register[300], 15);
    EXPECT_EQ((std::array{CEXTget(1)->param[1], CEXTget(1)->param[2]}), (std::array{15, -3}));  // 35 divides signed
    EXPECT_EQ((std::array{sprite(5).effectMode, sprite(5).effectRecord, CEXTget(2)->param[0]}), (std::array{7, 2, 9}));
    EXPECT_EQ(SPRget(77), nullptr);
    // Mode -1 gives the record back; a sprite without one reads 0. On a
    // missing sprite it frees the records of every vanished sprite.
    SCRslotsReset();
    run("CExtDraw 4, -1\nCExtPrm 4, 1, 301, 255\nCErase 5\nCExtDraw 99, -1\nCMake 6\nCExtDraw 6, 0\n"
        "CExtPrm 6, 1, 302, 255\nCMake 7\nCExtDraw 7, 1\n");
    EXPECT_EQ((std::array{sprite(4).effectMode, sprite(4).effectRecord, gRegisters.Register[301]}),
              (std::array{0, 0, 0}));
    EXPECT_EQ((std::array{sprite(6).effectMode, sprite(6).effectRecord}), (std::array{1, 1}));
    EXPECT_EQ(gRegisters.Register[302], 15);  // the freed record's parameters stay for its next owner
    EXPECT_EQ(sprite(7).effectRecord, 2);     // sprite 5's record, collected
}

TEST_F(SpriteCommands, CommandsOnMissingSpritesAndTheReplayGuard) {
    run("CShow 77, 1\nCPos 77, 1, 2\nCTone 77, 3\nCAlpha 2000, 3\nCMake 1600\nCMake 2\n");
    EXPECT_EQ(SPRget(77), nullptr);
    ASSERT_NE(SPRget(2), nullptr);
    // While the main context replays a history page, guarded commands only read.
    gPlayMode.PlayModeFlags = PlayModeReplay;
    gPlayMode.ReplayThread = SPRget(MainContextId);
    SCRslotsReset();
    run("CShow 2, 1\nCMake 3\nCGroup 2, 5, 5\n");
    gPlayMode.PlayModeFlags = 0;
    gPlayMode.ReplayThread = nullptr;
    EXPECT_EQ(sprite(2).visible, 0);
    EXPECT_EQ(SPRget(3), nullptr);
}

}  // namespace

// The road of one request on the headless runner: a game folder with a packed
// picture and a compiled start script that loads it, makes sprites, shows,
// fades and moves them from a sprite thread.
#include "app/headless_run.h"
#include "fpk_writer.h"
#include "platform/fpk.h"
#include "platform/scrambler.h"
#include "support/png_encode.h"

namespace {

TEST(SpriteCommandsHeadless, AScriptLoadsAPictureAndAnimatesSprites) {
    TempDir game;
    std::filesystem::create_directories(game.path() / "ScrBin");
    const std::string source =
        ":start\nLoadPic 10, \"title\"\nSSize 10, 1, 2\n"
        "CMake 1, 10, 0, 0, 16, 8, 100, 50, 0, 1\nCShow 1, 1\nCAlpha 1, 128\n"
        "CExtDraw 1, 17\nCExtPrm 1, 3, -7\nCExtPrm 1, 3, 2, 35\n"
        "CMake 2, 10, 0, 0, 16, 8, 0, 0, 0, 2\nCShow 2, 1\nCAnime 2, \"mover\"\n"
        ":idle\nWait 1000\nJump \"idle\"\n"
        ":mover\nCPosM 2, 0x30, 2, 1\nCLWrk -1, 0, 8, 16\nCAlpha 2, 255 - @@0\nWait 1\nJump \"mover\"\n";
    std::vector<uint8_t> image;
    ASSERT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, nullptr), 1);
    std::ofstream(game.path() / "ScrBin" / "system.gkx", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    const std::vector<uint8_t> png = encodePng(std::vector<uint32_t>(16 * 8, 0xFF3366CCu), 16, 8);
    SCRAMBLEstartup();
    std::vector<uint8_t> archive;
    std::string error;
    ASSERT_TRUE(FPKbuild("Graph\\", {{"TITLE.PNG", png, true, true}}, archive, error)) << error;
    ASSERT_TRUE(FPKsaveFile((game.path() / "ZOR_Grp.fpk").string(), archive, error)) << error;

    const CommandExecFn wait = CommandTable[CmdWait].exec, jump = CommandTable[CmdJump].exec;
    CommandTable[CmdWait].exec = testWait;
    CommandTable[CmdJump].exec = testJump;
    HeadlessRun run;
    run.gameDir = game.path().string();
    run.frames = 5;
    EngineRunState state;
    const bool ran = HEADrun(run, state, error);
    CommandTable[CmdWait].exec = wait;
    CommandTable[CmdJump].exec = jump;
    ASSERT_TRUE(ran) << error;
    EXPECT_TRUE(state.runningAtLimit);
    EXPECT_EQ((std::array{state.registers[1], state.registers[2]}), (std::array{16, 8}));
    ASSERT_GE(state.sprites.size(), 2u);  // and the main context
    const SpriteState& still = state.sprites[0];
    const SpriteState& mover = state.sprites[1];
    ASSERT_EQ((std::array{still.id, mover.id}), (std::array{1, 2}));
    EXPECT_EQ((std::array{still.surface, still.x, still.y, still.visible, still.alpha}), (std::array{10, 100, 50, 1, 128}));
    EXPECT_EQ((std::array{mover.x, mover.y, mover.alpha}), (std::array{10, 5, 255 - 40}));  // five frames
    // The effect mode and the parameters of the effect record, as the JSON state reports them.
    EXPECT_EQ((std::array{still.effectMode, mover.effectMode}), (std::array{17, -1}));
    EXPECT_EQ(still.effectParams, (std::vector<int32_t>{0, 0, 0, -3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(mover.effectParams.empty());
    const std::string json = HEADstateJson(state);
    EXPECT_NE(json.find("\"alpha\": 128, \"effect_mode\": 17, \"effect_params\": [0,0,0,-3,0,"), std::string::npos);
    EXPECT_NE(json.find("\"effect_mode\": -1, \"effect_params\": []}"), std::string::npos);
}

}  // namespace
