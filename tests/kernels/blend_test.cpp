// The unscaled kernel's pixel arithmetic, set-up and clipping on plain buffers,
// checked on every instruction set against hand-computed bytes.
#include <gtest/gtest.h>

#include "kernel_support.h"
#include "kernels/blend_pixel.h"

#include <array>
#include <vector>

namespace {

using namespace kt;

// Draws small planes through BLTblend and compares the destination with literal pixels worked out
// beforehand. The weighting helpers are checked on their own first, then a table of single-pixel
// cases runs through the whole kernel on each available instruction set. The remaining tests look
// at geometry and return values and run on whichever set is selected at that point. They use
// opaque, unblended draws, so a destination pixel shows directly which source pixel reached it, or
// that none did.
class BlendDraw : public IsaFixture {};

// The products over 256 are 198.4, 0.78 and 127.5 for (200, 254), (200, 1) and (255, 128), and the
// terms are 198, 1 and 127. Weight 255 returns the colour whole, where 200 * 255 / 256 would give
// only 199.
TEST(BlendArithmetic, WeightTermAndCombinedAlpha) {
    struct Case { int c, a, term; };
    for (const Case& t : {Case{200, 254, 198}, Case{200, 255, 200}, Case{200, 1, 1}, Case{200, 0, 0},
                          Case{255, 128, 127}})
        EXPECT_EQ(blend::term(t.c, t.a), t.term) << t.c << "," << t.a;
    // Two full alphas combine to 254, as 255 * 255 / 256 is just above 254. The weight therefore
    // misses the whole-colour case of 255, which the per-pixel add case in the table below depends
    // on.
    EXPECT_EQ(blend::combinedAlpha(255, 255), 254);
    EXPECT_EQ(blend::combinedAlpha(0, 255), 0);
    EXPECT_EQ(blend::combinedAlpha(0, 0), 0);
    EXPECT_EQ(blend::combinedAlpha(255, 128), 128);
}

struct PixelCase {
    const char* what;
    uint32_t src, dst;
    // Out-of-range values are part of the contract: alpha 300 draws as 255, alpha -4 and tone -5
    // as 0, and mode 7 as mode 0.
    int alphaMode, alpha, tone;
    bool ignorePixelAlpha;
    // Element 0 goes to the lowest byte and element 3 to the alpha byte: {10, 20, 30, 0} at tone 0
    // turns 0x80FFFFFF into 0x801E140A.
    std::array<uint32_t, 4> add;
    // Compared with all 32 bits of the source pixel as stored, before toning. BlitNoKey turns the
    // comparison off.
    uint32_t key;
    uint32_t expected;
};

// The tone 128 case, from the low byte up: 200 weighs in at 100, and the adds 100, -150 and 0 give
// 200, 0 (clamped from -50) and 100. Alpha is not scaled by the tone, only added to: 16 - 16 = 0.
// In the per-pixel subtract case, 128 at weight 128 is 64, so 255 becomes 191, or 0xBF.
const PixelCase PixelCases[] = {
    {"plain copy keeps alpha", 0x80112233, 0xFFFFFFFF, 0, 255, 255, IgnoreAlpha, {}, BlitNoKey, 0x80112233},
    {"per-pixel alpha 0 keeps dst", 0x00123456, 0x89ABCDEF, 0, 255, 255, UseAlpha, {}, BlitNoKey, 0x89ABCDEF},
    {"per-pixel alpha 255 replaces", 0xFF102030, 0x89ABCDEF, 0, 255, 255, UseAlpha, {}, BlitNoKey, 0xFF102030},
    {"blend alpha 128", 0xC8C8C8C8, 0x64646464, 1, 128, 255, IgnoreAlpha, {}, BlitNoKey, 0x96969696},
    {"blend alpha 254: terms shifted apart", 0xC8C8C8C8, 0x64646464, 1, 254, 255, IgnoreAlpha, {}, BlitNoKey,
     0xC6C6C6C6},
    {"blend alpha 255 is a copy", 0x01020304, 0xFFFFFFFF, 1, 255, 255, IgnoreAlpha, {}, BlitNoKey, 0x01020304},
    {"alpha 300 acts as 255", 0x01020304, 0xFFFFFFFF, 1, 300, 255, IgnoreAlpha, {}, BlitNoKey, 0x01020304},
    {"negative alpha acts as 0", 0x01020304, 0x55667788, 1, -4, 255, IgnoreAlpha, {}, BlitNoKey, 0x55667788},
    {"mode 7 draws as plain", 0x01020304, 0x55667788, 7, 10, 255, IgnoreAlpha, {}, BlitNoKey, 0x01020304},
    {"subtract 255 clears opaque alpha", 0xFF102030, 0xFF405060, 3, 255, 255, IgnoreAlpha, {}, BlitNoKey,
     0x00303030},
    {"subtract clamps at 0", 0xFF808080, 0xFF404040, 3, 255, 255, IgnoreAlpha, {}, BlitNoKey, 0x00000000},
    {"subtract per-pixel, alpha 128", 0xFF808080, 0xFFFFFFFF, 3, 128, 255, UseAlpha, {}, BlitNoKey, 0x80BFBFBF},
    {"add per-pixel: 255 under 255 weighs 254", 0xFFC8C8C8, 0x00101010, 2, 255, 255, UseAlpha, {}, BlitNoKey,
     0xFDD6D6D6},
    {"add clamps at 255", 0xFFC8C8C8, 0xFFFFFFFF, 2, 255, 255, UseAlpha, {}, BlitNoKey, 0xFFFFFFFF},
    {"add fixed alpha 255 adds the bytes", 0x01020304, 0x10101010, 2, 255, 255, IgnoreAlpha, {}, BlitNoKey,
     0x11121314},
    {"tone 0 gives the add colour", 0x80FFFFFF, 0x00000000, 0, 255, 0, IgnoreAlpha, {10, 20, 30, 0}, BlitNoKey,
     0x801E140A},
    {"tone 0, per-pixel: blend by the untouched alpha", 0x80FFFFFF, 0x00000000, 0, 255, 0, UseAlpha,
     {10, 20, 30, 0}, BlitNoKey, 0x400F0A05},
    {"tone -5 acts as 0, alpha gets its add", 0x80FFFFFF, 0, 0, 255, -5, IgnoreAlpha, {1, 2, 3, 4}, BlitNoKey,
     0x84030201},
    {"tone 128: low 16 bits of the add, signed", 0x10C8C8C8, 0, 0, 255, 128, IgnoreAlpha,
     {0x12340064, 0xFFFFFF6A, 0x00000000, 0x0000FFF0}, BlitNoKey, 0x006400C8},
    {"key compares alpha too: drawn", 0xFF00FF00, 0x11111111, 0, 255, 255, IgnoreAlpha, {}, 0x0000FF00, 0xFF00FF00},
    {"key equal: skipped", 0x0000FF00, 0x11111111, 0, 255, 255, IgnoreAlpha, {}, 0x0000FF00, 0x11111111},
    {"no key even for 0x00FFFFFF", 0x00FFFFFF, 0x11111111, 0, 255, 255, IgnoreAlpha, {}, BlitNoKey, 0x00FFFFFF},
    {"key tested before tone", 0xFF808080, 0x11111111, 1, 100, 0, UseAlpha, {5, 5, 5, 0}, 0xFF808080, 0x11111111},
    {"toned pixel equal to the key is drawn", 0xFF808080, 0x11111111, 0, 255, 0, IgnoreAlpha, {5, 5, 5, 0},
     0xFF050505, 0xFF050505},
};

// Each case fills a 19 x 2 buffer so the vector loops and their tails all see it.
TEST_F(BlendDraw, PixelArithmeticOnEveryInstructionSet) {
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        for (const PixelCase& c : PixelCases) {
            // 19 leaves three pixels over after groups of 4, 8 or 16. The destination also gets
            // three padding pixels per row, so its pitch differs from the source's.
            Plane src(19, 2, c.src), dst(19, 2, c.dst, 3);
            const BlitInfo info = call(drawOf(c.alphaMode, c.alpha, c.tone, c.ignorePixelAlpha), dst.view(),
                                       BlitRect{0, 0, 0, 0}, nullptr, src.view(), BlitRect{0, 0, 19, 2}, nullptr, c.add,
                                       c.key);
            EXPECT_EQ(BLTblend(info), 1);
            for (uint32_t got : dst.dump())
                ASSERT_EQ(got, c.expected) << c.what << " on " << isaName(isa) << std::hex << " got " << got;
            // Column 19 is the first padding pixel of row 0, where a vector store running past the
            // row end would show.
            EXPECT_EQ(dst.at(19, 0), c.dst) << c.what << ": padding untouched";
        }
    }
}

// Source pixel (x, y) holds 0xFF000000 + y * 4 + x.
Plane numbered4x4() {
    // The low byte names the position a pixel came from: 5 is (1, 1) and 15 is (3, 3).
    Plane p(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) p.at(x, y) = 0xFF000000u | static_cast<uint32_t>(y * 4 + x);
    return p;
}

TEST_F(BlendDraw, ClippingMovesBothRectangles) {
    Plane src = numbered4x4();
    Plane dst(6, 6, 0xEEEEEEEE);
    const BlitDraw plain = drawOf(0, 255, 255, IgnoreAlpha);
    // A destination clip cutting the left column and the top row.
    const BlitRect clip{2, 2, 6, 6};
    // The destination rectangle gives only its left and top; the size comes from the source. The
    // draw covers 1 to 5 each way, the clip cuts that to 2 to 5, and the source start must move by
    // the same one pixel, to (1, 1).
    EXPECT_EQ(BLTblend(call(plain, dst.view(), BlitRect{1, 1, 0, 0}, &clip, src.view(), BlitRect{0, 0, 4, 4}, nullptr)),
              1);
    EXPECT_EQ(dst.at(1, 1), 0xEEEEEEEEu);
    EXPECT_EQ(dst.at(2, 2), 0xFF000005u);  // source (1, 1)
    EXPECT_EQ(dst.at(4, 4), 0xFF00000Fu);  // source (3, 3)
    // Inside the clip but past the four source pixels, so the clip must not widen the draw.
    EXPECT_EQ(dst.at(5, 5), 0xEEEEEEEEu);
    // A source rectangle larger than the source is cut, and the destination with it.
    Plane dst2(6, 6, 0xEEEEEEEE);
    // The source rectangle runs from -1 to 5 and is cut to 0 to 4. The destination start moves
    // from 0 to 1 with it, so source (0, 0) lands on (1, 1).
    const BlitRect srcBounds{0, 0, 4, 4};
    EXPECT_EQ(BLTblend(call(plain, dst2.view(), BlitRect{0, 0, 0, 0}, nullptr, src.view(), BlitRect{-1, -1, 5, 5},
                            &srcBounds)),
              1);
    EXPECT_EQ(dst2.at(0, 0), 0xEEEEEEEEu);
    EXPECT_EQ(dst2.at(1, 1), 0xFF000000u);
    EXPECT_EQ(dst2.at(4, 4), 0xFF00000Fu);
    EXPECT_EQ(dst2.at(5, 5), 0xEEEEEEEEu);
    // The shared clipping reports the same rectangles, and nothing for a clip that leaves nothing.
    BlitRect s{}, d{};
    // The outputs are read only after success, hence the assert. The right and bottom of d come
    // back as 5, although the call passed 0 for both.
    ASSERT_TRUE(BLTclipUnscaled(call(plain, dst.view(), BlitRect{1, 1, 0, 0}, &clip, src.view(), BlitRect{0, 0, 4, 4},
                                     nullptr),
                                s, d));
    EXPECT_EQ((std::array{s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom}),
              (std::array{1, 1, 4, 4, 2, 2, 5, 5}));
    // The destination ends at 4 and this clip begins at 10, so the two never meet.
    const BlitRect far{10, 10, 12, 12};
    EXPECT_FALSE(BLTclipUnscaled(call(plain, BlitPlane{}, BlitRect{0, 0, 0, 0}, &far, BlitPlane{},
                                      BlitRect{0, 0, 4, 4}, nullptr),
                                 s, d));
}

TEST_F(BlendDraw, CallsWithoutClipsStayInsideThePlanes) {
    Plane src(4, 4, 0xFF123456), dst(4, 4, 0);
    const BlitDraw plain = drawOf(0, 255, 255, IgnoreAlpha);
    // Reaching past the right and bottom edges and starting left of the source: ASan
    // reports any write or read outside the two buffers.
    EXPECT_EQ(BLTblend(call(plain, dst.view(), BlitRect{2, 2, 0, 0}, nullptr, src.view(), BlitRect{-3, 0, 4, 4},
                            nullptr)),
              1);
    EXPECT_EQ(dst.at(1, 1), 0u);
    EXPECT_EQ(dst.at(2, 2), 0u);  // source column -3 lies outside: nothing drawn there
    // Column 3 would read source column -2. Source column 0 would first land on column 5, beyond
    // the plane, so the whole draw comes out empty and still returns 1.
    EXPECT_EQ(dst.at(3, 3), 0u);
    EXPECT_EQ(BLTblend(call(plain, dst.view(), BlitRect{0, 0, 0, 0}, nullptr, src.view(), BlitRect{0, 0, 4, 4},
                            nullptr)),
              1);
    // Bounding by the planes must not cut a draw that fits exactly.
    EXPECT_EQ(dst.dump(), src.dump());
}

// A missing pixel buffer returns 0, while a draw with nothing left to do counts as success and
// returns 1. Callers cannot take 1 to mean that pixels changed.
TEST_F(BlendDraw, ResultsForMissingPlanesAndEmptyRectangles) {
    Plane src(4, 4, 0xFF123456), dst(4, 4, 0);
    const BlitDraw plain = drawOf(0, 255, 255, IgnoreAlpha);
    const BlitRect clip{0, 0, 4, 4};
    // The one clip pointer serves as both destination and source clip. The last case passes null,
    // so a width of 1 - 3 = -2 has to be caught without any clipping to empty it.
    struct Case { const char* what; BlitPlane dst, src; BlitRect srcRect; const BlitRect* clip; int result; };
    const Case cases[] = {
        {"no source pixels", dst.view(), BlitPlane{}, BlitRect{0, 0, 4, 4}, &clip, 0},
        {"no destination pixels", BlitPlane{}, src.view(), BlitRect{0, 0, 4, 4}, &clip, 0},
        {"clipped away", dst.view(), src.view(), BlitRect{10, 10, 14, 14}, &clip, 1},
        {"backwards source rectangle", dst.view(), src.view(), BlitRect{3, 0, 1, 4}, &clip, 1},
        {"backwards source without clips", dst.view(), src.view(), BlitRect{3, 0, 1, 4}, nullptr, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BLTblend(call(plain, c.dst, BlitRect{0, 0, 0, 0}, c.clip, c.src, c.srcRect, c.clip)), c.result)
            << c.what;
    // One check covers all the cases, because the source is nonzero and any stray draw would stay
    // visible here.
    EXPECT_EQ(dst.dump(), std::vector<uint32_t>(16, 0u));
}

}  // namespace
