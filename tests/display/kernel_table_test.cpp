// The kernel table over surface indices: the slot map, the adapters of the
// plain sprite slots (clipping before the surface lookup, the record they hand
// the kernels), the effect slots still without kernels and the start-up call.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "display/effect_slots.h"
#include "kernels/cpu_simd.h"
#include "surface_support.h"

namespace {

using namespace st;

class KernelTable : public SurfaceFixture {};

// Starts from a zeroed Sprite, so fields not named here are 0. Values are stored as given, without
// clamping, which lets a test pass an alpha of 300 or a tone of -5.
Sprite drawRecord(int alphaMode, int alpha, int tone, uint32_t drawFlags) {
    Sprite s{};
    s.alphaMode = alphaMode;
    s.alpha = alpha;
    s.toneLevel = tone;
    s.drawFlags = drawFlags;
    return s;
}

TEST_F(KernelTable, AdaptersClipBeforeTheSurfaceLookup) {
    // Only surfaces 1 and 2 are filled here, so the indices 7 and 9 below stand for missing ones.
    makeFilled(1, 4, 4, 0xFF123456);
    makeFilled(2, 4, 4, 0);
    Sprite rec = drawRecord(0, 255, 255, 0x10003);
    const uint32_t add[4] = {};
    const Rect clip{0, 0, 4, 4};
    struct Case {
        const char* what;
        BlendKernelFn kernel;
        int dst, src;
        Rect dstRect, srcRect;
        // Serves as both the destination and the source clip; nullptr leaves the call without
        // either.
        const Rect* clip;
        int result;
    };
    // The result shows how far a call got: 0 when a surface lookup fails, 1 when nothing is left
    // to draw. In "clipped away before the lookup" both surfaces are missing, yet the source
    // 10..14 lies outside the clip 0..4, so the answer is 1.
    const Case cases[] = {
        {"missing source", BLTdraw, 2, 7, {0, 0, 0, 0}, {0, 0, 4, 4}, &clip, 0},
        {"missing destination", BLTdraw, 9, 1, {0, 0, 0, 0}, {0, 0, 4, 4}, &clip, 0},
        {"index past the table", BLTdraw, 2, 5000, {0, 0, 0, 0}, {0, 0, 4, 4}, &clip, 0},
        {"negative index", BLTdraw, -1, 1, {0, 0, 0, 0}, {0, 0, 4, 4}, &clip, 0},
        {"alias 1004 has no entry", BLTdraw, PageAlias, 1, {0, 0, 0, 0}, {0, 0, 4, 4}, &clip, 0},
        {"clipped away before the lookup", BLTdraw, 9, 7, {0, 0, 0, 0}, {10, 10, 14, 14}, &clip, 1},
        {"backwards source rectangle", BLTdraw, 2, 1, {0, 0, 0, 0}, {3, 0, 1, 4}, &clip, 1},
        {"backwards source without clips", BLTdraw, 2, 1, {0, 0, 0, 0}, {3, 0, 1, 4}, nullptr, 1},
        {"scaled: empty destination before the lookup", BLTdrawScaled, 9, 7, {0, 3, 4, 1}, {0, 0, 4, 4}, &clip, 1},
        {"scaled: missing source", BLTdrawScaled, 2, 9, {0, 0, 4, 4}, {0, 0, 4, 4}, &clip, 0},
        {"scaled: missing destination", BLTdrawScaled, 2000, 1, {0, 0, 4, 4}, {0, 0, 4, 4}, &clip, 0},
    };
    for (const Case& c : cases) {
        // The kernel signature has no record parameter; the adapters take the record from this
        // global, so it must be set before a call.
        gKernelTable.CurrentDrawRecord = &rec;
        EXPECT_EQ(c.kernel(c.dst, &c.dstRect, c.clip, nullptr, c.src, &c.srcRect, c.clip, nullptr, 0, 0, 0, nullptr, add,
                           0, NoColourKey),
                  c.result)
            << c.what;
    }
    // No case wrote to the one valid destination, including those that answered 1.
    EXPECT_EQ(dump(2), std::vector<uint32_t>(16, 0u));
    // Without a record both adapters answer 0, even though the surfaces exist and the rectangles
    // overlap.
    gKernelTable.CurrentDrawRecord = nullptr;
    const Rect r{0, 0, 4, 4};
    EXPECT_EQ(BLTdraw(2, &r, &clip, nullptr, 1, &r, &clip, nullptr, 0, 0, 0, nullptr, add, 0, NoColourKey), 0);
    EXPECT_EQ(BLTdrawScaled(2, &r, &clip, nullptr, 1, &r, &clip, nullptr, 0, 0, 0, nullptr, add, 0, NoColourKey), 0);
}

TEST_F(KernelTable, AdaptersHandTheKernelsTheCallAndTheDrawRecord) {
    Sprite rec = drawRecord(2, 300, -5, 0x10001);
    // Every rectangle edge has a different number, so a swapped rectangle or edge shows up in the
    // checks below.
    const Rect dstRect{1, 2, 3, 4}, dstClip{5, 6, 7, 8}, srcRect{9, 10, 11, 12};
    const uint32_t dstW[4] = {1, 2, 3, 4}, srcW[4] = {5, 6, 7, 8}, add[4] = {0x10009, 10, 11, 12};
    int32_t params[18];
    for (int i = 0; i < 18; ++i) params[i] = 100 + i;
    // The source clip is null while the destination clip is given. BlitInfo holds its rectangles
    // by value, so hasSrcClip and hasDstClip have to tell whether a clip was passed.
    const BlitInfo info = BLTinfoOf(rec, &dstRect, &dstClip, dstW, &srcRect, nullptr, srcW, -7, params, add, 0x123);
    EXPECT_EQ((std::array{info.dstRect.left, info.dstRect.bottom, info.dstClip.left, info.dstClip.bottom,
                          info.srcRect.left, info.srcRect.bottom}),
              (std::array{1, 4, 5, 8, 9, 12}));
    EXPECT_TRUE(info.hasDstClip);
    EXPECT_FALSE(info.hasSrcClip);
    EXPECT_EQ(info.dstWeights, (std::array<uint32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(info.srcWeights, (std::array<uint32_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(info.addColour, (std::array<uint32_t, 4>{0x10009, 10, 11, 12}));
    EXPECT_EQ(info.param0, -7);
    EXPECT_EQ(info.params[0], 100);
    EXPECT_EQ(info.params[17], 117);
    EXPECT_EQ(info.colourKey, 0x123u);
    // The record's fields as they stand: the kernels clamp them.
    EXPECT_EQ((std::array{info.draw.alpha, info.draw.toneLevel, info.draw.alphaMode}), (std::array{300, -5, 2}));
    EXPECT_FALSE(info.draw.ignorePixelAlpha);
    // BLTinfoOf receives no surface index and leaves the plane empty; planes come from BLTplaneOf.
    EXPECT_EQ(info.src.pixels, nullptr);
    // What the plain blits pass: no weights, parameters or add colour are zeros.
    const BlitInfo blit = BLTinfoOf(gKernelTable.DefaultDrawRecord, &dstRect, nullptr, nullptr, &srcRect, nullptr,
                                    nullptr, 0, nullptr, nullptr, NoColourKey);
    EXPECT_EQ(blit.srcWeights, (std::array<uint32_t, 4>{}));
    EXPECT_EQ(blit.addColour, (std::array<uint32_t, 4>{}));
    EXPECT_EQ(blit.params, (std::array<int32_t, 18>{}));
    EXPECT_TRUE(blit.draw.ignorePixelAlpha);
    // A surface of the DirectDraw kind is locked into a plane with its own pitch.
    makeFilled(3, 5, 2, 0, SurfDirectDraw);
    const BlitPlane plane = BLTplaneOf(3);
    EXPECT_EQ(plane.pixels, DXGLlockSurf(3, 1));
    EXPECT_EQ((std::array{plane.pitchBytes, plane.width, plane.height}),
              (std::array{DXGLgetSurf(3)->pitchBytes, 5, 2}));
    // Surface 4 was not made, and a null pixel pointer is how the plane reports that.
    EXPECT_EQ(BLTplaneOf(4).pixels, nullptr);
}

// The adapters draw through the surfaces: a keyed copy onto a padded
// DirectDraw surface, a zoom, and a scroll within one surface.
TEST_F(KernelTable, AdaptersDrawThroughTheSurfaces) {
    makeFilled(1, 3, 1, 0xFF000001);
    setPixel(1, 1, 0, 0x0000FF00);
    makeFilled(2, 6, 2, 0x55555555, SurfDirectDraw);
    Sprite rec = drawRecord(0, 255, 255, 0x10003);
    const uint32_t add[4] = {};
    // Only left and top of `at` place an unscaled blit; its right and bottom are 0, and the size
    // comes from the source rectangle.
    const Rect src{0, 0, 3, 1}, at{2, 1, 0, 0}, bounds{0, 0, 6, 2};
    gKernelTable.CurrentDrawRecord = &rec;
    // The colour key equals the middle source pixel. Columns 2 and 4 of row 1 are written, and
    // column 3 keeps 0x55555555.
    EXPECT_EQ(BLTdraw(2, &at, &bounds, nullptr, 1, &src, &src, nullptr, 0, 0, 0, nullptr, add, 0, 0x0000FF00), 1);
    EXPECT_EQ(dump(2), (std::vector<uint32_t>{0x55555555, 0x55555555, 0x55555555, 0x55555555, 0x55555555, 0x55555555,
                                              0x55555555, 0x55555555, 0xFF000001, 0x55555555, 0xFF000001, 0x55555555}));
    // Three source pixels spread over six columns: column 2 falls on source pixel 1 (2 * 3 / 6)
    // and column 5 on pixel 2. With no key this time, the middle pixel is drawn too.
    const Rect zoomed{0, 0, 6, 1};
    EXPECT_EQ(BLTdrawScaled(2, &zoomed, &bounds, nullptr, 1, &src, nullptr, nullptr, 0, 0, 0, nullptr, add, 0,
                            NoColourKey),
              1);
    EXPECT_EQ(pixel(2, 2, 0), 0x0000FF00u);
    EXPECT_EQ(pixel(2, 5, 0), 0xFF000001u);
    // One column to the right within surface 2's second row repeats its first pixel.
    const Rect row{0, 1, 5, 2}, right{1, 1, 0, 0};
    // Source and destination overlap, and the result depends on copying from left to right, each
    // column reading the one just written. Column 0's 0x55555555 therefore reaches column 5.
    // Copying from a saved row would leave 0xFF000001 in columns 3 and 5.
    EXPECT_EQ(BLTdraw(2, &right, &bounds, nullptr, 2, &row, &bounds, nullptr, 0, 0, 0, nullptr, add, 0, NoColourKey),
              1);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(pixel(2, x, 1), 0x55555555u) << x;
}

TEST_F(KernelTable, EffectSlotsWithoutKernelsDrawNothing) {
    makeFilled(1, 4, 4, 0xFF123456);
    makeFilled(2, 4, 4, 0);
    Sprite rec = drawRecord(0, 255, 255, 0x10003);
    gKernelTable.CurrentDrawRecord = &rec;
    const uint32_t add[4] = {};
    const Rect r{0, 0, 4, 4};
    const int32_t params[18] = {};
    const std::vector<int> unbuilt = BLTunbuiltModes();
    // The list is exact, so it has to change together with what BLTunbuiltModes returns.
    EXPECT_EQ(unbuilt, (std::vector<int>{0, 1, 2, 3, 6, 7, 15, 18, 19, 20, 21, 22, 23, 29, 34, 35}));
    EXPECT_EQ(BlendKernelTable[EffectSlotBase + 17], &BLTfxHalf);
    for (int mode = 0; mode < EffectModeCount; ++mode) {
        // The half-size mode would turn 4 x 4 into 2 x 2 and not reach pixel (3, 3), which is
        // checked below.
        if (mode == 17) continue;
        // Cleared for each mode; otherwise the picture left by an earlier mode would make an
        // unbuilt one seem to draw.
        makeFilled(2, 4, 4, 0);
        const int result = gKernelTable.BlendKernels[EffectSlotBase + mode](2, &r, &r, nullptr, 1, &r, &r, nullptr, 0,
                                                                            0, 0, params, add, 0, NoColourKey);
        const bool isUnbuilt = std::find(unbuilt.begin(), unbuilt.end(), mode) != unbuilt.end();
        EXPECT_EQ(result, isUnbuilt ? 0 : 1) << "effect mode " << mode;
        // With zero parameters and an opaque record, the built modes tested here leave the source
        // colour unchanged in the far corner.
        EXPECT_EQ(pixel(2, 3, 3), isUnbuilt ? 0u : 0xFF123456u) << "effect mode " << mode;
    }
    // The plain slots: 0..7 and 16..31 unscaled, 8..15 scaled.
    for (int slot = 0; slot < EffectSlotBase; ++slot)
        EXPECT_EQ(BlendKernelTable[slot], (slot >= 8 && slot < 16) ? &BLTdrawScaled : &BLTdraw) << slot;
}

TEST_F(KernelTable, StartUpRepointsTheTableAndPicksTheBestLoops) {
    // Starting from the reference loops makes the last check show that BLTinitTable itself changes
    // the choice.
    BLTsetIsa(KernelIsa::Reference);
    EXPECT_EQ(BLTinitTable(), BLTcheckMMX());
    // The global points at the shared table and holds no copy, so both names reach the same slots.
    EXPECT_EQ(gKernelTable.BlendKernels, BlendKernelTable.data());
    EXPECT_EQ(BLTisa(), BLTbestIsa());
}

}  // namespace
