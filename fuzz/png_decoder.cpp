// Fuzz target: outside bytes through the PNG header query and decoder, into a
// buffer of exactly the size the header announces. The header query keeps
// the picture limits, so the buffer stays within them whatever the bytes
// claim, and libpng's own allocations are capped likewise.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/picture_png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int bits = 0, width = 0, height = 0;
    if (!PNGinfo(data, size, &bits, &width, &height)) return 0;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    PNGdecode(pixels.data(), 4, width * 4, data, size);
    return 0;
}
