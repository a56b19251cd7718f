// The host input state, kept from the device events on the main thread; the
// backend opens and closes the joystick devices.
#include "host/input.h"

#include "host/backend.h"
#include "host/call_log.h"
#include "host/sdl/sdl_services.h"

namespace {
// Folds device events into one global state, which readers see through a const reference. Key,
// button, joystick and axis numbers are checked before use, and an event outside its range changes
// nothing. Joysticks come and go through plug, which puts the whole device back to its resting
// values. Close and reset share closeDevices, but only reset also forgets the keys and the mouse.
HostInputState gHostInput;

// Does no range check; callers must pass 0 to HostJoystickCount - 1.
HostJoystick& joystick(int32_t n) { return gHostInput.joysticks[static_cast<size_t>(n)]; }

void plug(int32_t n, bool present) {
    HostJoystick& j = joystick(n);
    // Starts from a fresh device, so old buttons and axis positions never carry over, even when a
    // present joystick is plugged again.
    j = HostJoystick{};
    j.present = present;
}

// The joysticks closed and read as absent.
void closeDevices() {
    if (HOSTbackend() == HostBackend::Sdl) sdlInputClose();
    for (int32_t n = 0; n < HostJoystickCount; ++n) plug(n, false);
}
}  // namespace

const HostInputState& HOSTinputState() { return gHostInput; }

void HOSTinputApply(const HostEvent& e) {
    switch (e.kind) {
        case HostEventKind::KeyDown:
        case HostEventKind::KeyUp:
            // Code 0 is dropped although the array has room for it.
            if (e.a > 0 && e.a < 256)
                gHostInput.keys[static_cast<size_t>(e.a)] = e.kind == HostEventKind::KeyDown ? 0x80 : 0;
            break;
        case HostEventKind::MouseMove:
            gHostInput.mouseX = e.a;
            gHostInput.mouseY = e.b;
            break;
        case HostEventKind::MouseButton:
            if (e.a >= 0 && e.a < 5) {
                const auto bit = static_cast<uint8_t>(1u << e.a);
                // With button 0 held (0x01), pressing button 1 gives 0x03 and releasing it gives
                // 0x01 again.
                gHostInput.mouseButtons =
                    static_cast<uint8_t>(e.b ? gHostInput.mouseButtons | bit : gHostInput.mouseButtons & ~bit);
            }
            break;
        case HostEventKind::JoyPlug:
            if (e.a >= 0 && e.a < HostJoystickCount) plug(e.a, e.b != 0);
            break;
        case HostEventKind::JoyAxis:
            if (e.a >= 0 && e.a < HostJoystickCount && e.b >= 0 && e.b < HostJoystickAxes) {
                if (!joystick(e.a).present) plug(e.a, true);  // a device that speaks is attached
                joystick(e.a).axes[static_cast<size_t>(e.b)] = static_cast<uint16_t>(e.c < 0 ? 0 : e.c > 0xFFFF ? 0xFFFF : e.c);
            }
            break;
        case HostEventKind::JoyButton:
            if (e.a >= 0 && e.a < HostJoystickCount && e.b >= 0 && e.b < 16) {
                HostJoystick& j = joystick(e.a);
                // Must come before the bit is set, since plug clears the buttons; j stays valid
                // because plug assigns to the same element.
                if (!j.present) plug(e.a, true);
                const auto bit = static_cast<uint16_t>(1u << e.b);
                j.buttons = static_cast<uint16_t>(e.c ? j.buttons | bit : j.buttons & ~bit);
            }
            break;
        default: break;
    }
}

int32_t HOSTinputOpen() {
    HOSTlogCall("input open");
    if (HOSTbackend() == HostBackend::Sdl) sdlInputOpen();
    return 1;
}

void HOSTinputClose() {
    HOSTlogCall("input close");
    closeDevices();
}

void HOSTinputReset() {
    // Needed before the state is cleared: the assignment alone would leave the SDL devices open.
    closeDevices();
    gHostInput = {};
}
