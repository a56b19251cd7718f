// The display device on the headless screen: the surfaces it makes, the mode
// table, what a present puts on the screen (whole, by the bounding rectangle,
// with the shake offset and its margins), lost surfaces and their rebuild, and
// surfaces carried across a display-mode change.
#include "display/display_device.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "compositor_support.h"
#include "host/backend.h"
#include "host/video.h"

namespace {

using ct::pixelAt;

constexpr uint32_t kOld = 0xFF777777u;

class DisplayDeviceTest : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_EQ(DXGLinit(1, 800, 600, 32, 0x300), 1);
        // The screen shows kOld everywhere; the page shows its coordinates.
        DXGLfillRect(PageSurface, nullptr, kOld);
        ASSERT_EQ(DXGLpresent(0, nullptr, 1), 1);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) page(x, y) = pageValue(x, y);
    }
    static uint32_t& page(int x, int y) {
        return reinterpret_cast<uint32_t*>(DXGLlockSurf(PageSurface, 1) + y * DXGLgetSurf(PageSurface)->pitchBytes)[x];
    }
    static uint32_t pageValue(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y << 10 | x); }
    static uint32_t screen(int x, int y) { return HOSTvideoScreen()[static_cast<size_t>(y * 800 + x)]; }
    static bool inside(const Rect* u, int x, int y) {
        return !u || (x >= u->left && x < u->right && y >= u->top && y < u->bottom);
    }
    // What the screen should hold at (x, y) after the page was shown moved by
    // (dx, dy) with the dirty union u (null: none): u cuts the page area and the
    // screen area alike, and the margins.
    static uint32_t expected(int x, int y, int dx, int dy, const Rect* u) {
        if (!inside(u, x, y)) return kOld;
        const int px = x - dx, py = y - dy;
        if (px < 0 || px >= 800 || py < 0 || py >= 600) return 0;  // a black margin
        return inside(u, px, py) ? pageValue(px, py) : kOld;
    }
    static void expectScreen(int dx, int dy, const Rect* u, const char* what) {
        int wrong = 0;
        for (int y = 0; y < 600 && wrong < 5; ++y)
            for (int x = 0; x < 800 && wrong < 5; ++x)
                if (screen(x, y) != expected(x, y, dx, dy, u)) {
                    ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex << screen(x, y);
                    ++wrong;
                }
    }
};

TEST_F(DisplayDeviceTest, InitMakesThePrimaryPagesAndBridge) {
    const struct {
        int n, w;
        bool dib;
    } made[] = {{PrimarySurface, 800, false}, {PageSurface, 800, true}, {BackPageSurface, 800, true}, {BridgeSurface, 800, false}};
    for (const auto& m : made) {
        ASSERT_EQ(DXGLisSurf(m.n), 1) << m.n;
        EXPECT_EQ(DXGLgetSurf(m.n)->width, m.w);
        EXPECT_EQ(DXGLgetSurf(m.n)->height, 600);
        EXPECT_EQ((DXGLgetSurf(m.n)->flags & SurfDib) != 0, m.dib) << m.n;
    }
    EXPECT_EQ(DXGLresolveAlias(PageAlias), PageSurface);
    EXPECT_EQ(DXGLresolveAlias(BackPageAlias), BackPageSurface);
    // The 800x600 page at 32 bits is always in the table, whatever the desktop lists.
    EXPECT_GE(DXGLfindMode(800, 600, 32), 0);
    EXPECT_EQ(DXGLfindMode(800, 600, 16), -2);
    EXPECT_EQ(DXGLfindMode(640, 480, 32), -2);
    EXPECT_EQ(DXGLinit(1, 640, 480, 32, 0x300), 0);  // no such mode
    EXPECT_EQ(DXGLinit(1, 800, 600, 8, 0x304), 1);   // a depth falls back to 32
    EXPECT_EQ(gDisplay.DisplayDev.flags & DeviceFullScreen, DeviceFullScreen);
    EXPECT_EQ(DXGLgetVidMem(), 0);
    EXPECT_EQ(DXGLhookB(), 1);
}

TEST_F(DisplayDeviceTest, PresentRectanglesAndShake) {
    const Rect bounding{10, 10, 110, 120};
    const HostRect two[] = {{10, 10, 20, 20}, {100, 100, 110, 120}};
    const HostRect inLeftMargin[] = {{0, 100, 50, 110}};
    const Rect inLeftMarginU{0, 100, 50, 110};
    // The left margin misses this rectangle, the top one meets it: the empty
    // left strip must not end the present before the top strip is filled.
    const HostRect topOnly[] = {{20, 0, 40, 10}};
    const Rect topOnlyU{20, 0, 40, 10};
    struct Case {
        const char* what;
        const HostRect* rects;
        int count, dx, dy;
        const Rect* u;
    };
    const Case cases[] = {
        {"whole page", nullptr, 1, 0, 0, nullptr},
        {"bounding rectangle of two dirty rectangles", two, 2, 0, 0, &bounding},
        {"shake (10, 0): moved right, black strip at the left", nullptr, 1, 10, 0, nullptr},
        {"shake (-5, -3): strips at the right and bottom and the corner", nullptr, 1, -5, -3, nullptr},
        {"shake (7, 9) with both strips and the corner", nullptr, 1, 7, 9, nullptr},
        {"shake with a dirty rectangle: the margin is cut to it", inLeftMargin, 1, 10, 0, &inLeftMarginU},
        {"an empty margin strip skips only itself", topOnly, 1, 10, 5, &topOnlyU},
        {"shake beyond the page: all black", nullptr, 1, 900, -2000000000, nullptr},
    };
    for (const Case& c : cases) {
        SetUp();
        gCompositor.ShakeOffsetX = c.dx;
        gCompositor.ShakeOffsetY = c.dy;
        ASSERT_EQ(DXGLpresent(0, c.rects, c.count), 1) << c.what;
        expectScreen(c.dx, c.dy, c.u, c.what);
        gCompositor.ShakeOffsetX = gCompositor.ShakeOffsetY = 0;
    }
}

TEST_F(DisplayDeviceTest, PresentsThatShowNothing) {
    const int before = HOSTvideoPresentCount();
    const HostRect none[] = {{0, 0, 0, 0}};
    EXPECT_EQ(DXGLpresent(0, none, 0), 1);  // no rectangle
    gCompositor.MovieWindowVisible = 1;
    EXPECT_EQ(DXGLpresent(0, nullptr, 1), 0);
    gCompositor.MovieWindowVisible = 0;
    EXPECT_EQ(HOSTvideoPresentCount(), before);
    const Rect nothing{0, 0, 0, 0};
    expectScreen(0, 0, &nothing, "nothing shown");
    EXPECT_EQ(gDisplay.SurfaceLostFlag, 0);
}

TEST_F(DisplayDeviceTest, LostScreenIsReportedAndRebuiltWithTheSurfaces) {
    ASSERT_EQ(DXGLcreateSurf(5, 3, 2, SurfDib), 1);
    ASSERT_EQ(DXGLcreateSurf(6, 3, 2, SurfDirectDraw), 1);
    DXGLfillRect(5, nullptr, 0xFF123456u);
    DXGLfillRect(6, nullptr, 0xFF654321u);
    DXGLgetSurf(5)->colourKey = 0x00FF00FF;
    DXGLgetSurf(6)->colourKey = 0x0000FF00;
    HOSTvideoClose();  // the host screen went away
    EXPECT_EQ(DXGLpresent(0, nullptr, 1), 0);
    EXPECT_EQ(gDisplay.SurfaceLostFlag, 1);
    gDisplay.SurfaceLostFlag = 0;
    EXPECT_EQ(APPreapplyMode(), 1);
    EXPECT_EQ(DXGLpresent(0, nullptr, 1), 1);
    expectScreen(0, 0, nullptr, "after the rebuild");
    EXPECT_EQ(pixelAt(5, 2, 1), 0xFF123456u);
    EXPECT_EQ(pixelAt(6, 2, 1), 0xFF654321u);
    EXPECT_EQ(DXGLgetSurf(5)->colourKey, NoColourKey);  // DIB surfaces lose their key
    EXPECT_EQ(DXGLgetSurf(6)->colourKey, 0x0000FF00u);  // DirectDraw surfaces keep theirs
    EXPECT_EQ(gDisplay.DisplayDev.backedUp, 0);
    // A missing page is lost too.
    DXGLreleaseSurf(PageSurface);
    EXPECT_EQ(DXGLpresent(0, nullptr, 1), 0);
    EXPECT_EQ(gDisplay.SurfaceLostFlag, 1);
}

TEST_F(DisplayDeviceTest, ModeChangeKeepsEverySurface) {
    ASSERT_EQ(DXGLcreateSurf(998, 16, 8, SurfDib), 1);
    DXGLfillRect(998, nullptr, 0xFF00AA00u);
    EXPECT_EQ(DXGLbackupAll(), 1);
    EXPECT_EQ(DXGLbackupAll(), 0);  // once only
    EXPECT_EQ(DXGLreinit(1, 800, 600, 32, 0x304), 1);
    EXPECT_EQ(DXGLrestoreAll(), 1);
    EXPECT_EQ(DXGLrestoreAll(), 0);
    EXPECT_EQ(DXGLreinit(1, 800, 600, 32, 0x300), 0);  // not backed up
    EXPECT_EQ(pixelAt(998, 15, 7), 0xFF00AA00u);
    EXPECT_EQ(pixelAt(PageSurface, 123, 45), pageValue(123, 45));  // the drawing page too
    EXPECT_EQ(DXGLreset(1, 800, 600, 32, 0x300), 1);
    EXPECT_EQ(pixelAt(PageSurface, 799, 599), pageValue(799, 599));
    EXPECT_EQ(gDisplay.DisplayDev.flags & DeviceFullScreen, 0u);
    DXGLrelease();
    EXPECT_EQ(DXGLgetSurf(998), nullptr);
    EXPECT_EQ(DXGLgetSurf(PrimarySurface), nullptr);
}

}  // namespace
