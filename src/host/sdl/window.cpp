// The SDL backend's window: an SDL window titled by the engine, identified by
// the engine's window class where the platform offers an application id.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "host/sdl/sdl_services.h"

namespace {
SDL_Window* gSdlWindow = nullptr;
bool gSdlVideoStarted = false;
HostFrame gSdlFrame;  // the borders last reported while windowed
bool gSdlCoverDesktop = false;  // full screen made by hand: a borderless window over the desktop

// The size the X server really gave the window, which SDL's own idea may not
// be: asked for full screen with no window manager to grant it, SDL takes the
// desktop size while the window keeps its old one. False when not on X11.
bool realWindowSize(int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!gSdlWindow || !SDL_GetWindowWMInfo(gSdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XSync(info.info.x11.display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

// Where nobody manages the window, X puts it exactly where it is told; SDL's
// own moves do not always reach it then.
void moveResize(int32_t x, int32_t y, int32_t width, int32_t height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(gSdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XSync(info.info.x11.display, False);
}

// The borderless window over the whole desktop (showing the window puts it
// back where SDL last placed it, so showing repeats this).
void coverDesktop() {
    int32_t desktopW = 0, desktopH = 0;
    sdlDesktopSize(desktopW, desktopH);
    SDL_SetWindowSize(gSdlWindow, desktopW, desktopH);
    SDL_SetWindowPosition(gSdlWindow, 0, 0);
    moveResize(0, 0, desktopW, desktopH);
}

// Full screen as the window manager grants it; without one, a borderless
// window that covers the desktop, so the page is letterboxed into the size
// the window really has.
void enterFullScreen() {
    SDL_SetWindowFullscreen(gSdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    int32_t desktopW = 0, desktopH = 0, realW = 0, realH = 0;
    sdlDesktopSize(desktopW, desktopH);
    if (!realWindowSize(realW, realH) || (realW == desktopW && realH == desktopH)) return;
    SDL_SetWindowFullscreen(gSdlWindow, 0);
    SDL_SetWindowBordered(gSdlWindow, SDL_FALSE);
    gSdlCoverDesktop = true;
    coverDesktop();
}

bool startVideo() {
    if (gSdlVideoStarted) return true;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing is the engine's decision
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // the game never keeps the screen saver away
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    SDL_StopTextInput();  // the IME layer turns text input on when a script asks
    gSdlVideoStarted = true;
    return true;
}
}  // namespace

SDL_Window* sdlWindowHandle() { return gSdlWindow; }

bool sdlWindowCreate(const std::string& utf8Title, const std::string& identity) {
    setenv("SDL_VIDEO_X11_WMCLASS", identity.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", identity.c_str(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, identity.c_str());
    if (!startVideo()) return false;
    gSdlWindow = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                  SDL_WINDOW_HIDDEN);
    return gSdlWindow != nullptr;
}

void sdlWindowDestroy() {
    sdlVideoClose();
    if (gSdlWindow) SDL_DestroyWindow(gSdlWindow);
    gSdlWindow = nullptr;
    gSdlCoverDesktop = false;
}

void sdlWindowShow(bool visible) {
    if (!gSdlWindow) return;
    if (visible) {
        SDL_ShowWindow(gSdlWindow);
        if (gSdlCoverDesktop) coverDesktop();
    } else {
        SDL_HideWindow(gSdlWindow);
    }
}

void sdlWindowPlace(bool fullScreen, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!gSdlWindow) return;
    if (fullScreen) {
        if (!gSdlCoverDesktop) enterFullScreen();
        return;
    }
    SDL_SetWindowFullscreen(gSdlWindow, 0);
    const bool covered = gSdlCoverDesktop;
    if (covered) SDL_SetWindowBordered(gSdlWindow, SDL_TRUE);
    gSdlCoverDesktop = false;
    SDL_SetWindowSize(gSdlWindow, width, height);
    // SDL places the client area: the outer corner lies one frame further out.
    const HostFrame frame = sdlWindowFrame();
    SDL_SetWindowPosition(gSdlWindow, x + frame.left, y + frame.top);
    if (covered) moveResize(x + frame.left, y + frame.top, width, height);
}

HostFrame sdlWindowFrame() {
    if (!gSdlWindow || gSdlCoverDesktop || (SDL_GetWindowFlags(gSdlWindow) & SDL_WINDOW_FULLSCREEN)) return gSdlFrame;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(gSdlWindow, &top, &left, &bottom, &right) == 0 && (top | left | bottom | right) != 0)
        gSdlFrame = HostFrame{left, top, right, bottom};
    return gSdlFrame;
}

HostRect sdlDesktopWorkArea() {
    SDL_Rect usable;
    if (startVideo() && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        return HostRect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    int32_t width = 0, height = 0;
    sdlDesktopSize(width, height);
    return HostRect{0, 0, width, height};
}

void sdlWindowSetTitle(const std::string& utf8Title) {
    if (gSdlWindow) SDL_SetWindowTitle(gSdlWindow, utf8Title.c_str());
}

void sdlWindowSetPointer(int32_t x, int32_t y) {
    if (!gSdlWindow) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(gSdlWindow, &w, &h);
    // The page is scaled into the window in full screen; the pointer follows it.
    SDL_WarpMouseInWindow(gSdlWindow, w > 0 ? x * w / 800 : x, h > 0 ? y * h / 600 : y);
}

void sdlDesktopSize(int32_t& width, int32_t& height) {
    SDL_DisplayMode mode;
    if (startVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        width = 800;
        height = 600;
    }
}

void sdlWindowUpdateState(HostWindowState& state) {
    if (!gSdlWindow) return;
    const uint32_t flags = SDL_GetWindowFlags(gSdlWindow);
    state.visible = (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0;
    state.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    state.frame = sdlWindowFrame();
    if (!(flags & SDL_WINDOW_FULLSCREEN) && !gSdlCoverDesktop) {  // where the player may have moved it
        int x = 0, y = 0;
        SDL_GetWindowPosition(gSdlWindow, &x, &y);
        state.x = x - state.frame.left;
        state.y = y - state.frame.top;
    }
    state.title = SDL_GetWindowTitle(gSdlWindow);
}
