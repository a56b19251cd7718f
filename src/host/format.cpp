// The wsprintfA-style formatter: conversion parsing, number and text
// conversions, and the whole-format loop, all bounded by the output buffer.
#include "host/format.h"

#include <algorithm>
#include <array>

#include "host/text.h"

namespace {

// Expands a format into a fixed buffer in one pass: FMTformat copies literal text itself and hands
// each % conversion to FMTparseSpec, then to FMTconvert, which writes through a Sink. The write
// position goes into FMTconvert and comes back advanced, so the pieces join up. Output that does
// not fit is dropped without an error. Only FMTformat writes the closing NUL, in the byte the
// other writers leave free.
constexpr int32_t FieldLimit = 1 << 20;  // widths and precisions beyond this change nothing

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits at format[i..] into value (saturating); returns the new i.
size_t readNumber(std::string_view format, size_t i, int32_t& value) {
    // Cleared even when no digit follows, so a missing width is 0 and a bare "." means precision
    // 0.
    value = 0;
    while (i < format.size() && isDigit(format[i])) {
        // Capping at each digit keeps the sum within int32_t: at most 1048576 * 10 + 9 = 10485769.
        value = std::min(FieldLimit, value * 10 + (format[i] - '0'));
        ++i;
    }
    return i;
}

// Writes bytes while room remains (one byte stays for the NUL).
struct Sink {
    std::span<char> out;
    size_t at;
    void put(char c) {
        // Once the buffer is full, at stays at size - 1 and further bytes are ignored.
        if (at + 1 < out.size()) out[at++] = c;
    }
    void repeat(char c, int32_t n) {
        for (int32_t i = 0; i < n; ++i) put(c);
    }
    void text(std::string_view s) {
        for (char c : s) put(c);
    }
};

void convertNumber(Sink& sink, const FmtSpec& spec, int32_t value) {
    const char type = spec.type;
    bool negative = false;
    uint32_t magnitude = static_cast<uint32_t>(value);
    if ((type == 'd' || type == 'i') && value < 0) {
        negative = true;
        // Negating as unsigned also covers the lowest int32_t, whose magnitude 2147483648 has no
        // signed form.
        magnitude = 0u - magnitude;
    }
    const uint32_t radix = (type == 'x' || type == 'X') ? 16 : 10;
    const char* digitSet = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    std::array<char, 16> digits{};
    int count = 0;
    // Runs at least once so that 0 prints a digit. Digits are stored lowest first and written out
    // backwards below.
    do {
        digits[static_cast<size_t>(count++)] = digitSet[magnitude % radix];
        magnitude /= radix;
    } while (magnitude);

    std::string_view prefix;
    if (negative) prefix = "-";
    else if (spec.alternate && type == 'x') prefix = "0x";
    else if (spec.alternate && type == 'X') prefix = "0X";

    const int32_t precisionZeros = std::max(0, spec.precision - count);
    const int32_t body = static_cast<int32_t>(prefix.size()) + precisionZeros + count;
    // For "%5.3d" and -7, one digit needs 2 precision zeros, the body is 4 and the pad 1, giving "
    // -007". For "%#08x" and 255 the body "0xff" is 4 and the pad 4, giving "0x0000ff".
    const int32_t pad = std::max(0, spec.width - body);
    // Zero padding goes between the prefix and the digits, and only when the
    // field is right-aligned and no precision was given.
    const bool zeroPad = spec.zero && !spec.left && spec.precision < 0;
    if (!spec.left && !zeroPad) sink.repeat(' ', pad);
    sink.text(prefix);
    if (zeroPad) sink.repeat('0', pad);
    sink.repeat('0', precisionZeros);
    for (int i = count - 1; i >= 0; --i) sink.put(digits[static_cast<size_t>(i)]);
    if (spec.left) sink.repeat(' ', pad);
}

void convertText(Sink& sink, const FmtSpec& spec, std::string_view text) {
    size_t length = HOSTsafeCut(text, text.size());
    // Precision can only shorten the text, and both it and the width count bytes: "%5.3s" with
    // "abcdef" gives two spaces and "abc".
    if (spec.precision >= 0) length = HOSTsafeCut(text, std::min(length, static_cast<size_t>(spec.precision)));
    const int32_t pad = std::max(0, spec.width - static_cast<int32_t>(length));
    if (!spec.left) sink.repeat(' ', pad);
    sink.text(text.substr(0, length));
    if (spec.left) sink.repeat(' ', pad);
}

}  // namespace

size_t FMTparseSpec(std::string_view format, FmtSpec& spec) {
    spec = FmtSpec{};
    if (format.empty() || format[0] != '%') return 0;
    size_t i = 1;
    // Flags come in any order and may repeat. A leading 0 is taken here, so "%08x" reads as the
    // zero flag and width 8.
    for (; i < format.size(); ++i) {
        if (format[i] == '-') spec.left = true;
        else if (format[i] == '#') spec.alternate = true;
        else if (format[i] == '0') spec.zero = true;
        else break;
    }
    i = readNumber(format, i, spec.width);
    if (i < format.size() && format[i] == '.') i = readNumber(format, i + 1, spec.precision);
    // One size letter is skipped and has no effect on how the value is read.
    if (i < format.size() && (format[i] == 'h' || format[i] == 'l')) ++i;
    if (i >= format.size()) return i;  // a format that ends inside a conversion: type 0
    spec.type = format[i];
    return i + 1;
}

size_t FMTconvert(std::span<char> out, size_t at, const FmtSpec& spec, const FmtValue& value) {
    Sink sink{out, at};
    switch (spec.type) {
        case 'd': case 'i': case 'u': case 'x': case 'X':
            // A value of the wrong kind prints nothing, not even the padding.
            if (value.kind == FmtValue::Kind::Number) convertNumber(sink, spec, value.number);
            break;
        case 'c': case 'C': {
            if (value.kind != FmtValue::Kind::Number) break;
            const char c = static_cast<char>(value.number & 0xFF);
            // Only the left flag and the width carry over from the caller's spec. A zero byte
            // becomes empty text, so the field is then padding alone.
            convertText(sink, FmtSpec{spec.left, false, false, spec.width, -1, 's'},
                        c ? std::string_view(&c, 1) : std::string_view());
            break;
        }
        case 's': case 'S':
            if (value.kind == FmtValue::Kind::Text) convertText(sink, spec, value.text);
            break;
        case 0: break;
        default: sink.put(spec.type); break;  // "%%" and unknown letters print the letter
    }
    return sink.at;
}

size_t FMTformat(std::span<char> out, std::string_view format, std::span<const FmtValue> values) {
    // Without this, the final NUL would have no byte to go into.
    if (out.empty()) return 0;
    size_t at = 0;
    size_t next = 0;
    size_t i = 0;
    // A NUL byte in the literal text ends the format, even when the view is longer.
    while (i < format.size() && format[i]) {
        if (format[i] != '%') {
            // Literal text, a double-byte character whole (or not at all).
            const size_t size =
                HOSTisLeadByte(static_cast<uint8_t>(format[i])) && i + 1 < format.size() && format[i + 1] ? 2 : 1;
            // The strict comparison reserves the NUL's byte: in a 4-byte buffer a two-byte
            // character fits at 1 but is dropped at 2.
            if (at + size < out.size()) {
                for (size_t k = 0; k < size; ++k) out[at++] = format[i + k];
            }
            i += size;
            continue;
        }
        FmtSpec spec;
        i += FMTparseSpec(format.substr(i), spec);
        const bool takesValue = std::string_view("cCdisSuxX").find(spec.type) != std::string_view::npos && spec.type;
        const FmtValue value = takesValue && next < values.size() ? values[next] : FmtValue{};
        // Advances even when the values have run out or the kind does not match, so later
        // conversions keep their own positions.
        if (takesValue) ++next;
        at = FMTconvert(out, at, spec, value);
    }
    // Every write above stops at size - 1 or earlier, so this index is valid; the returned length
    // leaves the NUL out.
    out[at] = '\0';
    return at;
}
