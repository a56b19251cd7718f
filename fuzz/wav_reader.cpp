// Fuzz target: the WAV reader over arbitrary file images.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/dsl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveInfo info;
    if (DSLparseWave(std::span<const uint8_t>(data, size), info)) {
        // What a load would copy must lie inside the image.
        if (static_cast<uint64_t>(info.payloadOffset) + info.dataBytes > size) __builtin_trap();
        if (info.format.extSize > 22) __builtin_trap();
    }
    return 0;
}
