// The IME layer: the input context of the main window, its open and
// conversion state as the scripts request it, and whether the player is
// typing (the tick clears the input latches meanwhile). Until the layer is
// built no input context is attached: the player never types.
#pragma once

#include <cstdint>

// The state the scripts ask of the IME: enabled, open, the system's own
// composition window, the text capacity and the conversion and sentence modes.
struct ImeRequestWords {
    int32_t enable, open, systemUi, capacity;
    uint32_t conversion, sentence;
    bool operator==(const ImeRequestWords&) const = default;
};

// The IME layer's words; everything starts at 0.
struct ImeState {
    ImeRequestWords ImeRequests{};
    int32_t ImeTyping = 0;  // the player is composing text
    bool operator==(const ImeState&) const = default;
};
extern ImeState gIme;

// Attaches the input context to the window; 1.
int32_t IMEattach(int32_t window);
// Brings the IME in line with ImeRequests once per tick; 1.
int32_t IMEsync();
// Detaches the input context; 1.
int32_t IMErelease();
// The words back to their start (between in-process runs).
void IMEreset();
