// Fuzz target: outside bytes through the cursor file reader (cursor and icon
// directories, bitmap and PNG images, RIFF animations).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/window/cursor_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<HostCursorFrame> frames;
    CURFread(std::span(data, size), frames);
    return 0;
}
