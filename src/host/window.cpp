// The host window, served by the backend chosen at start-up; both keep the
// state record that HOSTwindowState reports.
#include "host/window.h"

#include "host/backend.h"
#include "host/call_log.h"
#include "host/events.h"
#include "host/sdl/sdl_services.h"

namespace {
// The window's state; both backends keep it.
HostWindowState gHostWindow;
// A test armed the next create to fail (kept across the engine reset, so that
// a test may arm it before a run; the create it fails uses it up).
bool gFailNextCreate = false;

// The desktop the headless backend stands for: its work area and the frame
// a window manager would draw (tests and the runner choose them).
struct HeadlessDesktop {
    HostRect workArea{0, 0, 1024, 768};
    HostFrame frame;
};
HeadlessDesktop gHeadlessDesktop;

bool isSdl() { return HOSTbackend() == HostBackend::Sdl; }
}  // namespace

bool HOSTwindowCreate(const std::string& utf8Title, const std::string& identity) {
    HOSTlogCall("window create");
    HostWindowState& state = gHostWindow;
    if (state.exists) return false;  // one top-level window only
    if (gFailNextCreate) {
        gFailNextCreate = false;
        return false;
    }
    if (isSdl() && !sdlWindowCreate(utf8Title, identity)) return false;
    state = HostWindowState{};
    state.exists = true;
    state.frame = gHeadlessDesktop.frame;
    state.title = utf8Title;
    state.identity = identity;
    return true;
}

void HOSTwindowDestroy() {
    HostWindowState& state = gHostWindow;
    if (!state.exists) return;
    HOSTlogCall("window destroy");
    if (isSdl()) sdlWindowDestroy();
    state = HostWindowState{};
}

void HOSTwindowShow(bool visible) {
    HostWindowState& state = gHostWindow;
    if (!state.exists) return;
    HOSTlogCall(visible ? "window show" : "window hide");
    if (isSdl()) sdlWindowShow(visible);
    state.visible = visible;
    state.focused = visible;
}

void HOSTwindowSetFocus(bool focused) {
    HostWindowState& state = gHostWindow;
    if (state.exists && !isSdl()) state.focused = focused && state.visible;
}

void HOSTwindowPlace(bool fullScreen, int32_t x, int32_t y, int32_t width, int32_t height) {
    HostWindowState& state = gHostWindow;
    if (!state.exists) return;
    HOSTlogCall(fullScreen ? "window place full screen" : "window place windowed");
    if (isSdl()) sdlWindowPlace(fullScreen, x, y, width, height);
    state.fullScreen = fullScreen;
    state.x = x;
    state.y = y;
    state.width = width;
    state.height = height;
}

void HOSTwindowSetTitle(const std::string& utf8Title) {
    HostWindowState& state = gHostWindow;
    if (!state.exists) return;
    if (isSdl()) sdlWindowSetTitle(utf8Title);
    state.title = utf8Title;
}

void HOSTwindowSetPointer(int32_t x, int32_t y) {
    HostWindowState& state = gHostWindow;
    if (!state.exists) return;
    HOSTlogCall("pointer set");
    if (isSdl()) sdlWindowSetPointer(x, y);
    state.pointerX = x;
    state.pointerY = y;
}

void HOSTdesktopSize(int32_t& width, int32_t& height) {
    if (isSdl()) {
        sdlDesktopSize(width, height);
    } else {
        width = 1024;
        height = 768;
    }
}

HostRect HOSTdesktopWorkArea() {
    if (isSdl()) return sdlDesktopWorkArea();
    return gHeadlessDesktop.workArea;
}

void HOSTsetHeadlessDesktop(const HostRect& workArea, const HostFrame& frame) {
    gHeadlessDesktop.workArea = workArea;
    gHeadlessDesktop.frame = frame;
    gHostWindow.frame = frame;
}

void HOSTwindowUserMove(int32_t x, int32_t y) {
    HostWindowState& state = gHostWindow;
    if (!state.exists || isSdl()) return;
    state.x = x;
    state.y = y;
    HOSTpostEvent({HostEventKind::Move, x, y});
}

HostWindowState HOSTwindowState() {
    HostWindowState state = gHostWindow;
    if (isSdl() && state.exists) sdlWindowUpdateState(state);
    return state;
}

void HOSTwindowFailNextCreate() { gFailNextCreate = true; }

void HOSTwindowReset() {
    HOSTwindowDestroy();
    gHostWindow = {};
}

void HOSTheadlessDesktopReset() { gHeadlessDesktop = {}; }
