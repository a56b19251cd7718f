// Sprite commands end to end: a compiled main script in a packed game folder
// loads packed PNG pictures, makes and changes sprites, and the headless run
// saves the presented screen at chosen frames. Each screen must equal the page
// this test composes itself from the same pictures with the reference kernels,
// and a few pixels of each kind of draw must hold the bytes worked out by hand
// from the blend formulas (so a fault the reference kernels share shows too).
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
#include "display/effect_slots.h"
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
// by the script's first lines. Pixels are 0xAARRGGBB; all but "pc" are opaque.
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
    // One colour whose alpha grows by 17 a column, from 0 to 255.
    {"pc", 15, 16, 12, [](int x, int) { return uint32_t(x * 17) << 24 | 0x00F08040u; }},
};
constexpr const char* kLoads =
    ":start\n"
    "LoadPic 10, \"bg\"\nLoadPic 11, \"pa\"\nLoadPic 12, \"pb\"\nLoadPic 13, \"strip\"\nLoadPic 14, \"keyed\"\n"
    "LoadPic 15, \"pc\"\n"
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
    int alpha = 255, alphaMode = AlphaModePlain, tone = 255;
    uint32_t toneColour = 0;
    uint32_t key = NoColourKey;
    bool perPixelAlpha = false;
    int effectMode = -1;  // 17: the half-size effect; otherwise none
};

RefSprite background() { return {10, Rect{0, 0, ScreenW, ScreenH}, 0, 0}; }
RefSprite whole(int surface, int x, int y) {
    const Picture& p = picture(surface);
    return {surface, Rect{0, 0, p.w, p.h}, x, y};
}

// A screen pixel (0xRRGGBB) worked out by hand; the arithmetic is written
// beside each in the table.
struct HandPixel {
    int x, y;
    uint32_t rgb;
};

// A screen saved at the end of logic frame `frame`, the sprites of its
// expected page, bottom first, and pixels of it worked out by hand.
struct Shot {
    int frame;
    std::vector<RefSprite> page;
    std::vector<HandPixel> byHand = {};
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
        record.drawFlags = r.perPixelAlpha ? 0x10001 : 0x10003;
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
        gKernelTable.CurrentDrawRecord = &record;
        const bool scaled = w != r.src.right - r.src.left || h != r.src.bottom - r.src.top;
        const BlendKernelFn kernel = r.effectMode == 17 ? BLTfxHalf : scaled ? BLTdrawScaled : BLTdraw;
        kernel(RefPage, &dst, &page, nullptr, r.surface, &r.src, &srcClip, nullptr, 0, 0, 0, nullptr, add, 0, r.key);
        gKernelTable.CurrentDrawRecord = nullptr;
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

std::string hex(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", rgb);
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
        // The tone weight is (level + 1) >> 1; the add colour is the tone
        // colour's byte * (255 - level) / 255.
        {"Tone",
         "CMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCTone 1, 100\n"
         "CMake 2, 12, 0, 0, 16, 12, 200, 100, 0, 1\nCShow 2, 1\nCTone 2, 400\n",
         {{1,
           {background(), [] { RefSprite r = whole(11, 100, 100); r.tone = 100; return r; }(),
            [] { RefSprite r = whole(12, 200, 100); r.tone = 111; r.toneColour = 0xFFFFFF; return r; }()},
           {// pa(0, 0) = R 128, G 0, B 192 at weight 50: R 128 * 50 >> 7 = 50, B 192 * 50 >> 7 = 75.
            {100, 100, 0x32004B},
            // pb(0, 0) = R 32, G 224, B 16 at weight 56, add 255 * 144 / 255 = 144:
            // R (32 * 56 >> 7) + 144 = 14 + 144 = 158, G 98 + 144 = 242, B 7 + 144 = 151.
            {200, 100, 0x9EF297}}}}},
        // Twice the size by the 65536-based default, half by an explicit ratio.
        {"Zoom",
         "CMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCReduct 1, 131072\n"
         "CMake 2, 12, 0, 0, 16, 12, 300, 100, 0, 1\nCShow 2, 1\nCReduct 2, 1, 2\n",
         {{1,
           {background(), [] { RefSprite r = whole(11, 100, 100); r.w = 32; r.h = 24; return r; }(),
            [] { RefSprite r = whole(12, 300, 100); r.w = 8; r.h = 6; return r; }()},
           {// Zoom 2 steps by 32768: pixel (1, 1) samples pa(0, 0), pixel (3, 0) pa(1, 0) = B 0xC0 + 9.
            {101, 101, 0x8000C0},
            {103, 100, 0x8000C9},
            // Zoom 1/2 steps by 131072: pixel (1, 0) samples pb(2, 0) = R 0x20 + 2 * 13,
            // pixel (1, 1) pb(2, 2), whose B gains 2 * 7 more.
            {301, 100, 0x3AE010},
            {301, 101, 0x3AE01E}}}}},
        {"AlphaAndColourKey",
         "CMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCAlpha 1, 128\n"
         "CMake 2, 14, 0, 0, 16, 16, 200, 100, 0, 1\nCCKey 2, -65281\nCShow 2, 1\n",
         {{1,
           {background(), [] { RefSprite r = whole(11, 100, 100); r.alpha = 128; r.alphaMode = AlphaModeBlend; return r; }(),
            [] { RefSprite r = whole(14, 200, 100); r.key = KeyColour; return r; }()},
           {// pa(0, 0) = R 128, G 0, B 192 over bg(100, 100) = R 100 * 255 / 799 = 31,
            // G 100 * 255 / 599 = 42, B 64, both terms at weight 64: R 64 + 15 = 79,
            // G 0 + 21 = 21, B 96 + 32 = 128.
            {100, 100, 0x4F1580},
            // The diamond's corner is the key: bg(200, 100) shows, R 200 * 255 / 799 = 63.
            {200, 100, 0x3F2A40},
            // Its centre is drawn as it is.
            {208, 108, 0x30A0F0}}}}},
        // Add at alpha 128 and subtract at 255: d + T(s, 128) and d - s per byte.
        {"AddAndSubtract",
         "CMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCAlphaM 1, 128, 2\n"
         "CMake 2, 12, 0, 0, 16, 12, 200, 100, 0, 1\nCShow 2, 1\nCAlphaM 2, 255, 3\n",
         {{1,
           {background(), [] { RefSprite r = whole(11, 100, 100); r.alpha = 128; r.alphaMode = AlphaModeAdd; return r; }(),
            [] { RefSprite r = whole(12, 200, 100); r.alphaMode = AlphaModeSubtract; return r; }()},
           {// bg(100, 100) = R 31, G 42, B 64 plus pa(0, 0) at weight 64:
            // R 31 + (128 * 64 >> 7) = 95, G 42 + 0, B 64 + (192 * 64 >> 7) = 160.
            {100, 100, 0x5F2AA0},
            // bg(200, 100) = R 63, G 42, B 64 less pb(0, 0) = R 32, G 224, B 16:
            // R 31, G clamped to 0, B 48.
            {200, 100, 0x1F0030}}}}},
        // A negative zoom x mirrors: the source is read from column 15 down, and
        // the origin is measured from the right edge, so at x 100 the image
        // covers 100 - 16 - 1 = 83 to 98.
        {"Mirror",
         "CMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCReductXY 1, -65536, 65536, 65536\n",
         {{1,
           {background(), RefSprite{11, Rect{15, 0, -1, 12}, 83, 100, 16, 12}},
           {// pa(15, 0) = 0xFF8000C0 + 15 * 9: B 0xC0 + 0x87 carries into G.
            {83, 100, 0x800147},
            {98, 100, 0x8000C0},
            // bg(99, 100): R 99 * 255 / 799 = 31.
            {99, 100, 0x1F2A40}}}}},
        // The origin (4, 3) moves the image up and left of the position, by
        // the zoomed origin when zoomed.
        {"Origin",
         "CMake 1, 11, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCSrcC 1, 0, 0, 16, 12, 4, 3\n"
         "CMake 2, 11, 0, 0, 16, 12, 300, 100, 0, 1\nCShow 2, 1\nCSrcC 2, 0, 0, 16, 12, 4, 3\n"
         "CReduct 2, 131072\n",
         {{1,
           {background(), whole(11, 96, 97), RefSprite{11, Rect{0, 0, 16, 12}, 292, 94, 32, 24}},
           {// pa(0, 0) at (100 - 4, 100 - 3); the position shows pa(4, 3) = B 0xC0 + 36, G 3 * 17.
            {96, 97, 0x8000C0},
            {100, 100, 0x8033E4},
            // bg(95, 97): R 95 * 255 / 799 = 30, G 97 * 255 / 599 = 41.
            {95, 97, 0x1E2940},
            // Zoom 2: pa(0, 0) at (300 - 8, 100 - 6), pa(4, 3) again at the position.
            {292, 94, 0x8000C0},
            {300, 100, 0x8033E4},
            // bg(291, 94): R 291 * 255 / 799 = 92, G 94 * 255 / 599 = 40.
            {291, 94, 0x5C2840}}}}},
        // Per-pixel alpha: pc's column x has alpha 17x over R 0xF0, G 0x80, B 0x40;
        // the second sprite's alpha 128 scales it first.
        {"PerPixelAlpha",
         "CMake 1, 15, 0, 0, 16, 12, 100, 100, 0, 1\nCShow 1, 1\nCDrawMode 1, 2, 2\n"
         "CMake 2, 15, 0, 0, 16, 12, 200, 100, 0, 1\nCShow 2, 1\nCDrawMode 2, 2, 2\nCAlpha 2, 128\n",
         {{1,
           {background(), [] { RefSprite r = whole(15, 100, 100); r.perPixelAlpha = true; return r; }(),
            [] {
                RefSprite r = whole(15, 200, 100);
                r.perPixelAlpha = true;
                r.alpha = 128;
                r.alphaMode = AlphaModeBlend;
                return r;
            }()},
           {// Alpha 0 leaves bg(100, 100); alpha 255 copies the colour.
            {100, 100, 0x1F2A40},
            {115, 100, 0xF08040},
            // Alpha 136: weights (136 + 1) >> 1 = 68 and (119 + 1) >> 1 = 60 over
            // bg(108, 100) = R 108 * 255 / 799 = 34, G 42, B 64:
            // R (240 * 68 >> 7) + (34 * 60 >> 7) = 127 + 15 = 142, G 68 + 19 = 87, B 34 + 30 = 64.
            {108, 100, 0x8E5740},
            // Alpha 136 under 128: (136 * 129 - 1) >> 8 = 68, weights 34 and 94 over
            // bg(208, 100) = R 66, G 42, B 64: R 63 + 48 = 111, G 34 + 30 = 64, B 17 + 47 = 64.
            {208, 100, 0x6F4040}}}}},
        // The half-size effect: each pixel the mean of a 2 x 2 block taken
        // opaque, keyed pixels replaced by the screen; the sprite's alpha does
        // not apply.
        {"HalfSize",
         "CMake 1, 14, 0, 0, 16, 16, 100, 100, 0, 1\nCCKey 1, -65281\nCExtDraw 1, 17\nCShow 1, 1\n"
         "CMake 2, 11, 0, 0, 16, 12, 200, 100, 0, 1\nCAlpha 2, 128\nCExtDraw 2, 17\nCShow 2, 1\n",
         {{1,
           {background(),
            [] { RefSprite r = whole(14, 100, 100); r.key = KeyColour; r.effectMode = 17; return r; }(),
            [] {
                RefSprite r = whole(11, 200, 100);
                r.alpha = 128;
                r.alphaMode = AlphaModeBlend;
                r.effectMode = 17;
                return r;
            }()},
           {// The diamond's corner block is all key: bg(100, 100) stays.
            {100, 100, 0x1F2A40},
            // Its centre block, distances 2, 1, 1, 0: B (0xEE + 0xEF + 0xEF + 0xF0) >> 2 = 0xEF.
            {103, 103, 0x30A0EF},
            // A block with one keyed pixel: B 0xE9, 0xE9, 0xEA and bg(100, 103) = R 31, G 43, B 64
            // once: R (3 * 48 + 31) >> 2 = 43, G (3 * 160 + 43) >> 2 = 130, B 764 >> 2 = 191.
            {100, 103, 0x2B82BF},
            // Nothing past half the size: bg(108, 100), R 108 * 255 / 799 = 34.
            {108, 100, 0x222A40},
            // pa's first block at full strength: G (0 + 0 + 17 + 17) >> 2 = 8, B (192 + 201 + 192 + 201) >> 2 = 196.
            {200, 100, 0x8008C4}}}}},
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
    FreshEngine engine_;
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
        for (const HandPixel& p : shot.byHand)
            EXPECT_EQ(hex(screen[static_cast<size_t>(p.y * ScreenW + p.x)]), hex(p.rgb))
                << "frame " << shot.frame << " pixel (" << p.x << ", " << p.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SpriteScreen, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
