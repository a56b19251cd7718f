// Sprite commands end to end: a compiled main script in a packed game folder
// loads packed PNG pictures, makes and changes sprites, and the headless run
// saves the presented screen at chosen frames. Each screen must equal the page
// this test composes itself from the same pictures with the reference kernels.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "compositor_support.h"
#include "display/picture_png.h"
#include "fpk_writer.h"
#include "display/kernel_table.h"
#include "kernels/cpu_simd.h"
#include "script/compiler.h"
#include "support/temp_dir.h"
#include "support/png_encode.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int ScreenW = 800, ScreenH = 600;
constexpr int RefPage = 20;  // the surface the expected page is composed on

// The pictures every scene's game folder holds, loaded into surfaces 10 to 14
// by the script's first lines. Pixels are 0xAARRGGBB; all are opaque.
struct Picture {
    const char* name;
    int surface, w, h;
    uint32_t (*pixel)(int x, int y);
};
constexpr uint32_t KeyColour = 0xFFFF00FFu;
const Picture kPictures[] = {
    {"bg", 10, ScreenW, ScreenH,
     [](int x, int y) { return 0xFF000040u | uint32_t(x * 255 / 799) << 16 | uint32_t(y * 255 / 599) << 8; }},
    {"pa", 11, 16, 12, [](int x, int y) { return 0xFF8000C0u + uint32_t(x * 9) + (uint32_t(y * 17) << 8); }},
    {"pb", 12, 16, 12, [](int x, int y) { return 0xFF20E010u + (uint32_t(x * 13) << 16) + uint32_t(y * 7); }},
    // Four 8 x 8 cells side by side, each its own colour with a small ramp.
    {"strip", 13, 32, 8,
     [](int x, int y) {
         const uint32_t cell[4] = {0xFFC02020u, 0xFF20C020u, 0xFF2020C0u, 0xFFC0C020u};
         return cell[x / 8] + uint32_t((x % 8) * 4 + y);
     }},
    // A diamond on the key colour.
    {"keyed", 14, 16, 16,
     [](int x, int y) {
         const int d = (x < 8 ? 7 - x : x - 8) + (y < 8 ? 7 - y : y - 8);
         return d < 8 ? 0xFF30A0F0u - uint32_t(d) : KeyColour;
     }},
};
constexpr const char* kLoads =
    ":start\n"
    "LoadPic 10, \"bg\"\nLoadPic 11, \"pa\"\nLoadPic 12, \"pb\"\nLoadPic 13, \"strip\"\nLoadPic 14, \"keyed\"\n"
    "CMake 0, 10, 0, 0, 800, 600, 0, 0, 0, 0\nCShow 0, 1\nWait 69\n";
// The first tick runs the start-up's settle frames at once; a scene starts
// after them, at logic frame 70, and its shots count from there (1 = 70).
constexpr int SceneStart = 69;

const Picture& picture(int surface) {
    for (const Picture& p : kPictures)
        if (p.surface == surface) return p;
    return kPictures[0];
}

Bytes encodePng(const Picture& p) { return makePng(p.w, p.h, p.pixel); }

const std::vector<Bytes>& encodedPictures() {
    static const std::vector<Bytes> encoded = [] {
        std::vector<Bytes> all;
        for (const Picture& p : kPictures) all.push_back(encodePng(p));
        return all;
    }();
    return encoded;
}

// One sprite as the expected page shows it: the source rectangle of a picture
// drawn at (x, y), stretched to w x h when they are given, steered by the
// alpha, tone and key fields of a draw record.
struct RefSprite {
    int surface;
    Rect src;
    int x, y;
    int w = 0, h = 0;
    int alpha = 255, alphaMode = 0, tone = 255;
    uint32_t toneColour = 0;
    uint32_t key = NoColourKey;
};

RefSprite background() { return {10, Rect{0, 0, ScreenW, ScreenH}, 0, 0}; }
RefSprite whole(int surface, int x, int y) {
    const Picture& p = picture(surface);
    return {surface, Rect{0, 0, p.w, p.h}, x, y};
}

// A screen saved at the end of logic frame `frame` and the sprites of its
// expected page, bottom first.
struct Shot {
    int frame;
    std::vector<RefSprite> page;
};

struct Scene {
    const char* name;
    const char* script;  // after the loads and the background sprite 0
    std::vector<Shot> shots;
};

// The expected page: the pictures decoded into their surfaces, then each
// sprite drawn by the reference kernels onto a black page.
std::vector<uint32_t> composePage(const std::vector<RefSprite>& sprites) {
    ct::resetAll();
    const auto& encoded = encodedPictures();
    for (size_t i = 0; i < std::size(kPictures); ++i) {
        const Picture& p = kPictures[i];
        EXPECT_EQ(DXGLcreateSurf(static_cast<uint32_t>(p.surface), p.w, p.h, SurfHeap), 1);
        EXPECT_EQ(PNGdecode(DXGLlockSurf(p.surface, 1), 4, DXGLgetSurf(p.surface)->pitchBytes, encoded[i].data(),
                            encoded[i].size()),
                  1);
    }
    ct::fill(RefPage, ScreenW, ScreenH, 0);
    EXPECT_EQ(BLTsetIsa(KernelIsa::Reference), 1);
    const Rect page{0, 0, ScreenW, ScreenH};
    for (const RefSprite& r : sprites) {
        Sprite record{};
        record.drawFlags = 0x10003;
        record.alpha = r.alpha;
        record.alphaMode = r.alphaMode;
        record.toneLevel = r.tone;
        uint32_t add[4] = {};
        for (int i = 0; i < 3; ++i) add[i] = ((r.toneColour >> (8 * i)) & 0xFF) * static_cast<uint32_t>(255 - r.tone) / 255;
        const int w = r.w ? r.w : r.src.right - r.src.left;
        const int h = r.h ? r.h : r.src.bottom - r.src.top;
        const Rect dst{r.x, r.y, r.x + w, r.y + h};
        const Picture& p = picture(r.surface);
        const Rect srcClip{0, 0, p.w, p.h};
        CurrentDrawRecord = &record;
        const bool scaled = w != r.src.right - r.src.left || h != r.src.bottom - r.src.top;
        (scaled ? BLTdrawScaled : BLTdraw)(RefPage, &dst, &page, nullptr, r.surface, &r.src, &srcClip, nullptr, 0, 0, 0,
                                           nullptr, add, 0, r.key);
        CurrentDrawRecord = nullptr;
    }
    BLTinitTable();
    std::vector<uint32_t> out;
    out.reserve(ScreenW * ScreenH);
    for (int y = 0; y < ScreenH; ++y)
        for (int x = 0; x < ScreenW; ++x) out.push_back(ct::pixelAt(RefPage, x, y) & 0xFFFFFFu);
    ct::resetAll();
    return out;
}

std::vector<uint32_t> readScreenPng(const std::filesystem::path& path) {
    std::vector<uint32_t> pixels;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return pixels;
    Bytes bytes(std::filesystem::file_size(path));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    int bits = 0, w = 0, h = 0;
    if (got != bytes.size() || !PNGinfo(bytes.data(), bytes.size(), &bits, &w, &h) || w != ScreenW || h != ScreenH)
        return pixels;
    pixels.resize(ScreenW * ScreenH);
    if (!PNGdecode(reinterpret_cast<uint8_t*>(pixels.data()), 4, ScreenW * 4, bytes.data(), bytes.size())) return {};
    for (uint32_t& p : pixels) p &= 0xFFFFFFu;
    return pixels;
}

// Where two pages differ: the count and the first pixel, for the failure text.
std::string difference(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want) {
    size_t count = 0, first = 0;
    for (size_t i = 0; i < want.size(); ++i)
        if (got[i] != want[i] && count++ == 0) first = i;
    if (count == 0) return "";
    char text[128];
    std::snprintf(text, sizeof text, "%zu pixels differ, first at (%zu, %zu): 0x%06X, expected 0x%06X", count,
                  first % ScreenW, first / ScreenW, got[first], want[first]);
    return text;
}

// Packs the compiled script and the pictures into a game folder.
void packGame(const std::filesystem::path& dir, const std::string& source) {
    Bytes image;
    std::vector<CompileError> errors;
    ASSERT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, &errors), 1)
        << (errors.empty() ? "" : errors[0].message + " line " + std::to_string(errors[0].line));
    std::string error;
    Bytes archive;
    ASSERT_TRUE(FPKbuild("ScrBin\\", {{"SYSTEM.GKX", image}}, archive, error)) << error;
    ASSERT_TRUE(FPKsaveFile((dir / "ZOR_Sys.fpk").string(), archive, error)) << error;
    std::vector<FpkWriterEntry> graphs;
    for (size_t i = 0; i < std::size(kPictures); ++i)
        graphs.push_back({std::string(kPictures[i].name) + ".png", encodedPictures()[i]});
    ASSERT_TRUE(FPKbuild("Graph\\", graphs, archive, error)) << error;
    ASSERT_TRUE(FPKsaveFile((dir / "ZOR_Grp.fpk").string(), archive, error)) << error;
}

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> table = {
        {"PositionAndMove",
         "CMake 1, 11, 0, 0, 16, 12, 0, 0, 0, 1\nCShow 1, 1\nCPos 1, 300, 200\nWait 1\nCPos 1, 310, 190, 0, 1\n",
         {{1, {background(), whole(11, 300, 200)}}, {2, {background(), whole(11, 310, 190)}}}},
        // Equal priorities draw in id order; a raised priority puts a sprite on top.
        {"PriorityOrder",
         "CMake 3, 11, 0, 0, 16, 12, 100, 100, 0, 5\nCMake 1, 12, 0, 0, 16, 12, 108, 104, 0, 5\n"
         "CMake 2, 11, 0, 0, 16, 12, 104, 96, 0, 2\nCShow 1, 1\nCShow 2, 1\nCShow 3, 1\nWait 1\n"
         "CPos 2, 104, 96, 0, 9\n",
         {{1, {background(), whole(11, 104, 96), whole(12, 108, 104), whole(11, 100, 100)}},
          {2, {background(), whole(12, 108, 104), whole(11, 100, 100), whole(11, 104, 96)}}}},
        // The background is redrawn only for a dirty sprite whose group-out
        // meets its group-in: sprite 2 (out 2) leaves its old image, sprite 1
        // (out 1) brings the background back over both, and sprite 2 (in 0)
        // is not redrawn with it.
        {"GroupMasks",
         "CGroup 0, 0, 1\nCMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCGroup 1, 1, 0\n"
         "CMake 2, 12, 0, 0, 16, 12, 300, 100, 0, 1\nCGroup 2, 2, 0\nCShow 1, 1\nCShow 2, 1\nWait 1\n"
         "CPos 2, 340, 100\nWait 1\nCPos 1, 120, 100\n",
         {{1, {background(), whole(11, 100, 100), whole(12, 300, 100)}},
          {2, {background(), whole(11, 100, 100), whole(12, 300, 100), whole(12, 340, 100)}},
          {3, {background(), whole(11, 120, 100)}}}},
        // A dark tone, and a tone above 255 towards white (level 511 - 400).
        {"Tone",
         "CMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCTone 1, 100\n"
         "CMake 2, 12, 0, 0, 16, 12, 200, 100, 0, 1\nCShow 2, 1\nCTone 2, 400\n",
         {{1,
           {background(), [] { RefSprite r = whole(11, 100, 100); r.tone = 100; return r; }(),
            [] { RefSprite r = whole(12, 200, 100); r.tone = 111; r.toneColour = 0xFFFFFF; return r; }()}}}},
        // Twice the size by the 65536-based default, half by an explicit ratio.
        {"Zoom",
         "CMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCReduct 1, 131072\n"
         "CMake 2, 12, 0, 0, 16, 12, 300, 100, 0, 1\nCShow 2, 1\nCReduct 2, 1, 2\n",
         {{1,
           {background(), [] { RefSprite r = whole(11, 100, 100); r.w = 32; r.h = 24; return r; }(),
            [] { RefSprite r = whole(12, 300, 100); r.w = 8; r.h = 6; return r; }()}}}},
        {"AlphaAndColourKey",
         "CMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCAlpha 1, 128\n"
         "CMake 2, 14, 0, 0, 16, 16, 200, 100, 0, 1\nCCKey 2, -65281\nCShow 2, 1\n",
         {{1,
           {background(), [] { RefSprite r = whole(11, 100, 100); r.alpha = 128; r.alphaMode = 1; return r; }(),
            [] { RefSprite r = whole(14, 200, 100); r.key = KeyColour; return r; }()}}}},
        // Each CSrcA shows its cell and holds it for two frames.
        {"AnimationFrames",
         "CMake 1, 13, 0, 0, 8, 8, 100, 100, 0, 1\nCShow 1, 1\nWait 1\n"
         "CSrcA 1, 2, 8, 0, 8, 8\nCSrcA 1, 2, 16, 0, 8, 8\nCSrcA 1, 2, 24, 0, 8, 8\n",
         {{1, {background(), {13, Rect{0, 0, 8, 8}, 100, 100}}},
          {2, {background(), {13, Rect{8, 0, 16, 8}, 100, 100}}},
          {3, {background(), {13, Rect{8, 0, 16, 8}, 100, 100}}},
          {4, {background(), {13, Rect{16, 0, 24, 8}, 100, 100}}},
          {6, {background(), {13, Rect{24, 0, 32, 8}, 100, 100}}}}},
        // The sprite's own thread moves it 4 pixels a frame, from the frame
        // that starts it.
        {"ThreadMovesItsSprite",
         "CMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCAnime 1, \"walk\"\n"
         ":idle\nWait 1000\nJump \"idle\"\n"
         ":walk\nCPosM 1, 16, 4\nWait 1\nJump \"walk\"\n",
         {{1, {background(), whole(11, 104, 100)}},
          {2, {background(), whole(11, 108, 100)}},
          {5, {background(), whole(11, 120, 100)}}}},
    };
    return table;
}

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class SpriteScreen : public ::testing::TestWithParam<Scene> {
protected:
    void TearDown() override { HEADresetEngine(); }
};

TEST_P(SpriteScreen, PresentedScreenEqualsTheComposedPage) {
    const Scene& scene = GetParam();
    TempDir game, pngs;
    packGame(game.path(), std::string(kLoads) + scene.script + ":end\nWait 1000\nJump \"end\"\n");
    HeadlessRun run;
    run.gameDir = game.path().string();
    run.pngDir = pngs.path().string();
    for (const Shot& shot : scene.shots) {
        run.pngAt.push_back(SceneStart + shot.frame);
        run.frames = SceneStart + shot.frame + 1;
    }
    EngineRunState state;
    std::string error;
    ASSERT_TRUE(HEADrun(run, state, error)) << error;
    ASSERT_TRUE(state.runningAtLimit);
    EXPECT_TRUE(state.messageBoxes.empty());
    for (const Shot& shot : scene.shots) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05d.png", SceneStart + shot.frame);
        const std::vector<uint32_t> screen = readScreenPng(pngs.path() / name);
        ASSERT_EQ(screen.size(), size_t{ScreenW * ScreenH}) << name;
        EXPECT_EQ(difference(screen, composePage(shot.page)), "") << "frame " << shot.frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SpriteScreen, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
