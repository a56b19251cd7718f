// The wsprintfA-style formatter: conversions with their flags, widths and
// precisions, missing and mismatched values, and output bounded by the buffer.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/format.h"

namespace {

// The buffer starts full of X, so finding a zero at `out[n]` shows the formatter wrote the
// terminator. `size` includes that byte and must be at least 1, since `out[n]` is read even for
// empty output.
std::string format(std::string_view fmt, std::vector<FmtValue> values, size_t size = 256) {
    std::vector<char> out(size, 'X');
    const size_t n = FMTformat(out, fmt, values);
    EXPECT_EQ(out[n], '\0');
    return std::string(out.data(), n);
}

TEST(Format, ConversionsAsTheWindowsFormatterGivesThem) {
    struct Row {
        const char* fmt;
        std::vector<FmtValue> values;
        const char* expected;
    };
    // Some rows differ from plain C printf or are easy to break. `%.0d` of 0 still prints `0`. A
    // precision switches off zero padding, so `%06.3d` of 7 is three spaces and `007`. The `0x`
    // prefix counts towards the width, so `%#06x` gives six characters. `%c` keeps the low byte:
    // 0x142 prints 0x42, `B`. An unknown conversion prints its letter without the percent sign.
    const Row rows[] = {
        {"%d %i", {FmtValue::of(-12), FmtValue::of(0)}, "-12 0"},
        {"%d", {FmtValue::of(INT32_MIN)}, "-2147483648"},
        {"%u", {FmtValue::of(-1)}, "4294967295"},
        {"%5d|%-5d|%05d|%-05d", {FmtValue::of(34), FmtValue::of(34), FmtValue::of(34), FmtValue::of(34)},
         "   34|34   |00034|34   "},
        {"%05d", {FmtValue::of(-34)}, "-0034"},
        {"%x %X %#x %#X %#06x", {FmtValue::of(255), FmtValue::of(255), FmtValue::of(255), FmtValue::of(255), FmtValue::of(255)},
         "ff FF 0xff 0XFF 0x00ff"},
        {"%x", {FmtValue::of(-1)}, "ffffffff"},
        {"%.3d|%6.3d|%-6.3d|%.3x|%06.3d", {FmtValue::of(7), FmtValue::of(-7), FmtValue::of(7), FmtValue::of(10), FmtValue::of(7)},
         "007|  -007|007   |00a|   007"},
        {"%.0d", {FmtValue::of(0)}, "0"},
        {"%c%c|%3c", {FmtValue::of(65), FmtValue::of(0x142), FmtValue::of(66)}, "AB|  B"},
        {"%s|%5s|%-5s|%.2s", {FmtValue::of("hi"), FmtValue::of("hi"), FmtValue::of("hi"), FmtValue::of("hello")},
         "hi|   hi|hi   |he"},
        {"%.3s", {FmtValue::of("a\x82\xa0" "b")}, "a\x82\xa0"},
        {"%.2s", {FmtValue::of("a\x82\xa0" "b")}, "a"},  // never half a character
        {"%ld %hx", {FmtValue::of(5), FmtValue::of(17)}, "5 11"},
        {"100%% %q", {}, "100% q"},
        {"\x82\xa0%d", {FmtValue::of(1)}, "\x82\xa0" "1"},
    };
    for (const Row& row : rows) EXPECT_EQ(format(row.fmt, row.values), row.expected) << row.fmt;
}

TEST(Format, MissingAndMismatchedValuesPrintNothing) {
    // Values are used up in order. After the 1 is taken nothing is left for `%s` or `%d`, while
    // the literal text around them still appears.
    EXPECT_EQ(format("a%db%sc%d", {FmtValue::of(1)}), "a1bc");
    EXPECT_EQ(format("[%d][%s]", {FmtValue::of("text"), FmtValue::of(5)}), "[][]");
    // A missing value is not padded either, so the width of 5 produces no spaces.
    EXPECT_EQ(format("%5d|", {}), "|");
    EXPECT_EQ(format("end%", {}), "end");
}

TEST(Format, OutputIsBoundedByTheBuffer) {
    // Five bytes hold four characters and the terminator, so the number is cut after `1234` and
    // the string adds nothing.
    EXPECT_EQ(format("%d%s", {FmtValue::of(123456), FmtValue::of("abc")}, 5), "1234");
    EXPECT_EQ(format("ab\x82\xa0", {}, 4), "ab");  // the double-byte character does not fit whole
    // The width exceeds 32 bits, yet the output must simply fill the buffer: 1023 characters and
    // the terminator.
    EXPECT_EQ(format("%99999999999d", {FmtValue::of(1)}, 1024).size(), 1023u);
    EXPECT_EQ(format("%.99999999999d", {FmtValue::of(1)}, 16).size(), 15u);
    std::array<char, 1> tiny{'X'};
    EXPECT_EQ(FMTformat(tiny, "abc", {}), 0u);
    EXPECT_EQ(tiny[0], '\0');
    // An empty span has no room even for the terminator, so the formatter must return 0 without
    // writing.
    EXPECT_EQ(FMTformat(std::span<char>(), "abc", {}), 0u);
}

TEST(Format, ParsesOneConversion) {
    FmtSpec spec;
    // The count covers the percent sign through the type letter, nine characters here, and leaves
    // `rest` unread. Text without a leading percent sign returns 0, and a lone one returns 1 with
    // type 0.
    EXPECT_EQ(FMTparseSpec("%-#012.5xrest", spec), 9u);
    EXPECT_TRUE(spec.left && spec.alternate && spec.zero);
    EXPECT_EQ(spec.width, 12);
    EXPECT_EQ(spec.precision, 5);
    EXPECT_EQ(spec.type, 'x');
    EXPECT_EQ(FMTparseSpec("text", spec), 0u);
    EXPECT_EQ(FMTparseSpec("%", spec), 1u);
    EXPECT_EQ(spec.type, 0);
}

}  // namespace
