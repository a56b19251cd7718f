// The effect kernel frame on plain buffers: the clip prologue, the
// draw-record blend in its plain and weighted forms chosen from the draw
// settings, its rows on every instruction set, and the argument blend.
#include "kernels/effect_frame.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kernel_support.h"

namespace {

using namespace kt;

// Each case sends one record through clipPrologue and compares the two rectangles it fills. Both
// must shrink together. With leftCut, the source {2,3,6,7} becomes {3,3,6,5}: it loses one column
// on the left, so the destination's left edge moves from 10 to 11, and the remaining 3 by 2 pixels
// end at 14 and 12.
TEST(EffectFrame, ClipPrologue) {
    struct Case {
        const char* what;
        BlitRect srcRect, dstRect;
        // A null clip leaves the matching has-clip flag false in the record, so only the planes
        // limit the rectangle on that side.
        const BlitRect *srcClip, *dstClip;
        int dstW, dstH;  // the destination plane; the source plane is 100 x 100
        bool visible;
        // Read only when visible is true; the other cases leave them empty.
        BlitRect src, dst;
    };
    const BlitRect bounds{0, 0, 100, 100}, leftCut{3, 0, 100, 5}, narrow{0, 0, 12, 100}, away{50, 50, 60, 60};
    const Case cases[] = {
        {"the destination takes the source's size", {2, 3, 6, 7}, {10, 10, 0, 0}, &bounds, &bounds, 100, 100, true,
         {2, 3, 6, 7}, {10, 10, 14, 14}},
        {"the source clip moves the destination", {2, 3, 6, 7}, {10, 10, 0, 0}, &leftCut, nullptr, 100, 100, true,
         {3, 3, 6, 5}, {11, 10, 14, 12}},
        {"the destination clip moves the source", {2, 3, 6, 7}, {10, 10, 0, 0}, nullptr, &narrow, 100, 100, true,
         {2, 3, 4, 7}, {10, 10, 12, 14}},
        {"the destination plane cuts as well", {2, 3, 6, 7}, {10, 10, 0, 0}, nullptr, nullptr, 12, 12, true,
         {2, 3, 4, 5}, {10, 10, 12, 12}},
        {"left of and above the destination", {2, 3, 6, 7}, {-2, -1, 0, 0}, nullptr, nullptr, 100, 100, true,
         {4, 4, 6, 7}, {0, 0, 2, 3}},
        {"the source plane cuts a rectangle past it", {97, 98, 103, 104}, {0, 0, 0, 0}, nullptr, nullptr, 100, 100,
         true,
         {97, 98, 100, 100}, {0, 0, 3, 2}},
        {"clipped away by the destination clip", {2, 3, 6, 7}, {10, 10, 0, 0}, nullptr, &away, 100, 100, false, {}, {}},
        {"clipped away by the source clip", {60, 60, 70, 70}, {0, 0, 0, 0}, &leftCut, nullptr, 100, 100, false, {}, {}},
        {"a backwards source", {6, 3, 2, 7}, {10, 10, 0, 0}, nullptr, nullptr, 100, 100, false, {}, {}},
        {"edges near the end of the 32-bit range", {0, 0, 4, 4}, {INT32_MAX - 1, 0, 0, 0}, nullptr, nullptr, 100, 100,
         false, {}, {}},
    };
    // The source plane is a limit too: {97,98,103,104} reaches past 100 on both axes, which leaves
    // 3 by 2 pixels.
    Plane src(100, 100);
    for (const Case& c : cases) {
        Plane dst(c.dstW, c.dstH);
        const BlitInfo info = call(drawOf(0, 255, 255, IgnoreAlpha), dst.view(), c.dstRect, c.dstClip, src.view(),
                                   c.srcRect, c.srcClip);
        fx::Rect64 s{}, d{};
        // The starting column INT32_MAX - 1 plus a width of 4 does not fit in 32 bits, so this
        // case needs the 64-bit edges of Rect64 to be found outside the plane instead of wrapping
        // round to a negative column.
        ASSERT_EQ(fx::clipPrologue(info, s, d), c.visible) << c.what;
        if (!c.visible) continue;
        EXPECT_EQ((std::array{s.left, s.top, s.right, s.bottom}),
                  (std::array<int64_t, 4>{c.src.left, c.src.top, c.src.right, c.src.bottom}))
            << c.what;
        EXPECT_EQ((std::array{d.left, d.top, d.right, d.bottom}),
                  (std::array<int64_t, 4>{c.dst.left, c.dst.top, c.dst.right, c.dst.bottom}))
            << c.what;
    }
}

// One pixel through the frame as a kernel runs it: the settings read from
// the call, the variant chosen once, then the plain form (w < 0) or the
// weighted form with weight w.
uint32_t blendOne(BlitDraw draw, uint32_t key, std::array<uint32_t, 4> add, int w, uint32_t s, uint32_t d) {
    // The record needs planes, but the pixels to blend come in as s and d, so one 1 by 1 plane
    // stands on both sides. It has to outlive info, which points into it.
    Plane none(1, 1);
    const BlitInfo info = call(draw, none.view(), {}, nullptr, none.view(), {}, nullptr, add, key);
    const fx::BlendSettings settings = fx::settingsOf(info);
    // The variant is known only at run time, while the pixel functions take it as a template
    // argument. withVariant bridges the two by calling the lambda with the matching constant.
    fx::withVariant(settings.variant, [&]<int Variant>() {
        if (w < 0) fx::plainPixel<Variant>(d, s, settings.params);
        else fx::weightedPixel<Variant>(d, s, w, settings.params);
    });
    // d is this function's own copy and the pixel functions change it in place, so a keyed pixel
    // returns the destination as it was passed in.
    return d;
}

// Expected values are whole pixels, alpha in the top byte. For the sprite's alpha 100, red is 255
// * 100 >> 8 = 99 (0x63) and blue is 255 * 156 >> 8 = 155 (0x9B). The two weights add up to 256,
// and the alpha lane is blended in the same way as the colours.
TEST(EffectFrame, DrawRecordBlendPlainAndWeighted) {
    // Any negative weight selects the plain form in blendOne; real weights start at 0.
    constexpr int Plain = -1;
    struct Case {
        const char* what;
        BlitDraw draw;
        uint32_t key;
        // Lanes run blue, green, red, alpha. In the tone case blue 0x40 is halved to 32 and 10 is
        // added, giving 0x2A; red passes 255 and is clamped; alpha is not weighted, only offset,
        // 0x80 + 5 = 0x85.
        std::array<uint32_t, 4> add;
        int w;
        uint32_t s, d, result;
    };
    // In the weighted case with coverage 254, source and destination terms are truncated
    // separately before they are added: red is (200 * 254 >> 8) + (255 * 2 >> 8) = 198 + 1 = 0xC7.
    // Adding first and shifting once would give 0xC8, so a faster rewrite must keep the two
    // shifts.
    const Case cases[] = {
        {"plain mode, alpha ignored: a copy, alpha byte included", drawOf(0, 255, 255, IgnoreAlpha), BlitNoKey, {},
         Plain, 0x12345678, 0xFFFFFFFF, 0x12345678},
        {"plain mode, source alpha", drawOf(0, 255, 255, UseAlpha), BlitNoKey, {}, Plain, 0x80FF0000, 0xFF0000FF,
         0xBF7F007F},
        {"mode 1 with alpha 255 blends as the plain mode", drawOf(1, 255, 255, UseAlpha), BlitNoKey, {}, Plain,
         0x80FF0000, 0xFF0000FF, 0xBF7F007F},
        {"mode 7 draws as the plain mode with alpha 255", drawOf(7, 100, 255, UseAlpha), BlitNoKey, {}, Plain,
         0x80FF0000, 0xFF0000FF, 0xBF7F007F},
        {"mode 7, alpha ignored: a copy", drawOf(7, 100, 255, IgnoreAlpha), BlitNoKey, {}, Plain, 0x80FF0000,
         0xFF0000FF, 0x80FF0000},
        {"blend by the sprite's alpha", drawOf(1, 100, 255, IgnoreAlpha), BlitNoKey, {}, Plain, 0x80FF0000,
         0xFF0000FF, 0xCD63009B},
        {"add under the combined alpha", drawOf(2, 200, 255, UseAlpha), BlitNoKey, {}, Plain, 0x80FF0000, 0xFF0000FF,
         0xFF6300FF},
        {"subtracting a brighter source gives 0, alpha lane included", drawOf(3, 255, 255, IgnoreAlpha), BlitNoKey, {},
         Plain, 0xFFFFFFFF, 0x80402010, 0x00000000},
        {"no key never skips, also not 0x00ffffff", drawOf(0, 255, 255, IgnoreAlpha), BlitNoKey, {}, Plain,
         0x00FFFFFF, 0x11111111, 0x00FFFFFF},
        {"the key skips the stored pixel, before the tone", drawOf(0, 255, 128, IgnoreAlpha), 0x00123456,
         {9, 9, 9, 9}, Plain, 0x00123456, 0x11111111, 0x11111111},
        {"a key that differs in the alpha byte only draws", drawOf(0, 255, 255, IgnoreAlpha), 0xFF123456, {}, Plain,
         0x00123456, 0x11111111, 0x00123456},
        {"tone: colour weighted and offset, alpha offset, lanes clamped", drawOf(0, 255, 127, IgnoreAlpha), BlitNoKey,
         {10, static_cast<uint32_t>(-20), 300, 5}, Plain, 0x80FF8040, 0, 0x85FF2C2A},
        {"tone level -5 acts as 0: the add colour alone", drawOf(0, 255, -5, IgnoreAlpha), BlitNoKey, {10, 20, 30, 0},
         Plain, 0x80FFFFFF, 0, 0x801E140A},
        {"weighted, w 255 and alpha 255: coverage 254", drawOf(1, 255, 255, IgnoreAlpha), BlitNoKey, {}, 255,
         0x80C86400, 0xFFFFFFFF, 0x80C76401},
        {"weighted, w 0 leaves the destination", drawOf(2, 255, 255, UseAlpha), BlitNoKey, {}, 0, 0xFFFFFFFF,
         0x12345678, 0x12345678},
        {"weighted under the source alpha and the sprite's", drawOf(1, 100, 255, UseAlpha), BlitNoKey, {}, 200,
         0x80FF0000, 0xFF0000FF, 0xEB2700D7},
        {"weighted subtract", drawOf(3, 255, 255, IgnoreAlpha), BlitNoKey, {}, 128, 0xFF804020, 0xFF808080,
         0x80406070},
        {"weighted, keyed", drawOf(1, 255, 255, IgnoreAlpha), 0xFF804020, {}, 128, 0xFF804020, 0xFF808080,
         0xFF808080},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blendOne(c.draw, c.key, c.add, c.w, c.s, c.d), c.result) << std::hex << c.what;
}

// Rows of the plain form give, on every instruction set, what the plain
// form gives pixel by pixel, for every variant.
TEST(EffectFrame, PlainRowsEqualThePixelsOnEveryInstructionSet) {
    // The fixed seed repeats the same pixels on each run, so a failure can be reproduced.
    std::mt19937 rng(4201);
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        for (int v = 0; v < blend::VariantCount; ++v) {
            // Lengths from 1 to 37 include rows shorter than one vector and rows that leave a
            // remainder after the last full one.
            const int count = 1 + static_cast<int>(rng() % 37);
            std::vector<uint32_t> src(count), dst(count);
            // About one pixel in five is the key colour, so keyed variants both skip and draw
            // within a row.
            for (auto& p : src) p = rng() % 5 == 0 ? 0x00ABCDEFu : static_cast<uint32_t>(rng());
            for (auto& p : dst) p = static_cast<uint32_t>(rng());
            // The variant number is taken apart here: bit 0 is the key, bit 1 the source alpha,
            // bits 2 and 3 the mode, bit 4 the tone.
            const int mode = (v >> 2) & 3;
            // Mode 1 needs an alpha below 255, because with 255 it blends as the plain mode and
            // would select another variant. A tone of 77 sets the tone bit; 255 leaves it clear
            // even though the add colour is not zero.
            const BlitDraw draw =
                drawOf(mode, mode == 1 ? 123 : 200, (v & 16) ? 77 : 255, (v & 2) ? UseAlpha : IgnoreAlpha);
            Plane none(1, 1);
            const fx::BlendSettings settings =
                fx::settingsOf(call(draw, none.view(), {}, nullptr, none.view(), {}, nullptr, {3, 0xFFF0, 40, 2},
                                    (v & 1) ? 0x00ABCDEFu : BlitNoKey));
            // Guards the recipe above: if the settings mapped to another variant, v would go
            // untested without notice.
            ASSERT_EQ(settings.variant, v);
            // Blending reads the destination, so both results must start from the same pixels; the
            // copy is taken before plainRow overwrites dst.
            std::vector<uint32_t> expected = dst;
            fx::withVariant(v, [&]<int Variant>() {
                for (int i = 0; i < count; ++i) fx::plainPixel<Variant>(expected[i], src[i], settings.params);
            });
            fx::plainRow(dst.data(), src.data(), count, settings);
            EXPECT_EQ(dst, expected) << isaName(isa) << " variant " << v;
        }
    }
    // The selected instruction set is shared by the whole program, and this test has no fixture to
    // restore it.
    BLTsetIsa(BLTbestIsa());
}

// The weights come straight from the record instead of from the draw settings. Adding by alpha 100
// gives 192 + (128 * 100 >> 8) = 192 + 50 = 242 (0xF2) in the colour lanes, while the alpha lane
// passes 255 and is clamped.
TEST(EffectFrame, ArgumentBlend) {
    struct Case {
        const char* what;
        std::array<uint32_t, 4> srcWeights, dstWeights, add;
        uint32_t c, d, result;
    };
    constexpr uint32_t Minus255 = 0xFFFFFF01;  // what the compositor passes for subtraction
    // Weight 255 passes a lane through whole, but -255 takes slightly less than the whole: 192 -
    // 127 = 65 (0x41), not 64. Weights and add values are read as signed 16-bit numbers, so
    // 0x100FF counts as 255 and 0x18000 as -32768, which pulls its lane down to 0.
    const Case cases[] = {
        {"source 255, destination 0: the colour", {255, 255, 255, 255}, {}, {}, 0x80FF4020, 0x12345678, 0x80FF4020},
        {"plus the add colour", {255, 255, 255, 255}, {}, {5, static_cast<uint32_t>(-10), 0, 0}, 0x80FF4020,
         0x12345678, 0x80FF3625},
        {"source 0, destination 255: the destination", {}, {255, 255, 255, 255}, {}, 0x80FF4020, 0x12345678,
         0x12345678},
        {"blend by alpha 100", {100, 100, 100, 100}, {155, 155, 155, 155}, {}, 0xFF808080, 0, 0x63323232},
        {"add by alpha 100", {100, 100, 100, 100}, {255, 255, 255, 255}, {}, 0xFF808080, 0xFFC0C0C0, 0xFFF2F2F2},
        {"a negated weight subtracts", {Minus255, Minus255, Minus255, Minus255}, {255, 255, 255, 255}, {}, 0xFF808080,
         0xFFC0C0C0, 0x01414141},
        {"only the low 16 bits of a weight count", {0xFFFF, 0x100FF, 0, 0}, {255, 255, 255, 255}, {}, 0x00004040,
         0x00000101, 0x00004101},
        {"the add colour saturates", {255, 255, 0, 0}, {}, {0x7FFF, 0x18000, 0, 0}, 0x00000101, 0, 0x000000FF},
        {"each lane weighted on its own", {255, 0, 0, 0}, {0, 0, 0, 255}, {}, 0x11223344, 0x55667788, 0x55000044},
    };
    for (const Case& c : cases) {
        BlitInfo info{};
        info.srcWeights = c.srcWeights;
        info.dstWeights = c.dstWeights;
        info.addColour = c.add;
        EXPECT_EQ(fx::argumentBlend(c.c, c.d, fx::argumentWeightsOf(info)), c.result) << std::hex << c.what;
    }
}

}  // namespace
