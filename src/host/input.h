// The host input service: the keyboard by PC scan code, the mouse (page
// position, five buttons) and two joysticks (eight axes 0..0xFFFF, 16 buttons,
// plugged or not), as the device events left them. Every device event passes
// through here on its way into the queue, on the main thread, so this state
// has one owner. The SDL backend opens joysticks and game controllers.
#pragma once

#include <array>
#include <cstdint>

#include "host/events.h"

constexpr int HostJoystickCount = 2;
constexpr int HostJoystickAxes = 8;     // 0 X, 1 Y, 2 Z, 3 R (Rz); 4..7 kept, unused
constexpr int32_t HostAxisCentre = 0x8000;

struct HostJoystick {
    bool present = false;
    std::array<uint16_t, HostJoystickAxes> axes = {HostAxisCentre, HostAxisCentre, HostAxisCentre, HostAxisCentre,
                                                   HostAxisCentre, HostAxisCentre, HostAxisCentre, HostAxisCentre};
    uint16_t buttons = 0;  // bit n = button n
};

struct HostInputState {
    std::array<uint8_t, 256> keys{};    // 0x80 while the key is down
    uint8_t mouseButtons = 0;           // bits 0..4: left, right, middle, X1, X2
    int32_t mouseX = 0, mouseY = 0;     // page position (outside 0..799/0..599 when the pointer left)
    std::array<HostJoystick, HostJoystickCount> joysticks{};
};

// The state after every device event queued so far.
const HostInputState& HOSTinputState();
// Updates the state for one device event (HOSTqueueInputEvent calls it).
void HOSTinputApply(const HostEvent& event);
// Opens the joysticks and game controllers that are attached (SDL); 1.
int32_t HOSTinputOpen();
// Closes them; the joysticks read as absent.
void HOSTinputClose();
// Forgets every key, button, position and joystick (between in-process runs).
void HOSTinputReset();
