// Fuzz target: an FBX container as outside bytes, decoded whole and as one
// raw block into buffers of exactly the sizes the decoder is told.
#include <cstdint>
#include <vector>

#include "platform/fbx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    const uint64_t unpacked = FBXgetSize(input);
    if (unpacked <= (uint64_t{1} << 22)) {
        std::vector<uint8_t> out(static_cast<size_t>(unpacked));
        FBXdecode(out, input);
    }
    std::vector<uint8_t> block(4096);
    uint32_t consumed = 0;
    int32_t fault = 0;
    const uint32_t made = FBXdecodeBlock(block, 0, input, &consumed, &fault);
    if (made > block.size() || consumed > size) __builtin_trap();
    return 0;
}
