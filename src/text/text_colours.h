// The text palettes: seven tables of 256 colours (0x00RRGGBB) and which of
// them is in force. Text styles hold colour numbers into the table in force;
// the colour escape fills the tables and the page and choice commands switch
// the table. Neither belongs to a snapshot or save.
#pragma once

#include <array>
#include <cstdint>

constexpr int TextPaletteCount = 7;
constexpr int TextPaletteSize = 256;

// The member initialisers are the start values: every colour black, table 0.
struct TextColourState {
    std::array<std::array<int32_t, TextPaletteSize>, TextPaletteCount> TextPalette{};
    int32_t TextColourTable = 0;  // the table in force, 0..6
    bool operator==(const TextColourState&) const = default;
};
extern TextColourState gTextColours;

// The colour of a colour number in the table in force, as a pixel 0x00RRGGBB;
// numbers outside 0..255 are colour number 0 (a table outside 0..6 is table 0).
uint32_t TEXTcolour(int32_t number);
// Every table black again and table 0 in force (engine reset).
void TEXTcoloursReset();
