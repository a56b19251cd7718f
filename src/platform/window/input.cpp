// The input layer on the host input service: per-frame states, button masks,
// repeats, filters, the skip and auto keys and the keyboard mouse.
#include "platform/window/input.h"

#include <algorithm>

#include "display/display_device.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/input.h"
#include "host/window.h"
#include "platform/window/window.h"
#include "script/shared/play_mode.h"
#include "script/shared/registers.h"
#include "text/shared/text_services.h"

// Keeps the input state in gInput and rebuilds it once per INPupdate call: host events and live
// state become per-code bytes, the button map folds those into mask words, and the repeats and
// filters work on the masks. The order inside the update matters, because the skip and auto keys
// and the keyboard mouse read masks finished earlier in the same call. INPinit, INPrecreate,
// INPterm and INPreset open and close the devices around this. INPbuttonsAsync stands beside the
// frame path and asks the host directly, while INPcopyForScripts hands the finished frame to the
// scripts.
InputState gInput;

namespace {

constexpr uint32_t kHotPlugPeriodMs = 1000;

// There is no range check here, so callers must pass a code from 0 to InputCodeCount - 1.
void set(InputArray& a, int code) { a[static_cast<size_t>(code)] = InputDown; }
bool isSet(const InputArray& a, int code) { return a[static_cast<size_t>(code)] != 0; }

// Any one code of a button's list is enough to set its bit, and one code may serve several
// buttons. With the default map, code 0x110 alone gives bits 4, 8 and 16, so the mask is 0x10110.
uint32_t maskOf(const InputArray& states) {
    uint32_t mask = 0;
    for (int b = 0; b < GameButtonCount; ++b)
        for (uint16_t code : gInput.ButtonMap[static_cast<size_t>(b)]) {
            if (code == 0) break;
            // A code beyond the array is passed over and the rest of the list still counts,
            // whereas a 0 ends the list.
            if (code < InputCodeCount && isSet(states, code)) {
                mask |= 1u << b;
                break;
            }
        }
    return mask;
}

// Adds edges by comparing two frames and clears none, so edges already latched from events stay.
// The range includes both ends.
void edgesAgainstPrevious(int first, int last) {
    for (int c = first; c <= last; ++c) {
        if (isSet(gInput.InputCurrent, c) && !isSet(gInput.InputPrevious, c)) set(gInput.InputPressed, c);
        if (!isSet(gInput.InputCurrent, c) && isSet(gInput.InputPrevious, c)) set(gInput.InputReleased, c);
    }
}

// The repeat word of a change-tested counter (ButtonsRepeat, ButtonsRepeatSlow).
uint32_t repeatStep(RepeatCounter& c, uint32_t held, int32_t delay, int32_t step) {
    uint32_t word = 0;
    // The delay also runs while nothing is held. A change reloads the delay but not the step,
    // which goes on from where it stood. With 41 and 6, a hold gives its word on the frame of the
    // change, gives it again 41 to 46 frames later depending on the step left over, and then every
    // 6 frames.
    --c.delay;
    if (held != c.last) {
        word = held;
        c.delay = delay;
    } else if (c.delay <= 0) {
        if (--c.step <= 0) {
            word = held;
            c.step = step;
        }
        // Undoes the decrement at the top, so an expired delay rests at 1 between frames and
        // reaches 0 again on the next call instead of running ever lower.
        ++c.delay;
    }
    c.last = held;
    return word;
}

// Takes the words by reference, so a filter changes them in place and a button dropped by it
// disappears from all five words together.
void forEachWord(ButtonMaskWords& w, auto&& f) {
    f(w.pressed);
    f(w.released);
    f(w.held);
    f(w.repeat);
    f(w.repeatSlow);
}

// Tests the union of the words, so a button that was just released or only repeats this frame
// still counts for the priority filters.
bool anyWordHas(const ButtonMaskWords& w, uint32_t bits) {
    return ((w.pressed | w.released | w.held | w.repeat | w.repeatSlow) & bits) != 0;
}

// Offset of an axis's low code from the joystick's first axis code; the high code follows it. The
// input codes place R before Z, but the threshold table places Z before R, which is why
// thresholdBase is separate and the two must not be merged.
int32_t axisCodeBase(int32_t hostAxis) {
    switch (hostAxis) {
        case 0: return 0;  // X: low, high
        case 1: return 2;  // Y
        case 2: return 6;  // Z
        case 3: return 4;  // R
        default: return -1;
    }
}
int32_t thresholdBase(int32_t hostAxis) {
    switch (hostAxis) {
        case 0: return 0;
        case 1: return 2;
        case 2: return 4;
        case 3: return 6;
        default: return -1;
    }
}

// Needs the arrays as beginFrame left them, and the same event list that poll took. A present
// joystick gets its edges from events; an absent one gets them by comparison with the previous
// frame.
void pollJoysticks(const std::vector<HostEvent>& events) {
    const HostInputState& host = HOSTinputState();
    // The unsigned difference tells whether the check is due even when the tick counter wraps: due
    // at 0xFFFFFFF0 and now 0x10 gives 0x20, which is below 0x80000000, so it is due.
    if (gInput.joysticksMade && HOSTticks() - gInput.nextHotPlugCheck < 0x80000000u) {
        gInput.nextHotPlugCheck = HOSTticks() + kHotPlugPeriodMs;
        bool changed = false;
        for (int n = 0; n < HostJoystickCount; ++n)
            changed |= host.joysticks[static_cast<size_t>(n)].present != gInput.joystickPresent[static_cast<size_t>(n)];
        if (changed) {
            for (int n = 0; n < HostJoystickCount; ++n)
                gInput.joystickPresent[static_cast<size_t>(n)] = host.joysticks[static_cast<size_t>(n)].present;
            // Covers the codes of both joysticks, 0x120 to 0x15F, which is the end of the array.
            // InputPrevious is left alone, so the comparison below can still report a release for
            // what was down on a joystick that has gone.
            for (int c = InputJoy1Axes; c < InputJoy1Axes + 2 * InputJoyStride; ++c) {
                gInput.InputCurrent[static_cast<size_t>(c)] = gInput.InputPressed[static_cast<size_t>(c)] =
                    gInput.InputReleased[static_cast<size_t>(c)] = 0;
            }
        }
    }
    for (int n = 0; n < HostJoystickCount; ++n) {
        const int axes = InputJoy1Axes + n * InputJoyStride;
        const int buttons = InputJoy1Buttons + n * InputJoyStride;
        const HostJoystick& j = host.joysticks[static_cast<size_t>(n)];
        const auto& thresholds = gInput.JoystickThresholds[static_cast<size_t>(n)];
        // Both flags are needed: joystickPresent changes only at the periodic check, so a new
        // joystick waits for it, while the host's own flag drops a removed one at once.
        const bool device = gInput.joysticksMade && gInput.joystickPresent[static_cast<size_t>(n)] && j.present;
        if (!device) {
            // The 32 codes hold this joystick's axes and its buttons. InputCurrent is empty for
            // them, so whatever was down in the previous frame becomes a release.
            edgesAgainstPrevious(axes, axes + 31);
            continue;
        }
        // The state, copied in after the frame's clear: one owner, no lost frames.
        for (int a = 0; a < 4; ++a) {
            const int code = axes + axisCodeBase(a);
            const int t = thresholdBase(a);
            const uint16_t v = j.axes[static_cast<size_t>(a)];
            // The thresholds themselves belong to the middle: with 0x4000 and 0xC000, 0x3FFF is
            // low, 0xC001 is high, and 0x4000 and 0xC000 are neither.
            if (v < thresholds[static_cast<size_t>(t)]) set(gInput.InputCurrent, code);
            if (v > thresholds[static_cast<size_t>(t + 1)]) set(gInput.InputCurrent, code + 1);
        }
        for (int b = 0; b < 16; ++b)
            if (j.buttons & (1u << b)) set(gInput.InputCurrent, buttons + b);
        for (const HostEvent& e : events) {
            if (e.a != n) continue;
            if (e.kind == HostEventKind::JoyButton && e.b >= 0 && e.b < 16) {
                set(e.c ? gInput.InputPressed : gInput.InputReleased, buttons + e.b);
            } else if (e.kind == HostEventKind::JoyAxis && axisCodeBase(e.b) >= 0) {
                const int low = axes + axisCodeBase(e.b);
                const int t = thresholdBase(e.b);
                // An axis can send many events while it stays beyond a threshold, so a press is
                // latched only when that end was not already down in the previous frame.
                if (e.c < thresholds[static_cast<size_t>(t)]) {
                    if (!isSet(gInput.InputPrevious, low)) set(gInput.InputPressed, low);
                } else if (e.c > thresholds[static_cast<size_t>(t + 1)]) {
                    if (!isSet(gInput.InputPrevious, low + 1)) set(gInput.InputPressed, low + 1);
                } else {
                    // Back in the middle zone: whichever end was down in the previous frame is
                    // released.
                    if (isSet(gInput.InputPrevious, low)) set(gInput.InputReleased, low);
                    if (isSet(gInput.InputPrevious, low + 1)) set(gInput.InputReleased, low + 1);
                }
            }
        }
    }
}

// Must run before poll, which only sets bytes in InputCurrent and relies on finding it empty. The
// pointer position in mouseRecord is kept; only its buttons are cleared.
void beginFrame() {
    gInput.InputPrevious = gInput.InputCurrent;
    gInput.InputCurrent.fill(0);
    gInput.InputPressed.fill(0);
    gInput.InputReleased.fill(0);
    gInput.mouseRecord.buttons = 0;
}

void poll() {
    // Taken once per frame and passed on to pollJoysticks, so that keyboard, mouse and joysticks
    // all work from the same list.
    const std::vector<HostEvent> events = HOSTtakeInputEvents();
    const HostInputState& host = HOSTinputState();
    if (gInput.keyboardMade) {
        // The events first, so that taps shorter than a frame are not lost.
        for (const HostEvent& e : events)
            if ((e.kind == HostEventKind::KeyDown || e.kind == HostEventKind::KeyUp) && e.a > 0 && e.a < 256)
                set(e.kind == HostEventKind::KeyDown ? gInput.InputPressed : gInput.InputReleased, e.a);
        for (int c = 1; c < 256; ++c)
            if (host.keys[static_cast<size_t>(c)]) set(gInput.InputCurrent, c);
    }
    // Mouse buttons count only while the window is the active one: a click
    // into another program's window is not the game's.
    const bool active = HOSTwindowState().focused;
    // While the window is not focused the buttons read as up, so a button held when focus is lost
    // gets a release from the comparison below.
    gInput.mouseRecord.buttons = active ? host.mouseButtons & 0x1Fu : 0u;
    for (int b = 0; b < 5; ++b)
        if (gInput.mouseRecord.buttons & (1u << b)) set(gInput.InputCurrent, InputMouseLeft + b);
    edgesAgainstPrevious(InputMouseLeft, InputMouseLeft + 15);
    for (const HostEvent& e : events) {
        // Clicks shorter than a frame are latched from the button events.
        if (active && e.kind == HostEventKind::MouseButton && e.a >= 0 && e.a < 5)
            set(e.b ? gInput.InputPressed : gInput.InputReleased, InputMouseLeft + e.a);
        // The wheel has no lasting state: its code is down only in a frame with a wheel event and
        // gets no release edge. Turning it in consecutive frames gives one press, in the first of
        // them.
        if (e.kind == HostEventKind::Wheel && e.a != 0 && gInput.mouseMade) {
            const int code = e.a > 0 ? InputWheelForward : InputWheelBackward;
            set(gInput.InputCurrent, code);
            if (!isSet(gInput.InputPrevious, code)) set(gInput.InputPressed, code);
        }
    }
    gWindow.WheelAccumulator = 0;
    int32_t x = host.mouseX, y = host.mouseY;
    if (gWindow.FullScreen && gInput.MouseClipRect.enabled) {
        // The right and bottom edges are exclusive: left 100 and width 200 allow 100 to 299. The
        // inner max keeps the upper bound from falling below the lower one when the width is 0,
        // which std::clamp requires.
        x = std::clamp(x, gInput.MouseClipRect.left,
                       std::max(gInput.MouseClipRect.left, gInput.MouseClipRect.left + gInput.MouseClipRect.width - 1));
        y = std::clamp(y, gInput.MouseClipRect.top,
                       std::max(gInput.MouseClipRect.top, gInput.MouseClipRect.top + gInput.MouseClipRect.height - 1));
    }
    gInput.mouseRecord.clientX = x;
    gInput.mouseRecord.clientY = y;
    const HostWindowState window = HOSTwindowState();
    // In full screen the client and screen positions are the same; in a window the screen position
    // adds the window's origin.
    gInput.mouseRecord.screenX = gWindow.FullScreen ? x : x + window.x;
    gInput.mouseRecord.screenY = gWindow.FullScreen ? y : y + window.y;
    pollJoysticks(events);
    // Code 0 marks the end of a button's list in the map, so its bytes are held at 0.
    gInput.InputCurrent[0] = gInput.InputPressed[0] = gInput.InputReleased[0] = 0;
}

// The skip and auto keys: at most one of the four checks acts per frame, each
// change through the page module, which derives the running bits.
void skipAndAutoKeys() {
    // Uses the host's live state plus this frame's latched presses. INPbuttonsAsync returns 0 when
    // the pointer is off the game area, and MousePos still holds the previous frame's position
    // here, since INPupdate sets it only after this call.
    const uint32_t down = INPbuttonsAsync(0xFFFFFFFFu, AsyncKeyDown | AsyncKeyPressed);
    const uint32_t released = gInput.ButtonMask.released;
    // A snapshot: the calls below may change PlayModeFlags, but every test in this function goes
    // by the flags as they stood on entry.
    const uint32_t mode = gPlayMode.PlayModeFlags;
    const uint32_t keys = gTextServices.MessageKeyState;
    const auto& masks = gTextServices.MessageKeyMasks;
    const uint32_t skipToggleKey = masks[MsgKeyMaskSkipToggle], skipHeldKey = masks[MsgKeyMaskSkipHeld];
    const uint32_t autoToggleKey = masks[MsgKeyMaskAutoToggle], autoHeldKey = masks[MsgKeyMaskAutoHeld];
    const bool heldKeysOn = REGget(RegHeldKeysOff) == 0;
    const bool blocked = (gTextServices.CursorHide & CursorHideKeysBlocked) != 0 || gTextServices.MsgHideState != 0;
    const bool skipAllowed = (mode & PlayModeSkipToggleKey) && !(mode & PlayModeSkipToggleKeyOff) &&
                             (keys & MsgKeySkipToggle) && !blocked;
    const bool autoAllowed = (mode & PlayModeAutoToggleKey) && !(mode & PlayModeAutoToggleKeyOff) &&
                             (keys & MsgKeyAutoToggle) && !blocked;
    // Includes the release, because the toggles act when their key goes up. In that frame the
    // toggle key must still keep the held-key mode from starting and taking the toggle's turn.
    const uint32_t heldOrReleased = gInput.ButtonMask.held | released;
    if ((mode & PlayModeSkipRequest) && !(mode & (PlayModeSkipKeyHeld | PlayModeRequestMark)) &&
        (keys & MsgKeySkipHeld) && heldKeysOn && (down & skipHeldKey) &&
        !((skipAllowed && (heldOrReleased & skipToggleKey)) ||
          (autoAllowed && (mode & PlayModeAutoRequest) && (heldOrReleased & autoToggleKey)))) {
        SKIPsetFlags(PlayModeSkipKeyHeld, 1);
    } else if (skipAllowed && !(mode & PlayModeSkipRequest) && (released & skipToggleKey)) {
        // Running auto mode is dealt with before skip is requested, so the two are not asked for
        // together.
        if (mode & PlayModeAutoRunning) SKIPsetFlags(PlayModeAutoRequest | PlayModeAutoRunning, 2);
        SKIPsetFlags(PlayModeSkipRequest, 1);
    } else if ((mode & PlayModeAutoRequest) && !(mode & (PlayModeAutoKeyHeld | PlayModeRequestMark)) &&
               (keys & MsgKeyAutoHeld) && heldKeysOn && (down & autoHeldKey)) {
        SKIPsetFlags(PlayModeAutoKeyHeld, 1);
    } else if (autoAllowed && !(mode & PlayModeAutoRequest) && (released & autoToggleKey)) {
        // While skipping, the auto toggle key acts on the skip flags only; this branch does not
        // ask for auto, which takes another release of the key.
        if (mode & PlayModeSkipping) {
            SKIPsetFlags(PlayModeSkipRequest | PlayModeSkipping, 2);
        } else {
            SKIPsetFlags(PlayModeAutoRequest, 1);
        }
    }
    // The mark as the frame found it: one that this frame's toggle has just
    // set waits for the keys to be seen released in a later frame. It is
    // cleared in place, not through SKIPsetFlags, which would set it again
    // at once while a request stands, so that no key-held mode could start.
    if (mode & PlayModeRequestMark) {
        // One enabled key found up is enough. With none of the four enabled in MessageKeyState the
        // mark stays.
        const bool letGo = ((keys & MsgKeySkipToggle) && !(down & skipToggleKey)) ||
                           ((keys & MsgKeyAutoToggle) && !(down & autoToggleKey)) ||
                           ((keys & MsgKeySkipHeld) && !(down & skipHeldKey)) ||
                           ((keys & MsgKeyAutoHeld) && !(down & autoHeldKey));
        if (letGo) gPlayMode.PlayModeFlags &= ~PlayModeRequestMark;
    }
}

// Moves the pointer by the fast repeat word of buttons 0 to 3, so a direction gives one step when
// the held mask changes and further steps at the repeat rate.
void keyboardMouse() {
    if (gInput.KeyMouseMode == 0) return;
    int32_t step = 12;
    const uint32_t held = gInput.ButtonMask.held;
    if ((held & (1u << 14)) || isSet(gInput.InputCurrent, 0x36) || isSet(gInput.InputCurrent, 0x2A) ||
        isSet(gInput.InputCurrent, 0x10))
        step = 4;
    // Tested after the small step, so 36 wins over 4 when both apply. When button 2 or 3 is in a
    // mask word, the filter in INPupdate has already removed buttons 14 and 15, and only the key
    // codes change the step.
    if ((held & (1u << 15)) || isSet(gInput.InputCurrent, 0x9D) || isSet(gInput.InputCurrent, 0x1D) ||
        isSet(gInput.InputCurrent, 0x11))
        step = 36;
    int32_t x = gInput.MousePos.x, y = gInput.MousePos.y;
    const uint32_t r = gInput.ButtonMask.repeat;
    // Stops at the desktop's edge: from x = 5 a step of 12 gives 0, not -7.
    if (r & 1) x = std::max(0, x - step);
    if (r & 4) y = std::max(0, y - step);
    if (r & 2) x = std::min(gDisplay.DesktopWidth - 1, x + step);
    if (r & 8) y = std::min(gDisplay.DesktopHeight - 1, y + step);
    if (x == gInput.MousePos.x && y == gInput.MousePos.y) return;
    INPsetCursorPos(x, y);
    // Stored here as well, because the host's new position reaches MousePos only at the next poll,
    // and the area test and the built-ins' view read it later in this frame.
    gInput.MousePos = {x, y};
}

// Leaves the button map, thresholds, device enables, device flags and repeat counters as they are.
void resetState() {
    gInput.InputCurrent.fill(0);
    gInput.InputPrevious.fill(0);
    gInput.InputPressed.fill(0);
    gInput.InputReleased.fill(0);
    gInput.ButtonMask = gInput.ButtonMaskUnfiltered = gInput.ButtonMaskPrevious =
        gInput.ButtonMaskPreviousUnfiltered = {};
    gInput.MouseButtonMasks = {};
    gInput.mouseRecord = {};
}

// Expects closed devices: it opens the host's joystick input without closing it first, so
// re-opening goes through INPrecreate.
void openDevices() {
    gInput.keyboardMade = gInput.InputDeviceEnables[0] != 0;
    gInput.mouseMade = gInput.InputDeviceEnables[1] != 0;
    gInput.joysticksMade = gInput.InputDeviceEnables[2] != 0;
    if (gInput.joysticksMade) HOSTinputOpen();
    // Records the joysticks present at the start, so the first hot-plug check reports only what
    // has changed since.
    const HostInputState& host = HOSTinputState();
    for (int n = 0; n < HostJoystickCount; ++n)
        gInput.joystickPresent[static_cast<size_t>(n)] =
            gInput.joysticksMade && host.joysticks[static_cast<size_t>(n)].present;
    gInput.nextHotPlugCheck = HOSTticks() + kHotPlugPeriodMs;
    gInput.acquired = false;
    INPresetRepeat();
}

void closeDevices() {
    // Must come before the flags are cleared: joysticksMade pairs each close with an open and
    // makes a second call leave the host alone.
    if (gInput.joysticksMade) HOSTinputClose();
    gInput.keyboardMade = gInput.mouseMade = gInput.joysticksMade = false;
    gInput.joystickPresent.fill(false);
}

}  // namespace

int32_t INPinit(int32_t) {
    openDevices();
    resetState();
    return 1;
}

int32_t INPrecreate() {
    closeDevices();
    openDevices();
    // Emptied first so that beginFrame copies zeros into InputPrevious too. The mask words keep
    // their values until the next INPupdate, where a mouse button still down counts as newly
    // pressed.
    gInput.InputCurrent.fill(0);
    beginFrame();
    return 1;
}

int32_t INPterm() {
    closeDevices();
    return 1;
}

int32_t INPacquire(int32_t active) {
    // Our devices read on while unacquired; the flag only follows the request.
    gInput.acquired = active != 0;
    return 1;
}

// What the scripts' input built-ins ("%MouseX", "%MouseBL", "%PADALL" ...)
// read for the rest of the frame.
static void publishForBuiltIns() {
    // The two button bytes come from InputCurrent, so they keep their values when the masks were
    // cleared for a pointer off the area; heldButtons is then 0.
    gInput.OPinput = {gInput.MousePos.x, gInput.MousePos.y, gInput.InputCurrent[InputMouseLeft],
                      gInput.InputCurrent[InputMouseLeft + 1], gInput.ButtonMask.held};
}

void INPupdate() {
    beginFrame();
    poll();
    // Saved before the new words are built. If the last frame ended with its masks cleared, the
    // previous words are zero as well.
    gInput.ButtonMaskPrevious = gInput.ButtonMask;
    gInput.ButtonMaskPreviousUnfiltered = gInput.ButtonMaskUnfiltered;
    ButtonMaskWords w;
    w.pressed = INPbuttonsPressed();
    w.released = INPbuttonsReleased();
    // A tap that began and ended between two frames is in InputPressed but not in InputCurrent;
    // adding it makes the tap held for one frame, so the repeat words see it too.
    w.held = INPbuttonsHeld() | w.pressed;
    MouseMaskWords mouse;
    for (int b = 0; b < 5; ++b) {
        const int c = InputMouseLeft + b;
        if (isSet(gInput.InputPressed, c)) mouse.pressed |= 1u << b;
        if (isSet(gInput.InputReleased, c)) mouse.released |= 1u << b;
        if (isSet(gInput.InputCurrent, c) || isSet(gInput.InputPressed, c)) mouse.held |= 1u << b;
    }
    w.repeat = repeatStep(gInput.RepeatFast, w.held, RepeatFastDelay, RepeatFastStep);
    w.repeatSlow = repeatStep(gInput.RepeatSlow, w.held, RepeatSlowDelay, RepeatSlowStep);
    // The mouse word has no change test: once its delay has run out it repeats.
    --gInput.RepeatMouse.delay;
    // The delay is not reloaded when the buttons change, only by INPresetRepeat. After the first
    // 41 frames the word is filled on every sixth frame with whatever is held then.
    if (gInput.RepeatMouse.delay <= 0) {
        if (--gInput.RepeatMouse.step <= 0) {
            mouse.repeat = mouse.held;
            gInput.RepeatMouse.step = RepeatFastStep;
        }
        ++gInput.RepeatMouse.delay;
    }
    gInput.MouseButtonMasks = mouse;
    gInput.ButtonMaskUnfiltered = w;
    // Buttons 2, 3, 5, 13, 30 and 31 take priority over 14 and 15. This runs before the next
    // filter, so a 14 or 15 dropped here cannot suppress button 5 there.
    if (anyWordHas(w, 0xC000202Cu)) forEachWord(w, [](uint32_t& v) { v &= ~0xC000u; });
    // Button 5 gives way: with 4 and 5 held together, 0x30 becomes 0x10. The unfiltered copy was
    // stored above and keeps both.
    if (anyWordHas(w, 0xC010u)) forEachWord(w, [](uint32_t& v) { v &= ~0x20u; });
    gInput.ButtonMask = w;
    skipAndAutoKeys();
    gInput.MousePos = {gWindow.FullScreen ? gInput.mouseRecord.screenX : gInput.mouseRecord.clientX,
                       gWindow.FullScreen ? gInput.mouseRecord.screenY : gInput.mouseRecord.clientY};
    keyboardMouse();
    // Runs after the skip and auto keys and the keyboard mouse, so those have already acted. Only
    // this frame's masks go; the per-code arrays and the previous words stay.
    if (gInput.MousePos.x < 0 || gInput.MousePos.x >= 800 || gInput.MousePos.y < 0 || gInput.MousePos.y >= 600)
        INPclearLatches(1, 1, 0, 0);
    publishForBuiltIns();
}

// Does not touch the per-code arrays or the repeat counters, so a key that stays down is in the
// held mask again after the next INPupdate.
void INPclearLatches(int32_t masks, int32_t unfiltered, int32_t previous, int32_t previousUnfiltered) {
    if (masks) {
        gInput.ButtonMask = {};
        gInput.MouseButtonMasks = {};
    }
    if (unfiltered) gInput.ButtonMaskUnfiltered = {};
    if (previous) gInput.ButtonMaskPrevious = {};
    if (previousUnfiltered) gInput.ButtonMaskPreviousUnfiltered = {};
}

void INPresetRepeat() {
    // The last held mask goes back to 0, so buttons still down count as a change at the next
    // update and give their repeat word at once.
    gInput.RepeatFast = {RepeatFastDelay, RepeatFastStep, 0};
    gInput.RepeatSlow = {RepeatSlowDelay, RepeatSlowStep, 0};
    gInput.RepeatMouse = {RepeatFastDelay, RepeatFastStep, 0};
}

void INPsetMouseClip(const MouseClip* rect, int32_t enabled) {
    if (rect) gInput.MouseClipRect = *rect;
    // The argument overrides the enabled field that came in with the rectangle.
    gInput.MouseClipRect.enabled = enabled;
}

void INPgetMouse(MouseRecord& record) { record = gInput.mouseRecord; }

// MousePos is not changed here; it follows at the next poll, and a caller that needs it sooner
// sets it itself, as keyboardMouse does.
void INPsetCursorPos(int32_t x, int32_t y) {
    HOSTwindowSetPointer(x, y);
    // The host state follows at once; SDL's own motion event agrees later.
    HOSTqueueInputEvent({HostEventKind::MouseMove, x, y});
}

uint32_t INPbuttonsHeld() { return maskOf(gInput.InputCurrent); }
uint32_t INPbuttonsPressed() { return maskOf(gInput.InputPressed); }
uint32_t INPbuttonsReleased() { return maskOf(gInput.InputReleased); }

// A button counts when any of its codes gives a non-zero state. Asking for AsyncKeyDown alone
// misses a key already let go, while adding AsyncKeyPressed catches a tap latched in this frame.
uint32_t INPbuttonsAsync(uint32_t buttons, uint32_t keyBits) {
    if (gInput.MousePos.x < 0 || gInput.MousePos.x >= gDisplay.ScreenWidth || gInput.MousePos.y < 0 ||
        gInput.MousePos.y >= gDisplay.ScreenHeight)
        return 0;
    const HostInputState& host = HOSTinputState();
    uint32_t result = 0;
    for (int b = 0; b < GameButtonCount; ++b) {
        if (!(buttons & (1u << b))) continue;
        for (uint16_t code : gInput.ButtonMap[static_cast<size_t>(b)]) {
            if (code == 0) break;
            if (code >= InputCodeCount) continue;
            uint32_t state = 0;
            if (code >= InputMouseLeft && code <= InputMouseLeft + 4) {
                const bool down = (host.mouseButtons >> (code - InputMouseLeft)) & 1;
                state =
                    ((down ? AsyncKeyDown : 0u) | (isSet(gInput.InputPressed, code) ? AsyncKeyPressed : 0u)) & keyBits;
            } else if (code >= 0x100) {
                // Wheel, joystick and other codes from 0x100 up have no live query here, so the
                // frame's arrays answer and keyBits is ignored.
                state = isSet(gInput.InputPressed, code) || isSet(gInput.InputCurrent, code);
            } else {
                state = ((host.keys[code] ? AsyncKeyDown : 0u) |
                         (isSet(gInput.InputPressed, code) ? AsyncKeyPressed : 0u)) &
                    keyBits;
            }
            if (state) {
                result |= 1u << b;
                break;
            }
        }
    }
    return result;
}

void INPcopyForScripts() {
    // The whole copy is replaced, so no key or mask of an earlier frame stays visible to the
    // scripts while injection is on.
    if (gTextServices.InputInjection != 0) {
        gTextServices.ScriptInputCopy = ScriptInput{};
        return;
    }
    gTextServices.ScriptInputCopy.current = gInput.InputCurrent;
    gTextServices.ScriptInputCopy.pressed = gInput.InputPressed;
    gTextServices.ScriptInputCopy.released = gInput.InputReleased;
    // These lists are positional and must keep the word order of MouseMaskWords and
    // ButtonMaskWords; the button words are the filtered ones.
    gTextServices.ScriptInputCopy.mouseButtons = {gInput.MouseButtonMasks.pressed, gInput.MouseButtonMasks.released,
                                                  gInput.MouseButtonMasks.held, gInput.MouseButtonMasks.repeat};
    gTextServices.ScriptInputCopy.buttonMasks = {gInput.ButtonMask.pressed, gInput.ButtonMask.released,
                                                 gInput.ButtonMask.held, gInput.ButtonMask.repeat,
                                                 gInput.ButtonMask.repeatSlow};
}

void INPreset() {
    // Has to come before gInput is overwritten, since that clears joysticksMade and the host's
    // joystick input would then stay open.
    closeDevices();
    gInput = {};
}
