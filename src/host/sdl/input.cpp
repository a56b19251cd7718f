// The SDL backend's joysticks: up to two devices, opened as game controllers
// when SDL knows their layout and as plain joysticks otherwise, plugged and
// unplugged while the game runs. Their events become device events of slots
// 0 and 1, axes moved to 0..0xFFFF.
#include <SDL.h>

#include <array>

#include "host/events.h"
#include "host/input.h"
#include "host/sdl/sdl_services.h"

namespace {

struct Slot {
    SDL_Joystick* joystick = nullptr;          // plain joystick, or the controller's own
    SDL_GameController* controller = nullptr;  // set when opened as a game controller
    SDL_JoystickID id = -1;
};
std::array<Slot, HostJoystickCount> gSdlJoysticks;
bool gSdlInputStarted = false;

int32_t slotOf(SDL_JoystickID id) {
    for (int32_t n = 0; n < HostJoystickCount; ++n)
        if (gSdlJoysticks[static_cast<size_t>(n)].joystick && gSdlJoysticks[static_cast<size_t>(n)].id == id) return n;
    return -1;
}

int32_t axisValue(int32_t sdlValue) { return sdlValue + 32768; }

void openDevice(int index) {
    for (int32_t n = 0; n < HostJoystickCount; ++n) {
        Slot& slot = gSdlJoysticks[static_cast<size_t>(n)];
        if (slot.joystick) {
            if (SDL_JoystickGetDeviceInstanceID(index) == slot.id) return;  // already open
            continue;
        }
        if (SDL_IsGameController(index)) {
            slot.controller = SDL_GameControllerOpen(index);
            slot.joystick = slot.controller ? SDL_GameControllerGetJoystick(slot.controller) : nullptr;
        } else {
            slot.joystick = SDL_JoystickOpen(index);
        }
        if (!slot.joystick) {
            slot = Slot{};
            return;
        }
        slot.id = SDL_JoystickInstanceID(slot.joystick);
        HOSTqueueInputEvent({HostEventKind::JoyPlug, n, 1});
        return;
    }
}

void closeSlot(int32_t n) {
    Slot& slot = gSdlJoysticks[static_cast<size_t>(n)];
    if (slot.controller) {
        SDL_GameControllerClose(slot.controller);
    } else if (slot.joystick) {
        SDL_JoystickClose(slot.joystick);
    }
    const bool wasOpen = slot.joystick != nullptr;
    slot = Slot{};
    if (wasOpen) HOSTqueueInputEvent({HostEventKind::JoyPlug, n, 0});
}

// Controller axes: the left stick is X and Y, the right stick Z and R, the
// triggers the two axes after them.
int32_t controllerAxis(uint8_t axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return 0;
        case SDL_CONTROLLER_AXIS_LEFTY: return 1;
        case SDL_CONTROLLER_AXIS_RIGHTX: return 2;
        case SDL_CONTROLLER_AXIS_RIGHTY: return 3;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return 4;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return 5;
        default: return -1;
    }
}

// The D-pad also pushes the X or Y axis to its end, so the direction buttons
// of the game follow it as they follow the stick.
void dpadAxis(int32_t slot, uint8_t button, bool down) {
    int32_t axis = -1, value = HostAxisCentre;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: axis = 1, value = 0; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: axis = 1, value = 0xFFFF; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: axis = 0, value = 0; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: axis = 0, value = 0xFFFF; break;
        default: return;
    }
    HOSTqueueInputEvent({HostEventKind::JoyAxis, slot, axis, down ? value : HostAxisCentre});
}

}  // namespace

void sdlInputOpen() {
    if (!gSdlInputStarted) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return;
        gSdlInputStarted = true;
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) openDevice(i);
}

void sdlInputClose() {
    for (int32_t n = 0; n < HostJoystickCount; ++n) closeSlot(n);
}

bool sdlInputEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_JOYDEVICEADDED:
            if (gSdlInputStarted) openDevice(e.jdevice.which);
            return true;
        case SDL_JOYDEVICEREMOVED:
            if (const int32_t n = slotOf(e.jdevice.which); n >= 0) closeSlot(n);
            return true;
        case SDL_JOYAXISMOTION: {
            const int32_t n = slotOf(e.jaxis.which);
            if (n >= 0 && !gSdlJoysticks[static_cast<size_t>(n)].controller)
                HOSTqueueInputEvent({HostEventKind::JoyAxis, n, e.jaxis.axis, axisValue(e.jaxis.value)});
            return true;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            const int32_t n = slotOf(e.jbutton.which);
            if (n >= 0 && !gSdlJoysticks[static_cast<size_t>(n)].controller)
                HOSTqueueInputEvent({HostEventKind::JoyButton, n, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN});
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int32_t n = slotOf(e.caxis.which);
            const int32_t axis = controllerAxis(e.caxis.axis);
            if (n >= 0 && axis >= 0) HOSTqueueInputEvent({HostEventKind::JoyAxis, n, axis, axisValue(e.caxis.value)});
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int32_t n = slotOf(e.cbutton.which);
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (n >= 0) {
                HOSTqueueInputEvent({HostEventKind::JoyButton, n, e.cbutton.button, down});
                dpadAxis(n, e.cbutton.button, down);
            }
            return true;
        }
        default: return false;
    }
}
