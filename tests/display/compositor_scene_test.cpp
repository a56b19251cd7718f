// End to end: a scene of sprites on surfaces filled here goes through one tick
// of the shell (draw list, passes, present) onto the headless screen and the
// SDL backend; the screen equals the page built by hand from the reference
// kernels, and the PNG of it holds the same pixels. A lost screen is rebuilt
// by the next logic frame and the page shown whole again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/headless_run.h"
#include "app/shell.h"
#include "compositor_support.h"
#include "display/display_device.h"
#include "display/picture_png.h"
#include "host/backend.h"
#include "host/process.h"
#include "host/video.h"
#include "host/window.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"

namespace {

void paint(int n, int w, int h, uint32_t seed, bool alpha) {
    ASSERT_EQ(DXGLcreateSurf(static_cast<uint32_t>(n), w, h, SurfHeap), 1);
    uint32_t v = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            const uint32_t a = alpha ? (static_cast<uint32_t>(x * 4) & 0xFF) << 24 : 0xFF000000u;
            reinterpret_cast<uint32_t*>(DXGLlockSurf(n, 1) + y * DXGLgetSurf(n)->pitchBytes)[x] = a | (v >> 8);
        }
}

// Background 0 from surface 10; sprites from the 64 x 64 alpha surface 11:
// 1 blended at half alpha, 2 toned, 3 zoomed 1.5 with per-pixel alpha, 4 keyed.
void buildScene() {
    paint(10, 800, 600, 1, false);
    paint(11, 64, 64, 2, true);
    ct::makeSprite(0, 10, 0, 0, 800, 600, -10);
    Sprite* half = ct::makeSprite(1, 11, 100, 80, 64, 64, 1);
    half->alphaMode = AlphaModeBlend;
    half->alpha = 128;
    Sprite* toned = ct::makeSprite(2, 11, 130, 100, 64, 64, 2);
    toned->toneLevel = 100;
    toned->toneColour = 0x00204080;
    Sprite* zoomed = ct::makeSprite(3, 11, 400, 300, 64, 64, 3);
    zoomed->zoomX = zoomed->zoomY = 1.5f;
    zoomed->originX = zoomed->originY = 32;
    zoomed->drawFlags = 0x10001;  // per-pixel alpha
    Sprite* keyed = ct::makeSprite(4, 11, 780, 590, 64, 64, 0);
    keyed->colourKey = reinterpret_cast<uint32_t*>(DXGLlockSurf(11, 1))[5];
}

// The same page drawn straight through the reference kernels into surface 20.
std::vector<uint32_t> referencePage() {
    EXPECT_EQ(BLTsetIsa(KernelIsa::Reference), 1);
    EXPECT_EQ(DXGLcreateSurf(20, 800, 600, SurfHeap), 1);
    const Rect page{0, 0, 800, 600}, whole{0, 0, 64, 64};
    const uint32_t noAdd[4] = {0, 0, 0, 0};
    const uint32_t toneAdd[4] = {0x80 * 155 / 255, 0x40 * 155 / 255, 0x20 * 155 / 255, 0};
    const Rect bgRect{0, 0, 800, 600};
    auto draw = [&](int slot, int id, Rect dst, const uint32_t* add, uint32_t key) {
        gKernelTable.CurrentDrawRecord = SPRget(id);
        const int src = SPRget(id)->source;
        const Rect srcRect = src == 10 ? bgRect : whole;
        const Rect srcClip = src == 10 ? bgRect : whole;
        BlendKernelTable[static_cast<size_t>(slot)](20, &dst, &page, nullptr, src, &srcRect, &srcClip, nullptr, 0, 0,
                                                    0, nullptr, add, 0, key);
    };
    draw(0, 0, bgRect, noAdd, NoColourKey);
    draw(1, 4, Rect{780, 590, 844, 654}, noAdd, SPRget(4)->colourKey);
    draw(6, 1, Rect{100, 80, 164, 144}, noAdd, NoColourKey);
    draw(4, 2, Rect{130, 100, 194, 164}, toneAdd, NoColourKey);
    draw(8, 3, Rect{352, 252, 448, 348}, noAdd, NoColourKey);
    gKernelTable.CurrentDrawRecord = nullptr;
    BLTinitTable();
    std::vector<uint32_t> out;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) out.push_back(ct::pixelAt(20, x, y));
    DXGLreleaseSurf(20);
    return out;
}

uint64_t checksum(const std::vector<uint32_t>& pixels) {  // the headless screen's checksum
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const uint32_t p : pixels)
        for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((p >> shift) & 0xFFu)) * 0x100000001B3ull;
    return hash;
}

class SceneTest : public EngineTest {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }
    void TearDown() override {
        gWindow.EngineAlive = gWindow.EngineRunning = 0;
        HOSTprocessEnd();
    }
    // One tick with no logic frame: draw and present.
    static void tick() {
        gWindow.EngineAlive = gWindow.EngineRunning = 1;
        APPtick(0);
    }
};

TEST_F(SceneTest, CompositedSceneReachesTheScreenAndItsPng) {
    ASSERT_EQ(DXGLinit(1, 800, 600, 32, 0x300), 1);
    buildScene();
    const std::vector<uint32_t> expected = referencePage();
    tick();
    const auto screen = HOSTvideoScreen();
    EXPECT_EQ(HOSTvideoChecksum(), checksum(expected));
    ASSERT_EQ(std::vector<uint32_t>(screen.begin(), screen.end()), expected);

    TempDir dir;
    const std::string path = (dir.path() / "scene.png").string();
    ASSERT_TRUE(HOSTvideoSavePng(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint32_t> decoded(800 * 600);
    ASSERT_EQ(PNGdecode(reinterpret_cast<uint8_t*>(decoded.data()), 4, 800 * 4, file.data(), file.size()), 1);
    for (size_t i = 0; i < decoded.size(); ++i) ASSERT_EQ(decoded[i] & 0xFFFFFFu, expected[i] & 0xFFFFFFu) << i;
}

TEST_F(SceneTest, OneMovingOverlayPresentsOnlyItsRectangles) {
    ASSERT_EQ(DXGLinit(1, 800, 600, 32, 0x300), 1);
    buildScene();
    tick();
    const auto before = HOSTvideoScreen();
    const std::vector<uint32_t> first(before.begin(), before.end());
    // Scribble on the page outside the overlay: a dirty-rectangle present must not show it.
    const Rect scribble{0, 0, 50, 50};
    DXGLfillRect(PageSurface, &scribble, 0xFFFFFFFFu);
    Sprite* o = ct::makeSprite(5, 11, 600, 400, 64, 64, 20);
    o->overlayMode = OverlaySprite;
    tick();
    const auto after = HOSTvideoScreen();
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const size_t i = static_cast<size_t>(y * 800 + x);
            const bool inOverlay = x >= 600 && x < 664 && y >= 400 && y < 464;
            if (!inOverlay) {
                ASSERT_EQ(after[i], first[i]) << x << "," << y;
            }
        }
    EXPECT_EQ(after[400 * 800 + 600], ct::pixelAt(PageSurface, 600, 400));
    // Nothing dirty: nothing presented.
    const int presents = HOSTvideoPresentCount();
    tick();
    EXPECT_EQ(HOSTvideoPresentCount(), presents);
}

TEST_F(SceneTest, LostScreenIsRebuiltByTheNextLogicFrame) {
    ASSERT_EQ(DXGLinit(1, 800, 600, 32, 0x300), 1);
    buildScene();
    const std::vector<uint32_t> expected = referencePage();
    tick();
    HOSTvideoClose();
    SPRget(1)->dirty = 1;
    tick();  // the present fails and reports it
    ASSERT_EQ(gDisplay.SurfaceLostFlag, 1);
    gCompositor.FullRedraw = 1;  // what the logic frame does after the rebuild
    ASSERT_EQ(APPreapplyMode(), 1);
    gDisplay.SurfaceLostFlag = 0;
    tick();
    const auto screen = HOSTvideoScreen();
    EXPECT_EQ(std::vector<uint32_t>(screen.begin(), screen.end()), expected);
}

TEST_F(SceneTest, SdlBackendShowsTheSameScene) {
    HOSTselectBackend(HostBackend::Sdl);
    ASSERT_TRUE(HOSTwindowCreate("Velmora", WindowClassName));
    HOSTwindowShow(true);
    ASSERT_EQ(DXGLinit(1, 800, 600, 32, 0x300), 1);
    buildScene();
    const std::vector<uint32_t> expected = referencePage();
    tick();
    EXPECT_EQ(HOSTvideoChecksum(), checksum(expected));
    gCompositor.ShakeOffsetX = 10;
    SPRget(0)->dirty = 1;
    tick();
    EXPECT_EQ(HOSTvideoScreen()[300 * 800 + 5], 0u);
    HOSTwindowDestroy();
}

}  // namespace
