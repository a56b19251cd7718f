// Formatted text: printf-style conversions of up to 16 values drawn onto a
// surface with the text settings the arguments carry (the printer behind
// SPrintf). Until fonts and glyph drawing are built nothing is drawn.
#pragma once

#include <cstdint>

struct VmEntry;

// Formats `format` with `values` and draws the text onto `surface` at (x, y).
void TEXTprintf(int32_t surface, int32_t p1, int32_t p2, int32_t x, int32_t y, int32_t a, int32_t b, int32_t p7,
                int32_t c1, int32_t c2, int32_t c3, int32_t p11, int32_t c4, int32_t c5, int32_t c6, int32_t c7,
                int32_t c8, const char* format, const VmEntry* values);
