// Fuzz target: outside bytes through the BMP header reader and decoder, into
// a buffer of exactly the size the header announces.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/picture_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BmpInfo info{};
    if (!BMPinfo(data, size, &info)) return 0;
    // The header check ties the rows to the file and keeps the picture
    // limits, so this stays small.
    std::vector<uint8_t> pixels(static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4);
    BMPdecode(pixels.data(), info.width * 4, data, size);
    return 0;
}
