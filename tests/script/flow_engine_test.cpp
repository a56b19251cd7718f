// A two-file game run by the whole engine on the headless backend: the start
// script calls into a second file that loops, waits and formats, and then
// asks to quit; the registers it leaves and the frame it quits in are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "script/compiler.h"
#include "script/shared/registers.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kSystem =
    ":start\n"
    "@100 = 1 + 2 * 3\n"
    "@110 = 0\n"
    "ExtCall \"counter\" \"count\"\n"
    "@111 = @110 * 10\n"
    "RegPrintf 120, 8, \"sum %d of %d\", @112, @110\n"
    "@10 = 1\n"
    ":idle\n"
    "Wait 1\n"
    "Jump \"idle\"\n";

constexpr const char* kCounter =
    ":count\n"
    "@112 = 0\n"
    ":round\n"
    "@110 = @110 + 1\n"
    "CallSub \"add\", 2100, @110\n"
    "Wait 2\n"
    "Loop 3 \"round\"\n"
    "RegSetNum 130, 2, 0, -4, 16, 0, @112\n"
    "Return\n"
    ":add\n"
    "@112 = @112 + @2100\n"
    "Return\n";

void writeScript(const std::filesystem::path& dir, const std::string& base, const std::string& source) {
    std::vector<uint8_t> image;
    ASSERT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, nullptr), 1) << base;
    std::filesystem::create_directories(dir / "ScrBin");
    std::ofstream(dir / "ScrBin" / (base + ".gkx"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

std::string textAt(const std::vector<int32_t>& registers, size_t cell) {
    return std::string(reinterpret_cast<const char*>(&registers[cell]));
}

TEST(FlowEngine, TwoFilesCallLoopWaitAndQuit) {
    TempDir game;
    writeScript(game.path(), "system", kSystem);
    writeScript(game.path(), "counter", kCounter);
    HeadlessRun run;
    run.gameDir = game.path().string();
    run.frames = 30;
    EngineRunState state;
    std::string error;
    ASSERT_TRUE(HEADrun(run, state, error)) << error;
    EXPECT_EQ(state.exitCode, 0x6820);
    EXPECT_TRUE(state.messageBoxes.empty());
    ASSERT_EQ(state.registers.size(), 5000u);
    EXPECT_EQ(state.registers[100], 7);
    EXPECT_EQ(state.registers[110], 3);   // three rounds
    EXPECT_EQ(state.registers[112], 6);   // 1 + 2 + 3 through the subroutine
    EXPECT_EQ(state.registers[2100], 3);  // the last value handed to it, at the default base
    EXPECT_EQ(state.registers[111], 30);
    EXPECT_EQ(textAt(state.registers, 120), "sum 6 of 3");
    EXPECT_EQ(textAt(state.registers, 130), "0006");
    EXPECT_EQ(state.registers[RegQuitRequest], 1);
    // Frame 1 runs up to the first wait and each round waits two more frames,
    // so the quit request is made in frame 7, the last one that runs.
    EXPECT_EQ(state.framesRun, 7);
}

}  // namespace
