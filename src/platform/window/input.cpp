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

InputArray InputCurrent{};
InputArray InputPrevious{};
InputArray InputPressed{};
InputArray InputReleased{};
ButtonMaskWords ButtonMask;
ButtonMaskWords ButtonMaskUnfiltered;
ButtonMaskWords ButtonMaskPrevious;
ButtonMaskWords ButtonMaskPreviousUnfiltered;
MouseMaskWords MouseButtonMasks;
RepeatCounter RepeatFast;
RepeatCounter RepeatSlow;
RepeatCounter RepeatMouse;
MousePoint MousePos;
MouseClip MouseClipRect;
std::array<int32_t, 3> InputDeviceEnables{};
uint32_t KeyMouseMode = 0;
ScriptInputView OPinput{};

namespace {

using Map = std::array<std::array<uint16_t, ButtonMapSlots>, GameButtonCount>;
constexpr Map kDefaultMap = {{
    {0xCB, 0x4B, 0x120},                      // 0 left
    {0xCD, 0x4D, 0x121},                      // 1 right
    {0xC8, 0x48, 0x122},                      // 2 up
    {0xD0, 0x50, 0x123},                      // 3 down
    {0x1C, 0x9C, 0x39, 0x130, 0x110, 0x2C},   // 4 decide
    {0x52, 0x131, 0x111, 0x2D},               // 5 cancel
    {0x3B, 0x138},                            // 6
    {0x01, 0x139},                            // 7
    {0x1C, 0x9C, 0x39, 0x130, 0x110, 0x2C},   // 8 as 4
    {0x01, 0x52, 0x131, 0x111, 0x2D},         // 9
    {0x132, 0x2E},                            // 10
    {0x133, 0x1E},                            // 11
    {0x113, 0xB5, 0xD2, 0x134, 0x1F},         // 12
    {0x115, 0x4A, 0xD3, 0x135, 0x20},         // 13 (0x115: no device sets it)
    {0x114, 0x37, 0xC7, 0x136, 0x11},         // 14
    {0x112, 0x4E, 0xCF, 0x137, 0x12},         // 15
    {0x110},                                  // 16 mouse left
    {0x111},                                  // 17 mouse right
    {}, {}, {}, {},                           // 18..21
    {0x11, 0x1D, 0x9D},                       // 22
    {0x10, 0x2A, 0x36},                       // 23
    {0xD3},                                   // 24
    {0x0E},                                   // 25
    {0x112, 0x0F, 0x137},                     // 26
    {0x1C, 0x9C},                             // 27
    {0x01},                                   // 28
    {},                                       // 29
    {0x106, 0xC9, 0x132},                     // 30 wheel forward, page up
    {0x107, 0xD1, 0x133},                     // 31 wheel backward, page down
}};
constexpr std::array<uint16_t, 8> kThresholds = {0x4000, 0xC000, 0x4000, 0xC000, 0x4000, 0xC000, 0x4000, 0xC000};
}  // namespace

std::array<std::array<uint16_t, ButtonMapSlots>, GameButtonCount> ButtonMap = kDefaultMap;
std::array<std::array<uint16_t, 8>, 2> JoystickThresholds = {kThresholds, kThresholds};

namespace {

constexpr int32_t kFastDelay = 41, kFastStep = 6, kSlowDelay = 62, kSlowStep = 20;
constexpr uint32_t kHotPlugPeriodMs = 1000;

bool gKeyboard = false, gMouse = false, gJoysticks = false;  // devices made
bool gAcquired = false;
std::array<bool, HostJoystickCount> gJoystickPresent{};
uint32_t gNextHotPlugCheck = 0;
MouseRecord gMouseRecord;

void set(InputArray& a, int code) { a[static_cast<size_t>(code)] = InputDown; }
bool isSet(const InputArray& a, int code) { return a[static_cast<size_t>(code)] != 0; }

uint32_t maskOf(const InputArray& states) {
    uint32_t mask = 0;
    for (int b = 0; b < GameButtonCount; ++b)
        for (uint16_t code : ButtonMap[static_cast<size_t>(b)]) {
            if (code == 0) break;
            if (code < InputCodeCount && isSet(states, code)) {
                mask |= 1u << b;
                break;
            }
        }
    return mask;
}

void edgesAgainstPrevious(int first, int last) {
    for (int c = first; c <= last; ++c) {
        if (isSet(InputCurrent, c) && !isSet(InputPrevious, c)) set(InputPressed, c);
        if (!isSet(InputCurrent, c) && isSet(InputPrevious, c)) set(InputReleased, c);
    }
}

// The repeat word of a change-tested counter (ButtonsRepeat, ButtonsRepeatSlow).
uint32_t repeatStep(RepeatCounter& c, uint32_t held, int32_t delay, int32_t step) {
    uint32_t word = 0;
    --c.delay;
    if (held != c.last) {
        word = held;
        c.delay = delay;
    } else if (c.delay <= 0) {
        if (--c.step <= 0) {
            word = held;
            c.step = step;
        }
        ++c.delay;
    }
    c.last = held;
    return word;
}

void forEachWord(ButtonMaskWords& w, auto&& f) {
    f(w.pressed);
    f(w.released);
    f(w.held);
    f(w.repeat);
    f(w.repeatSlow);
}

bool anyWordHas(const ButtonMaskWords& w, uint32_t bits) {
    return ((w.pressed | w.released | w.held | w.repeat | w.repeatSlow) & bits) != 0;
}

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

void pollJoysticks(const std::vector<HostEvent>& events) {
    const HostInputState& host = HOSTinputState();
    if (gJoysticks && HOSTticks() - gNextHotPlugCheck < 0x80000000u) {
        gNextHotPlugCheck = HOSTticks() + kHotPlugPeriodMs;
        bool changed = false;
        for (int n = 0; n < HostJoystickCount; ++n) changed |= host.joysticks[static_cast<size_t>(n)].present != gJoystickPresent[static_cast<size_t>(n)];
        if (changed) {
            for (int n = 0; n < HostJoystickCount; ++n) gJoystickPresent[static_cast<size_t>(n)] = host.joysticks[static_cast<size_t>(n)].present;
            for (int c = InputJoy1Axes; c < InputJoy1Axes + 2 * InputJoyStride; ++c) {
                InputCurrent[static_cast<size_t>(c)] = InputPressed[static_cast<size_t>(c)] = InputReleased[static_cast<size_t>(c)] = 0;
            }
        }
    }
    for (int n = 0; n < HostJoystickCount; ++n) {
        const int axes = InputJoy1Axes + n * InputJoyStride;
        const int buttons = InputJoy1Buttons + n * InputJoyStride;
        const HostJoystick& j = host.joysticks[static_cast<size_t>(n)];
        const auto& thresholds = JoystickThresholds[static_cast<size_t>(n)];
        const bool device = gJoysticks && gJoystickPresent[static_cast<size_t>(n)] && j.present;
        if (!device) {
            edgesAgainstPrevious(axes, axes + 31);
            continue;
        }
        // The state, copied in after the frame's clear: one owner, no lost frames.
        for (int a = 0; a < 4; ++a) {
            const int code = axes + axisCodeBase(a);
            const int t = thresholdBase(a);
            const uint16_t v = j.axes[static_cast<size_t>(a)];
            if (v < thresholds[static_cast<size_t>(t)]) set(InputCurrent, code);
            if (v > thresholds[static_cast<size_t>(t + 1)]) set(InputCurrent, code + 1);
        }
        for (int b = 0; b < 16; ++b)
            if (j.buttons & (1u << b)) set(InputCurrent, buttons + b);
        for (const HostEvent& e : events) {
            if (e.a != n) continue;
            if (e.kind == HostEventKind::JoyButton && e.b >= 0 && e.b < 16) {
                set(e.c ? InputPressed : InputReleased, buttons + e.b);
            } else if (e.kind == HostEventKind::JoyAxis && axisCodeBase(e.b) >= 0) {
                const int low = axes + axisCodeBase(e.b);
                const int t = thresholdBase(e.b);
                if (e.c < thresholds[static_cast<size_t>(t)]) {
                    if (!isSet(InputPrevious, low)) set(InputPressed, low);
                } else if (e.c > thresholds[static_cast<size_t>(t + 1)]) {
                    if (!isSet(InputPrevious, low + 1)) set(InputPressed, low + 1);
                } else {
                    if (isSet(InputPrevious, low)) set(InputReleased, low);
                    if (isSet(InputPrevious, low + 1)) set(InputReleased, low + 1);
                }
            }
        }
    }
}

void beginFrame() {
    InputPrevious = InputCurrent;
    InputCurrent.fill(0);
    InputPressed.fill(0);
    InputReleased.fill(0);
    gMouseRecord.buttons = 0;
}

void poll() {
    const std::vector<HostEvent> events = HOSTtakeInputEvents();
    const HostInputState& host = HOSTinputState();
    if (gKeyboard) {
        // The events first, so that taps shorter than a frame are not lost.
        for (const HostEvent& e : events)
            if ((e.kind == HostEventKind::KeyDown || e.kind == HostEventKind::KeyUp) && e.a > 0 && e.a < 256)
                set(e.kind == HostEventKind::KeyDown ? InputPressed : InputReleased, e.a);
        for (int c = 1; c < 256; ++c)
            if (host.keys[static_cast<size_t>(c)]) set(InputCurrent, c);
    }
    gMouseRecord.buttons = host.mouseButtons & 0x1Fu;
    for (int b = 0; b < 5; ++b)
        if (gMouseRecord.buttons & (1u << b)) set(InputCurrent, InputMouseLeft + b);
    edgesAgainstPrevious(InputMouseLeft, InputMouseLeft + 15);
    for (const HostEvent& e : events) {
        // Clicks shorter than a frame are latched from the button events.
        if (e.kind == HostEventKind::MouseButton && e.a >= 0 && e.a < 5)
            set(e.b ? InputPressed : InputReleased, InputMouseLeft + e.a);
        if (e.kind == HostEventKind::Wheel && e.a != 0 && gMouse) {
            const int code = e.a > 0 ? InputWheelForward : InputWheelBackward;
            set(InputCurrent, code);
            if (!isSet(InputPrevious, code)) set(InputPressed, code);
        }
    }
    WheelAccumulator = 0;
    int32_t x = host.mouseX, y = host.mouseY;
    if (FullScreen && MouseClipRect.enabled) {
        x = std::clamp(x, MouseClipRect.left, std::max(MouseClipRect.left, MouseClipRect.left + MouseClipRect.width - 1));
        y = std::clamp(y, MouseClipRect.top, std::max(MouseClipRect.top, MouseClipRect.top + MouseClipRect.height - 1));
    }
    gMouseRecord.clientX = x;
    gMouseRecord.clientY = y;
    const HostWindowState window = HOSTwindowState();
    gMouseRecord.screenX = FullScreen ? x : x + window.x;
    gMouseRecord.screenY = FullScreen ? y : y + window.y;
    pollJoysticks(events);
    InputCurrent[0] = InputPressed[0] = InputReleased[0] = 0;
}

// The skip and auto keys: at most one of the four checks acts per frame, each
// change through the page module, which derives the running bits.
void skipAndAutoKeys() {
    const uint32_t down = INPbuttonsAsync(0xFFFFFFFFu, AsyncKeyDown | AsyncKeyPressed);
    const uint32_t released = ButtonMask.released;
    const uint32_t mode = PlayModeFlags;
    const uint32_t keys = MessageKeyState;
    const auto& masks = MessageKeyMasks;
    const uint32_t skipToggleKey = masks[MsgKeyMaskSkipToggle], skipHeldKey = masks[MsgKeyMaskSkipHeld];
    const uint32_t autoToggleKey = masks[MsgKeyMaskAutoToggle], autoHeldKey = masks[MsgKeyMaskAutoHeld];
    const bool heldKeysOn = REGget(RegHeldKeysOff) == 0;
    const bool blocked = (CursorHide & CursorHideKeysBlocked) != 0 || MsgHideState != 0;
    const bool skipAllowed = (mode & PlayModeSkipToggleKey) && !(mode & PlayModeSkipToggleKeyOff) &&
                             (keys & MsgKeySkipToggle) && !blocked;
    const bool autoAllowed = (mode & PlayModeAutoToggleKey) && !(mode & PlayModeAutoToggleKeyOff) &&
                             (keys & MsgKeyAutoToggle) && !blocked;
    const uint32_t heldOrReleased = ButtonMask.held | released;
    if ((mode & PlayModeSkipRequest) && !(mode & (PlayModeSkipKeyHeld | PlayModeRequestMark)) &&
        (keys & MsgKeySkipHeld) && heldKeysOn && (down & skipHeldKey) &&
        !((skipAllowed && (heldOrReleased & skipToggleKey)) ||
          (autoAllowed && (mode & PlayModeAutoRequest) && (heldOrReleased & autoToggleKey)))) {
        SKIPsetFlags(PlayModeSkipKeyHeld, 1);
    } else if (skipAllowed && !(mode & PlayModeSkipRequest) && (released & skipToggleKey)) {
        if (mode & PlayModeAutoRunning) SKIPsetFlags(PlayModeAutoRequest | PlayModeAutoRunning, 2);
        SKIPsetFlags(PlayModeSkipRequest, 1);
    } else if ((mode & PlayModeAutoRequest) && !(mode & (PlayModeAutoKeyHeld | PlayModeRequestMark)) &&
               (keys & MsgKeyAutoHeld) && heldKeysOn && (down & autoHeldKey)) {
        SKIPsetFlags(PlayModeAutoKeyHeld, 1);
    } else if (autoAllowed && !(mode & PlayModeAutoRequest) && (released & autoToggleKey)) {
        if (mode & PlayModeSkipping) {
            SKIPsetFlags(PlayModeSkipRequest | PlayModeSkipping, 2);
        } else {
            SKIPsetFlags(PlayModeAutoRequest, 1);
        }
    }
    if (PlayModeFlags & PlayModeRequestMark) {
        const bool letGo = ((keys & MsgKeySkipToggle) && !(down & skipToggleKey)) ||
                           ((keys & MsgKeyAutoToggle) && !(down & autoToggleKey)) ||
                           ((keys & MsgKeySkipHeld) && !(down & skipHeldKey)) ||
                           ((keys & MsgKeyAutoHeld) && !(down & autoHeldKey));
        if (letGo) PlayModeFlags &= ~PlayModeRequestMark;
    }
}

void keyboardMouse() {
    if (KeyMouseMode == 0) return;
    int32_t step = 12;
    const uint32_t held = ButtonMask.held;
    if ((held & (1u << 14)) || isSet(InputCurrent, 0x36) || isSet(InputCurrent, 0x2A) || isSet(InputCurrent, 0x10)) step = 4;
    if ((held & (1u << 15)) || isSet(InputCurrent, 0x9D) || isSet(InputCurrent, 0x1D) || isSet(InputCurrent, 0x11)) step = 36;
    int32_t x = MousePos.x, y = MousePos.y;
    const uint32_t r = ButtonMask.repeat;
    if (r & 1) x = std::max(0, x - step);
    if (r & 4) y = std::max(0, y - step);
    if (r & 2) x = std::min(DesktopWidth - 1, x + step);
    if (r & 8) y = std::min(DesktopHeight - 1, y + step);
    if (x == MousePos.x && y == MousePos.y) return;
    INPsetCursorPos(x, y);
    MousePos = {x, y};
}

void resetState() {
    InputCurrent.fill(0);
    InputPrevious.fill(0);
    InputPressed.fill(0);
    InputReleased.fill(0);
    ButtonMask = ButtonMaskUnfiltered = ButtonMaskPrevious = ButtonMaskPreviousUnfiltered = {};
    MouseButtonMasks = {};
    gMouseRecord = {};
}

void openDevices() {
    gKeyboard = InputDeviceEnables[0] != 0;
    gMouse = InputDeviceEnables[1] != 0;
    gJoysticks = InputDeviceEnables[2] != 0;
    if (gJoysticks) HOSTinputOpen();
    const HostInputState& host = HOSTinputState();
    for (int n = 0; n < HostJoystickCount; ++n)
        gJoystickPresent[static_cast<size_t>(n)] = gJoysticks && host.joysticks[static_cast<size_t>(n)].present;
    gNextHotPlugCheck = HOSTticks() + kHotPlugPeriodMs;
    gAcquired = false;
    INPresetRepeat();
}

void closeDevices() {
    if (gJoysticks) HOSTinputClose();
    gKeyboard = gMouse = gJoysticks = false;
    gJoystickPresent.fill(false);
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
    InputCurrent.fill(0);
    beginFrame();
    return 1;
}

int32_t INPterm() {
    closeDevices();
    return 1;
}

int32_t INPacquire(int32_t active) {
    // Our devices read on while unacquired; the flag only follows the request.
    gAcquired = active != 0;
    return 1;
}

// What the scripts' input built-ins ("%MouseX", "%MouseBL", "%PADALL" ...)
// read for the rest of the frame.
static void publishForBuiltIns() {
    OPinput = {MousePos.x, MousePos.y, InputCurrent[InputMouseLeft], InputCurrent[InputMouseLeft + 1], ButtonMask.held};
}

void INPupdate() {
    beginFrame();
    poll();
    ButtonMaskPrevious = ButtonMask;
    ButtonMaskPreviousUnfiltered = ButtonMaskUnfiltered;
    ButtonMaskWords w;
    w.pressed = INPbuttonsPressed();
    w.released = INPbuttonsReleased();
    w.held = INPbuttonsHeld() | w.pressed;
    MouseMaskWords mouse;
    for (int b = 0; b < 5; ++b) {
        const int c = InputMouseLeft + b;
        if (isSet(InputPressed, c)) mouse.pressed |= 1u << b;
        if (isSet(InputReleased, c)) mouse.released |= 1u << b;
        if (isSet(InputCurrent, c) || isSet(InputPressed, c)) mouse.held |= 1u << b;
    }
    w.repeat = repeatStep(RepeatFast, w.held, kFastDelay, kFastStep);
    w.repeatSlow = repeatStep(RepeatSlow, w.held, kSlowDelay, kSlowStep);
    // The mouse word has no change test: once its delay has run out it repeats.
    --RepeatMouse.delay;
    if (RepeatMouse.delay <= 0) {
        if (--RepeatMouse.step <= 0) {
            mouse.repeat = mouse.held;
            RepeatMouse.step = kFastStep;
        }
        ++RepeatMouse.delay;
    }
    MouseButtonMasks = mouse;
    ButtonMaskUnfiltered = w;
    if (anyWordHas(w, 0xC000202Cu)) forEachWord(w, [](uint32_t& v) { v &= ~0xC000u; });
    if (anyWordHas(w, 0xC010u)) forEachWord(w, [](uint32_t& v) { v &= ~0x20u; });
    ButtonMask = w;
    skipAndAutoKeys();
    MousePos = {FullScreen ? gMouseRecord.screenX : gMouseRecord.clientX,
                FullScreen ? gMouseRecord.screenY : gMouseRecord.clientY};
    keyboardMouse();
    if (MousePos.x < 0 || MousePos.x >= 800 || MousePos.y < 0 || MousePos.y >= 600) INPclearLatches(1, 1, 0, 0);
    publishForBuiltIns();
}

void INPclearLatches(int32_t masks, int32_t unfiltered, int32_t previous, int32_t previousUnfiltered) {
    if (masks) {
        ButtonMask = {};
        MouseButtonMasks = {};
    }
    if (unfiltered) ButtonMaskUnfiltered = {};
    if (previous) ButtonMaskPrevious = {};
    if (previousUnfiltered) ButtonMaskPreviousUnfiltered = {};
}

void INPresetRepeat() {
    RepeatFast = {kFastDelay, kFastStep, 0};
    RepeatSlow = {kSlowDelay, kSlowStep, 0};
    RepeatMouse = {kFastDelay, kFastStep, 0};
}

void INPsetMouseClip(const MouseClip* rect, int32_t enabled) {
    if (rect) MouseClipRect = *rect;
    MouseClipRect.enabled = enabled;
}

void INPgetMouse(MouseRecord& record) { record = gMouseRecord; }

void INPsetCursorPos(int32_t x, int32_t y) {
    HOSTwindowSetPointer(x, y);
    // The host state follows at once; SDL's own motion event agrees later.
    HOSTqueueInputEvent({HostEventKind::MouseMove, x, y});
}

uint32_t INPbuttonsHeld() { return maskOf(InputCurrent); }
uint32_t INPbuttonsPressed() { return maskOf(InputPressed); }
uint32_t INPbuttonsReleased() { return maskOf(InputReleased); }

uint32_t INPbuttonsAsync(uint32_t buttons, uint32_t keyBits) {
    if (MousePos.x < 0 || MousePos.x >= ScreenWidth || MousePos.y < 0 || MousePos.y >= ScreenHeight) return 0;
    const HostInputState& host = HOSTinputState();
    uint32_t result = 0;
    for (int b = 0; b < GameButtonCount; ++b) {
        if (!(buttons & (1u << b))) continue;
        for (uint16_t code : ButtonMap[static_cast<size_t>(b)]) {
            if (code == 0) break;
            if (code >= InputCodeCount) continue;
            uint32_t state = 0;
            if (code >= InputMouseLeft && code <= InputMouseLeft + 4) {
                const bool down = (host.mouseButtons >> (code - InputMouseLeft)) & 1;
                state = ((down ? AsyncKeyDown : 0u) | (isSet(InputPressed, code) ? AsyncKeyPressed : 0u)) & keyBits;
            } else if (code >= 0x100) {
                state = isSet(InputPressed, code) || isSet(InputCurrent, code);
            } else {
                state = ((host.keys[code] ? AsyncKeyDown : 0u) | (isSet(InputPressed, code) ? AsyncKeyPressed : 0u)) & keyBits;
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
    if (InputInjection != 0) {
        ScriptInputCopy = ScriptInput{};
        return;
    }
    ScriptInputCopy.current = InputCurrent;
    ScriptInputCopy.pressed = InputPressed;
    ScriptInputCopy.released = InputReleased;
    ScriptInputCopy.mouseButtons = {MouseButtonMasks.pressed, MouseButtonMasks.released, MouseButtonMasks.held,
                                    MouseButtonMasks.repeat};
    ScriptInputCopy.buttonMasks = {ButtonMask.pressed, ButtonMask.released, ButtonMask.held, ButtonMask.repeat,
                                   ButtonMask.repeatSlow};
}

void INPreset() {
    closeDevices();
    resetState();
    OPinput = {};
    ButtonMap = kDefaultMap;
    JoystickThresholds = {kThresholds, kThresholds};
    INPresetRepeat();
    MousePos = {};
    MouseClipRect = {};
    InputDeviceEnables = {};
    KeyMouseMode = 0;
    gAcquired = false;
    gNextHotPlugCheck = 0;
}
