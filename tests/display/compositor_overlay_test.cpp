// The overlay pass: overlays redrawn over an untouched base, background
// keepers that put back what a moving overlay covered, the overlay pass
// switched off, and the 16-rectangle limit of the dirty list.
#include <gtest/gtest.h>

#include "compositor_support.h"

namespace {

using ct::CompositorFixture;
using ct::pixelAt;

constexpr uint32_t kRed = 0xFFFF0000u;

// A page of 40 x 20 whose pixels all differ, drawn by base sprite 0 from surface 10.
void backgroundScene() {
    ASSERT_EQ(DXGLcreateSurf(PageSurface, 40, 20, SurfDib), 1);
    ASSERT_EQ(DXGLcreateSurf(10, 40, 20, SurfHeap), 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            reinterpret_cast<uint32_t*>(DXGLlockSurf(10, 1) + y * DXGLgetSurf(10)->pitchBytes)[x] =
                0xFF000000u | static_cast<uint32_t>(y * 40 + x);
    ct::makeSprite(0, 10, 0, 0, 40, 20);
}

uint32_t backgroundAt(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y * 40 + x); }

// Overlay 5 (a 4 x 4 red square from surface 11) followed by keeper 6, whose
// own buffer (surface 12) holds what the square covers.
void overlayWithKeeper(int x, int y) {
    ct::fill(11, 4, 4, kRed);
    ct::fill(12, 4, 4, 0);
    Sprite* f = ct::makeSprite(5, 11, x, y, 4, 4, 10);
    f->overlayMode = OverlaySprite;
    Sprite* k = ct::makeSprite(6, 12, 0, 0, 4, 4, 9);
    k->overlayMode = OverlayKeeper;
    k->followSprite = 5;
    k->visible = 0;
    k->dirty = 0;
}

bool holds(const HostRect& r, int l, int t, int rt, int b) {
    return r.left == l && r.top == t && r.right == rt && r.bottom == b;
}

TEST_F(CompositorFixture, KeeperPutsBackWhatAMovingOverlayCovered) {
    backgroundScene();
    overlayWithKeeper(2, 2);
    ct::TickResult r = ct::drawTick();
    ASSERT_TRUE(r.base);
    EXPECT_EQ(pixelAt(PageSurface, 2, 2), kRed);
    EXPECT_EQ(pixelAt(12, 0, 0), backgroundAt(2, 2));  // captured before the square was drawn
    EXPECT_EQ(pixelAt(12, 3, 3), backgroundAt(5, 5));

    // The square moves: only the overlay pass runs, the base is not redrawn.
    SPRget(5)->x = 20;
    SPRget(5)->dirty = 1;
    r = ct::drawTick();
    EXPECT_FALSE(r.base);
    EXPECT_TRUE(r.drew);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) ASSERT_EQ(pixelAt(PageSurface, x, y), backgroundAt(x, y)) << x << "," << y;
    EXPECT_EQ(pixelAt(PageSurface, 20, 2), kRed);
    EXPECT_EQ(pixelAt(12, 0, 0), backgroundAt(20, 2));
    ASSERT_EQ(gCompositor.DirtyRectCount, 2);
    EXPECT_TRUE(holds(gCompositor.DirtyRects[0], 2, 2, 6, 6));    // the keeper's restore
    EXPECT_TRUE(holds(gCompositor.DirtyRects[1], 20, 2, 24, 6));  // the overlay
    EXPECT_EQ(SPRget(6)->dirty, 1);                   // keepers keep their own flag

    // Hidden: the keeper restores once more and the square is gone.
    SPRget(5)->visible = 0;
    SPRget(5)->dirty = 1;
    r = ct::drawTick();
    EXPECT_FALSE(r.base);
    EXPECT_EQ(pixelAt(PageSurface, 20, 2), backgroundAt(20, 2));
    EXPECT_EQ(SPRget(6)->visible, 0);
}

TEST_F(CompositorFixture, KeeperFollowingNoSpriteIsLeftAlone) {
    backgroundScene();
    overlayWithKeeper(2, 2);
    for (int follow : {-1, 1501, 70000, 300}) {  // out of range, or a free id
        Sprite* k = SPRget(6);
        k->followSprite = follow;
        k->x = 7;
        ct::drawTick();
        EXPECT_EQ(SPRget(6)->x, 7) << follow;
        EXPECT_EQ(SPRget(6)->visible, 0) << follow;
    }
}

TEST_F(CompositorFixture, OverlayPassOffDrawsOverlaysAsBaseAndNoKeepers) {
    backgroundScene();
    overlayWithKeeper(2, 2);
    gCompositor.OverlayMode = 1;
    const ct::TickResult r = ct::drawTick();
    EXPECT_TRUE(r.base);
    EXPECT_FALSE(r.drew);
    EXPECT_EQ(pixelAt(PageSurface, 2, 2), kRed);
    EXPECT_EQ(pixelAt(12, 0, 0), 0u);  // no capture
    EXPECT_EQ(SPRget(6)->visible, 0);
    // As a base sprite the overlay's dirty flag now spreads to the background.
    SPRget(0)->dirty = 0;
    SPRget(5)->dirty = 1;
    LAYbuildDrawList();
    EXPECT_EQ(gCompositor.DrawListCount, 2);
    EXPECT_EQ(gCompositor.DrawListOverlayCount, 0);
}

TEST_F(CompositorFixture, SeventeenthDirtyRectangleIsDropped) {
    ct::fill(PageSurface, 800, 600, 0, SurfDib);
    ct::fill(11, 2, 2, kRed);
    for (int id = 0; id < 17; ++id) ct::makeSprite(id, 11, id * 10, 0, 2, 2)->overlayMode = OverlaySprite;
    const ct::TickResult r = ct::drawTick();
    EXPECT_FALSE(r.base);
    EXPECT_TRUE(r.drew);
    ASSERT_EQ(gCompositor.DirtyRectCount, DirtyRectCapacity);
    EXPECT_TRUE(holds(gCompositor.DirtyRects[15], 150, 0, 152, 2));
    EXPECT_EQ(pixelAt(PageSurface, 160, 0), kRed);  // drawn all the same
}

TEST_F(CompositorFixture, ForcedOverlayPassRedrawsCleanOverlays) {
    ct::fill(PageSurface, 40, 20, 0, SurfDib);
    ct::fill(11, 2, 2, kRed);
    Sprite* o = ct::makeSprite(3, 11, 1, 1, 2, 2);
    o->overlayMode = OverlaySprite;
    o->dirty = 0;
    LAYbuildDrawList();
    EXPECT_EQ(CMPdrawOverlays(0), 0);
    EXPECT_EQ(pixelAt(PageSurface, 1, 1), 0u);
    EXPECT_EQ(CMPdrawOverlays(ForceOverlays), 1);
    EXPECT_EQ(pixelAt(PageSurface, 1, 1), kRed);
    gCompositor.MovieWindowVisible = 1;
    EXPECT_EQ(CMPdrawOverlays(ForceOverlays), 0);
    EXPECT_EQ(CMPdrawBase(), 0);
}

}  // namespace
