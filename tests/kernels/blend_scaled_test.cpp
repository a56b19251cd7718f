// The scaled and mirrored kernel: which source pixel each destination pixel
// samples, the clip rules, and the skipping of samples outside the source.
#include <gtest/gtest.h>

#include "kernel_support.h"

namespace {

using namespace kt;

class BlendScaled : public SurfaceFixture {};

// Source surface 1: one row whose pixel x holds 0xFF000000 + x.
void makeRow(int width, int height = 1) {
    makeFilled(1, width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) setPixel(1, x, y, 0xFF000000u | static_cast<uint32_t>(y << 8 | x));
}

std::vector<uint32_t> row0(int n) {
    std::vector<uint32_t> out;
    for (int x = 0; x < DXGLgetSurf(n)->width; ++x) out.push_back(pixel(n, x, 0) & 0xFFFFu);
    return out;
}

constexpr uint32_t Blank = 0xEEEE;

TEST_F(BlendScaled, SampledColumnsOnEveryInstructionSet) {
    struct Case { const char* what; int srcWidth; Rect srcRect; Rect dstRect; Rect clip; std::vector<uint32_t> row; };
    const Case cases[] = {
        {"zoom 2", 2, {0, 0, 2, 1}, {0, 0, 4, 1}, {0, 0, 4, 1}, {0, 0, 1, 1}},
        {"zoom 0.5", 4, {0, 0, 4, 1}, {0, 0, 2, 1}, {0, 0, 2, 1}, {0, 2}},
        {"3 into 2", 3, {0, 0, 3, 1}, {0, 0, 2, 1}, {0, 0, 2, 1}, {0, 1}},
        {"mirrored at zoom -1", 6, {4, 0, 0, 1}, {0, 0, 4, 1}, {0, 0, 4, 1}, {4, 3, 2, 1}},
        {"clipped left: skipped pixels still step", 2, {0, 0, 2, 1}, {0, 0, 4, 1}, {1, 0, 3, 1},
         {Blank, 0, 1, Blank}},
        {"width 0 samples the first column", 3, {1, 0, 1, 1}, {0, 0, 3, 1}, {0, 0, 3, 1}, {1, 1, 1}},
        {"samples outside the source are skipped", 3, {-1, 0, 4, 1}, {0, 0, 5, 1}, {0, 0, 5, 1},
         {Blank, 0, 1, 2, Blank}},
        {"mirrored past the source edge", 3, {3, 0, -1, 1}, {0, 0, 4, 1}, {0, 0, 4, 1}, {Blank, 2, 1, 0}},
    };
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        for (const Case& c : cases) {
            makeRow(c.srcWidth);
            makeFilled(2, static_cast<int>(c.row.size()), 1, Blank);
            Sprite rec = record(0, 255, 255, IgnoreAlpha);
            const uint32_t add[4] = {};
            EXPECT_EQ(drawScaled(rec, 2, c.dstRect, &c.clip, 1, c.srcRect, add, NoColourKey), 1) << c.what;
            EXPECT_EQ(row0(2), c.row) << c.what << " on " << isaName(isa);
        }
    }
}

TEST_F(BlendScaled, RowsAboveTheClipStillStepAndTheClipStopsTheDraw) {
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        makeRow(2, 2);
        makeFilled(2, 1, 4, Blank);
        Sprite rec = record(0, 255, 255, IgnoreAlpha);
        const uint32_t add[4] = {};
        const Rect clip{0, 1, 1, 3};
        EXPECT_EQ(drawScaled(rec, 2, Rect{0, 0, 1, 4}, &clip, 1, Rect{0, 0, 1, 2}, add, NoColourKey), 1);
        EXPECT_EQ(pixel(2, 0, 0) & 0xFFFFu, Blank);
        EXPECT_EQ(pixel(2, 0, 1) & 0xFFFFu, 0x000u);  // source row 0 (zoom 2 rows: 0, 0, 1, 1)
        EXPECT_EQ(pixel(2, 0, 2) & 0xFFFFu, 0x100u);
        EXPECT_EQ(pixel(2, 0, 3) & 0xFFFFu, Blank);
    }
}

TEST_F(BlendScaled, KeyBeforeToneAndTheBlendOfTheUnscaledKernel) {
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        makeFilled(1, 2, 1, 0xFF808080);
        setPixel(1, 1, 0, 0xC8C8C8C8);
        makeFilled(2, 20, 1, 0x64646464);
        const uint32_t add[4] = {5, 5, 5, 0};
        const Rect clip{0, 0, 20, 1};
        Sprite toned = record(0, 255, 0, IgnoreAlpha);
        EXPECT_EQ(drawScaled(toned, 2, Rect{0, 0, 20, 1}, &clip, 1, Rect{0, 0, 2, 1}, add, 0xFF808080), 1);
        EXPECT_EQ(pixel(2, 0, 0), 0x64646464u) << isaName(isa);   // keyed before the tone
        EXPECT_EQ(pixel(2, 19, 0), 0xC8050505u) << isaName(isa);  // toned to the add colour
        makeFilled(2, 20, 1, 0x64646464);
        Sprite half = record(1, 128, 255, IgnoreAlpha);
        const uint32_t none[4] = {};
        EXPECT_EQ(drawScaled(half, 2, Rect{0, 0, 20, 1}, &clip, 1, Rect{0, 0, 2, 1}, none, NoColourKey), 1);
        EXPECT_EQ(pixel(2, 19, 0), 0x96969696u) << isaName(isa);
    }
}

TEST_F(BlendScaled, WideSourcesStepIn64Bits) {
    // 40000 << 16 does not fit 32 bits; the second pixel must still sample column 20000.
    makeFilled(1, 40000, 1, 0xFF000000);
    setPixel(1, 20000, 0, 0xFF123456);
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        makeFilled(2, 2, 1, 0);
        Sprite rec = record(0, 255, 255, IgnoreAlpha);
        const uint32_t add[4] = {};
        const Rect clip{0, 0, 2, 1};
        EXPECT_EQ(drawScaled(rec, 2, Rect{0, 0, 2, 1}, &clip, 1, Rect{0, 0, 40000, 1}, add, NoColourKey), 1);
        EXPECT_EQ(pixel(2, 0, 0), 0xFF000000u) << isaName(isa);
        EXPECT_EQ(pixel(2, 1, 0), 0xFF123456u) << isaName(isa);
    }
}

TEST_F(BlendScaled, ResultsAndMissingClip) {
    makeRow(4, 4);
    makeFilled(2, 4, 4, 0);
    Sprite rec = record(0, 255, 255, IgnoreAlpha);
    const uint32_t add[4] = {};
    const Rect clip{0, 0, 4, 4};
    EXPECT_EQ(drawScaled(rec, 2, Rect{2, 0, 2, 4}, &clip, 1, Rect{0, 0, 4, 4}, add, NoColourKey), 1);
    EXPECT_EQ(drawScaled(rec, 2, Rect{0, 3, 4, 1}, &clip, 9, Rect{0, 0, 4, 4}, add, NoColourKey), 1);
    EXPECT_EQ(drawScaled(rec, 2, Rect{0, 0, 4, 4}, &clip, 9, Rect{0, 0, 4, 4}, add, NoColourKey), 0);
    EXPECT_EQ(drawScaled(rec, 2000, Rect{0, 0, 4, 4}, &clip, 1, Rect{0, 0, 4, 4}, add, NoColourKey), 0);
    EXPECT_EQ(dump(2), std::vector<uint32_t>(16, 0u));
    // Without a clip, or with one larger than the surface, the surface bounds it.
    const Rect huge{-100, -100, 100, 100};
    EXPECT_EQ(drawScaled(rec, 2, Rect{-4, -4, 12, 12}, nullptr, 1, Rect{0, 0, 4, 4}, add, NoColourKey), 1);
    EXPECT_EQ(drawScaled(rec, 2, Rect{-4, -4, 12, 12}, &huge, 1, Rect{0, 0, 4, 4}, add, NoColourKey), 1);
    EXPECT_EQ(pixel(2, 0, 0), 0xFF000101u);  // zoom 4 from (-4, -4): pixel (0, 0) samples source (1, 1)
}

}  // namespace
