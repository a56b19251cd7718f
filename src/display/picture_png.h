// The PNG picture decoder on libpng: header query and decoding from a memory
// image into 32-bit B, G, R, A rows (alpha 255 where the picture has none).
#pragma once

#include <cstddef>
#include <cstdint>

// 1 when the `size` bytes at `data` start with the PNG signature and a header
// libpng accepts, within the picture limits; stores 32, the width and the
// height (each output may be null).
int PNGinfo(const uint8_t* data, size_t size, int* bits, int* width, int* height);
// Decodes the picture into top-down rows at `pixels`, `pitch` bytes apart (at
// least width x 4, height rows); bytesPerPixel must be 4. 1 on success; a
// picture libpng cannot decode gives 0 and leaves the rows partly written.
int PNGdecode(uint8_t* pixels, int bytesPerPixel, int pitch, const uint8_t* data, size_t size);
// The 2-bit row transform: widens `width` 2-bit samples (four to a byte) in
// place into 4-bit samples (two to a byte), each keeping its value.
void PNGexpand2to4(uint8_t* row, size_t width);
