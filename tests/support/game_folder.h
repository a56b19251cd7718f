// Loose files of a game folder made by the tests that run the whole engine:
// a compiled script in "ScrBin", any other file by its relative path.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "script/compiler.h"

// Writes `bytes` to `relative` under the folder, making its folders.
inline void writeGameFile(const std::filesystem::path& dir, const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = dir / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Compiles `source` into ScrBin/<base>.gkx; a compile error fails the test.
inline void writeGameScript(const std::filesystem::path& dir, const std::string& base, const std::string& source) {
    std::vector<uint8_t> image;
    std::vector<CompileError> errors;
    ASSERT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, &errors), 1)
        << base << (errors.empty() ? "" : ": line " + std::to_string(errors[0].line) + ": " + errors[0].message);
    writeGameFile(dir, "ScrBin/" + base + ".gkx", image);
}
