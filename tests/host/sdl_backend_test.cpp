// The SDL backend started under SDL's dummy drivers: window, events, the
// streaming-texture present, the key map, and the engine's loop on it.
#include <gtest/gtest.h>

#include "support/idle_script.h"

#include <cstdlib>
#include <vector>

#include "app/headless_run.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "host/backend.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/process.h"
#include "host/sdl/sdl_services.h"
#include "host/video.h"
#include "host/window.h"
#include "platform/window/window.h"
#include "script/shared/registers.h"
#include "support/fresh_engine.h"
#include "support/restore.h"
#include "support/temp_dir.h"

namespace {

class SdlBackend : public EngineTest {
protected:
    void SetUp() override { HOSTselectBackend(HostBackend::Sdl); }
    void TearDown() override {
        HOSTprocessEnd();
        HOSTselectBackend(HostBackend::Headless);  // the engine's reset and later tests run headless
    }
    ScopedProcessPlace place;  // start-up moves into a game folder that goes with the test
    ScopedEnv video{"SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "dummy"};
    ScopedEnv audio{"SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy"};
    // The SDL backend's instance lock is per user: give each test its own
    // runtime folder so parallel tests (and a running game) do not meet.
    TempDir runtime;
    ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", runtime.path().c_str()};
};

TEST_F(SdlBackend, WallClockIsTheSystemsAndNoSeedIsFixed) {
    EXPECT_FALSE(HOSTfixedSeed().has_value());
    const HostDateTime utc = HOSTutcTime();
    EXPECT_GE(utc.year, 2024);
    EXPECT_TRUE(utc.month >= 1 && utc.month <= 12 && utc.day >= 1 && utc.day <= 31 && utc.weekday <= 6);
}

TEST_F(SdlBackend, WindowAndStreamingTexturePresent) {
    ASSERT_TRUE(HOSTwindowCreate("Velmora", WindowClassName));
    EXPECT_FALSE(HOSTwindowCreate("Velmora", WindowClassName));  // one window only
    HOSTwindowPlace(false, 10, 10, 800, 600);
    HOSTwindowShow(true);
    ASSERT_TRUE(HOSTvideoOpen(800, 600));
    std::vector<uint32_t> page(800 * 600, 0x336699);
    EXPECT_TRUE(HOSTvideoPresent(page.data(), 800, nullptr));
    const HostRect rect{100, 100, 200, 150};
    EXPECT_TRUE(HOSTvideoPresent(page.data(), 800, &rect));
    HOSTwindowPlace(true, 0, 0, 1024, 768);
    EXPECT_TRUE(HOSTvideoPresent(page.data(), 800, &rect));
    HOSTpeekEvent();  // pumping SDL's queue is harmless
    EXPECT_EQ(HOSTwindowState().title, "Velmora");
    HOSTwindowDestroy();
    EXPECT_FALSE(HOSTwindowState().exists);
    EXPECT_FALSE(HOSTvideoPresent(page.data(), 800, nullptr));
}

TEST_F(SdlBackend, KeysMapToPcScanCodes) {
    struct Case {
        int32_t sdl, pc;
    };
    // SDL's scancode numbers (USB usage ids) on the left.
    const Case cases[] = {{41, 0x01} /* Escape */, {4, 0x1E} /* A */,       {29, 0x2C} /* Z */,
                          {40, 0x1C} /* Return */, {61, 0x3E} /* F4 */,     {69, 0x58} /* F12 */,
                          {82, 0xC8} /* Up */,     {88, 0x9C} /* keypad Enter */, {228, 0x9D} /* right Ctrl */,
                          {44, 0x39} /* Space */,  {104, 0} /* F13: none */, {-1, 0}, {512, 0}};
    for (const Case& c : cases) EXPECT_EQ(sdlPcScanCode(c.sdl), c.pc) << c.sdl;
}

TEST_F(SdlBackend, EngineStartsAndFailsWithoutTheMainScript) {
    TempDir dir;
    HOSTsetExecutablePath((dir.path() / "velmora").string());
    EXPECT_EQ(WinMain(1, 0, "", 1), ExitEngineFailed);
    EXPECT_TRUE(HOSTwindowState().exists);  // made through SDL; the process end takes it
}

TEST_F(SdlBackend, LoopRunsOnTheRealClockUntilTheQuitRequest) {
    TempDir dir;
    HOSTsetExecutablePath((dir.path() / "velmora").string());
    APPinitEnv();
    ASSERT_EQ(WNDcreate(), 1);
    IdleMainScript idle(dir.path());
    ASSERT_TRUE(idle.start());
    gWindow.EngineAlive = gWindow.EngineRunning = 1;
    gShell.BeforeLogicFrame = [](int32_t frame) {
        if (frame == 66) REGset(RegQuitRequest, 1);
    };
    EXPECT_EQ(APPrunLoop(), ExitNormal);
    EXPECT_EQ(gShell.LogicFrameTotal, 65);
    EXPECT_FALSE(HOSTwindowState().exists);
}

}  // namespace
