// The pixel-row converters: each rule on a small two-row picture, read with a
// positive and with a negative source step (a bottom-up source).
#include "display/pixel_convert.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Converter = std::function<void(const uint8_t*, int, int, uint8_t*, ptrdiff_t, ptrdiff_t, PixPalette)>;

// The converters without a palette take one argument fewer. The wrapper drops the palette, so that
// one table and one call serve both kinds; F is a template argument, which leaves the lambda
// nothing to capture.
template <auto F>
Converter plain() {
    return [](const uint8_t* s, int w, int h, uint8_t* d, ptrdiff_t ss, ptrdiff_t ds, PixPalette) {
        F(s, w, h, d, ss, ds);
    };
}
template <auto F>
Converter paletted() {
    return [](const uint8_t* s, int w, int h, uint8_t* d, ptrdiff_t ss, ptrdiff_t ds, PixPalette p) {
        F(s, w, h, d, ss, ds, p);
    };
}

struct Case {
    const char* name;
    Converter convert;
    size_t srcBytes, dstBytes;
    std::vector<uint8_t> src;       // 4 pixels: row 0 then row 1, two each
    std::vector<uint8_t> expected;  // the same 4 pixels converted
};

// Entries are 0xAARRGGBB words, stored low byte first: entry 1 becomes the bytes 0x40, 0x80, 0xFF,
// 0 in 8to32. Entry 2 has the top byte 0x7F to show that 8to32 carries it over while 8to24 leaves
// it out. Its colours are all below 8, so 8to555 turns them into 0.
std::array<uint32_t, 256> testPalette() {
    std::array<uint32_t, 256> p{};
    p[1] = 0x00FF8040;
    p[2] = 0x7F010203;
    p[3] = 0xFFFFFFFF;
    return p;
}

}  // namespace

TEST(PixelConvert, EveryRuleBothRowDirections) {
    // Going to 555, each channel loses its low three bits: B 0x40, G 0x80, R 0xFF become 8, 16,
    // 31, and 31 << 10 | 16 << 5 | 8 = 0x7E08, stored as 0x08, 0x7E. So 7 becomes 0 and 8 becomes
    // 1. The 0xFFFF source in 555to32 shows that bit 15 is ignored, since the fourth byte written
    // is 0.
    const Case cases[] = {
        {"8to555", paletted<PIXconv8to555>(), 1, 2, {0, 1, 2, 3}, {0, 0, 0x08, 0x7E, 0x00, 0x00, 0xFF, 0x7F}},
        {"555to555", plain<PIXconv555to555>(), 2, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"24to555", plain<PIXconv24to555>(), 3, 2, {0x40, 0x80, 0xFF, 0, 0, 0, 7, 7, 7, 0xFF, 0xFF, 0xFF},
         {0x08, 0x7E, 0, 0, 0, 0, 0xFF, 0x7F}},
        {"32to555", plain<PIXconv32to555>(), 4, 2,
         {0x40, 0x80, 0xFF, 9, 0, 0, 0, 9, 8, 8, 8, 9, 0xFF, 0xFF, 0xFF, 9},
         {0x08, 0x7E, 0, 0, 0x21, 0x04, 0xFF, 0x7F}},
        {"8to24", paletted<PIXconv8to24>(), 1, 3, {0, 1, 2, 3}, {0, 0, 0, 0x40, 0x80, 0xFF, 3, 2, 1, 0xFF, 0xFF, 0xFF}},
        // 0x7E08: B 8, G 16, R 31; 0x0001: B 1, G 0, R 0 (0 stays 0).
        {"555to24", plain<PIXconv555to24>(), 2, 3, {0x08, 0x7E, 0x01, 0x00, 0, 0, 0xFF, 0x7F},
         {0x47, 0x87, 0xFF, 0x0F, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF}},
        {"24to24", plain<PIXconv24to24>(), 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"32to24", plain<PIXconv32to24>(), 4, 3, {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 10, 11, 12, 99},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"8to32", paletted<PIXconv8to32>(), 1, 4, {0, 1, 2, 3},
         {0, 0, 0, 0, 0x40, 0x80, 0xFF, 0, 3, 2, 1, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"555to32", plain<PIXconv555to32>(), 2, 4, {0x08, 0x7E, 0x01, 0x00, 0, 0, 0xFF, 0xFF},
         {0x47, 0x87, 0xFF, 0, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}},
        {"24to32", plain<PIXconv24to32>(), 3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}},
        {"32to32", plain<PIXconv32to32>(), 4, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    const auto palette = testPalette();
    constexpr size_t pad = 3;  // bytes after each row that no converter may touch
    for (const Case& c : cases) {
        const size_t srcRow = 2 * c.srcBytes + pad, dstRow = 2 * c.dstBytes + pad;
        std::vector<uint8_t> src(2 * srcRow, 0xEE);
        std::memcpy(src.data(), c.src.data(), 2 * c.srcBytes);
        std::memcpy(src.data() + srcRow, c.src.data() + 2 * c.srcBytes, 2 * c.srcBytes);
        for (bool bottomUp : {false, true}) {
            std::vector<uint8_t> dst(2 * dstRow, 0xCD);
            // A bottom-up source starts at its last row in memory and steps backwards, so
            // destination row 0 must hold the expected row 1. The row size is cast before the
            // minus because size_t has no negative values.
            const uint8_t* first = bottomUp ? src.data() + srcRow : src.data();
            const ptrdiff_t step = bottomUp ? -static_cast<ptrdiff_t>(srcRow) : static_cast<ptrdiff_t>(srcRow);
            c.convert(first, 2, 2, dst.data(), step, static_cast<ptrdiff_t>(dstRow), palette.data());
            for (int row = 0; row < 2; ++row) {
                const int srcRowIndex = bottomUp ? 1 - row : row;
                const std::vector<uint8_t> want(c.expected.begin() + srcRowIndex * 2 * c.dstBytes,
                                                c.expected.begin() + (srcRowIndex + 1) * 2 * c.dstBytes);
                const std::vector<uint8_t> got(dst.begin() + row * dstRow, dst.begin() + row * dstRow + 2 * c.dstBytes);
                EXPECT_EQ(got, want) << c.name << (bottomUp ? " bottom-up" : "") << " row " << row;
                // Destination padding starts as 0xCD and source padding as 0xEE, so a padding byte
                // copied along with a row shows here as well. With 3-byte pixels a row is 2 * 3 +
                // 3 = 9 bytes, and bytes 6 to 8 are checked.
                for (size_t i = 2 * c.dstBytes; i < dstRow; ++i)
                    EXPECT_EQ(dst[row * dstRow + i], 0xCD) << c.name << " wrote past the row";
            }
        }
    }
}

// The values follow v * 8 + 7, so 16 gives 135 and 31 reaches the full 255. Zero is the exception:
// it stays 0 instead of becoming 7, which keeps black black.
TEST(PixelConvert, FiveBitExpansion) {
    struct Case { uint32_t v; uint8_t expanded; };
    const Case cases[] = {{0, 0}, {1, 15}, {16, 135}, {30, 247}, {31, 255}};
    for (const Case& c : cases) EXPECT_EQ(PIXexpand5(c.v), c.expanded) << c.v;
}
