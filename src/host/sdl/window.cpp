// The SDL backend's window: an SDL window titled by the engine, identified by
// the engine's window class where the platform offers an application id.
#include <SDL.h>

#include <cstdlib>

#include "host/sdl/sdl_services.h"

namespace {
SDL_Window* gWindow = nullptr;
bool gVideoStarted = false;

bool startVideo() {
    if (gVideoStarted) return true;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing is the engine's decision
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    SDL_StopTextInput();  // the IME layer turns text input on when a script asks
    gVideoStarted = true;
    return true;
}
}  // namespace

SDL_Window* sdlWindowHandle() { return gWindow; }

bool sdlWindowCreate(const std::string& utf8Title, const std::string& identity) {
    setenv("SDL_VIDEO_X11_WMCLASS", identity.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", identity.c_str(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, identity.c_str());
    if (!startVideo()) return false;
    gWindow = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                               SDL_WINDOW_HIDDEN);
    return gWindow != nullptr;
}

void sdlWindowDestroy() {
    sdlVideoClose();
    if (gWindow) SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
}

void sdlWindowShow(bool visible) {
    if (!gWindow) return;
    if (visible) {
        SDL_ShowWindow(gWindow);
    } else {
        SDL_HideWindow(gWindow);
    }
}

void sdlWindowPlace(bool fullScreen, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!gWindow) return;
    if (fullScreen) {
        SDL_SetWindowFullscreen(gWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(gWindow, 0);
    SDL_SetWindowSize(gWindow, width, height);
    SDL_SetWindowPosition(gWindow, x, y);
}

void sdlWindowSetTitle(const std::string& utf8Title) {
    if (gWindow) SDL_SetWindowTitle(gWindow, utf8Title.c_str());
}

void sdlWindowSetPointer(int32_t x, int32_t y) {
    if (!gWindow) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(gWindow, &w, &h);
    // The page is scaled into the window in full screen; the pointer follows it.
    SDL_WarpMouseInWindow(gWindow, w > 0 ? x * w / 800 : x, h > 0 ? y * h / 600 : y);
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
    if (!gWindow) return;
    const uint32_t flags = SDL_GetWindowFlags(gWindow);
    state.visible = (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0;
    state.title = SDL_GetWindowTitle(gWindow);
}
