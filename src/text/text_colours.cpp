// The text palettes and the colour lookup.
#include "text/text_colours.h"

#include <cstddef>

// Resolves colour numbers to pixels through one shared record, checking both indices at each
// lookup rather than when they are stored.
TextColourState gTextColours{};

uint32_t TEXTcolour(int32_t number) {
    const int32_t table = gTextColours.TextColourTable >= 0 && gTextColours.TextColourTable < TextPaletteCount
                              ? gTextColours.TextColourTable
                              : 0;
    // A background of -1 yields entry 0 here, not transparency.
    const int32_t entry = number >= 0 && number < TextPaletteSize ? number : 0;
    // The mask drops the top byte: 0xFF123456 returns 0x00123456.
    return static_cast<uint32_t>(gTextColours.TextPalette[static_cast<size_t>(table)][static_cast<size_t>(entry)]) &
           0x00FFFFFFu;
}

void TEXTcoloursReset() { gTextColours = {}; }
