// Sprite copy, work and local registers, the pixel hit test, the screen
// switches, the wait for a present and the tiled frame builder.
#include "display/commands/screen_commands.h"

#include <cstring>

#include "display/commands/sprite_commands.h"
#include "display/compositor.h"
#include "display/display_script_fixture.h"
#include "platform/window/input.h"

namespace {

class ScreenCommands : public DisplayScriptTest {
protected:
    void again(const std::string& source, int count = 1) {
        SCRslotsReset();
        run(source, count);
    }
};

TEST_F(ScreenCommands, WorkRegisterOperations) {
    run("CMake 4\nCWrk 4, 1, 10\nCWrk 4, 1, 5, 16\nCWrk 4, 1, 30, 99\nCWrk 4, 4, 1\nCWrk -1, 0, 3\n"
        "CWrk 4, 2, -8\nCWrk 4, 2, 2, 35\nCLWrk 9, 63, 2\nCLWrk 9, 63, 31, 7\nCLWrk -1, 2, 6\nCLWrk 1501, 0, 1\n");
    EXPECT_EQ(SPRget(4)->work[1], 15);
    EXPECT_EQ(SPRget(4)->work[2], 0x7FFFFFFC);  // code 35 divides work registers unsigned
    EXPECT_EQ(gRegisters.Register[30], 15);  // any other op stores the register
    EXPECT_EQ(SPRget(MainContextId)->work[0], 3);
    EXPECT_EQ(gVm.LocalRegister[9 * 64 + 63], 2);
    EXPECT_EQ(gRegisters.Register[31], 2);
    EXPECT_EQ(gVm.LocalRegister[1500 * 64 + 2], 6);
}

TEST_F(ScreenCommands, CopiesTakeTheDisplayFieldsOnly) {
    run("CMake 1, 5, 1, 2, 3, 4, 10, 20, 30, 40\nCShow 1, 1\nCAlpha 1, 99\nCTone 1, 300\nCWrk 1, 3, -5\nCClip 1, 1, 1, 9, 9\n"
        "CMake 2\nCCopy 2, 1\nCCopyReg 100, 1\n");
    const Sprite& d = *SPRget(2);
    EXPECT_EQ((std::array{d.source, d.x, d.priority, d.alpha, d.toneLevel, d.work[3]}), (std::array{5, 10, 40, 99, 211, -5}));
    EXPECT_EQ((std::array{d.visible, d.clipIndex, d.dirty}), (std::array{0, 0, 0}));
    EXPECT_EQ((std::array{gRegisters.Register[100], gRegisters.Register[103], gRegisters.Register[106],
                          gRegisters.Register[109]}),
              (std::array{1001, 5, 10, 40}));
    EXPECT_EQ(gRegisters.Register[110], 0x3F800000);  // position scale 1.0 as its bits
    EXPECT_EQ((std::array{gRegisters.Register[123], gRegisters.Register[124], gRegisters.Register[131]}),
              (std::array{211, 99, -5}));
}

TEST_F(ScreenCommands, PixelUnderTheMouse) {
    ASSERT_EQ(DXGLcreateSurf(3, 4, 4, 0), 1);
    DXGLfillRect(3, nullptr, 0x00ABCDEFu);  // transparent
    const Rect opaque{2, 2, 3, 3};
    DXGLfillRect(3, &opaque, 0xFF123456u);
    struct Case {
        const char* setup;
        int32_t mx, my;
        uint32_t expected;
    };
    const Case cases[] = {
        {"", 102, 202, 0xFF123456u},
        {"", 101, 201, 0x00ABCDEFu},                      // the default flags ignore alpha
        {"CDrawMode 1, 2, 2\n", 101, 201, 0},              // alpha 0
        {"CDrawMode 1, 2, 1\nCCKey 1, 0xABCDEF\n", 101, 201, 0},  // the key itself
        {"", 104, 202, 0},                                // right of the sprite
        {"CReduct 1, 131072\n", 105, 205, 0xFF123456u},     // zoomed: (5, 5) maps to (2, 2)
        {"", 900, 202, 0},                                // outside the screen
    };
    for (const Case& c : cases) {
        gInput.OPinput.mouseX = c.mx;
        gInput.OPinput.mouseY = c.my;
        again(std::string("CMake 1, 3, 0, 0, 4, 4, 100, 200\n") + c.setup + "MChkChr 1, 1\n");
        EXPECT_EQ(static_cast<uint32_t>(gRegisters.Register[1]), c.expected) << c.setup << c.mx;
    }
}

TEST_F(ScreenCommands, ScreenSwitchesAndTheWaitForAPresent) {
    ASSERT_EQ(DXGLcreateSurf(PageSurface, 8, 8, 0), 1);
    DXGLfillRect(PageSurface, nullptr, 0xFFFFFFFFu);
    run("CMake 1\nCShow 1, 1\nDispOff\nScreenPos 3, -4\nScreenClip 1, 2, 3, 4\nOvlCtrl 0\nForceNoDraw 2\n");
    EXPECT_EQ((std::array{SPRget(1)->visible, SPRget(1)->dirty}), (std::array{0, 1}));
    uint32_t corner = 1;
    std::memcpy(&corner, DXGLgetSurf(PageSurface)->pixels, 4);
    EXPECT_EQ(corner, 0u);
    EXPECT_EQ(gCompositor.ShakeOffsetX, 3);
    EXPECT_EQ(gCompositor.ShakeOffsetY, -4);
    EXPECT_EQ((std::array{gScreenCommands.ScreenClipRect.left, gScreenCommands.ScreenClipRect.bottom}),
              (std::array{1, 4}));
    EXPECT_EQ((std::array{gCompositor.OverlayMode, gCompositor.FullRedraw, gCompositor.MovieWindowVisible}),
              (std::array{1, 1, 2}));
    // RedrawWait holds until a present has happened since the last logic frame.
    gFrameClock.PresentedFlag = 0;
    again("RedrawWait\n@5 = 1\n");
    EXPECT_EQ(gRegisters.Register[5], 0);
    gFrameClock.PresentedFlag = 1;
    frames(1);
    EXPECT_EQ(gRegisters.Register[5], 1);
}

TEST_F(ScreenCommands, PartsBuiltLaysOutCornersEdgesAndRepeats) {
    // Sixteen 1 x 1 tiles in one row, tile t coloured t + 1.
    ASSERT_EQ(DXGLcreateSurf(5, 16, 1, 0), 1);
    for (int t = 0; t < 16; ++t) {
        const Rect r{t, 0, t + 1, 1};
        DXGLfillRect(5, &r, static_cast<uint32_t>(t + 1));
    }
    ASSERT_EQ(DXGLcreateSurf(6, 8, 8, 0), 1);
    DXGLfillRect(6, nullptr, 0xEEu);
    auto at = [](int x, int y) {
        uint32_t p = 0;
        std::memcpy(&p, DXGLgetSurf(6)->pixels + y * DXGLgetSurf(6)->pitchBytes + x * 4, 4);
        return p;
    };
    run("PartsBuilt 6, 1, 1, 5, 0, 0, 1, 1, 0xFFFF, 1, 1\n");
    const uint32_t expected[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(1 + x, 1 + y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(at(5, 1), 0xEEu);
    // Only the middle row group present, two repeats: rows 2 and 3 draw tiles 8..11
    // packed as tiles 0..3 of the source; a count far beyond the surface ends.
    DXGLfillRect(6, nullptr, 0xEEu);
    again("PartsBuilt 6, 0, 0, 5, 0, 0, 1, 1, 0x00F0, 2, 2\nPartsBuilt 6, 0, 7, 5, 0, 0, 1, 1, 0x00F0, 2000000000, 1\n");
    EXPECT_EQ((std::array{at(0, 0), at(1, 0), at(2, 0), at(3, 0), at(4, 0), at(0, 1), at(0, 2)}),
              (std::array<uint32_t, 7>{1, 2, 3, 3, 4, 1, 0xEE}));
}

}  // namespace
