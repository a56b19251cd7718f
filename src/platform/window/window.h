// The main window: creation and placement, the window procedure that the
// message loop feeds with host events (close, destroy, activation, paint,
// system keys, wheel, the display-switch message), the switch between
// windowed and full-screen mode, the engine-running flags, and the
// application information the scripts read and write.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "host/events.h"
#include "host/video.h"
#include "platform/window/os_cursor.h"

constexpr const char* WindowClassName = "TAVELIN_GAMES_CLASS";
constexpr int32_t ModeSwitchMessage = 0x500;

// Creates the main window (not shown), places and styles it; 1, or 0 when no
// window could be made.
int32_t WNDcreate();
// The window procedure: handles one message; its result.
int32_t WNDproc(const HostEvent& message);
// Moves and sizes the window for the current mode.
void WNDplace();
// The windowed top-left position from global values 11 and 12; 1.
int32_t WNDcalcPos(int32_t* x, int32_t* y);
// Stores the windowed position in global values 11 and 12 (plus 0x10000); 1.
int32_t WNDsavePos(int32_t x, int32_t y);
// Sets the window style for the mode; returns its argument.
int32_t WNDsetStyle(int32_t fullScreen);
// Destroys the main window: the procedure gets the destroy message first.
void WNDdestroy();
// Shows or hides the main window.
void WNDshow(bool visible);
// Registers the wheel message; its id.
int32_t WNDregisterWheelMessage();
// Switch to windowed / full-screen mode (nothing when the mode matches or a
// switch is pending); 1.
int32_t APPtoWindowed();
int32_t APPtoFullscreen();
// Rebuilds the current mode in place after the display lost its surfaces; 1.
int32_t APPreapplyMode();

// Application information, addressed by key: strings of at most 255 bytes
// and integers that the scripts read and write.
constexpr int AppInfoTextSize = 256;
constexpr int AppInfoFieldCount = 27;
// The field of a key: its text (string keys) or value (integer keys); null
// for a key not in the table.
struct AppInfoField {
    int32_t key;
    bool isText;
    std::array<char, AppInfoTextSize> text;
    int32_t value;
    bool operator==(const AppInfoField&) const = default;
};

// The window's words; the member initialisers are the start values. The
// engine-running flags: the window procedure clears EngineRunning while it
// closes the window and during a display-mode switch; while it is clear the
// tick returns at once and the interpreter stops with the fatal status.
struct WindowState {
    int32_t EngineAlive = 1;                             // the shutdown sequence has not run yet
    int32_t EngineRunning = 0;                           // ticks and the interpreter may run
    int32_t QuitInProgress = 0;                          // the window is going away
    int32_t AppActive = 0;                               // the application is active
    int32_t SettleRequest = 1;                           // the next logic frame starts a settle run
    int32_t MainWindow = 0;                              // 1 while the window exists, 0 none
    int32_t FullScreen = 0;                              // 1 in full-screen mode
    int32_t ModeSwitchGuard = 0;                         // a switch waits for its completion message
    int32_t SwitchFocusPending = 0;  // a switch hid the window: the focus loss that follows is its own
    int32_t WheelAccumulator = 0;                        // signed sum of wheel steps, read by the input poll
    int32_t WheelMessageId = 0;                          // the registered wheel message, 0 until registered
    std::array<char, CursorNameSize> savedCursorName{};  // reloaded when a switch completes
    // The application information (start-up puts in the defaults).
    std::array<AppInfoField, AppInfoFieldCount> appInfo{};
    bool operator==(const WindowState&) const = default;
};
extern WindowState gWindow;
AppInfoField* WNDappInfo(int32_t key);
// Every field back to its default (start-up does this before the window exists).
void WNDsetAppInfoDefaults();
// Stores text into a field: at most 1024 bytes looked at, cut to 255 without
// splitting a double-byte character.
void WNDsetAppInfoText(AppInfoField& field, std::string_view text);

// What the window asks of the shell above it: the shutdown sequence when the
// window is destroyed or told to close, and presenting the page again on a
// paint or a finished switch. Start-up fills it in; a null entry does nothing.
struct WindowShellHooks {
    void (*shutdown)();                     // APPshutdown
    void (*present)(const HostRect* rect);  // APPpresent: the rectangle, or the whole page for null
};
extern WindowShellHooks WindowShell;
// The extended-command table the close command queues its events in
// (EXCtable, filled in by start-up; tests put a recorder here). Null: the
// close command queues nothing.
extern int32_t (*WNDexcTable)(int32_t op, int32_t group, int32_t n, int32_t* value);

// Destroys the window and puts the window's words back to their start (between
// in-process runs).
void WNDreset();
