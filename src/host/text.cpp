// CP932 / UTF-16 / UTF-8 conversion through iconv. iconv descriptors are not
// thread-safe, so each call opens its own; conversions are rare (names, titles).
#include "host/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

enum class Source { Cp932, Utf8, Utf16 };

// Bytes of the character that starts at `p` (at least 1, at most `left`).
size_t characterSize(Source source, const char* p, size_t left) {
    const auto lead = static_cast<uint8_t>(p[0]);
    size_t size = 1;
    switch (source) {
        case Source::Cp932: size = HOSTisLeadByte(lead) ? 2 : 1; break;
        case Source::Utf8: size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; break;
        case Source::Utf16: {
            const auto high = left >= 2 ? static_cast<uint8_t>(p[1]) : 0;
            size = (high >= 0xD8 && high <= 0xDB) ? 4 : 2;
            break;
        }
    }
    return size < left ? size : left;
}

const char* iconvName(Source source) {
    switch (source) {
        case Source::Cp932: return "CP932";
        case Source::Utf8: return "UTF-8";
        case Source::Utf16: return "UTF-16LE";
    }
    return "UTF-8";
}

// Converts `input` to the iconv encoding `to`; an unconvertible or truncated
// character becomes `replacement` (already encoded in the target).
std::string convert(const char* to, Source source, const char* input, size_t inputSize,
                    std::string_view replacement) {
    std::string out;
    iconv_t cd = iconv_open(to, iconvName(source));
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    std::vector<char> buffer(inputSize * 4 + 16);
    char* in = const_cast<char*>(input);
    size_t inLeft = inputSize;
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), static_cast<size_t>(outPtr - buffer.data()));
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: replace one character and go on.
        out.append(replacement);
        size_t skip = characterSize(source, in, inLeft);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

std::u16string bytesToU16(const std::string& bytes) {
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                       (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string u16ToBytes(std::u16string_view text) {
    std::string out(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        out[2 * i] = static_cast<char>(text[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return out;
}

constexpr std::string_view kQuestionLE("?\0", 2);

}  // namespace

size_t HOSTsafeCut(std::string_view text, size_t limit) {
    const size_t end = std::min(text.size(), limit);
    size_t i = 0;
    // Eight bytes at a time while they hold no NUL and no byte of 0x80 or
    // above (so no lead byte): names and labels are mostly ASCII.
    constexpr uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
    for (uint64_t word; i + 8 <= end; i += 8) {
        std::memcpy(&word, text.data() + i, 8);
        if ((word & Highs) || ((word - Ones) & ~word & Highs)) break;
    }
    while (i < end) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (static_cast<uint8_t>(c - 1) < 0x7F) {  // 0x01 .. 0x7F: one byte, no lead byte
            ++i;
            continue;
        }
        if (c == 0) break;
        const size_t width = HOSTisLeadByte(c) ? 2 : 1;
        if (i + width > end) break;
        i += width;
    }
    return i;
}

void HOSTcopyField(char* field, size_t size, std::string_view text) {
    if (size == 0) return;
    const size_t length = HOSTsafeCut(text, size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

std::string_view HOSTfieldText(const char* field, size_t size) { return {field, ::strnlen(field, size)}; }

std::string HOSTcp932ToUtf8(std::string_view cp932) {
    return convert("UTF-8", Source::Cp932, cp932.data(), cp932.size(), "?");
}

std::string HOSTutf8ToCp932(std::string_view utf8) {
    return convert("CP932", Source::Utf8, utf8.data(), utf8.size(), "?");
}

std::u16string HOSTcp932ToUtf16(std::string_view cp932) {
    return bytesToU16(convert("UTF-16LE", Source::Cp932, cp932.data(), cp932.size(), kQuestionLE));
}

std::string HOSTutf16ToCp932(std::u16string_view utf16) {
    std::string bytes = u16ToBytes(utf16);
    return convert("CP932", Source::Utf16, bytes.data(), bytes.size(), "?");
}

std::string HOSTutf16ToUtf8(std::u16string_view utf16) {
    std::string bytes = u16ToBytes(utf16);
    return convert("UTF-8", Source::Utf16, bytes.data(), bytes.size(), "?");
}

std::u16string HOSTutf8ToUtf16(std::string_view utf8) {
    return bytesToU16(convert("UTF-16LE", Source::Utf8, utf8.data(), utf8.size(), kQuestionLE));
}
