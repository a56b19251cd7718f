// The input layer: once per logic frame it reads the keyboard, the mouse, the
// wheel and two joysticks from the host into the per-code state arrays, folds
// them through the button map into the game-button masks with their two
// auto-repeats and priority filters, turns the skip and auto keys into play
// modes, runs the keyboard mouse, and clears the masks while the pointer is
// off the game area. It owns the device enables, the keyboard-mouse word and
// the view of the input that the built-in functions read.
#pragma once

#include <array>
#include <cstdint>

#include "host/input.h"

constexpr int InputCodeCount = 352;
// Input codes beside the keyboard's 1..255.
constexpr int InputMouseRxNeg = 0x104, InputMouseRxPos = 0x105;
constexpr int InputWheelForward = 0x106, InputWheelBackward = 0x107;
constexpr int InputMouseLeft = 0x110;      // to 0x114: left, right, middle, X1, X2
constexpr int InputJoy1Axes = 0x120;       // X low, X high, Y low, Y high, R low, R high, Z low, Z high
constexpr int InputJoy1Buttons = 0x130;    // buttons 1..16
constexpr int InputJoyStride = 0x20;       // joystick 2 at 0x140 and 0x150
constexpr uint8_t InputDown = 0x80;

using InputArray = std::array<uint8_t, InputCodeCount>;

constexpr int GameButtonCount = 32;
constexpr int ButtonMapSlots = 8;
// 32 game buttons x 8 input codes; a button's list ends at the first 0.

// The five game-button mask words (bit n = button n), in this order.
struct ButtonMaskWords {
    uint32_t pressed = 0, released = 0, held = 0, repeat = 0, repeatSlow = 0;
    bool operator==(const ButtonMaskWords&) const = default;
};

// Mouse buttons as bits 0..4 (left, right, middle, X1, X2), in this order.
struct MouseMaskWords {
    uint32_t pressed = 0, released = 0, held = 0, repeat = 0;
    bool operator==(const MouseMaskWords&) const = default;
};

struct RepeatCounter {
    int32_t delay = 0, step = 0;
    uint32_t last = 0;
    bool operator==(const RepeatCounter&) const = default;
};

struct MousePoint {
    int32_t x = 0, y = 0;
    bool operator==(const MousePoint&) const = default;
};
struct MouseRecord {
    uint32_t buttons = 0;
    int32_t clientX = 0, clientY = 0, screenX = 0, screenY = 0;
    bool operator==(const MouseRecord&) const = default;
};
struct MouseClip {
    int32_t left = 0, top = 0, width = 0, height = 0, enabled = 0;
    bool operator==(const MouseClip&) const = default;
};

// Per joystick {X low, X high, Y low, Y high, Z low, Z high, R low, R high}.

// What the input-reading built-ins and commands see (%MouseX, %PADALL, ...):
// the update fills it each frame.
struct ScriptInputView {
    int32_t mouseX;          // mouse position in screen pixels
    int32_t mouseY;
    uint8_t leftButton;      // state byte of the left button input code: 0x80 while down
    uint8_t rightButton;
    uint32_t heldButtons;    // the held-buttons game-button mask of this frame
    bool operator==(const ScriptInputView&) const = default;
};

// The repeat timings: the fast repeat after 41 frames, then every 6; the slow
// one after 62, then every 20.
constexpr int32_t RepeatFastDelay = 41, RepeatFastStep = 6, RepeatSlowDelay = 62, RepeatSlowStep = 20;

using ButtonMapTable = std::array<std::array<uint16_t, ButtonMapSlots>, GameButtonCount>;
// The map the input layer starts with.
inline constexpr ButtonMapTable DefaultButtonMap = {{
    {0xCB, 0x4B, 0x120},                     // 0 left
    {0xCD, 0x4D, 0x121},                     // 1 right
    {0xC8, 0x48, 0x122},                     // 2 up
    {0xD0, 0x50, 0x123},                     // 3 down
    {0x1C, 0x9C, 0x39, 0x130, 0x110, 0x2C},  // 4 decide
    {0x52, 0x131, 0x111, 0x2D},              // 5 cancel
    {0x3B, 0x138},                           // 6
    {0x01, 0x139},                           // 7
    {0x1C, 0x9C, 0x39, 0x130, 0x110, 0x2C},  // 8 as 4
    {0x01, 0x52, 0x131, 0x111, 0x2D},        // 9
    {0x132, 0x2E},                           // 10
    {0x133, 0x1E},                           // 11
    {0x113, 0xB5, 0xD2, 0x134, 0x1F},        // 12
    {0x115, 0x4A, 0xD3, 0x135, 0x20},        // 13 (0x115: no device sets it)
    {0x114, 0x37, 0xC7, 0x136, 0x11},        // 14
    {0x112, 0x4E, 0xCF, 0x137, 0x12},        // 15
    {0x110},                                 // 16 mouse left
    {0x111},                                 // 17 mouse right
    {},
    {},
    {},
    {},                    // 18..21
    {0x11, 0x1D, 0x9D},    // 22
    {0x10, 0x2A, 0x36},    // 23
    {0xD3},                // 24
    {0x0E},                // 25
    {0x112, 0x0F, 0x137},  // 26
    {0x1C, 0x9C},          // 27
    {0x01},                // 28
    {},                    // 29
    {0x106, 0xC9, 0x132},  // 30 wheel forward, page up
    {0x107, 0xD1, 0x133},  // 31 wheel backward, page down
}};
constexpr std::array<uint16_t, 8> DefaultJoystickThresholds = {0x4000, 0xC000, 0x4000, 0xC000,
                                                               0x4000, 0xC000, 0x4000, 0xC000};

// The input layer's words; the member initialisers are the start values.
struct InputState {
    InputArray InputCurrent{};   // down this frame
    InputArray InputPrevious{};  // InputCurrent of the previous frame
    InputArray InputPressed{};   // went down since the previous frame
    InputArray InputReleased{};  // went up since the previous frame
    // 32 game buttons x 8 input codes; a button's list ends at the first 0.
    ButtonMapTable ButtonMap = DefaultButtonMap;
    ButtonMaskWords ButtonMask;                    // after the priority filters
    ButtonMaskWords ButtonMaskUnfiltered;          // before them
    ButtonMaskWords ButtonMaskPrevious;            // the previous frame's filtered words
    ButtonMaskWords ButtonMaskPreviousUnfiltered;  // and unfiltered ones
    MouseMaskWords MouseButtonMasks;
    RepeatCounter RepeatFast{RepeatFastDelay, RepeatFastStep, 0};   // ButtonsRepeat
    RepeatCounter RepeatSlow{RepeatSlowDelay, RepeatSlowStep, 0};   // ButtonsRepeatSlow
    RepeatCounter RepeatMouse{RepeatFastDelay, RepeatFastStep, 0};  // the mouse repeat word
    MousePoint MousePos;                                            // game-screen position as of the last poll
    MouseClip MouseClipRect;                                        // full screen only
    // Per joystick {X low, X high, Y low, Y high, Z low, Z high, R low, R high}.
    std::array<std::array<uint16_t, 8>, 2> JoystickThresholds = {DefaultJoystickThresholds, DefaultJoystickThresholds};
    std::array<int32_t, 3> InputDeviceEnables{};  // keyboard, mouse, joystick
    uint32_t KeyMouseMode = 0;                    // non-zero: the keyboard moves the mouse
    // What the input-reading built-ins and commands see (%MouseX, %PADALL,
    // ...): the update fills it each frame.
    ScriptInputView OPinput{};
    // The devices made, whether they are acquired, the joysticks seen, the
    // next hot-plug look and the mouse record of the last poll.
    bool keyboardMade = false, mouseMade = false, joysticksMade = false;
    bool acquired = false;
    std::array<bool, HostJoystickCount> joystickPresent{};
    uint32_t nextHotPlugCheck = 0;
    MouseRecord mouseRecord;
    bool operator==(const InputState&) const = default;
};
extern InputState gInput;

// Remembers the window, opens the devices and clears the state; 1.
int32_t INPinit(int32_t window);
// Releases and re-opens the devices, clears InputCurrent and begins a frame; 1.
int32_t INPrecreate();
// Releases the devices; 1.
int32_t INPterm();
// Acquires (active != 0) or releases every device; 1.
int32_t INPacquire(int32_t active);
// The per-frame update: poll, masks, repeats, filters, skip and auto keys.
void INPupdate();
// Zeroes the groups whose argument is non-zero: the filtered masks with the
// mouse masks, the unfiltered masks, the previous filtered, the previous unfiltered.
void INPclearLatches(int32_t masks, int32_t unfiltered, int32_t previous, int32_t previousUnfiltered);
// Puts the three repeat counters back to their start.
void INPresetRepeat();
// With a rect stores it and the flag; with null only the flag.
void INPsetMouseClip(const MouseClip* rect, int32_t enabled);
// The mouse record of the last poll.
void INPgetMouse(MouseRecord& record);
// Puts the pointer at game-screen (x, y).
void INPsetCursorPos(int32_t x, int32_t y);
// Masks from the button map and InputCurrent / InputPressed / InputReleased.
uint32_t INPbuttonsHeld();
uint32_t INPbuttonsPressed();
uint32_t INPbuttonsReleased();
// keyBits of INPbuttonsAsync for the keyboard and mouse-button codes.
constexpr uint32_t AsyncKeyDown = 0x8000;   // down at this instant
constexpr uint32_t AsyncKeyPressed = 0x1;   // pressed since the last frame
// The selected buttons whose codes are down at this instant, as keyBits
// chooses; 0 while the pointer is off the game area.
uint32_t INPbuttonsAsync(uint32_t buttons, uint32_t keyBits);
// The scripts' copies of the live input: the live values, or zeros while
// input injection is on.
void INPcopyForScripts();
// Every table and word back to its start (between in-process runs).
void INPreset();
