// The software cursor pass: the mouse cursor and the wait icon drawn from the
// sheet with the page under them saved and put back, what hides them, and the
// animation, including frames of no duration.
#include <gtest/gtest.h>

#include "display/compositor_support.h"
#include "platform/frame_clock.h"
#include "platform/window/input.h"
#include "platform/window/os_cursor.h"
#include "text/shared/text_services.h"

namespace {

using ct::pixelAt;

constexpr uint32_t kGreen = 0xFF00FF00u;  // the sheet's transparent colour
constexpr uint32_t kPage = 0xFF102030u;

class CursorTest : public ct::CompositorFixture {
protected:
    void SetUp() override {
        ct::CompositorFixture::SetUp();
        ct::fill(PageSurface, 100, 80, kPage, SurfDib);
        // Sheet: frame A at (0, 0) 4 x 4 white with a green (see-through) corner,
        // frame B at (8, 0) 2 x 2 blue.
        ct::fill(CursorSheetSurface, 16, 8, kGreen);
        ct::fill(CursorSaveSurface, 16, 8, 0);
        const Rect a{0, 0, 4, 4}, b{8, 0, 10, 2}, corner{0, 0, 1, 1};
        DXGLfillRect(CursorSheetSurface, &a, 0xFFFFFFFFu);
        DXGLfillRect(CursorSheetSurface, &corner, kGreen);
        DXGLfillRect(CursorSheetSurface, &b, 0xFF0000FFu);
        gCursor.CursorAnimTable[0][0] = CursorFrame{1000, -1, 0, 0, 4, 4, 1, 1};
        gCursor.CursorAnimTable[2][0] = CursorFrame{1000, -1, 8, 0, 2, 2, 0, 0};
        gCursor.CursorVisibility = {1, 0};
        gInput.MousePos = {20, 30};
        gFrameClock.TickFrameCount = 1;
        gCompositor.DirtyRectCount = 0;
    }
};

TEST_F(CursorTest, MouseCursorIsDrawnAtItsHotSpotAndTakenOffNextTick) {
    ASSERT_EQ(CURdraw(0), 1);
    EXPECT_EQ(pixelAt(PageSurface, 19, 29), kPage);         // the green corner lets the page through
    EXPECT_EQ(pixelAt(PageSurface, 20, 29), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(PageSurface, 22, 32), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(PageSurface, 23, 33), kPage);
    EXPECT_EQ(pixelAt(CursorSaveSurface, 1, 1), kPage);     // saved at the frame's place in 999
    ASSERT_EQ(gCompositor.DirtyRectCount, 1);
    EXPECT_EQ(gCompositor.DirtyRects[0].left, 19);
    EXPECT_EQ(gCompositor.DirtyRects[0].bottom, 33);

    gInput.MousePos = {60, 10};
    gCompositor.DirtyRectCount = 0;
    ASSERT_EQ(CURdraw(0), 1);
    EXPECT_EQ(pixelAt(PageSurface, 20, 30), kPage);  // old image gone
    EXPECT_EQ(pixelAt(PageSurface, 60, 10), 0xFFFFFFFFu);
    ASSERT_EQ(gCompositor.DirtyRectCount, 2);  // the restored area and the new image
    EXPECT_EQ(gCompositor.DirtyRects[0].left, 19);
    EXPECT_EQ(gCompositor.DirtyRects[1].left, 59);
}

TEST_F(CursorTest, ResetForgetsTheSavedAreaWithoutCopyingIt) {
    ASSERT_EQ(CURdraw(0), 1);
    DXGLfillRect(PageSurface, nullptr, 0xFF445566u);  // the layers below were redrawn
    gInput.MousePos = {60, 10};
    gCompositor.DirtyRectCount = 0;
    ASSERT_EQ(CURdraw(1), 1);
    EXPECT_EQ(pixelAt(PageSurface, 20, 30), 0xFF445566u);
    EXPECT_EQ(gCompositor.DirtyRectCount, 1);
}

TEST_F(CursorTest, HidingTheCursorAsksForAFullRedrawThatOutlivesTheTick) {
    ASSERT_EQ(CURdraw(0), 1);
    gCursor.CursorVisibility.shown = 0;
    EXPECT_EQ(CURdraw(0), 0);
    EXPECT_EQ(gCompositor.FullRedraw, 1);
    EXPECT_EQ(pixelAt(PageSurface, 20, 30), kPage);
    gCompositor.FullRedraw = 0;  // the shell clears it after the present
    ct::makeSprite(1, 0, 0, 0, 1, 1)->dirty = 0;
    LAYbuildDrawList();
    EXPECT_EQ(gCompositor.FullRedraw, 1);  // the next tick redraws every base sprite
    EXPECT_EQ(gCompositor.DrawListCount, 1);
    EXPECT_EQ(CURdraw(0), 0);
    gCompositor.FullRedraw = 0;
    LAYbuildDrawList();
    EXPECT_EQ(gCompositor.FullRedraw, 0);  // asked once only
}

TEST_F(CursorTest, WhatHidesTheMouseCursor) {
    struct Case {
        const char* what;
        int32_t shown, forced;
        uint32_t cursorHide;
        int32_t msgHide, osCursor, movie;
        bool sheet;
        int32_t shape;
        int drawn;
    };
    const Case cases[] = {
        {"shown", 1, 0, 0, 0, 0, 0, true, 0, 1},
        {"not shown", 0, 0, 0, 0, 0, 0, true, 0, 0},
        {"hidden by the cursor-hide word", 1, 0, 0x01, 0, 0, 0, true, 0, 0},
        {"only byte 0 of the word hides it", 1, 0, 0xFF00, 0, 0, 0, true, 0, 1},
        {"hidden with the message windows", 1, 0, 0, 1, 0, 0, true, 0, 0},
        {"forced shows it whatever hides it", 0, 1, 0x01, 1, 0, 0, true, 0, 1},
        {"an OS cursor replaces it", 1, 1, 0, 0, 7, 0, true, 0, 0},
        {"a movie hides it", 1, 1, 0, 0, 0, 1, true, 0, 0},
        {"no sheet", 1, 0, 0, 0, 0, 0, false, 0, 0},
        {"a shape outside the table", 1, 0, 0, 0, 0, 0, true, 9, 0},
        {"a negative shape", 1, 0, 0, 0, 0, 0, true, -1, 0},
    };
    for (const Case& c : cases) {
        restart();
        gCursor.CursorVisibility = {c.shown, c.forced};
        gTextServices.CursorHide = c.cursorHide;
        gTextServices.MsgHideState = c.msgHide;
        gOsCursor.OsCursor = c.osCursor;
        gCompositor.MovieWindowVisible = c.movie;
        gCursor.CursorShape[0] = c.shape;
        if (!c.sheet) DXGLreleaseSurf(CursorSaveSurface);
        EXPECT_EQ(CURdraw(0), c.drawn) << c.what;
        EXPECT_EQ(pixelAt(PageSurface, 21, 31), c.drawn ? 0xFFFFFFFFu : kPage) << c.what;
    }
}

TEST_F(CursorTest, WaitIconOfTheFirstWindowWhoseClickWaitStartedOnly) {
    gCursor.CursorVisibility = {0, 0};
    gCursor.CursorShape[2] = 2;  // icon kind 1 uses slot 2
    gTextServices.MessageWindows[1].waiting = 1;  // waiting alone shows no icon
    gTextServices.MessageWindows[1].waitIconX = 90;
    MessageWindow& first = gTextServices.MessageWindows[3];
    first.clickWaitStarted = 1;
    first.waitIconKind = 1;
    first.waitIconX = 50;
    first.waitIconY = 40;
    MessageWindow& second = gTextServices.MessageWindows[9];
    second = first;
    second.waitIconX = 70;
    ASSERT_EQ(CURdraw(0), 1);
    EXPECT_EQ(pixelAt(PageSurface, 50, 40), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(PageSurface, 70, 40), kPage);
    EXPECT_EQ(pixelAt(PageSurface, 90, 40), kPage);
    // Hidden by byte 1 of the cursor-hide word: the old icon comes off.
    gTextServices.CursorHide = 0x100;
    EXPECT_EQ(CURdraw(0), 0);
    EXPECT_EQ(pixelAt(PageSurface, 50, 40), kPage);
    // A kind whose slot lies outside the shape table draws nothing.
    gTextServices.CursorHide = 0;
    first.waitIconKind = 7;
    EXPECT_EQ(CURdraw(0), 0);
    first.waitIconKind = -2;
    EXPECT_EQ(CURdraw(0), 0);
}

TEST_F(CursorTest, AnimationStepsByTheTicksFrames) {
    auto& shape = gCursor.CursorAnimTable[4];
    shape[0] = CursorFrame{2, 0, 0, 0, 1, 1, 0, 0};   // -> 1
    shape[1] = CursorFrame{3, 1, 0, 0, 1, 1, 0, 0};   // -> 3
    shape[3] = CursorFrame{1, -4, 0, 0, 1, 1, 0, 0};  // -> 0
    struct Step {
        int frames, frame;
    };
    const Step steps[] = {{1, 0}, {1, 1}, {2, 1}, {1, 3}, {1, 0}, {5, 3}, {0, 3}, {7, 0}};
    for (const Step& s : steps) EXPECT_EQ(CURanimate(4, s.frames), s.frame) << s.frames;
    shape[5] = CursorFrame{4, -1, 0, 0, 1, 1, 0, 0};  // -1 stays
    gCursor.CursorAnim[4] = {0, 5};
    EXPECT_EQ(CURanimate(4, 100), 5);
    EXPECT_EQ(CURanimate(-1, 1), 0);
    EXPECT_EQ(CURanimate(8, 1), 0);
}

TEST_F(CursorTest, FramesWithoutDurationDoNotHang) {
    // The empty table (every duration 0) and frames of negative duration.
    EXPECT_EQ(CURanimate(6, 1), 0);  // 16 steps around a shape of 16 frames
    gCursor.CursorAnimTable[6][0] = CursorFrame{0, 0, 0, 0, 1, 1, 0, 0};
    gCursor.CursorAnimTable[6][1] = CursorFrame{-5, -1, 0, 0, 1, 1, 0, 0};
    gCursor.CursorAnim[6] = {};
    const int frame = CURanimate(6, 1);
    EXPECT_GE(frame, 0);
    EXPECT_LT(frame, CursorFrameCount);
    gCursor.CursorAnimTable[0].fill(CursorFrame{0, 0, 0, 0, 4, 4, 1, 1});
    gCursor.CursorAnim[0] = {0, 99};  // a stored frame index outside the shape
    EXPECT_EQ(CURdraw(0), 1);
    EXPECT_GE(gCursor.CursorAnim[0].frame, 0);
    EXPECT_LT(gCursor.CursorAnim[0].frame, CursorFrameCount);
}

TEST_F(CursorTest, ACursorPartlyOffThePageDrawsAndRestoresTheVisiblePart) {
    gInput.MousePos = {99, 79};
    ASSERT_EQ(CURdraw(0), 1);
    EXPECT_EQ(pixelAt(PageSurface, 99, 79), 0xFFFFFFFFu);
    gInput.MousePos = {-100, 5000};
    ASSERT_EQ(CURdraw(0), 1);
    EXPECT_EQ(pixelAt(PageSurface, 99, 79), kPage);
    gInput.MousePos = {INT32_MAX, INT32_MIN};
    EXPECT_EQ(CURdraw(0), 1);
}

}  // namespace
