// A fresh input layer on the headless host: devices made, the window shown
// (and so the active one), the pointer inside the page, and helpers that
// queue device events and run logic frames.
#pragma once

#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "display/display_device.h"
#include "host/backend.h"
#include "host/events.h"
#include "host/window.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "script/shared/play_mode.h"
#include "support/fresh_engine.h"

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        gDisplay.ScreenWidth = 800;
        gDisplay.ScreenHeight = 600;
        gDisplay.DesktopWidth = 1024;
        gDisplay.DesktopHeight = 768;
        gInput.InputDeviceEnables = {1, 1, 1};
        HOSTwindowCreate("input", WindowClassName);
        HOSTwindowShow(true);
        INPinit(1);
        mouse(100, 100);
        frame();
    }
    static void event(HostEventKind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
        HOSTqueueInputEvent({kind, a, b, c});
    }
    static void keyDown(int32_t scan) { event(HostEventKind::KeyDown, scan); }
    static void keyUp(int32_t scan) { event(HostEventKind::KeyUp, scan); }
    static void mouse(int32_t x, int32_t y) { event(HostEventKind::MouseMove, x, y); }
    static void frame() { INPupdate(); }
};
