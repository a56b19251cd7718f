// The scaled and mirrored kernel on plain buffers: which source pixel each
// destination pixel samples, the clip rules, and the skipping of samples
// outside the source.
#include <gtest/gtest.h>

#include <vector>

#include "kernel_support.h"

namespace {

using namespace kt;

class BlendScaled : public IsaFixture {};

// A source whose pixel (x, y) holds 0xFF000000 + (y << 8 | x).
Plane numbered(int width, int height = 1) {
    Plane p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.at(x, y) = 0xFF000000u | static_cast<uint32_t>(y << 8 | x);
    return p;
}

std::vector<uint32_t> row0(Plane& p) {
    std::vector<uint32_t> out;
    for (int x = 0; x < p.w; ++x) out.push_back(p.at(x, 0) & 0xFFFFu);
    return out;
}

constexpr uint32_t Blank = 0xEEEE;
const BlitDraw Plain = drawOf(0, 255, 255, IgnoreAlpha);

int drawScaled(BlitDraw draw, Plane& dst, BlitRect dstRect, const BlitRect* clip, Plane& src, BlitRect srcRect,
               std::array<uint32_t, 4> add = {}, uint32_t key = BlitNoKey) {
    return BLTblendScaled(call(draw, dst.view(), dstRect, clip, src.view(), srcRect, nullptr, add, key));
}

TEST_F(BlendScaled, SampledColumnsOnEveryInstructionSet) {
    struct Case {
        const char* what;
        int srcWidth;
        BlitRect srcRect, dstRect, clip;
        std::vector<uint32_t> row;
    };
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
        // Wide enough for the vector loops: 12 columns into 18 steps by the
        // truncated 786432 / 18 = 43690, so pixel 3 samples floor(131070 / 65536) = 1.
        {"zoom 1.5 over 18 pixels", 12, {0, 0, 12, 1}, {0, 0, 18, 1}, {0, 0, 18, 1},
         {0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7, 8, 9, 9, 10, 11}},
        {"mirrored zoom 1.5 over 18 pixels", 12, {11, 0, -1, 1}, {0, 0, 18, 1}, {0, 0, 18, 1},
         {11, 11, 10, 10, 9, 8, 8, 7, 6, 6, 5, 4, 4, 3, 2, 2, 1, 0}},
        {"zoom 0.25 over 9 pixels", 36, {0, 0, 36, 1}, {0, 0, 9, 1}, {0, 0, 9, 1}, {0, 4, 8, 12, 16, 20, 24, 28, 32}},
    };
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        for (const Case& c : cases) {
            Plane src = numbered(c.srcWidth);
            Plane dst(static_cast<int>(c.row.size()), 1, Blank);
            EXPECT_EQ(drawScaled(Plain, dst, c.dstRect, &c.clip, src, c.srcRect), 1) << c.what;
            EXPECT_EQ(row0(dst), c.row) << c.what << " on " << isaName(isa);
        }
    }
}

TEST_F(BlendScaled, RowsAboveTheClipStillStepAndTheClipStopsTheDraw) {
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        Plane src = numbered(2, 2);
        Plane dst(1, 4, Blank);
        const BlitRect clip{0, 1, 1, 3};
        EXPECT_EQ(drawScaled(Plain, dst, BlitRect{0, 0, 1, 4}, &clip, src, BlitRect{0, 0, 1, 2}), 1);
        EXPECT_EQ(dst.at(0, 0) & 0xFFFFu, Blank);
        EXPECT_EQ(dst.at(0, 1) & 0xFFFFu, 0x000u);  // source row 0 (zoom 2 rows: 0, 0, 1, 1)
        EXPECT_EQ(dst.at(0, 2) & 0xFFFFu, 0x100u);
        EXPECT_EQ(dst.at(0, 3) & 0xFFFFu, Blank);
    }
}

TEST_F(BlendScaled, KeyBeforeToneAndTheBlendOfTheUnscaledKernel) {
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        Plane src(2, 1, 0xFF808080);
        src.at(1, 0) = 0xC8C8C8C8;
        Plane dst(20, 1, 0x64646464);
        const BlitRect clip{0, 0, 20, 1};
        EXPECT_EQ(drawScaled(drawOf(0, 255, 0, IgnoreAlpha), dst, BlitRect{0, 0, 20, 1}, &clip, src,
                             BlitRect{0, 0, 2, 1}, {5, 5, 5, 0}, 0xFF808080),
                  1);
        EXPECT_EQ(dst.at(0, 0), 0x64646464u) << isaName(isa);   // keyed before the tone
        EXPECT_EQ(dst.at(19, 0), 0xC8050505u) << isaName(isa);  // toned to the add colour
        Plane dst2(20, 1, 0x64646464);
        EXPECT_EQ(drawScaled(drawOf(1, 128, 255, IgnoreAlpha), dst2, BlitRect{0, 0, 20, 1}, &clip, src,
                             BlitRect{0, 0, 2, 1}),
                  1);
        EXPECT_EQ(dst2.at(19, 0), 0x96969696u) << isaName(isa);
    }
}

TEST_F(BlendScaled, WideSourcesStepIn64Bits) {
    // 40000 << 16 does not fit 32 bits; the second pixel must still sample column 20000.
    Plane src(40000, 1, 0xFF000000);
    src.at(20000, 0) = 0xFF123456;
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        Plane dst(2, 1, 0);
        const BlitRect clip{0, 0, 2, 1};
        EXPECT_EQ(drawScaled(Plain, dst, BlitRect{0, 0, 2, 1}, &clip, src, BlitRect{0, 0, 40000, 1}), 1);
        EXPECT_EQ(dst.at(0, 0), 0xFF000000u) << isaName(isa);
        EXPECT_EQ(dst.at(1, 0), 0xFF123456u) << isaName(isa);
    }
}

TEST_F(BlendScaled, FarOffTheClipOnlyTheVisiblePixelsAreWalked) {
    // A destination starting 2^30 pixels left of the plane: the walk starts at
    // the first visible column, so this returns at once on every set. 65536
    // columns into 2^30 + 4 steps by 3/65536, so column 2^30 + k samples
    // floor((2^30 + k) * 3 / 65536) = 49152 for the first four k.
    Plane src(65536, 1, 0xFF000000);
    src.at(49152, 0) = 0xFF123456;
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        Plane dst(4, 1, Blank);
        constexpr int32_t Far = 1 << 30;
        EXPECT_EQ(drawScaled(Plain, dst, BlitRect{-Far, 0, 4, 1}, nullptr, src, BlitRect{0, 0, 65536, 1}), 1);
        EXPECT_EQ(dst.dump(), std::vector<uint32_t>(4, 0xFF123456u)) << isaName(isa);
    }
}

TEST_F(BlendScaled, ResultsAndMissingClip) {
    Plane src = numbered(4, 4);
    Plane dst(4, 4, 0);
    const BlitRect clip{0, 0, 4, 4};
    EXPECT_EQ(drawScaled(Plain, dst, BlitRect{2, 0, 2, 4}, &clip, src, BlitRect{0, 0, 4, 4}), 1);
    EXPECT_EQ(BLTblendScaled(call(Plain, dst.view(), BlitRect{0, 3, 4, 1}, &clip, BlitPlane{}, BlitRect{0, 0, 4, 4},
                                  nullptr)),
              1);
    EXPECT_EQ(BLTblendScaled(call(Plain, dst.view(), BlitRect{0, 0, 4, 4}, &clip, BlitPlane{}, BlitRect{0, 0, 4, 4},
                                  nullptr)),
              0);
    EXPECT_EQ(BLTblendScaled(call(Plain, BlitPlane{}, BlitRect{0, 0, 4, 4}, &clip, src.view(), BlitRect{0, 0, 4, 4},
                                  nullptr)),
              0);
    EXPECT_EQ(dst.dump(), std::vector<uint32_t>(16, 0u));
    // Without a clip, or with one larger than the plane, the plane bounds it.
    const BlitRect huge{-100, -100, 100, 100};
    EXPECT_EQ(drawScaled(Plain, dst, BlitRect{-4, -4, 12, 12}, nullptr, src, BlitRect{0, 0, 4, 4}), 1);
    EXPECT_EQ(drawScaled(Plain, dst, BlitRect{-4, -4, 12, 12}, &huge, src, BlitRect{0, 0, 4, 4}), 1);
    EXPECT_EQ(dst.at(0, 0), 0xFF000101u);  // zoom 4 from (-4, -4): pixel (0, 0) samples source (1, 1)
}

}  // namespace
