// Text services of the host: the CP932 lead-byte test and
// conversions between CP932, UTF-16 and UTF-8. Game text and file names are
// CP932 bytes; UTF-16 stands where the engine's wide twins use it; UTF-8 is
// what Linux takes for file names and window titles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// 1 when the byte starts a double-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
constexpr int HOSTisLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// Length of the longest prefix of `text` (at most `limit` bytes) that does not
// end inside a double-byte character; stops at a NUL.
size_t HOSTsafeCut(std::string_view text, size_t limit);
// Copies text into a fixed field of `size` bytes with its NUL, cut to fit
// without splitting a double-byte character.
void HOSTcopyField(char* field, size_t size, std::string_view text);
// The text of a fixed field: up to its first NUL, never past its end.
std::string_view HOSTfieldText(const char* field, size_t size);

// Conversions; bytes that do not convert become '?' (U+003F), so a result is
// always produced. CP932 here is the Windows code page: 0x5C stays a backslash.
std::string HOSTcp932ToUtf8(std::string_view cp932);
std::string HOSTutf8ToCp932(std::string_view utf8);
std::u16string HOSTcp932ToUtf16(std::string_view cp932);
std::string HOSTutf16ToCp932(std::u16string_view utf16);
std::string HOSTutf16ToUtf8(std::u16string_view utf16);
std::u16string HOSTutf8ToUtf16(std::string_view utf8);
