// Picture loading into surfaces: suite pictures through the resolver and the
// file layer, failures, the recorded build steps of kept surfaces, the two
// compositing loads, and the loader's queue, budget and pause, on the virtual
// clock and on the loader thread.
#include "display/display_device.h"
#include "display/picture_load.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/picture_bmp.h"
#include "display/picture_png.h"
#include "display/surface_steps.h"
#include "fpk_writer.h"
#include "host/backend.h"
#include "host/clock.h"
#include "host/files.h"
#include "platform/fpk.h"
#include "platform/scrambler.h"
#include "script/shared/file_catalog.h"
#include "support/fresh_engine.h"
#include "support/png_encode.h"
#include "support/temp_dir.h"

// GCC 12 at -O3 reports a false -Wrestrict inside libstdc++'s operator+ of a
// literal and a temporary string ("s" + std::to_string(i)), inlined here.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes solidPng(int w, int h, uint32_t colour) {
    return makePng(w, h, [&](int, int) { return colour; });
}

uint32_t pixelAt(int n, int x, int y) {
    const Surface* s = DXGLgetSurf(n);
    uint32_t p = 0;
    std::memcpy(&p, s->pixels + static_cast<size_t>(y) * static_cast<size_t>(s->pitchBytes) + static_cast<size_t>(x) * 4, 4);
    return p;
}

void fill(int n, uint32_t colour) { DXGLfillRect(n, nullptr, colour); }

class PictureLoad : public EngineTest {
protected:
    void SetUp() override {
        HOSTsetProgramDir(dir.path().string());
        fs::create_directories(dir.path() / "Graph");
    }

    void put(const std::string& name, const Bytes& bytes) {
        std::ofstream out(dir.path() / "Graph" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static void catalog(int entry, int32_t id, const char* name) {
        gCatalog.CatalogIds[static_cast<size_t>(entry)] = id + 1;
        std::snprintf(gCatalog.CatalogNames[static_cast<size_t>(entry)].data(), CatalogNameSize, "%s", name);
    }

    // The surface's flags have `bit`.
    static bool flagged(int n, uint32_t bit) {
        const Surface* s = DXGLgetSurf(n);
        return s && (s->flags & bit);
    }
    // One loader pass: the virtual clock runs one every 16 ms.
    static void loaderPass() { HOSTclockAdvance(VirtualLoaderPeriodMs); }

    TempDir dir;
};

TEST_F(PictureLoad, SuitePicturesLoadAsTheirDecodersDrawThem) {
    // PNG through the signature, every other picture through the BMP header;
    // the surface gets the picture's size and exactly the decoded pixels.
    std::vector<fs::path> files;
    for (const char* folder : {"/pngsuite", "/bmpsuite/g"})
        for (const auto& entry : fs::directory_iterator(std::string(VELMORA_TESTDATA) + folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 30u);
    for (const fs::path& file : files) {
        const Bytes bytes = readFile(file);
        const std::string name = file.filename().string();
        put("pic.dat", bytes);
        int w = 0, h = 0, bits = 0;
        BmpInfo info{};
        Bytes expected;
        if (PNGinfo(bytes.data(), bytes.size(), &bits, &w, &h)) {
            expected.resize(static_cast<size_t>(w) * 4 * static_cast<size_t>(h));
            ASSERT_EQ(PNGdecode(expected.data(), 4, w * 4, bytes.data(), bytes.size()), 1) << name;
        } else if (BMPinfo(bytes.data(), bytes.size(), &info)) {
            w = info.width;
            h = info.height;
            expected.resize(static_cast<size_t>(w) * 4 * static_cast<size_t>(h));
            ASSERT_EQ(BMPdecode(expected.data(), w * 4, bytes.data(), bytes.size()), 1) << name;
        }
        const int loaded = DXGLloadSurf(5, "pic.dat", 0);
        if (expected.empty()) {
            EXPECT_EQ(loaded, 0) << name << ": a depth the loader does not draw";
            EXPECT_STREQ(DXGLlastLoadError(), "DXGLloadSurf:Surface Load Error:[pic.dat]\n");
            continue;
        }
        ASSERT_EQ(loaded, 1) << name;
        const Surface* s = DXGLgetSurf(5);
        ASSERT_EQ(s->width, w) << name;
        ASSERT_EQ(s->height, h) << name;
        EXPECT_EQ(s->flags & SurfDib, SurfDib) << name;
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::memcmp(s->pixels + static_cast<size_t>(y) * static_cast<size_t>(s->pitchBytes),
                                  expected.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4,
                                  static_cast<size_t>(w) * 4),
                      0)
                << name << " row " << y;
    }
}

TEST_F(PictureLoad, AnOpaquePngGetsAlpha255AndNamesResolveThroughTheKind) {
    put("TITLE.PNG", makePng(3, 2, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 16 + y); }));
    ASSERT_EQ(DXGLloadSurf(7, "title", 0), 1);  // folder and extension from the "Graph" kind
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelAt(7, x, y), 0xFF000000u | static_cast<uint32_t>(x * 16 + y));
}

TEST_F(PictureLoad, FailuresLeaveNoSurfaceOrAnUnfilledOne) {
    // Missing file and a damaged BMP (its pixel data offset lies past the end).
    EXPECT_EQ(DXGLloadSurf(3, "nothing", 0), 0);
    EXPECT_STREQ(DXGLlastLoadError(), "DXGLloadSurf:Surface Load Error:[nothing]\n");
    Bytes bmp = readFile(std::string(VELMORA_TESTDATA) + "/bmpsuite/g/rgb24.bmp");
    bmp[10] = 0xFF;
    bmp[11] = 0xFF;
    bmp[12] = 0xFF;
    put("broken.bmp", bmp);
    EXPECT_EQ(DXGLloadSurf(3, "broken", 0), 0);
    EXPECT_EQ(DXGLgetSurf(3), nullptr);
    // A PNG whose header reads but whose data is cut: the surface stays, unfilled.
    Bytes png = solidPng(8, 8, 0xFF112233u);
    png.resize(png.size() - 20);
    put("cut.png", png);
    EXPECT_EQ(DXGLloadSurf(3, "cut", 0), 0);
    ASSERT_NE(DXGLgetSurf(3), nullptr);
    EXPECT_EQ(DXGLgetSurf(3)->width, 8);
}

TEST_F(PictureLoad, PicturesBeyondTheLimitsMakeNoSurfaceAndOneAndFourBitBmpsTheirSize) {
    // A few bytes of PNG claiming 23170 x 23170 (2 GiB of pixels): refused
    // before any surface is made.
    Bytes claiming = solidPng(2, 2, 0xFF112233u);
    const auto storeBigEndian = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) claiming[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    storeBigEndian(16, 23170);
    storeBigEndian(20, 23170);
    storeBigEndian(29, static_cast<uint32_t>(crc32(0, claiming.data() + 12, 17)));  // the IHDR checksum
    put("claiming.png", claiming);
    EXPECT_EQ(DXGLloadSurf(3, "claiming", 0), 0);
    EXPECT_EQ(DXGLgetSurf(3), nullptr);
    EXPECT_STREQ(DXGLlastLoadError(), "DXGLloadSurf:Surface Load Error:[claiming]\n");

    // 1 and 4-bit BMPs load into a surface of their size, left as created.
    for (const char* name : {"pal1.bmp", "pal4.bmp"}) {
        put(name, readFile(std::string(VELMORA_TESTDATA) + "/bmpsuite/g/" + name));
        ASSERT_EQ(DXGLloadSurf(4, name, 0), 1) << name;
        const Surface* s = DXGLgetSurf(4);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ((std::array{s->width, s->height}), (std::array{127, 64})) << name;
        EXPECT_EQ(pixelAt(4, 0, 0), 0u) << name;
    }
}

TEST_F(PictureLoad, KeptSurfacesRecordOneLoadStepAndOnePerComposite) {
    put("base.png", solidPng(4, 3, 0xFF0000FFu));
    put("over.png", solidPng(2, 2, 0xFF00FF00u));
    catalog(9, 30, "base2.png");  // a longer name that begins the same is not the picture's
    catalog(10, 41, "base.png");
    catalog(11, 6, "over.png");
    const int position = STEPkeep(20);
    ASSERT_EQ(DXGLloadSurf(20, "base", 0), 1);
    ASSERT_EQ(gSurfaceSteps.SavedSurfaceOpCounts[position], 1);  // the create step is dropped
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceEntries[position][0], 42);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceOps[position][0].words,
              (std::array<uint32_t, 6>{4, 3, SurfDib, 0x00FFFFFF, 0, 0}));
    ASSERT_EQ(DXGLloadPicAdd(20, 1, -1, "over", 0), 1);
    ASSERT_EQ(gSurfaceSteps.SavedSurfaceOpCounts[position], 2);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceEntries[position][1], 7);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceOps[position][1].words,
              (std::array<uint32_t, 6>{2u << 16 | 1, 2u << 16 | 0xFFFF, 0, 0x00FFFFFF, 0, 0}));
    // Two more fill the array; a fifth composite paints but writes no step.
    ASSERT_EQ(DXGLloadPicAdd(20, 0, 0, "over", 0), 1);
    ASSERT_EQ(DXGLloadPicAdd(20, 0, 0, "over", 0), 1);
    const auto before = gSurfaceSteps.SavedSurfaceOps;
    ASSERT_EQ(DXGLloadPicAdd(20, 2, 1, "over", 0), 1);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceOpCounts[position], KeptStepMax);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceOps, before);
    EXPECT_EQ(pixelAt(20, 3, 2), 0xFF00FF00u);
    // A picture the catalog does not know: the empty step at the next place, not counted.
    put("stray.png", solidPng(1, 1, 0xFF000000u));
    gSurfaceSteps.SavedSurfaceOpCounts[position] = 1;
    gSurfaceSteps.SavedSurfaceOps[position][1].words[0] = 99;
    ASSERT_EQ(DXGLloadPicAdd(20, 0, 0, "stray", 0), 1);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceOpCounts[position], 1);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceOps[position][1].words, EmptySurfaceOp.words);
    // Releasing the surface forgets its steps; the list entry stays.
    DXGLreleaseSurf(20);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceOpCounts[position], 0);
    EXPECT_EQ(STEPfind(20), position);
}

TEST_F(PictureLoad, CompositingPaintsOpaqueExactlyAndTransparentNotAtAll) {
    put("opaque.png", solidPng(2, 2, 0xFF405060u));
    put("clear.png", solidPng(2, 2, 0x00FFFFFFu));
    ASSERT_EQ(DXGLcreateSurf(4, 3, 3, 0), 1);
    fill(4, 0x80102030u);
    ASSERT_EQ(DXGLloadPicAdd(4, 0, 0, "clear", 0), 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelAt(4, x, y), 0x80102030u);
    ASSERT_EQ(DXGLloadPicAdd(4, 2, 2, "opaque", 0), 1);  // clipped to the surface
    EXPECT_EQ(pixelAt(4, 2, 2), 0xFF405060u);
    EXPECT_EQ(pixelAt(4, 1, 1), 0x80102030u);
    EXPECT_EQ(DXGLloadPicAdd(4, 0, 0, "nothing", 0), 0);
    EXPECT_EQ(pixelAt(4, 0, 0), 0x80102030u);
    // An unusable surface takes a plain load instead.
    ASSERT_EQ(DXGLloadPicAdd(9, 5, 5, "opaque", 0), 1);
    EXPECT_EQ(DXGLgetSurf(9)->width, 2);
    EXPECT_EQ(pixelAt(9, 0, 0), 0xFF405060u);
}

TEST_F(PictureLoad, PairedCompositeClipsAgainstBothSurfacesAndBothPictures) {
    put("colour.png", solidPng(4, 4, 0xFF0000FFu));
    put("mask.png", solidPng(2, 4, 0xFFFFFFFFu));  // narrower than the colour picture
    ASSERT_EQ(DXGLcreateSurf(1, 6, 6, 0), 1);
    ASSERT_EQ(DXGLcreateSurf(2, 3, 3, 0), 1);  // smaller than surface 1
    fill(1, 0xFF000000u);
    fill(2, 0);
    ASSERT_EQ(DXGLloadPicAddA(1, 2, 1, 1, "colour", "mask", 0), 1);
    // Painted only where all four overlap: x 1..2 (mask picture), y 1..2 (surface 2).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(pixelAt(1, x, y), inside ? 0xFF0000FFu : 0xFF000000u) << x << "," << y;
            if (x < 3 && y < 3) {
                EXPECT_EQ(pixelAt(2, x, y) & 0xFFFFFFu, inside ? 0xFFFFFFu : 0u) << x << "," << y;
            }
        }
    EXPECT_EQ(DXGLloadPicAddA(1, 8, 0, 0, "colour", "mask", 0), 0);  // surface B missing
    // Both kept: one pair step at A's position naming B's position and picture.
    catalog(0, 2, "colour.png");
    catalog(1, 3, "mask.png");
    const int a = STEPkeep(1), b = STEPkeep(2);
    gSurfaceSteps.SavedSurfaceOpCounts[a] = 1;
    ASSERT_EQ(DXGLloadPicAddA(1, 2, -2, 3, "colour", "mask", 0), 1);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceOpCounts[a], 2);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceEntries[a][1], 3);
    EXPECT_EQ(gSurfaceSteps.SavedSurfaceOps[a][1].words,
              (std::array<uint32_t, 6>{4u << 16 | 0xFFFE, 4u << 16 | 3, 0, 0x00FFFFFF, static_cast<uint32_t>(b), 4}));
}

TEST_F(PictureLoad, QueuedLoadsWaitForTheBudgetAndGoLowestIndexFirst) {
    put("a.png", solidPng(2, 1, 0xFF111111u));
    put("b.png", solidPng(1, 2, 0xFF222222u));
    ASSERT_EQ(DXGLloadSurf(30, "b", LoadQueuedKind), 1);
    ASSERT_EQ(DXGLloadSurf(12, "a", LoadQueuedKind), 1);
    EXPECT_EQ(DXGLloadSurf(SurfaceCount, "a", LoadQueuedKind), 0);  // no request slot
    EXPECT_EQ(gPictureLoader.LoaderPending.load(), 2);
    loaderPass();
    EXPECT_EQ(DXGLgetSurf(12), nullptr);  // budget 0: nothing served
    DXGLsetLoaderBudget(1);
    HOSTclockAdvance(VirtualLoaderPeriodMs - 1);
    EXPECT_EQ(DXGLgetSurf(12), nullptr) << "a pass comes every 16 ms";
    HOSTclockAdvance(1);
    ASSERT_TRUE(flagged(12, SurfLoadDone));
    EXPECT_EQ(DXGLgetSurf(12)->flags & (LoadQueuedKind | SurfLoadDone), LoadQueuedKind | SurfLoadDone);
    loaderPass();
    EXPECT_EQ(DXGLgetSurf(30), nullptr);
    DXGLsetLoaderBudget(-1);  // every pending request
    loaderPass();
    ASSERT_TRUE(flagged(30, SurfLoadDone));
    EXPECT_EQ(pixelAt(30, 0, 1), 0xFF222222u);
    EXPECT_EQ(gPictureLoader.LoaderPending.load(), 0);
    EXPECT_EQ(gPictureLoader.SurfaceLoadRequests[30].kind, 0u);
}

TEST_F(PictureLoad, AQueuedDecodingFailureIsFlaggedAndAMissingFileIsNot) {
    Bytes png = solidPng(8, 8, 0xFF112233u);
    png.resize(png.size() - 20);
    put("cut.png", png);
    DXGLsetLoaderBudget(10);
    ASSERT_EQ(DXGLloadSurf(40, "cut", LoadQueuedKind), 1);
    ASSERT_EQ(DXGLloadSurf(41, "missing", LoadQueuedKind), 1);
    loaderPass();  // one pass serves what the budget allows
    EXPECT_TRUE(flagged(40, SurfLoadFailed));
    EXPECT_EQ(gPictureLoader.LoaderPending.load(), 0);
    EXPECT_EQ(gPictureLoader.LoaderBudget.load(), 8);
    EXPECT_EQ(DXGLgetSurf(41), nullptr);
}

TEST_F(PictureLoad, APauseHoldsThePassesAndASynchronousLoadPausesForItself) {
    for (int i = 0; i < 3; ++i) put("q" + std::to_string(i) + ".png", solidPng(16, 16, 0xFF000000u | static_cast<uint32_t>(i)));
    put("sync.png", solidPng(5, 5, 0xFFABCDEFu));
    DXGLsetLoaderBudget(100);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(DXGLloadSurf(static_cast<uint32_t>(100 + i), ("q" + std::to_string(i)).c_str(), LoadQueuedKind), 1);
    DXGLpauseLoader(1);
    EXPECT_EQ(gPictureLoader.LoaderHandshake.load(), 2) << "no thread to wait for: paused at once";
    ASSERT_EQ(DXGLloadSurf(200, "sync", 0), 1);
    EXPECT_EQ(gPictureLoader.LoaderHandshake.load(), 0) << "a synchronous load resumes the loader as it ends";
    DXGLpauseLoader(1);
    loaderPass();
    EXPECT_EQ(DXGLgetSurf(100), nullptr) << "held by the pause";
    DXGLpauseLoader(0);
    loaderPass();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(flagged(100 + i, SurfLoadDone)) << i;
        EXPECT_EQ(pixelAt(100 + i, 15, 15), 0xFF000000u | static_cast<uint32_t>(i));
    }
}

// The loader thread of the SDL backend, which runs the same passes: it
// acknowledges a pause (the caller waits for it), stays held while paused,
// and stops when asked.
TEST_F(PictureLoad, TheLoaderThreadAcknowledgesAPauseAndStops) {
    put("q.png", solidPng(4, 4, 0xFF010203u));
    HOSTselectBackend(HostBackend::Sdl);
    ASSERT_EQ(DXGLloadSurf(100, "q", LoadQueuedKind), 1);  // the budget is 0: the thread idles
    DXGLpauseLoader(1);
    EXPECT_EQ(gPictureLoader.LoaderHandshake.load(), 2);
    ASSERT_EQ(DXGLloadSurf(200, "q", 0), 1);  // already paused: loads at once
    DXGLpauseLoader(0);
    EXPECT_EQ(gPictureLoader.LoaderHandshake.load(), 0);
    DXGLloaderStop();
    EXPECT_EQ(DXGLgetSurf(100), nullptr);
    EXPECT_EQ(gPictureLoader.LoaderPending.load(), 1);
    HOSTselectBackend(HostBackend::Headless);
}

// A display-mode change holds the loader from the backup of every surface to
// their restore: a queued load is served only afterwards.
TEST_F(PictureLoad, ADisplayModeChangePausesTheLoaderForItsWholeLength) {
    put("q.png", solidPng(16, 16, 0xFF123456u));
    DXGLsetLoaderBudget(100);
    ASSERT_EQ(DXGLloadSurf(120, "q", LoadQueuedKind), 1);
    ASSERT_EQ(DXGLbackupAll(), 1);
    EXPECT_EQ(gPictureLoader.LoaderHandshake.load(), 2) << "paused";
    loaderPass();
    EXPECT_FALSE(flagged(120, SurfLoadDone)) << "held while the surfaces are backed up";
    EXPECT_EQ(DXGLreset(0, 800, 600, 32, 0x300), 1);  // the device re-made inside the same pause
    EXPECT_EQ(gPictureLoader.LoaderHandshake.load(), 0) << "resumed by the restore";
    loaderPass();
    ASSERT_TRUE(flagged(120, SurfLoadDone));
    EXPECT_EQ(pixelAt(120, 0, 0), 0xFF123456u);
}

TEST_F(PictureLoad, PicturesLoadFromAnArchiveScrambledAndPacked) {
    // The road through the archives: an entry stored scrambled and FBX-packed,
    // found by its name without folder or extension.
    SCRAMBLEstartup();
    FPKunmountAll();
    std::vector<FpkWriterEntry> entries;
    entries.push_back({"ARC.PNG", solidPng(3, 3, 0xFF445566u), true, true});
    std::vector<uint8_t> archive;
    std::string error;
    ASSERT_TRUE(FPKbuild("Graph\\", entries, archive, error)) << error;
    ASSERT_TRUE(FPKsaveFile((dir.path() / "ZOR_Grp.fpk").string(), archive, error)) << error;
    ASSERT_GT(FPKmount("ZOR_Grp.fpk", 0), 0u);
    EXPECT_EQ(DXGLloadSurf(8, "arc", 0), 1);
    FPKunmountAll();
    ASSERT_NE(DXGLgetSurf(8), nullptr);
    EXPECT_EQ(pixelAt(8, 2, 2), 0xFF445566u);
}

}  // namespace
