// The demo game as the build packs it, run on the headless backend: what its
// scripts do is checked here, so the demo cannot silently stop working.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/headless_run.h"

namespace {

const std::filesystem::path kDemoGame = std::filesystem::path(VELMORA_BINARY_DIR) / "demo-game";

TEST(DemoGame, StartScriptComputesItsValuesAndQuits) {
    ASSERT_TRUE(std::filesystem::exists(kDemoGame / "ZOR_Sys.fpk")) << "the build packs the demo";
    HeadlessRun run;
    run.gameDir = kDemoGame.string();
    run.frames = 120;
    EngineRunState state;
    std::string error;
    ASSERT_TRUE(HEADrun(run, state, error)) << error;
    EXPECT_EQ(state.exitCode, 0x6820);
    ASSERT_EQ(state.registers.size(), 5000u);
    EXPECT_EQ(state.registers[100], 7);     // 1 + 2 * 3
    EXPECT_EQ(state.registers[101], -1);    // (7 - 10) / 2 truncates toward zero
    EXPECT_EQ(state.registers[102], 1);     // a draw below 100
    EXPECT_EQ(state.registers[103], 1000);  // sine of a quarter turn
    EXPECT_EQ(state.registers[10], 1);      // the quit request
}

}  // namespace
