// Our reader of system cursor files: a RIFF "ACON" animation (its frames,
// rates and sequence) or a single cursor or icon directory (bitmap or PNG
// images), turned into colour frames for the host cursor service. Bytes come
// from outside: every count, size and offset is checked, damage is a failure.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/cursor.h"

constexpr int32_t CursorFileMaxSteps = 1024;         // animation steps kept at most
constexpr size_t CursorFileMaxPixels = 4u << 20;     // pixels of all steps together

// Reads a cursor or icon directory (the image of the first entry that
// decodes; a cursor's hot spot, an icon's 0, 0); 1, or 0 when damaged.
int32_t CURFreadIcon(std::span<const uint8_t> data, HostCursorFrame& frame);
// Reads a whole cursor file: an animation gives one frame per step (rate in
// sixtieths of a second turned into ms), anything else one frame; 1, or 0.
int32_t CURFread(std::span<const uint8_t> data, std::vector<HostCursorFrame>& frames);
