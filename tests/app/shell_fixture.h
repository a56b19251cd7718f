// A fixture for the shell's tests: a fresh engine on the headless backend,
// with a program folder and the main window made as start-up makes them,
// and the host's call log on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "display/display_device.h"
#include "host/backend.h"
#include "host/call_log.h"
#include "host/process.h"
#include "platform/frame_clock.h"
#include "platform/media/voices.h"
#include "platform/window/window.h"
#include "script/shared/global_data.h"
#include "support/fresh_engine.h"
#include "support/idle_script.h"
#include "support/restore.h"
#include "support/temp_dir.h"

#include <memory>

class ShellTest : public EngineTest {
protected:
    void SetUp() override {
        HOSTsetExecutablePath((dir.path() / "velmora").string());
        APPinitEnv();
        gDisplay.ScreenWidth = 800;
        gDisplay.ScreenHeight = 600;
        GBLflagSet(GflagFullScreen);
        HOSTlogEnable(true);
    }
    void TearDown() override {
        idleScript.reset();
        HOSTprocessEnd();
        HOSTlogEnable(false);
    }
    // Makes the window and marks the engine started, as WinMain does before its loop.
    void startEngine(int32_t fullScreen = 0) {
        gWindow.FullScreen = fullScreen;
        ASSERT_EQ(WNDcreate(), 1);
        idleScript.reset();
        idleScript = std::make_unique<IdleMainScript>(dir.path());
        ASSERT_TRUE(idleScript->start());
        gWindow.EngineAlive = 1;
        gWindow.EngineRunning = 1;
        HOSTlogEnable(true);
    }
    // How often the host was asked for `call` since the log was turned on.
    static long countOf(const char* call) {
        const auto& calls = HOSTlogCalls();
        return std::count(calls.begin(), calls.end(), std::string(call));
    }
    // The host calls from the first `from` on.
    static std::vector<std::string> callsFrom(const char* from) {
        const auto& calls = HOSTlogCalls();
        auto first = std::find(calls.begin(), calls.end(), std::string(from));
        return {first, calls.end()};
    }
    ScopedProcessPlace place;  // start-up moves into the folder, which goes with the test
    TempDir dir;
    std::unique_ptr<IdleMainScript> idleScript;
};
