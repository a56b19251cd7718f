// One tick, the message loop, the quit request and the shutdown sequence.
#include <gtest/gtest.h>

#include "host/clock.h"
#include "host/events.h"
#include "host/window.h"
#include "platform/dsl.h"
#include "platform/dsl_wav.h"
#include "platform/media/voices.h"
#include "platform/window/input.h"
#include "platform/media/movie.h"
#include "platform/window/ime.h"
#include "script/shared/global_data.h"
#include "script/shared/registers.h"
#include "shell_fixture.h"

namespace {

int32_t gHookFrame = 0;           // frame at which the hook acts
void (*gHookAction)() = nullptr;  // what it does there
// The argument is the number of the frame about to run, counted from 1. With no action set the
// hook does nothing.
void frameHook(int32_t frame) {
    if (frame == gHookFrame && gHookAction) gHookAction();
}

class Tick : public ShellTest {
protected:
    // The hook's variables are globals and outlive a test, so each test starts with them cleared.
    // The base SetUp must come first, since it prepares the engine state that the hook is then
    // stored in.
    void SetUp() override {
        ShellTest::SetUp();
        gHookFrame = 0;
        gHookAction = nullptr;
        gShell.BeforeLogicFrame = frameHook;
    }
};

// The held-buttons mask each logic frame finds as the frame before left it.
std::vector<uint32_t> gHeldSeen;
void recordHeld(int32_t) { gHeldSeen.push_back(gInput.ButtonMask.held); }

// A tick of one frame grows to 63 here: 62 settle frames and the one asked for.
TEST_F(Tick, FirstTickSettlesFor63FramesClearingTheLatchesOfAllButTheLast) {
    startEngine();
    gInput.InputDeviceEnables = {1, 1, 1};
    INPinit(1);
    HOSTqueueInputEvent({HostEventKind::KeyDown, 0x1C});  // Enter, held through the tick
    gHeldSeen.clear();
    // Takes the place of the frameHook that SetUp installed; there is one hook at a time.
    gShell.BeforeLogicFrame = recordHeld;
    EXPECT_EQ(APPtick(1), 0);
    EXPECT_EQ(gShell.LogicFrameTotal, 63);
    EXPECT_EQ(gFrameClock.TickFramesRun, 63);
    // Frames 1..62 cleared what their poll found; frame 63 kept it.
    EXPECT_EQ(gHeldSeen, std::vector<uint32_t>(63, 0u));
    EXPECT_NE(gInput.ButtonMask.held, 0u);
    EXPECT_EQ(gFrameClock.PresentedFlag, 1);
    EXPECT_EQ(countOf("present"), 0);  // nothing was drawn: nothing presented
    EXPECT_EQ(APPtick(1), 0);          // settled: one frame, latches left alone
    EXPECT_EQ(gShell.LogicFrameTotal, 64);
    EXPECT_NE(gHeldSeen.back(), 0u);
    EXPECT_NE(gInput.ButtonMask.held, 0u);
}

// The break is raised before frame 10, yet that frame still completes and counts. The settle count
// drops from 62 to 52, and the next tick runs those 52 and its own frame: 10 + 52 + 1 = 63.
// Nothing of the first tick's 8 is carried over.
TEST_F(Tick, PageEndStopsTheSettleRunAndTheNextTickResumesIt) {
    startEngine();
    gHookFrame = 10;
    gHookAction = [] { gFrameClock.BreakCatchUp = 1; };
    EXPECT_EQ(APPtick(8), 0);
    EXPECT_EQ(gShell.LogicFrameTotal, 10);
    EXPECT_EQ(gFrameClock.PresentedFlag, 1) << "the tick drew after its run ended";
    EXPECT_EQ(gFrameClock.BreakCatchUp, 0);
    EXPECT_EQ(gShell.SettleCount, 52) << "ten of the 62 settle frames ran";
    EXPECT_EQ(APPtick(1), 0);
    EXPECT_EQ(gShell.LogicFrameTotal, 63);
    EXPECT_EQ(gShell.SettleCount, 0);
}

TEST_F(Tick, ActivationStartsASettleRun) {
    startEngine();
    // Uses up the settle run of the start, so that the 63 frames below can come only from the
    // activation. TickFramesRun counts the last tick alone.
    APPtick(1);
    gWindow.AppActive = 0;
    APPtick(1);  // the frame sees the application inactive
    gWindow.AppActive = 1;
    APPtick(1);
    EXPECT_EQ(gFrameClock.TickFramesRun, 63);
    EXPECT_EQ(gShell.SettleCount, 0);
}

TEST_F(Tick, ReturnsAtOnceWhenTheEngineIsNotRunningOrEnded) {
    startEngine();
    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and the list could not be deduced.
    for (auto stop : {+[] { gWindow.EngineRunning = 0; }, +[] { gWindow.EngineAlive = 0; }}) {
        gWindow.EngineRunning = gWindow.EngineAlive = 1;
        stop();
        // Turning the log on again starts it afresh, so the calls made by startEngine do not
        // count.
        HOSTlogEnable(true);
        EXPECT_EQ(APPtick(4), 1);
        EXPECT_TRUE(HOSTlogCalls().empty()) << "nothing drawn, nothing presented";
        EXPECT_EQ(gShell.LogicFrameTotal, 0);
    }
}

TEST_F(Tick, QuitRequestDestroysTheWindowAtTheNextFrameAndEndsNormally) {
    startEngine();
    gHookFrame = 70;
    // Set before frame 70, the request ends the engine before that frame is counted, which leaves
    // the total at 69.
    gHookAction = [] { REGset(RegQuitRequest, 1); };
    gFrameClock.LastTickTime = HOSTticks();
    EXPECT_EQ(APPrunLoop(), ExitNormal);
    EXPECT_EQ(gShell.LogicFrameTotal, 69);
    EXPECT_EQ(gWindow.EngineAlive, 0);
    EXPECT_EQ(gWindow.EngineRunning, 0);
    EXPECT_FALSE(HOSTwindowState().exists);
    // The shutdown hides the window before it goes, and no tick follows.
    EXPECT_EQ(callsFrom("window hide"), (std::vector<std::string>{"window hide", "window destroy"}));
    EXPECT_EQ(SPRget(MainContextId), nullptr) << "the script system ended";
}

TEST_F(Tick, ShutdownWaitsForTheExitVoiceBeforeTheSoundDeviceGoes) {
    startEngine();
    // The engine start in the fixture opens no sound device, so one is made here for the shutdown
    // to close.
    ASSERT_EQ(DSLcreate(1, 0x800), 1);
    // Half a second of voice: system voice 3, entry 1, chosen by weight (value 27 = 1).
    const std::vector<int16_t> samples(22050, 500);
    wav::write(dir.path() / "bye.wav", wav::pcm(1, 44100, 16, wav::samples16(samples)));
    SVOdefine(3, 1, 1, 1, "bye");
    GBLvalSet(GvalSystemVoiceMode, 1);
    // With mode 1 a positive group such as 3 is played as itself with selector -1.
    gVoices.ExitVoiceId = 3;
    HOSTlogEnable(true);
    const uint32_t start = HOSTticks();
    HOSTpostEvent({HostEventKind::Close});
    EXPECT_EQ(APPrunLoop(), ExitNormal);
    const uint32_t waited = HOSTticks() - start;
    EXPECT_GE(waited, 500u);
    EXPECT_LT(waited, 1000u);
    EXPECT_EQ(callsFrom("window hide"), (std::vector<std::string>{"window hide", "audio close"}));
}

TEST_F(Tick, ClosingInFullScreenLeavesTheFullScreenFlagSet) {
    for (int32_t flagBefore : {1, 0}) {
        // A full reset in each round keeps the second, which starts with the flag clear, from
        // finding the flag that the first one's close left set.
        APPresetEngine();
        APPinitEnv();
        if (flagBefore) GBLflagSet(GflagFullScreen);
        startEngine(1);
        HOSTpostEvent({HostEventKind::Close});
        EXPECT_EQ(APPrunLoop(), ExitNormal);
        EXPECT_EQ(GBLflagGet(GflagFullScreen), 1) << flagBefore;
        EXPECT_EQ(gWindow.FullScreen, 0);
        // One per round, because startEngine restarts the log as its last step.
        EXPECT_EQ(countOf("window place windowed"), 1) << "the window went back to windowed first";
        // The Close event runs the shutdown but does not destroy the window, so it goes by hand
        // before the next round makes another.
        HOSTwindowDestroy();
    }
}

TEST_F(Tick, CloseCommandAndAltF4GoThroughTheScriptsNotTheWindow) {
    startEngine();
    HOSTpostEvent({HostEventKind::CloseCommand});
    gHookFrame = 66;
    // Posted before frame 66, the key lets that frame finish; the quit request it leads to stops
    // the loop before frame 67 counts.
    gHookAction = [] { HOSTpostEvent({HostEventKind::SysKey, 0x3E}); };  // Alt+F4
    gFrameClock.LastTickTime = HOSTticks();
    EXPECT_EQ(APPrunLoop(), ExitNormal);
    EXPECT_EQ(gShell.LogicFrameTotal, 66);  // the close command alone ended nothing; Alt+F4 did, a frame later
    EXPECT_EQ(REGget(RegQuitRequest), 1);
}

TEST(ExitVoice, ArgumentsFollowGlobalValue27) {
    struct Case {
        int32_t group, value27, playGroup, selector;
    };
    // With value 1, a group above 0 is kept and gets selector -1, while 0 and negative groups play
    // their absolute value with -3. With other values the group passes through, sign included, and
    // the value itself is the selector: -4 with 7 stays -4 and 7.
    const Case cases[] = {{5, 1, 5, -1}, {-4, 1, 4, -3}, {0, 1, 0, -3}, {5, 0, 5, 0}, {-4, 7, -4, 7}};
    for (const Case& c : cases) {
        int32_t group = 0, selector = 0;
        APPexitVoiceArgs(c.group, c.value27, group, selector);
        EXPECT_EQ(group, c.playGroup) << c.group << "," << c.value27;
        EXPECT_EQ(selector, c.selector) << c.group << "," << c.value27;
    }
}

TEST(ExitVoice, WaitEndsWhenTheVoiceEndsOrAfterTheLimit) {
    HOSTselectBackend(HostBackend::Headless);
    HOSTclockSet(1000);
    // Slot 7 stays busy for ever and the other slots are idle, so only a wait that asks about slot
    // 7 runs up to the limit. It may overshoot by less than one 8 ms step.
    APPwaitExitVoice([](int32_t slot) { return slot == 7 ? 1 : 0; }, ExitVoiceWaitLimitMs);
    EXPECT_GE(HOSTticks() - 1000, ExitVoiceWaitLimitMs);
    EXPECT_LT(HOSTticks() - 1000, ExitVoiceWaitLimitMs + 8);
    // Static, so that the lambda below can count its calls without a capture.
    static int calls;
    calls = 0;
    HOSTclockSet(0xFFFFFFF0u);  // the wait survives the clock's wrap
    APPwaitExitVoice([](int32_t) { return ++calls <= 3 ? 1 : 0; }, ExitVoiceWaitLimitMs);
    // Three busy answers cost 8 ms each and the fourth ends the wait. The clock then reads 8, and
    // the unsigned difference from 0xFFFFFFF0 is still 24.
    EXPECT_EQ(HOSTticks() - 0xFFFFFFF0u, 24u);
}

}  // namespace
