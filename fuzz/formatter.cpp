// Fuzz target: format texts from scripts through the formatter. The first
// byte chooses the buffer size, the next sixteen give the kinds of the values
// (even: a number, odd: a text); the rest is the format. Nothing may be
// written past the buffer, and the output must end with its NUL.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 17 || size > 16 * 1024) return 0;
    const size_t bufferSize = data[0] % 64 == 0 ? 1024 : data[0] % 64;
    std::array<FmtValue, 16> values{};
    static const char* const texts[] = {"", "abc", "\x82\xa0\x82\xa2", "\x81"};
    for (size_t i = 0; i < values.size(); ++i) {
        const uint8_t k = data[1 + i];
        values[i] = (k & 1) ? FmtValue::of(std::string_view(texts[(k >> 1) % 4]))
                            : FmtValue::of(static_cast<int32_t>(k * 0x01010101u - 0x40000000u));
    }
    const std::string_view format(reinterpret_cast<const char*>(data + 17), size - 17);
    std::vector<char> out(bufferSize + 8, '\x55');
    const size_t n = FMTformat(std::span<char>(out.data(), bufferSize), format, values);
    if (n >= bufferSize || out[n] != '\0') __builtin_trap();
    for (size_t i = bufferSize; i < out.size(); ++i)
        if (out[i] != '\x55') __builtin_trap();
    return 0;
}
