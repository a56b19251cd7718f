// Fuzz target: scrambled bytes as outside input. Unscrambles them; when the
// trailer checks, scrambling the plain bytes again with the recorded stamp
// must give back the input exactly.
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/bytes.h"
#include "platform/scrambler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SCRAMBLEstartup(), true);
    (void)ready;
    if (size > (1u << 20)) return 0;
    std::vector<uint8_t> buffer(data, data + size);
    auto length = static_cast<uint32_t>(size);
    if (!SCRAMBLEdecode(buffer.data(), &length)) {
        if ((size < 8 || size % 4 != 0) && size > 0 && std::memcmp(buffer.data(), data, size) != 0) __builtin_trap();
        return 0;
    }
    SCRAMBLEsetStampMode(ScrambleFromNumber);
    SCRAMBLEsetStamp(loadU32(buffer.data() + size - 4));
    if (!SCRAMBLEencode(buffer.data(), &length, 0) || length != size) __builtin_trap();
    if (size > 0 && std::memcmp(buffer.data(), data, size) != 0) __builtin_trap();
    return 0;
}
