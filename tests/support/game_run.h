// One headless run of a game folder for a test: N logic frames with the events
// of an input file, and the engine's state at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/headless_run.h"

inline EngineRunState runGame(const std::filesystem::path& folder, int32_t frames, const std::string& input = "") {
    HeadlessRun run;
    run.gameDir = folder.string();
    run.frames = frames;
    std::string error;
    EXPECT_TRUE(HEADparseInput(input, run.input, error)) << error;
    EngineRunState state;
    EXPECT_TRUE(HEADrun(run, state, error)) << error;
    return state;
}
