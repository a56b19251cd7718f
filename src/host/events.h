// The host event queues. Window events (close, activation, paint, system keys,
// wheel, and the engine's own posted messages) wait in one queue that the
// message loop hands to the window procedure one at a time. Device events
// (keys by PC scan code, mouse, wheel, joysticks) wait in a second, bounded
// queue for the input layer. The SDL backend fills both from SDL's events;
// headless, the test or the runner posts them.
#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

enum class HostEventKind : int32_t {
    Quit,           // the message loop ends (PostQuitMessage)
    Close,          // the window is told to close (WM_CLOSE)
    Destroy,        // the window is being destroyed (sent, never queued)
    CloseCommand,   // the title-bar close command (SC_CLOSE)
    ActivateApp,    // a = 1 active, 0 inactive
    Activate,       // a = 1 activated, 0 deactivated (input devices follow)
    Paint,          // a, b, c, d = left, top, right, bottom of the page to repaint
    Move,           // a, b = new outer position
    SysKey,         // a = PC scan code pressed with Alt held
    Wheel,          // a = signed wheel amount, 120 per notch
    User,           // a = message number (0x500: a display switch completed), b = its parameter
    KeyDown,        // device: a = PC scan code 1..255
    KeyUp,          // device: a = PC scan code
    MouseMove,      // device: a, b = page position
    MouseButton,    // device: a = button 0..4 (left, right, middle, X1, X2), b = 1 down, 0 up
    JoyAxis,        // device: a = joystick 0..1, b = axis, c = value 0..0xFFFF
    JoyButton,      // device: a = joystick, b = button 0..15, c = 1 down, 0 up
};

struct HostEvent {
    HostEventKind kind = HostEventKind::Quit;
    int32_t a = 0, b = 0, c = 0, d = 0;
};

constexpr size_t HostInputQueueLimit = 4096;  // oldest device events are dropped beyond it

// Appends a window event.
void HOSTpostEvent(const HostEvent& event);
// Collects what the backend has (SDL: pumps its events); true when a window event waits.
bool HOSTpeekEvent();
// Takes the oldest window event; false when none waits.
bool HOSTtakeEvent(HostEvent& event);
// Appends a device event for the input layer.
void HOSTqueueInputEvent(const HostEvent& event);
// Takes every device event queued so far, oldest first.
std::vector<HostEvent> HOSTtakeInputEvents();
// Empties both queues.
void HOSTclearEvents();
