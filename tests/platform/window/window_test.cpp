// The main window: the display-mode switch and its completion message, the
// guarded Alt+Enter, the close command queuing events for the scripts,
// Alt+F4, activation and the settle run, and the windowed position.
#include <vector>

#include "app/shell_fixture.h"
#include "host/message_box.h"
#include "host/window.h"
#include "platform/message_box.h"
#include "platform/window/input.h"
#include "script/shared/global_data.h"
#include "script/shared/registers.h"
#include "script/system/system_events.h"

namespace {

constexpr int kScanReturn = 0x1C, kScanF4 = 0x3E;

class WindowTest : public ShellTest {
protected:
    // Hands every queued window event to the procedure, as the loop does.
    static void dispatch() {
        HostEvent e;
        while (HOSTtakeEvent(e)) WNDproc(e);
    }
};

TEST_F(WindowTest, AltEnterSwitchesBothWaysThroughTheCompletionMessage) {
    startEngine(1);
    struct Step {
        int32_t fullScreenAfter;
        int32_t fullScreenFlag;
    };
    for (const Step& step : {Step{0, 0}, Step{1, 1}}) {
        REGset(RegModeSwitched, 0);
        gWindow.SettleRequest = 0;
        gInput.ButtonMask.held = 0x10;
        WNDproc({HostEventKind::SysKey, kScanReturn});
        EXPECT_EQ(gWindow.FullScreen, step.fullScreenAfter);
        EXPECT_EQ(gWindow.ModeSwitchGuard, 1);
        EXPECT_EQ(gDisplay.DisplaySwitching, 1);
        EXPECT_EQ(gWindow.EngineRunning, 1);
        EXPECT_EQ(gWindow.SettleRequest, 1);
        EXPECT_EQ(gInput.ButtonMask.held, 0u);
        EXPECT_FALSE(HOSTwindowState().visible) << "hidden until the switch completes";
        WNDproc({HostEventKind::SysKey, kScanReturn});  // a second request while one waits: nothing
        EXPECT_EQ(gWindow.FullScreen, step.fullScreenAfter);
        dispatch();
        EXPECT_EQ(gWindow.ModeSwitchGuard, 0);
        EXPECT_EQ(gDisplay.DisplaySwitching, 0);
        EXPECT_EQ(GBLflagGet(GflagFullScreen), step.fullScreenFlag);
        EXPECT_EQ(REGget(RegModeSwitched), 1);
        EXPECT_TRUE(HOSTwindowState().visible);
        EXPECT_EQ(HOSTwindowState().fullScreen, step.fullScreenAfter == 1);
    }
}

TEST_F(WindowTest, AltEnterOnlyWhileAliveAndKeepsTheRunningState) {
    startEngine(0);
    struct Case {
        const char* name;
        int32_t alive, quitting, running;
        int32_t switches;
    };
    const Case cases[] = {
        {"alive", 1, 0, 1, 1},
        {"stopped stays stopped", 1, 0, 0, 1},
        {"quitting", 1, 1, 0, 0},
        {"after shutdown", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        gWindow.FullScreen = 0;
        gWindow.ModeSwitchGuard = 0;
        gWindow.EngineAlive = c.alive;
        gWindow.QuitInProgress = c.quitting;
        gWindow.EngineRunning = c.running;
        WNDproc({HostEventKind::SysKey, kScanReturn});
        EXPECT_EQ(gWindow.FullScreen, c.switches) << c.name;
        EXPECT_EQ(gWindow.EngineRunning, c.running) << c.name;
        HOSTclearEvents();
    }
    gWindow.EngineAlive = 1;
    gWindow.QuitInProgress = 0;
}

struct TableCall {
    int32_t op, group, n, value;
};
std::vector<TableCall> gCalls;
int32_t gGroupWord = 0;
int32_t recordTable(int32_t op, int32_t group, int32_t n, int32_t* value) {
    gCalls.push_back({op, group, n, value ? *value : 0});
    return op == 2 ? gGroupWord : 0;
}

TEST_F(WindowTest, CloseCommandQueuesEventsForTheScripts) {
    startEngine(0);
    WNDexcTable = recordTable;
    struct Case {
        const char* name;
        int32_t quit, groupWord;
        std::vector<int32_t> events;
    };
    const Case cases[] = {
        {"menu closed", 0, 0, {0x101}},
        {"menu open", 0, 0x40000000, {0x1F1, 0x101}},
        {"quit already asked", 1, 0x40000000, {}},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        gGroupWord = c.groupWord;
        REGset(RegQuitRequest, c.quit);
        WNDproc({HostEventKind::CloseCommand});
        std::vector<int32_t> events;
        for (const TableCall& call : gCalls)
            if (call.op == 19) {
                EXPECT_EQ(call.group, -1);
                EXPECT_EQ(call.n, -1);
                events.push_back(call.value);
            }
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_EQ(gWindow.MainWindow, 1) << "the window stays";
    }
    WNDexcTable = EXCtable;
}

TEST_F(WindowTest, AltF4AsksToQuitAndTheNextFrameCloses) {
    startEngine(0);
    WNDproc({HostEventKind::SysKey, kScanF4});
    EXPECT_EQ(REGget(RegQuitRequest), 1);
    EXPECT_EQ(gWindow.MainWindow, 1);
    APPtick(1);
    EXPECT_EQ(gWindow.MainWindow, 0);
    EXPECT_EQ(gWindow.EngineAlive, 0);
}

TEST_F(WindowTest, RegainingActivationRunsTheSettleFrames) {
    startEngine(1);
    APPtick(1);
    EXPECT_EQ(gFrameClock.TickFramesRun, 63) << "the first tick settles";
    WNDproc({HostEventKind::ActivateApp, 0});
    EXPECT_EQ(gWindow.FullScreen, 0) << "losing activation in full screen drops to windowed";
    dispatch();
    gWindow.SettleRequest = 0;  // the switch's own request is not what is tested here
    APPtick(1);
    EXPECT_EQ(gFrameClock.TickFramesRun, 1);
    WNDproc({HostEventKind::ActivateApp, 1});
    APPtick(1);
    EXPECT_EQ(gFrameClock.TickFramesRun, 63);
    EXPECT_EQ(gShell.SettleCount, 0);
    APPtick(1);
    EXPECT_EQ(gFrameClock.TickFramesRun, 1);
}

TEST_F(WindowTest, WindowedPositionIsStoredAndPulledBackOnScreen) {
    struct Case {
        const char* name;
        int32_t value11, value12;
        int32_t x, y;
        bool stored;
    };
    const Case cases[] = {
        {"first start: centred", 0, 0, (1024 - 800) / 2, (768 - 600) / 2, true},
        {"caption above the screen", GvalWindowBias + 50, GvalWindowBias - 500, 50, 0, true},
        {"middle left of the screen", GvalWindowBias - 500, GvalWindowBias + 10, 0, 10, true},
        {"below the screen, x still reachable", GvalWindowBias - 300, GvalWindowBias + 800, -300, 768 - 600, true},
        {"kept as it is", GvalWindowBias - 200, GvalWindowBias + 20, -200, 20, false},
    };
    for (const Case& c : cases) {
        GBLvalSet(GvalWindowX, c.value11);
        GBLvalSet(GvalWindowY, c.value12);
        int32_t x = 0, y = 0;
        ASSERT_EQ(WNDcalcPos(&x, &y), 1);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        if (c.stored) {
            EXPECT_EQ(GBLvalGet(GvalWindowX), c.x + GvalWindowBias) << c.name;
            EXPECT_EQ(GBLvalGet(GvalWindowY), c.y + GvalWindowBias) << c.name;
        } else {
            EXPECT_EQ(GBLvalGet(GvalWindowX), c.value11) << c.name;
        }
    }
    // A move of the running windowed window is saved; in full screen it is not.
    startEngine(0);
    WNDproc({HostEventKind::Move, 123, 45});
    EXPECT_EQ(GBLvalGet(GvalWindowX), 123 + GvalWindowBias);
    EXPECT_EQ(GBLvalGet(GvalWindowY), 45 + GvalWindowBias);
    WNDplace();
    EXPECT_EQ(HOSTwindowState().x, 123);
    gWindow.FullScreen = 1;
    WNDproc({HostEventKind::Move, 0, 0});
    EXPECT_EQ(GBLvalGet(GvalWindowX), 123 + GvalWindowBias);
}

// A loss of activation the program caused itself never drops full screen:
// the late one from hiding the window during a switch (a window manager
// reports it after the switch has completed), and the one to a message box
// of ours. Once the window is active again, a real loss drops it as before.
TEST_F(WindowTest, OwnFocusLossesKeepFullScreen) {
    struct Case {
        const char* name;
        void (*cause)();
    };
    const Case cases[] = {
        {"the switch's own hide",
         [] {
             WNDproc({HostEventKind::SysKey, kScanReturn});  // to windowed
             dispatch();
             WNDproc({HostEventKind::ActivateApp, 1});
             WNDproc({HostEventKind::SysKey, kScanReturn});  // and back to full screen
             dispatch();
         }},
        {"a message box of ours",
         [] {
             HOSTqueueBoxAnswer(BoxAnswer::Ok);
             HOSTwindowSetFocus(false);  // the box has it
             WNDmessageBox("Label label not found.\n");
         }},
    };
    for (const Case& c : cases) {
        startEngine(1);
        c.cause();
        ASSERT_EQ(gWindow.FullScreen, 1) << c.name;
        WNDproc({HostEventKind::ActivateApp, 0});
        dispatch();
        EXPECT_EQ(gWindow.FullScreen, 1) << c.name;
        WNDproc({HostEventKind::ActivateApp, 1});
        WNDproc({HostEventKind::ActivateApp, 0});  // another program now
        dispatch();
        EXPECT_EQ(gWindow.FullScreen, 0) << c.name;
        TearDown();
        SetUp();
    }
}

// With a window manager: its frame widens the outer window and its panels
// narrow the work area; the pull-back tests measure against both.
TEST_F(WindowTest, PlacementUsesTheWorkAreaAndTheFrame) {
    const HostFrame frame{4, 28, 4, 4};  // sides of 4, a caption of 24 above the client
    const HostRect work{0, 32, 1024, 768};  // a panel of 32 at the top
    struct Case {
        const char* name;
        int32_t value11, value12;
        int32_t x, y;
    };
    const Case cases[] = {
        {"first start: the outer window centred", 0, 0, (1024 - 808) / 2, (768 - 632) / 2},
        {"caption under the panel", 0x10000 + 50, 0x10000 + 10, 50, 32},
        {"caption's middle just below the panel", 0x10000 + 50, 0x10000 + 17, 50, 17},
        {"below the work area", 0x10000 + 50, 0x10000 + 760, 50, 768 - 632},
        {"client's middle right of the work area", 0x10000 + 620, 0x10000 + 40, 1024 - 808, 40},
    };
    HOSTsetHeadlessDesktop(work, frame);
    for (const Case& c : cases) {
        GBLvalSet(11, c.value11);
        GBLvalSet(12, c.value12);
        int32_t x = 0, y = 0;
        ASSERT_EQ(WNDcalcPos(&x, &y), 1);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
    HOSTsetHeadlessDesktop(HostRect{0, 0, 1024, 768}, HostFrame{});
}

// A window the player moved comes back where the player left it after
// Alt+Enter twice, whether or not its move event was seen first.
TEST_F(WindowTest, FullScreenAndBackKeepsWhereThePlayerMovedTheWindow) {
    for (const bool moveSeen : {true, false}) {
        if (!moveSeen) {  // a fresh engine for the second run
            TearDown();
            SetUp();
        }
        startEngine(0);
        dispatch();
        HOSTwindowUserMove(300, 200);
        if (moveSeen) dispatch();
        else HOSTclearEvents();
        WNDproc({HostEventKind::SysKey, kScanReturn});
        dispatch();
        ASSERT_EQ(gWindow.FullScreen, 1);
        WNDproc({HostEventKind::SysKey, kScanReturn});
        dispatch();
        ASSERT_EQ(gWindow.FullScreen, 0);
        EXPECT_EQ(HOSTwindowState().x, 300) << moveSeen;
        EXPECT_EQ(HOSTwindowState().y, 200) << moveSeen;
    }
}

}  // namespace
