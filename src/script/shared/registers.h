// The scripts' global registers: 5000 signed 32-bit cells. Cells 0-1999 belong
// to the page snapshot; some cells have fixed meanings (10 the quit request,
// 23 the exit-time snapshot actions, ...). String registers pack Shift-JIS text
// from cell n onward.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int RegisterCount = 5000;
constexpr int RegQuitRequest = 10;
constexpr int RegExitActions = 23;

extern std::array<int32_t, RegisterCount> Register;

// Cell n, or 0 for n outside 0..4999.
int32_t REGget(int n);
// Sets cell n; does nothing for n outside 0..4999.
void REGset(int n, int32_t value);
