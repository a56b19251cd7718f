// The demo game as the build packs it, run on the headless backend with
// scripted input: what its scripts do is checked here, so the demo cannot
// silently stop working.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/headless_run.h"
#include "host/audio.h"
#include "host/video.h"
#include "display/picture_png.h"
#include "script/shared/registers.h"
#include "support/temp_dir.h"

namespace {

const std::filesystem::path kDemoGame = std::filesystem::path(VELMORA_BINARY_DIR) / "demo-game";

// The right arrow held for 20 frames, the controller's stick pushed left for 5,
// the mouse moved, then three clicks: the third ends the game.
constexpr const char* kInput =
    "80 key down 0xCD\n100 key up 0xCD\n"
    "0 joy 0 plug\n101 joy 0 axis 0 0\n106 joy 0 axis 0 32767\n"
    "110 mouse move 400 300\n"
    "120 mouse down left\n121 mouse up left\n"
    "140 mouse down left\n141 mouse up left\n"
    "160 mouse down left\n161 mouse up left\n";

// Runs a copy of the demo (a program folder runs one instance at a time) for
// `frames` logic frames with the scripted input, saving the screen at `pngAt`.
void runDemo(const TempDir& game, const char* input, int frames, const TempDir& pngs, std::vector<int32_t> pngAt,
             EngineRunState& state) {
    ASSERT_TRUE(std::filesystem::exists(kDemoGame / "ZOR_Sys.fpk")) << "the build packs the demo";
    for (const auto& entry : std::filesystem::directory_iterator(kDemoGame))
        if (entry.path().extension() == ".fpk") std::filesystem::copy_file(entry.path(), game.path() / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    HeadlessRun run;
    run.gameDir = game.path().string();
    run.frames = frames;
    run.pngDir = pngs.path().string();
    run.pngAt = std::move(pngAt);
    std::string error;
    ASSERT_TRUE(HEADparseInput(input, run.input, error)) << error;
    ASSERT_TRUE(HEADrun(run, state, error)) << error;
}

class DemoGame : public ::testing::Test {
protected:
    void SetUp() override { runDemo(game, kInput, 300, pngs, {110, 130}, state); }
    TempDir game;
    TempDir pngs;
    EngineRunState state;
};

TEST_F(DemoGame, ScriptsComputeCallAcrossFilesAndFormat) {
    ASSERT_EQ(state.registers.size(), 5000u);
    EXPECT_EQ(state.registers[100], 7);     // 1 + 2 * 3
    EXPECT_EQ(state.registers[101], -1);    // (7 - 10) / 2 truncates toward zero
    EXPECT_EQ(state.registers[102], 1);     // a draw below 100
    EXPECT_EQ(state.registers[103], 1000);  // sine of a quarter turn
    EXPECT_EQ(state.registers[110], 3);     // three rounds of the counter's loop
    EXPECT_EQ(state.registers[112], 6);     // 1 + 2 + 3 through the subroutine
    const auto text = [&](int cell) {
        return std::string(reinterpret_cast<const char*>(&state.registers[static_cast<size_t>(cell)]));
    };
    EXPECT_EQ(text(120), "sum 6 of 3");
    EXPECT_EQ(text(130), "0006");
}

TEST_F(DemoGame, KeysControllerAndMouseMoveSpritesAndTheThirdClickEndsTheGame) {
    EXPECT_EQ(state.exitCode, 0x6820);
    EXPECT_FALSE(state.runningAtLimit);
    EXPECT_EQ(state.registers[220], 3);  // clicks counted
    EXPECT_EQ(state.registers[RegQuitRequest], 1);
    const auto star = std::find_if(state.sprites.begin(), state.sprites.end(), [](const SpriteState& s) { return s.id == 2; });
    ASSERT_NE(star, state.sprites.end());
    EXPECT_EQ(star->x, 100 + 20 * 4 - 5 * 4);  // 4 pixels a frame: right with the key, left with the stick
    EXPECT_EQ(star->y, 300);
    const auto moon = std::find_if(state.sprites.begin(), state.sprites.end(), [](const SpriteState& s) { return s.id == 3; });
    ASSERT_NE(moon, state.sprites.end());
    EXPECT_EQ(moon->x, 400 - 24);  // centred on the pointer
    EXPECT_EQ(moon->y, 300 - 24);
    EXPECT_TRUE(state.messageBoxes.empty());
}

// The screen as presented at the end of a frame, as 0x00RRGGBB by (x, y).
class Screen {
public:
    explicit Screen(const std::filesystem::path& png) {
        std::vector<uint8_t> bytes(std::filesystem::file_size(png));
        FILE* f = std::fopen(png.c_str(), "rb");
        EXPECT_NE(f, nullptr);
        if (!f) return;
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        int bits = 0, width = 0, height = 0;
        EXPECT_EQ(PNGinfo(bytes.data(), bytes.size(), &bits, &width, &height), 1);
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 600);
        EXPECT_EQ(PNGdecode(pixels_.data(), 4, 800 * 4, bytes.data(), bytes.size()), 1);
    }
    uint32_t operator()(int x, int y) const {
        const uint8_t* p = &pixels_[static_cast<size_t>(y * 800 + x) * 4];
        return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
    // Pixels of colour 0 (the text's ink) in the rectangle.
    int ink(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += (*this)(x, y) == 0;
        return n;
    }

private:
    std::vector<uint8_t> pixels_ = std::vector<uint8_t>(800 * 600 * 4);
};

TEST_F(DemoGame, TheTitleSceneReachesTheScreen) {
    const auto png = pngs.path() / "frame-00110.png";
    ASSERT_TRUE(std::filesystem::exists(png));
    const Screen pixel(png);
    // The star (sprite 2, 64x64, at x 180 by frame 110) stands out from the sky beside it.
    EXPECT_NE(pixel(180 + 32, 300 + 32), pixel(180 + 32 + 100, 300 + 32));
    EXPECT_NE(pixel(400, 100), 0u);  // the title picture, not a black page
    // The emblem (sprite 4, a 96x96 hard-edged star on the key colour, halved
    // to 48x48 at (700, 40)): its middle is the star's colour, its edges mix
    // it with the sky (red between the sky's ~25 and the star's 255), and the
    // key colour never shows.
    EXPECT_EQ(pixel(700 + 24, 40 + 24), 0xFFE078u);
    int mixed = 0, key = 0;
    for (int y = 40; y < 88; ++y)
        for (int x = 700; x < 748; ++x) {
            const uint32_t p = pixel(x, y), r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            mixed += r > 60 && r < 240;
            key += r > 200 && g < 60 && b > 200;
        }
    EXPECT_GT(mixed, 40);
    EXPECT_EQ(key, 0);
    const auto emblem =
        std::find_if(state.sprites.begin(), state.sprites.end(), [](const SpriteState& s) { return s.id == 4; });
    ASSERT_NE(emblem, state.sprites.end());
    EXPECT_EQ(emblem->effectMode, 17);
}

// The message window prints its first line at once and one more line at
// each click; the third click ends the game.
TEST_F(DemoGame, TheMessageWindowPrintsALinePerClick) {
    ASSERT_EQ(state.messageWindows.size(), 3u);
    const char* lines[] = {"ようこそ。ここはヴェルモラのデモです。", "クリックするたびに、次の行が現れます。",
                           "三回目のクリックで、デモは終わります。"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(state.messageWindows[i].id, static_cast<int32_t>(41 + i));
        EXPECT_EQ(state.messageWindows[i].text, lines[i]);
    }
    // Lines 32 pixels apart from y 466, glyphs 20 pixels apart from x 80.
    const auto lineInk = [](const Screen& s, int line) { return s.ink(80, 466 + 32 * line, 80 + 20 * 20, 466 + 32 * line + 20); };
    const Screen before(pngs.path() / "frame-00110.png"), after(pngs.path() / "frame-00130.png");
    EXPECT_GT(lineInk(before, 0), 200);
    EXPECT_EQ(lineInk(before, 1), 0);
    EXPECT_GT(lineInk(after, 1), 200);  // the first click printed the second line
    EXPECT_EQ(lineInk(after, 2), 0);
    EXPECT_EQ(after(70, 460), 0xF0E8D8u);  // the box's paper around the text
}

TEST_F(DemoGame, MusicAndVoicesAreHeard) {
    const auto& mix = HOSTaudioCaptured();
    ASSERT_FALSE(mix.empty());
    const auto loud = std::count_if(mix.begin(), mix.end(), [](int16_t s) { return s > 1000 || s < -1000; });
    EXPECT_GT(loud, 44100);  // well over half a second of clearly audible output
}

// The demo starts in full screen (global flag 21, the default); Alt+Enter
// switches it to a window and the flag follows.
TEST(DemoGameGlobalData, CountsItsStartsFromRunToRun) {
    TempDir game, pngs;
    for (const int32_t starts : {1, 2, 3}) {
        EngineRunState state;
        runDemo(game, "", 60, pngs, {}, state);
        EXPECT_EQ(state.registers[250], starts);
        EXPECT_EQ(state.globalValues[100], starts);
    }
}

TEST(DemoGameWindow, TheTitleBarsCloseAsksWhetherToQuit) {
    TempDir game, pngs;
    EngineRunState state;
    runDemo(game, "0 box cancel\n0 box ok\n80 close\n120 close\n", 300, pngs, {}, state);
    ASSERT_EQ(state.messageBoxes.size(), 2u);
    for (const ShownBox& box : state.messageBoxes) {
        EXPECT_EQ(box.text, "\x83\x51\x81\x5B\x83\x80\x82\xF0\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\n"
                            "\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81\x48\n");
        EXPECT_EQ(box.caption, "Velmora");
    }
    EXPECT_EQ(state.messageBoxes[0].answer, BoxAnswer::Cancel);  // the game went on
    EXPECT_EQ(state.messageBoxes[1].answer, BoxAnswer::Ok);
    EXPECT_EQ(state.registers[RegQuitRequest], 1);
    EXPECT_FALSE(state.runningAtLimit);
    EXPECT_LT(state.framesRun, 300);
    EXPECT_GE(state.framesRun, 120);
}

TEST(DemoGameWindow, AltEnterSwitchesToAWindow) {
    TempDir game, pngs;
    EngineRunState state;
    runDemo(game, "70 syskey 0x1C\n", 200, pngs, {}, state);
    ASSERT_EQ(state.globalFlags.size(), 3200u);
    EXPECT_EQ(state.globalFlags[21], 0);
    EXPECT_EQ(state.registers[RegModeSwitched], 1);  // set after every display-mode switch
    EXPECT_EQ(state.exitCode, 0x6820);
}

TEST(DemoGameWindow, TheNextStartOpensInTheModeThePlayerLeft) {
    TempDir game, pngs;
    EngineRunState state;
    runDemo(game, "", 100, pngs, {}, state);
    EXPECT_EQ(state.globalFlags[21], 1);  // the first start is full screen
    runDemo(game, "70 syskey 0x1C\n", 100, pngs, {}, state);
    ASSERT_EQ(state.globalFlags[21], 0);
    runDemo(game, "", 100, pngs, {}, state);
    EXPECT_EQ(state.globalFlags[21], 0) << "read back from the global data file";
    EXPECT_EQ(state.registers[RegModeSwitched], 0) << "no switch was needed";
}

}  // namespace
