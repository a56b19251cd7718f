// The BMP picture decoder: uncompressed 1, 4, 8, 16 (5:5:5), 24 and 32-bit
// files with the Windows info headers, decoded into 32-bit B, G, R, A rows
// (1 and 4-bit pictures have no converter: their rows are left as they were).
// Every size and offset is checked against the file and the picture limits;
// anything else is refused.
#pragma once

#include <cstddef>
#include <cstdint>

struct BmpInfo {
    int32_t width;        // pixels, > 0
    int32_t height;       // rows, > 0 (the file's sign is kept in topDown)
    int32_t bits;         // 1, 4, 8, 16, 24 or 32
    uint32_t dataOffset;  // first byte of the pixel rows
    bool topDown;         // the file stored a negative height: rows run top first
};

// Reads and checks the header of the `size` bytes at `data`; 1 with `info`
// filled when the picture is one this decoder draws, else 0.
int BMPinfo(const uint8_t* data, size_t size, BmpInfo* info);
// Decodes the picture into top-down 32-bit rows at `pixels` (`pitch` bytes
// apart, at least width x 4; the buffer holds height rows); 1 on success.
// 1 and 4-bit pictures succeed without writing a pixel.
int BMPdecode(uint8_t* pixels, int pitch, const uint8_t* data, size_t size);
