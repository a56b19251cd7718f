// A screen of Japanese text with the real IPA fonts: a compiled script sets up
// a font slot, a size and a pair, rebuilds the fonts, makes a window's display
// object and prints into it; the presented screen shows the glyphs inside the
// window and the runner's state reports the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/headless_run.h"
#include "display/picture_png.h"
#include "host/fonts.h"
#include "host/text.h"
#include "script/compiler.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kScript =
    ":start\n"
    "FontCtrl 0, 256\n"
    "FontCtrl 0, 273, 0, 1\n"
    "FontCtrl 0, 274, 0, \"ゴシック\"\n"
    "FontCtrl 0, 289, 0, 20, 10, 400\n"
    "FontCtrl 0, 305, 24, 0, 0\n"
    "FontCtrl 0, 0\n"
    "SMake 20, 640, 160, 0\n"
    "SFillR 20, 0, 0, -1, -1, 0xF0E8D8\n"
    "CMake 1, 20, 0, 0, 640, 160, 80, 400, 0, 100\n"
    "CShow 1, 1\n"
    "TSet 1, 24, 0, 0, 0, 0, 0, 0\n"
    "{1 こんにちは、世界。}\n"
    ":idle\n"
    "Wait 1\n"
    "Jump \"idle\"\n";

constexpr uint32_t kPaper = 0xF0E8D8u;

TEST(TextScreen, JapaneseTextReachesTheScreenWithTheRealFonts) {
    HOSTfontUseReal();
    const bool installed = std::any_of(HOSTfontFaces().begin(), HOSTfontFaces().end(), [](const HostFaceInfo& f) {
        return f.name == HOSTutf8ToCp932("IPAゴシック");
    });
    if (!installed) GTEST_SKIP() << "the IPA fonts are not installed";
    TempDir game, pngs;
    const std::string source = HOSTutf8ToCp932(kScript);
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
    EngineRunState state;
    std::string error;
    ASSERT_TRUE(HEADrun(run, state, error)) << error;
    ASSERT_EQ(state.messageWindows.size(), 1u);
    const MessageWindowState& w = state.messageWindows[0];
    EXPECT_EQ(w.id, 1);
    EXPECT_EQ(w.visible, 1);
    EXPECT_EQ(w.x, 80);
    EXPECT_EQ(w.y, 400);
    EXPECT_EQ(w.text, "こんにちは、世界。");
    EXPECT_NE(HEADstateJson(state).find("\"message_windows\": [\n    {\"id\": 1, \"visible\": 1, \"x\": 80, \"y\": 400, "
                                        "\"text\": \"こんにちは、世界。\"}\n  ]"),
              std::string::npos);

    std::ifstream in(pngs.path() / "frame-00070.png", std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> pixels(800 * 600 * 4);
    ASSERT_EQ(PNGdecode(pixels.data(), 4, 800 * 4, png.data(), png.size()), 1);
    const auto pixel = [&](int x, int y) {
        const uint8_t* p = &pixels[static_cast<size_t>(y * 800 + x) * 4];
        return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    };
    // Inside the window every pixel is paper or ink (colour 0 of the palette,
    // black), and the ink lies on the first line: nine glyphs 20 pixels apart.
    int ink = 0;
    int left = 800, right = 0, top = 600, bottom = 0;
    for (int y = 400; y < 560; ++y)
        for (int x = 80; x < 720; ++x) {
            const uint32_t p = pixel(x, y);
            ASSERT_TRUE(p == kPaper || p == 0) << x << "," << y;
            if (p != 0) continue;
            ++ink;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_GT(ink, 300);
    EXPECT_GE(left, 80);
    EXPECT_LT(right, 80 + 9 * 20);
    EXPECT_GE(top, 400);
    EXPECT_LT(bottom, 400 + 20);
    EXPECT_GT(right, 80 + 8 * 20);  // the last glyph ("。") sits in the ninth cell
}

}  // namespace
