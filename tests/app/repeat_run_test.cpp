// Headless runs repeat exactly: one game with pictures queued for the loader,
// streamed music with a loop, sound effects, the music's position and random
// draws, run again with random holds before every step the virtual clock runs
// and again with every core kept busy, gives the same JSON, PNGs and WAV byte
// for byte. The points at which the workers' steps run show in the scripts'
// registers as documented.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "app/headless_run.h"
#include "host/clock.h"
#include "ogg_encoder.h"
#include "platform/dsl_wav.h"
#include "support/game_folder.h"
#include "support/png_encode.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// @100, @101: the two generators' first draws; @103 the frames spent waiting
// for the queued pictures; @108 the music's position in the first frame after
// them; @106 the sum of its positions; @107 a draw of every frame.
constexpr const char* kScript =
    ":start\n"
    "@100 = %Random(1000000)\n"
    "@101 = %Random2(1000000)\n"
    "LoadPic 10, \"back\", 0x10000\n"
    "LoadPic 11, \"star\", 0x10000\n"
    "SAsyncCtrl 1, -1\n"
    "MPlay 0, \"theme\", 20000, 60000, 100, 100\n"
    ":wait\n"
    "@103 = @103 + 1\n"
    "SAsyncCtrl 2, 102, 11\n"
    "If @102 == 0, \"later\"\n"
    "MGetPos 0, 108\n"
    "CMake 1, 10, 0, 0, 160, 120, 0, 0, 0, 0\n"
    "CShow 1, 1\n"
    "CMake 2, 11, 0, 0, 16, 16, 40, 40, 0, 10\n"
    "CShow 2, 1\n"
    "Jump \"loop\"\n"
    ":later\n"
    "Wait 1\n"
    "Jump \"wait\"\n"
    ":loop\n"
    "@104 = @104 + 1\n"
    "MGetPos 0, 105\n"
    "@106 = @106 + @105\n"
    "@107 = %Random(1000)\n"
    "CPos 2, 40 + @104 % 100, 40 + @107 % 60\n"
    "If @104 % 40 == 0, \"ding\"\n"
    "Wait 1\n"
    "Jump \"loop\"\n"
    ":ding\n"
    "PcmPlay 1, \"SEding\", -1, 0, 100, 70\n"
    "Wait 1\n"
    "Jump \"loop\"\n";

constexpr int32_t kFrames = 300;

void writeGame(const fs::path& dir) {
    writeGameScript(dir, "system", kScript);
    writeGameFile(dir, "Graph/back.png", makePng(160, 120, [](int x, int y) {
                      return 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | 0x40u;
                  }));
    writeGameFile(dir, "Graph/star.png",
                  makePng(16, 16, [](int x, int y) { return (x + y) % 3 ? 0xFFFFEE00u : 0x80FF0000u; }));
    writeGameFile(dir, "Sound/theme.ogg", OGGencode(OGGtestSignal(3 * 44100, 2, 44100, 3), 2, 44100));
    std::vector<int16_t> ding(3000);
    for (size_t i = 0; i < ding.size(); ++i) ding[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
    writeGameFile(dir, "Sound/SEding.wav", wav::pcm(1, 22050, 16, wav::samples16(ding)));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a run leaves: its JSON, and the bytes of every PNG and of the WAV.
struct RunOutput {
    std::string json;
    std::vector<std::string> pngs;
    std::string wav;
    std::vector<int32_t> registers;
};

RunOutput runGame(const fs::path& game) {
    TempDir out;
    HeadlessRun run;
    run.gameDir = game.string();
    run.frames = kFrames;
    run.pngDir = out.path().string();
    run.pngAt = {64, 150};
    run.pngLast = true;
    run.wavFile = (out.path() / "run.wav").string();
    EngineRunState state;
    std::string error;
    EXPECT_TRUE(HEADrun(run, state, error)) << error;
    RunOutput o;
    o.json = HEADstateJson(state);
    for (const std::string& png : state.pngsWritten) o.pngs.push_back(readFile(png));
    o.wav = readFile(run.wavFile);
    o.registers = state.registers;
    return o;
}

void expectSame(const RunOutput& a, const RunOutput& b) {
    ASSERT_EQ(a.registers.size(), b.registers.size());
    for (size_t cell = 0; cell < a.registers.size(); ++cell)
        ASSERT_EQ(a.registers[cell], b.registers[cell]) << "register " << cell;
    EXPECT_TRUE(a.json == b.json) << "the JSON states differ";
    ASSERT_EQ(a.pngs.size(), b.pngs.size());
    for (size_t i = 0; i < a.pngs.size(); ++i) EXPECT_TRUE(a.pngs[i] == b.pngs[i]) << "PNG " << i;
    EXPECT_EQ(a.wav.size(), b.wav.size());
    EXPECT_TRUE(a.wav == b.wav) << "the WAV files differ";
}

// Holds each step of the clock back for a random while: spins and yields.
std::mt19937 gHoldNoise;
void holdAWhile() {
    std::atomic<unsigned> spun{0};
    for (unsigned spins = gHoldNoise() % 2000; spun.load(std::memory_order_relaxed) < spins;)
        spun.fetch_add(1, std::memory_order_relaxed);
    for (unsigned i = gHoldNoise() % 4; i > 0; --i) std::this_thread::yield();
}

class RepeatRun : public ::testing::Test {
protected:
    void SetUp() override {
        writeGame(game.path());
        first = runGame(game.path());
    }
    TempDir game;
    RunOutput first;
};

TEST_F(RepeatRun, TheWorkersStepsShowAtTheirDocumentedPoints) {
    const std::vector<int32_t>& r = first.registers;
    ASSERT_EQ(r.size(), 5000u);
    EXPECT_NE(r[100], 0);
    EXPECT_EQ(r[102], 1) << "the queued pictures were served";
    // Queued in frame 1 (the first tick, at 16 ms, settles for 63 frames), served
    // by the loader pass at 32 ms, seen by frame 64, the tick at 32 ms.
    EXPECT_EQ(r[103], 64);
    // The music starts in frame 1 at 16 ms; the position step at 32 ms has
    // counted the 706 frames mixed since (44.1 per millisecond).
    EXPECT_EQ(r[108], 706);
    EXPECT_GT(r[106], 0);
    ASSERT_EQ(first.pngs.size(), 3u);
    ASSERT_GT(first.wav.size(), 44u);
    EXPECT_NE(first.wav.find_first_not_of('\0', 44), std::string::npos) << "the music is heard";
}

TEST_F(RepeatRun, SameOutputAgainWithTheStepsHeldBackAtRandom) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("holds seeded with " + std::to_string(seed));
    gHoldNoise.seed(seed);
    VirtualClockBeforeStep = holdAWhile;
    const RunOutput held = runGame(game.path());
    VirtualClockBeforeStep = nullptr;
    expectSame(first, held);
}

TEST_F(RepeatRun, SameOutputAgainWithEveryCoreBusy) {
    std::atomic<bool> done{false};
    std::vector<std::thread> spinners;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        spinners.emplace_back([&] {
            while (!done.load(std::memory_order_relaxed)) {
            }
        });
    const RunOutput loaded = runGame(game.path());
    done = true;
    for (std::thread& t : spinners) t.join();
    expectSame(first, loaded);
}

TEST_F(RepeatRun, AnotherSeedChangesTheDrawsAndNothingElseThatIsNotDrawn) {
    HeadlessRun run;
    run.gameDir = game.path().string();
    run.frames = kFrames;
    run.seed = 2;
    EngineRunState state;
    std::string error;
    ASSERT_TRUE(HEADrun(run, state, error)) << error;
    EXPECT_NE(state.registers[100], first.registers[100]);
    EXPECT_NE(state.registers[101], first.registers[101]);
    for (const size_t cell : {102u, 103u, 104u, 106u, 108u}) EXPECT_EQ(state.registers[cell], first.registers[cell]) << cell;
}

}  // namespace
