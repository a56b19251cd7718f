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
extern InputArray InputCurrent;    // down this frame
extern InputArray InputPrevious;   // InputCurrent of the previous frame
extern InputArray InputPressed;    // went down since the previous frame
extern InputArray InputReleased;   // went up since the previous frame

constexpr int GameButtonCount = 32;
constexpr int ButtonMapSlots = 8;
// 32 game buttons x 8 input codes; a button's list ends at the first 0.
extern std::array<std::array<uint16_t, ButtonMapSlots>, GameButtonCount> ButtonMap;

// The five game-button mask words (bit n = button n), in this order.
struct ButtonMaskWords {
    uint32_t pressed = 0, released = 0, held = 0, repeat = 0, repeatSlow = 0;
};
extern ButtonMaskWords ButtonMask;                     // after the priority filters
extern ButtonMaskWords ButtonMaskUnfiltered;           // before them
extern ButtonMaskWords ButtonMaskPrevious;             // the previous frame's filtered words
extern ButtonMaskWords ButtonMaskPreviousUnfiltered;   // and unfiltered ones

// Mouse buttons as bits 0..4 (left, right, middle, X1, X2), in this order.
struct MouseMaskWords {
    uint32_t pressed = 0, released = 0, held = 0, repeat = 0;
};
extern MouseMaskWords MouseButtonMasks;

struct RepeatCounter {
    int32_t delay = 0, step = 0;
    uint32_t last = 0;
};
extern RepeatCounter RepeatFast;    // ButtonsRepeat: 41 frames, then every 6
extern RepeatCounter RepeatSlow;    // ButtonsRepeatSlow: 62, then every 20
extern RepeatCounter RepeatMouse;   // the mouse repeat word: 41, then every 6

struct MousePoint {
    int32_t x = 0, y = 0;
};
extern MousePoint MousePos;         // game-screen position as of the last poll
struct MouseRecord {
    uint32_t buttons = 0;
    int32_t clientX = 0, clientY = 0, screenX = 0, screenY = 0;
};
struct MouseClip {
    int32_t left = 0, top = 0, width = 0, height = 0, enabled = 0;
};
extern MouseClip MouseClipRect;     // full screen only

// Per joystick {X low, X high, Y low, Y high, Z low, Z high, R low, R high}.
extern std::array<std::array<uint16_t, 8>, 2> JoystickThresholds;

extern std::array<int32_t, 3> InputDeviceEnables;  // keyboard, mouse, joystick
extern uint32_t KeyMouseMode;                      // non-zero: the keyboard moves the mouse

// What the input-reading built-ins and commands see (%MouseX, %PADALL, ...):
// the update fills it each frame.
struct ScriptInputView {
    int32_t mouseX;          // mouse position in screen pixels
    int32_t mouseY;
    uint8_t leftButton;      // state byte of the left button input code: 0x80 while down
    uint8_t rightButton;
    uint32_t heldButtons;    // the held-buttons game-button mask of this frame
};
extern ScriptInputView OPinput;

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
