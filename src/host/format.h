// Our wsprintfA-style formatter: "%[-][#][0][width][.precision]type" with the
// types c, C, d, i, s, S, u, x, X (an "h" or "l" size letter is accepted and
// ignored). No locale; "#" gives a "0x" / "0X" prefix; for numbers the
// precision is the minimum digit count, for texts the most bytes copied (a
// double-byte character is never split). Output is bounded by its buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// One value handed to a conversion: a number, a text, or none (a conversion
// left without a value prints nothing).
struct FmtValue {
    enum class Kind : uint8_t { None, Number, Text };
    Kind kind = Kind::None;
    int32_t number = 0;
    std::string_view text;

    static FmtValue of(int32_t n) { return FmtValue{Kind::Number, n, {}}; }
    static FmtValue of(std::string_view s) { return FmtValue{Kind::Text, 0, s}; }
};

// A parsed conversion.
struct FmtSpec {
    bool left = false;     // "-": pad on the right
    bool alternate = false;  // "#": 0x / 0X prefix
    bool zero = false;     // "0": pad numbers with zeros
    int32_t width = 0;
    int32_t precision = -1;  // -1: none
    char type = 0;         // the conversion letter as written
};

// Reads the conversion that starts at format[0] == '%'; its length in bytes
// (0 when format does not start with '%'). "%%" has type '%'.
size_t FMTparseSpec(std::string_view format, FmtSpec& spec);

// Appends one conversion of value to out[at..], keeping one byte for the NUL;
// returns the new length. A number conversion given a text, or a text
// conversion given a number, prints nothing; an unknown type prints itself.
size_t FMTconvert(std::span<char> out, size_t at, const FmtSpec& spec, const FmtValue& value);

// Formats the whole format into out with the values in order; always
// NUL-terminated when out is not empty; returns the length written (at most
// out.size() - 1). Conversions beyond the values print nothing.
size_t FMTformat(std::span<char> out, std::string_view format, std::span<const FmtValue> values);
