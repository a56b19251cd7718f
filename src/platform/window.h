// The main window: creation and placement, the window procedure that the
// message loop feeds with host events (close, destroy, activation, paint,
// system keys, wheel, the display-switch message), and the switch between
// windowed and full-screen mode as far as the shutdown needs it.
#pragma once

#include <cstdint>

#include "host/events.h"

constexpr const char* WindowClassName = "TAVELIN_GAMES_CLASS";
constexpr int32_t ModeSwitchMessage = 0x500;

extern int32_t MainWindow;         // 1 while the window exists, 0 none
extern int32_t FullScreen;         // 1 in full-screen mode
extern int32_t ModeSwitchGuard;    // a switch waits for its completion message
extern int32_t DisplaySwitching;   // the display is being switched
extern int32_t WheelAccumulator;   // signed sum of wheel steps, read by the input poll
extern int32_t WheelMessageId;     // the registered wheel message, 0 until registered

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
// Forgets the window state (between in-process runs).
void WNDreset();
