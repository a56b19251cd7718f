// Fixed-point trigonometry shared by the scripts, kernels and effect tables:
// sine and cosine of angles in 65536 units per turn scaled by 65536 from a
// quarter-wave table, and angle and distance of a vector from a polar table.
#pragma once

#include <cstdint>

// 65536 * cos(angle * 2 pi / 65536); only the low 16 bits of angle count.
int32_t MATHcos(int32_t angle);
// 65536 * sin(angle * 2 pi / 65536), that is MATHcos(angle - 16384).
int32_t MATHsin(int32_t angle);
// Angle (0..65535, counter-clockwise from +x toward +y) and distance * 256 of
// (x, y); either output may be null.
void MATHpolar(int32_t* angle, int32_t* distance, int32_t x, int32_t y);
