// A screen of Japanese text with the real IPA fonts: a compiled script sets up
// a font slot, a size and a pair, rebuilds the fonts, makes a window's display
// object and prints into it; the presented screen shows the glyphs inside the
// window and the runner's state reports the text. A window in the half-size
// effect shows the same text smoothed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "display/picture_png.h"
#include "host/fonts.h"
#include "host/text.h"
#include "script/compiler.h"
#include "support/temp_dir.h"

namespace {

// The script, with the window's source surface of width x height pixels and
// `effect` between making the display object and printing into it.
std::string script(int width, int height, const std::string& effect) {
    const std::string size = std::to_string(width) + ", " + std::to_string(height);
    return ":start\n"
           "FontCtrl 0, 256\n"
           "FontCtrl 0, 273, 0, 1\n"
           "FontCtrl 0, 274, 0, \"ゴシック\"\n"
           "FontCtrl 0, 289, 0, 20, 10, 400\n"
           "FontCtrl 0, 305, 24, 0, 0\n"
           "FontCtrl 0, 0\n"
           "SMake 20, " + size + ", 0\n"
           "SFillR 20, 0, 0, -1, -1, 0xF0E8D8\n"
           "CMake 1, 20, 0, 0, " + size + ", 80, 400, 0, 100\n" + effect +
           "CShow 1, 1\n"
           "TSet 1, 24, 0, 0, 0, 0, 0, 0\n"
           "{1 こんにちは、世界。}\n"
           ":idle\n"
           "Wait 1\n"
           "Jump \"idle\"\n";
}

constexpr uint32_t kPaper = 0xF0E8D8u;

bool realFontsInstalled() {
    HOSTfontUseReal();
    return std::any_of(HOSTfontFaces().begin(), HOSTfontFaces().end(), [](const HostFaceInfo& f) {
        return f.name == HOSTutf8ToCp932("IPAゴシック");
    });
}

// The screen after 70 frames of the script, as 0x00RRGGBB pixels, and the run's state.
struct Screen {
    EngineRunState state;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * 800 + x)]; }
};

void runScript(const std::string& text, Screen& screen) {
    TempDir game, pngs;
    const std::string source = HOSTutf8ToCp932(text);
    std::vector<uint8_t> image;
    std::vector<CompileError> errors;
    ASSERT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, &errors), 1);
    std::filesystem::create_directories(game.path() / "ScrBin");
    std::ofstream(game.path() / "ScrBin" / "system.gkx", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));

    HeadlessRun run;
    run.gameDir = game.path().string();
    run.frames = 70;
    run.pngDir = pngs.path().string();
    run.pngAt = {70};
    std::string error;
    ASSERT_TRUE(HEADrun(run, screen.state, error)) << error;
    std::ifstream in(pngs.path() / "frame-00070.png", std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes(800 * 600 * 4);
    ASSERT_EQ(PNGdecode(bytes.data(), 4, 800 * 4, png.data(), png.size()), 1);
    screen.pixels.resize(800 * 600);
    for (size_t i = 0; i < screen.pixels.size(); ++i)
        screen.pixels[i] = (uint32_t{bytes[i * 4 + 2]} << 16) | (uint32_t{bytes[i * 4 + 1]} << 8) | bytes[i * 4];
}

// Where the ink (any pixel that is not paper) lies inside the window.
struct InkBox {
    int left = 800, right = 0, top = 600, bottom = 0;
};
InkBox inkInWindow(const Screen& screen) {
    InkBox box;
    for (int y = 400; y < 560; ++y)
        for (int x = 80; x < 720; ++x) {
            if (screen.at(x, y) == kPaper) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

// The ink lies on the first line: nine glyphs 20 pixels apart.
void expectFirstLine(const InkBox& box) {
    EXPECT_GE(box.left, 80);
    EXPECT_LT(box.right, 80 + 9 * 20);
    EXPECT_GT(box.right, 80 + 8 * 20);  // the last glyph ("。") sits in the ninth cell
    EXPECT_GE(box.top, 400);
    EXPECT_LT(box.bottom, 400 + 20);
}

TEST(TextScreen, JapaneseTextReachesTheScreenWithTheRealFonts) {
    if (!realFontsInstalled()) GTEST_SKIP() << "the IPA fonts are not installed";
    Screen screen;
    ASSERT_NO_FATAL_FAILURE(runScript(script(640, 160, ""), screen));
    ASSERT_EQ(screen.state.messageWindows.size(), 1u);
    const MessageWindowState& w = screen.state.messageWindows[0];
    EXPECT_EQ(w.id, 1);
    EXPECT_EQ(w.visible, 1);
    EXPECT_EQ(w.x, 80);
    EXPECT_EQ(w.y, 400);
    EXPECT_EQ(w.text, "こんにちは、世界。");
    EXPECT_NE(HEADstateJson(screen.state).find("\"message_windows\": [\n    {\"id\": 1, \"visible\": 1, \"x\": 80, \"y\": 400, "
                                               "\"text\": \"こんにちは、世界。\"}\n  ]"),
              std::string::npos);

    // Inside the window every pixel is paper or ink (colour 0 of the palette, black).
    int ink = 0;
    for (int y = 400; y < 560; ++y)
        for (int x = 80; x < 720; ++x) {
            const uint32_t p = screen.at(x, y);
            ASSERT_TRUE(p == kPaper || p == 0) << x << "," << y;
            ink += p == 0;
        }
    EXPECT_GT(ink, 300);
    expectFirstLine(inkInWindow(screen));
}

// A window whose display object is in the half-size effect gets its glyphs
// drawn at double size on a surface twice as large, which the effect halves:
// the text lands where it lands unsmoothed, and its edges are grey levels
// between the ink and the paper.
TEST(TextScreen, SmoothedWindowShowsGreyLevelsAtGlyphEdges) {
    if (!realFontsInstalled()) GTEST_SKIP() << "the IPA fonts are not installed";
    Screen screen;
    ASSERT_NO_FATAL_FAILURE(runScript(script(1280, 320, "CExtDraw 1, 17\n"), screen));
    ASSERT_EQ(screen.state.messageWindows.size(), 1u);
    EXPECT_EQ(screen.state.messageWindows[0].text, "こんにちは、世界。");

    int ink = 0, grey = 0;
    for (int y = 400; y < 560; ++y)
        for (int x = 80; x < 720; ++x) {
            const uint32_t p = screen.at(x, y);
            for (int lane = 0; lane < 3; ++lane)  // each byte between ink (0) and paper
                ASSERT_LE((p >> (8 * lane)) & 0xFF, (kPaper >> (8 * lane)) & 0xFF) << x << "," << y;
            ink += p == 0;
            grey += p != 0 && p != kPaper;
        }
    EXPECT_GT(ink, 100);
    EXPECT_GT(grey, 300);
    expectFirstLine(inkInWindow(screen));
    // The surface is halved: the window covers 640 x 160 pixels of the screen.
    EXPECT_EQ(screen.at(719, 559), kPaper);
    EXPECT_NE(screen.at(720, 559), kPaper);
    EXPECT_NE(screen.at(719, 560), kPaper);
}

}  // namespace
