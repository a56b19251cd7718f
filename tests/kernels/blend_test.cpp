// The unscaled kernel's pixel arithmetic, set-up and clipping, checked on every
// instruction set against hand-computed bytes.
#include <gtest/gtest.h>

#include "kernel_support.h"
#include "kernels/blend_pixel.h"

namespace {

using namespace kt;

class BlendDraw : public SurfaceFixture {};

TEST(BlendArithmetic, WeightTermAndCombinedAlpha) {
    struct Case { int c, a, term; };
    for (const Case& t : {Case{200, 254, 198}, Case{200, 255, 200}, Case{200, 1, 1}, Case{200, 0, 0},
                          Case{255, 128, 127}})
        EXPECT_EQ(blend::term(t.c, t.a), t.term) << t.c << "," << t.a;
    EXPECT_EQ(blend::combinedAlpha(255, 255), 254);
    EXPECT_EQ(blend::combinedAlpha(0, 255), 0);
    EXPECT_EQ(blend::combinedAlpha(0, 0), 0);
    EXPECT_EQ(blend::combinedAlpha(255, 128), 128);
}

struct PixelCase {
    const char* what;
    uint32_t src, dst;
    int alphaMode, alpha, tone;
    uint32_t flags;
    uint32_t add[4];
    uint32_t key;
    uint32_t expected;
};

const PixelCase PixelCases[] = {
    {"plain copy keeps alpha", 0x80112233, 0xFFFFFFFF, 0, 255, 255, IgnoreAlpha, {}, NoColourKey, 0x80112233},
    {"per-pixel alpha 0 keeps dst", 0x00123456, 0x89ABCDEF, 0, 255, 255, UseAlpha, {}, NoColourKey, 0x89ABCDEF},
    {"per-pixel alpha 255 replaces", 0xFF102030, 0x89ABCDEF, 0, 255, 255, UseAlpha, {}, NoColourKey, 0xFF102030},
    {"blend alpha 128", 0xC8C8C8C8, 0x64646464, 1, 128, 255, IgnoreAlpha, {}, NoColourKey, 0x96969696},
    {"blend alpha 254: terms shifted apart", 0xC8C8C8C8, 0x64646464, 1, 254, 255, IgnoreAlpha, {}, NoColourKey,
     0xC6C6C6C6},
    {"blend alpha 255 is a copy", 0x01020304, 0xFFFFFFFF, 1, 255, 255, IgnoreAlpha, {}, NoColourKey, 0x01020304},
    {"alpha 300 acts as 255", 0x01020304, 0xFFFFFFFF, 1, 300, 255, IgnoreAlpha, {}, NoColourKey, 0x01020304},
    {"negative alpha acts as 0", 0x01020304, 0x55667788, 1, -4, 255, IgnoreAlpha, {}, NoColourKey, 0x55667788},
    {"mode 7 draws as plain", 0x01020304, 0x55667788, 7, 10, 255, IgnoreAlpha, {}, NoColourKey, 0x01020304},
    {"subtract 255 clears opaque alpha", 0xFF102030, 0xFF405060, 3, 255, 255, IgnoreAlpha, {}, NoColourKey,
     0x00303030},
    {"subtract clamps at 0", 0xFF808080, 0xFF404040, 3, 255, 255, IgnoreAlpha, {}, NoColourKey, 0x00000000},
    {"subtract per-pixel, alpha 128", 0xFF808080, 0xFFFFFFFF, 3, 128, 255, UseAlpha, {}, NoColourKey, 0x80BFBFBF},
    {"add per-pixel: 255 under 255 weighs 254", 0xFFC8C8C8, 0x00101010, 2, 255, 255, UseAlpha, {}, NoColourKey,
     0xFDD6D6D6},
    {"add clamps at 255", 0xFFC8C8C8, 0xFFFFFFFF, 2, 255, 255, UseAlpha, {}, NoColourKey, 0xFFFFFFFF},
    {"add fixed alpha 255 adds the bytes", 0x01020304, 0x10101010, 2, 255, 255, IgnoreAlpha, {}, NoColourKey,
     0x11121314},
    {"tone 0 gives the add colour", 0x80FFFFFF, 0x00000000, 0, 255, 0, IgnoreAlpha, {10, 20, 30, 0}, NoColourKey,
     0x801E140A},
    {"tone 0, per-pixel: blend by the untouched alpha", 0x80FFFFFF, 0x00000000, 0, 255, 0, UseAlpha,
     {10, 20, 30, 0}, NoColourKey, 0x400F0A05},
    {"tone -5 acts as 0, alpha gets its add", 0x80FFFFFF, 0, 0, 255, -5, IgnoreAlpha, {1, 2, 3, 4}, NoColourKey,
     0x84030201},
    {"tone 128: low 16 bits of the add, signed", 0x10C8C8C8, 0, 0, 255, 128, IgnoreAlpha,
     {0x12340064, 0xFFFFFF6A, 0x00000000, 0x0000FFF0}, NoColourKey, 0x006400C8},
    {"key compares alpha too: drawn", 0xFF00FF00, 0x11111111, 0, 255, 255, IgnoreAlpha, {}, 0x0000FF00, 0xFF00FF00},
    {"key equal: skipped", 0x0000FF00, 0x11111111, 0, 255, 255, IgnoreAlpha, {}, 0x0000FF00, 0x11111111},
    {"no key even for 0x00FFFFFF", 0x00FFFFFF, 0x11111111, 0, 255, 255, IgnoreAlpha, {}, NoColourKey, 0x00FFFFFF},
    {"key tested before tone", 0xFF808080, 0x11111111, 1, 100, 0, UseAlpha, {5, 5, 5, 0}, 0xFF808080, 0x11111111},
    {"toned pixel equal to the key is drawn", 0xFF808080, 0x11111111, 0, 255, 0, IgnoreAlpha, {5, 5, 5, 0},
     0xFF050505, 0xFF050505},
};

// Each case fills a 19 x 2 surface so the vector loops and their tails all see it.
TEST_F(BlendDraw, PixelArithmeticOnEveryInstructionSet) {
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        for (const PixelCase& c : PixelCases) {
            makeFilled(1, 19, 2, c.src);
            makeFilled(2, 19, 2, c.dst, SurfDib);
            Sprite rec = record(c.alphaMode, c.alpha, c.tone, c.flags);
            EXPECT_EQ(draw(rec, 2, Rect{0, 0, 0, 0}, nullptr, 1, Rect{0, 0, 19, 2}, nullptr, c.add, c.key), 1);
            for (uint32_t got : dump(2))
                ASSERT_EQ(got, c.expected) << c.what << " on " << isaName(isa) << std::hex << " got " << got;
        }
    }
}

TEST_F(BlendDraw, ClippingMovesBothRectangles) {
    makeFilled(1, 4, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) setPixel(1, x, y, 0xFF000000u | static_cast<uint32_t>(y * 4 + x));
    makeFilled(2, 6, 6, 0xEEEEEEEE);
    Sprite rec = record(0, 255, 255, IgnoreAlpha);
    const uint32_t add[4] = {};
    // A destination clip cutting the left column and the top row.
    const Rect clip{2, 2, 6, 6};
    EXPECT_EQ(draw(rec, 2, Rect{1, 1, 0, 0}, &clip, 1, Rect{0, 0, 4, 4}, nullptr, add, NoColourKey), 1);
    EXPECT_EQ(pixel(2, 1, 1), 0xEEEEEEEEu);
    EXPECT_EQ(pixel(2, 2, 2), 0xFF000005u);  // source (1, 1)
    EXPECT_EQ(pixel(2, 4, 4), 0xFF00000Fu);  // source (3, 3)
    EXPECT_EQ(pixel(2, 5, 5), 0xEEEEEEEEu);
    // A source rectangle larger than the source surface is cut, and the destination with it.
    makeFilled(2, 6, 6, 0xEEEEEEEE);
    const Rect srcBounds{0, 0, 4, 4};
    EXPECT_EQ(draw(rec, 2, Rect{0, 0, 0, 0}, nullptr, 1, Rect{-1, -1, 5, 5}, &srcBounds, add, NoColourKey), 1);
    EXPECT_EQ(pixel(2, 0, 0), 0xEEEEEEEEu);
    EXPECT_EQ(pixel(2, 1, 1), 0xFF000000u);
    EXPECT_EQ(pixel(2, 4, 4), 0xFF00000Fu);
    EXPECT_EQ(pixel(2, 5, 5), 0xEEEEEEEEu);
}

TEST_F(BlendDraw, CallsWithoutClipsStayInsideTheSurfaces) {
    makeFilled(1, 4, 4, 0xFF123456);
    makeFilled(2, 4, 4, 0);
    Sprite rec = record(0, 255, 255, IgnoreAlpha);
    const uint32_t add[4] = {};
    // Reaching past the right and bottom edges and starting left of the source: ASan
    // reports any write or read outside the two blocks.
    EXPECT_EQ(draw(rec, 2, Rect{2, 2, 0, 0}, nullptr, 1, Rect{-3, 0, 4, 4}, nullptr, add, NoColourKey), 1);
    EXPECT_EQ(pixel(2, 1, 1), 0u);
    EXPECT_EQ(pixel(2, 2, 2), 0u);  // source column -3 lies outside: nothing drawn there
    EXPECT_EQ(pixel(2, 3, 3), 0u);
    EXPECT_EQ(draw(rec, 2, Rect{0, 0, 0, 0}, nullptr, 1, Rect{0, 0, 4, 4}, nullptr, add, NoColourKey), 1);
    EXPECT_EQ(dump(2), dump(1));
}

TEST_F(BlendDraw, ResultsForMissingSurfacesAndEmptyRectangles) {
    makeFilled(1, 4, 4, 0xFF123456);
    makeFilled(2, 4, 4, 0);
    Sprite rec = record(0, 255, 255, IgnoreAlpha);
    const uint32_t add[4] = {};
    const Rect clip{0, 0, 4, 4};
    struct Case { const char* what; int dst, src; Rect srcRect; const Rect* clip; int result; };
    const Case cases[] = {
        {"missing source", 2, 7, Rect{0, 0, 4, 4}, &clip, 0},
        {"missing destination", 9, 1, Rect{0, 0, 4, 4}, &clip, 0},
        {"index past the table", 2, 5000, Rect{0, 0, 4, 4}, &clip, 0},
        {"negative index", -1, 1, Rect{0, 0, 4, 4}, &clip, 0},
        {"alias 1004 has no entry", PageAlias, 1, Rect{0, 0, 4, 4}, &clip, 0},
        {"clipped away before the lookup", 9, 7, Rect{10, 10, 14, 14}, &clip, 1},
        {"backwards source rectangle", 2, 1, Rect{3, 0, 1, 4}, &clip, 1},
        {"backwards source without clips", 2, 1, Rect{3, 0, 1, 4}, nullptr, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(draw(rec, c.dst, Rect{0, 0, 0, 0}, c.clip, c.src, c.srcRect, c.clip, add, NoColourKey), c.result)
            << c.what;
    EXPECT_EQ(dump(2), std::vector<uint32_t>(16, 0u));
    CurrentDrawRecord = nullptr;
    const Rect r{0, 0, 4, 4};
    EXPECT_EQ(BLTdraw(2, &r, &clip, nullptr, 1, &r, &clip, nullptr, 0, 0, 0, nullptr, add, 0, NoColourKey), 0);
}

TEST_F(BlendDraw, EffectSlotsWithoutKernelsDrawNothing) {
    makeFilled(1, 4, 4, 0xFF123456);
    makeFilled(2, 4, 4, 0);
    Sprite rec = record(0, 255, 255, IgnoreAlpha);
    CurrentDrawRecord = &rec;
    const uint32_t add[4] = {};
    const Rect r{0, 0, 4, 4};
    const int32_t params[18] = {};
    const std::vector<int> unbuilt = BLTunbuiltModes();
    EXPECT_EQ(unbuilt, (std::vector<int>{0, 1, 2, 3, 6, 7, 15, 17, 18, 19, 20, 21, 22, 23, 29, 34, 35}));
    for (int mode = 0; mode < EffectModeCount; ++mode) {
        makeFilled(2, 4, 4, 0);
        const int result = BlendKernels[EffectSlotBase + mode](2, &r, &r, nullptr, 1, &r, &r, nullptr, 0, 0, 0,
                                                                params, add, 0, NoColourKey);
        const bool isUnbuilt = std::find(unbuilt.begin(), unbuilt.end(), mode) != unbuilt.end();
        EXPECT_EQ(result, isUnbuilt ? 0 : 1) << "effect mode " << mode;
        EXPECT_EQ(pixel(2, 3, 3), isUnbuilt ? 0u : 0xFF123456u) << "effect mode " << mode;
    }
    // The plain slots: 0..7 and 16..31 unscaled, 8..15 scaled.
    for (int slot = 0; slot < EffectSlotBase; ++slot)
        EXPECT_EQ(BlendKernelTable[slot], (slot >= 8 && slot < 16) ? &BLTdrawScaled : &BLTdraw) << slot;
}

TEST(BlendTable, StepHelperAndProcessorTest) {
    struct Case { int32_t num, den; DdaStep step; };
    const Case cases[] = {
        {3, 2, {1, 1, 32768, 0}},
        {-98304, 65536, {-1, -1, 32768, 0}},
        {98304, 65536, {1, 1, 32768, 0}},
        {1, 3, {1, 0, 21846, 0}},  // rounded up
        {0, 65536, {0, 0, 0, 0}},
        {5, 0, {0, 0, 0, 0}},
        {5, -2, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        DdaStep out{7, 7, 7, 7};
        BLTcalcStep(&out, c.num, c.den);
        EXPECT_EQ(out.sign, c.step.sign) << c.num << "/" << c.den;
        EXPECT_EQ(out.whole, c.step.whole) << c.num << "/" << c.den;
        EXPECT_EQ(out.fraction, c.step.fraction) << c.num << "/" << c.den;
        EXPECT_EQ(out.accumulator, 0u);
    }
    EXPECT_EQ(BLTinitTable(), BLTcheckMMX());
    EXPECT_EQ(BlendKernels, BlendKernelTable.data());
    EXPECT_EQ(BLTisa(), BLTbestIsa());
#if defined(__x86_64__)
    EXPECT_EQ(BLTcheckMMX(), 1);
    EXPECT_NE(BLTbestIsa(), KernelIsa::Reference);  // SSE2 is part of x86-64
#endif
}

}  // namespace
