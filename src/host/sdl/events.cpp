// The SDL backend's events: SDL events become window events (close, activation,
// paint, Alt keys, wheel) and device events (PC scan codes, mouse, joysticks).
#include <SDL.h>

#include <array>

#include "host/cursor.h"
#include "host/events.h"
#include "host/sdl/sdl_services.h"

// Defined in window.cpp and declared here because sdl_services.h does not list it; the two
// declarations must agree.
SDL_Window* sdlWindowHandle();

namespace {

// SDL scancodes and the PC scan codes (DirectInput numbering) they stand for.
struct ScanPair {
    SDL_Scancode sdl;
    uint8_t pc;
};
// The order of entries is free, since buildScanTable indexes by SDL scancode. Two SDL keys may
// share a PC code, as BACKSLASH and NONUSHASH share 0x2B. Some keys have their twin's code plus
// 0x80: Return is 0x1C and keypad Enter 0x9C, left Ctrl 0x1D and right Ctrl 0x9D.
constexpr ScanPair kScanPairs[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_LANG5, 0x94}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
};

// Turns the pair list into a direct lookup. Scancodes that are not listed keep 0, which
// sdlPcScanCode passes on as "no code". If an SDL scancode were listed twice, the later entry
// would win.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> buildScanTable() {
    std::array<uint8_t, SDL_NUM_SCANCODES> table{};
    for (const ScanPair& pair : kScanPairs) table[pair.sdl] = pair.pc;
    return table;
}
// Built at compile time, so a pair whose scancode lies outside the array stops the build.
constexpr auto kScanTable = buildScanTable();

// The device numbering puts right before middle, while SDL numbers the middle button 2 and the
// right one 3. Other buttons give -1, which sdlPumpEvents drops.
int32_t mouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// Window coordinates to the 800x600 page: SDL already maps them while a
// renderer with a logical size exists; without one the window is scaled here.
void toPage(int32_t& x, int32_t& y) {
    SDL_Window* window = sdlWindowHandle();
    if (!window || SDL_GetRenderer(window)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // In a 1600x1200 window the point (400, 300) becomes (200, 150). The multiplication comes
    // first, because x / w in integers would be 0 across nearly the whole window. The size test
    // keeps a zero size from dividing.
    if (w > 0 && h > 0 && (w != 800 || h != 600)) {
        x = x * 800 / w;
        y = y * 600 / h;
    }
}

// Translates window changes into posted window events. Leaving the window is the exception: it
// goes to the input queue, because it is reported as a mouse position.
void windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: HOSTpostEvent({HostEventKind::CloseCommand}); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Both focus cases post Activate first and ActivateApp second, with 1 for gained and 0
            // for lost.
            HOSTpostEvent({HostEventKind::Activate, 1});
            HOSTpostEvent({HostEventKind::ActivateApp, 1});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            HOSTpostEvent({HostEventKind::Activate, 0});
            HOSTpostEvent({HostEventKind::ActivateApp, 0});
            break;
        // Asks for the whole 800x600 page, whatever part was uncovered.
        case SDL_WINDOWEVENT_EXPOSED: HOSTpostEvent({HostEventKind::Paint, 0, 0, 800, 600}); break;
        case SDL_WINDOWEVENT_MOVED: {  // SDL reports the client area; the engine keeps the outer corner
            const HostFrame frame = sdlWindowFrame();
            // With a frame of 4 left and 30 on top, a client area at (104, 130) is posted as (100,
            // 100). sdlWindowPlace adds the same frame when it positions the window, so both
            // directions must use sdlWindowFrame.
            HOSTpostEvent({HostEventKind::Move, e.data1 - frame.left, e.data2 - frame.top});
            break;
        }
        case SDL_WINDOWEVENT_ENTER: HOSTpostEvent({HostEventKind::SetCursor}); break;
        // Queued directly and not through toPage, so the -1 values arrive unscaled.
        case SDL_WINDOWEVENT_LEAVE: HOSTqueueInputEvent({HostEventKind::MouseMove, -1, -1}); break;  // outside the page
        default: break;
    }
}

}  // namespace

int32_t sdlPcScanCode(int32_t sdlScancode) {
    // The range test must come before the cast, which would turn a negative scancode into a huge
    // index. A result of 0 means either out of range or a key without a PC code.
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return kScanTable[static_cast<size_t>(sdlScancode)];
}

void sdlPumpEvents() {
    // Without the event subsystem nothing is polled, and the cursor animation at the end is
    // skipped too.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    // Drains SDL's queue completely, so one call may add many events to the host queues, in the
    // order SDL delivered them.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Differs from the window's close button, which windowEvent posts as CloseCommand.
            // startVideo turns off SDL's quit on last window close, so that button does not also
            // raise SDL_QUIT.
            case SDL_QUIT: HOSTpostEvent({HostEventKind::Close}); break;  // the session ends
            case SDL_WINDOWEVENT: windowEvent(e.window); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The scancode names the key's physical position, so the result does not depend on
                // the keyboard layout.
                const int32_t pc = sdlPcScanCode(e.key.keysym.scancode);
                if (pc == 0) break;
                const bool down = e.type == SDL_KEYDOWN;
                // Auto-repeat is dropped here, so a held key gives one KeyDown until its KeyUp.
                // The SysKey line below has no such test and posts again for repeats.
                if (!e.key.repeat) HOSTqueueInputEvent({down ? HostEventKind::KeyDown : HostEventKind::KeyUp, pc});
                // A key pressed with Alt goes to both queues: Alt+Return queues KeyDown 0x1C as
                // input and posts SysKey 0x1C to the window.
                if (down && (e.key.keysym.mod & KMOD_ALT)) HOSTpostEvent({HostEventKind::SysKey, pc});
                break;
            }
            case SDL_MOUSEMOTION: {
                int32_t x = e.motion.x, y = e.motion.y;
                // Must come before queueing, as MouseMove carries page coordinates and not window
                // ones.
                toPage(x, y);
                HOSTqueueInputEvent({HostEventKind::MouseMove, x, y});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int32_t button = mouseButton(e.button.button);
                // The last value is 1 for a press and 0 for a release.
                if (button >= 0)
                    HOSTqueueInputEvent({HostEventKind::MouseButton, button, e.type == SDL_MOUSEBUTTONDOWN});
                break;
            }
            case SDL_MOUSEWHEEL: {
                // A flipped wheel reports the opposite sign, so it is negated back: y = -1 flipped
                // gives 120, the same as y = 1 on a normal wheel. A purely horizontal scroll has y
                // = 0 and is dropped below.
                const int32_t amount = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * 120;
                if (amount == 0) break;
                // Sent twice on purpose of its two readers: once as a window event and once as a
                // device event.
                HOSTpostEvent({HostEventKind::Wheel, amount});
                HOSTqueueInputEvent({HostEventKind::Wheel, amount});
                break;
            }
            // Joystick and controller events are handled there. The result is ignored because an
            // event it does not know has no other taker here.
            default: sdlInputEvent(e); break;
        }
    }
    // Runs once per pump, after the queue is empty, so animation advances even when no event came
    // but depends on the pump being called regularly.
    HOSTcursorAnimate();  // animated cursors change frames between events
}
