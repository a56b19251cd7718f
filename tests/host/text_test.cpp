// CP932 lead bytes, DBCS-safe cuts and the CP932 conversions.
#include "host/text.h"

#include <gtest/gtest.h>

TEST(HostText, LeadByteRanges) {
    struct Case { uint8_t byte; int lead; };
    const Case cases[] = {{0x00, 0}, {0x5C, 0}, {0x80, 0}, {0x81, 1}, {0x9F, 1}, {0xA0, 0},
                          {0xDF, 0}, {0xE0, 1}, {0xFC, 1}, {0xFD, 0}, {0xFF, 0}};
    for (const Case& c : cases) EXPECT_EQ(HOSTisLeadByte(c.byte), c.lead) << int(c.byte);
}

TEST(HostText, SafeCutKeepsDoubleByteCharactersWhole) {
    const std::string text = "a\x82\xa0" "b";  // a, HIRAGANA A, b
    EXPECT_EQ(HOSTsafeCut(text, 1), 1u);
    EXPECT_EQ(HOSTsafeCut(text, 2), 1u);  // would split the double-byte character
    EXPECT_EQ(HOSTsafeCut(text, 3), 3u);
    EXPECT_EQ(HOSTsafeCut(text, 10), 4u);
    EXPECT_EQ(HOSTsafeCut(std::string("\x82", 1), 5), 0u);  // lone lead byte at the end
}

TEST(HostText, Cp932RoundTripsAndKeepsBackslash) {
    const std::string cp932 = "Graph\\\x83\x5c.png";  // katakana SO has 0x5C as trail byte
    const std::string utf8 = HOSTcp932ToUtf8(cp932);
    EXPECT_EQ(utf8, "Graph\\\xe3\x82\xbd.png");
    EXPECT_EQ(HOSTutf8ToCp932(utf8), cp932);
    const std::u16string wide = HOSTcp932ToUtf16(cp932);
    EXPECT_EQ(wide, u"Graph\\\u30bd.png");
    EXPECT_EQ(HOSTutf16ToCp932(wide), cp932);
    EXPECT_EQ(HOSTutf16ToUtf8(wide), utf8);
    EXPECT_EQ(HOSTutf8ToUtf16(utf8), wide);
}

TEST(HostText, UnconvertibleBytesBecomeQuestionMarks) {
    EXPECT_EQ(HOSTcp932ToUtf8(std::string("a\x82", 2)), "a?");
    EXPECT_EQ(HOSTutf8ToCp932("\xf0\x9f\x98\x80"), "?");  // an emoji has no CP932 form
}
