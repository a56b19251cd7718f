// Fixtures of the platform tests: a program folder in a temporary directory,
// files and archives written into it, every archive slot emptied afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fpk_writer.h"
#include "host/files.h"
#include "platform/fpk.h"
#include "platform/scrambler.h"
#include "support/fresh_engine.h"
#include "support/temp_dir.h"

// These helpers turn text and seeds into byte vectors, move such vectors to and from the host's
// disk, and pack them into archives. A test derives from ProgramFolder, whose SetUp points the
// engine at a new temporary folder and sets the scrambler before the body runs; it then writes its
// files with put and mounts or loads them by name.
inline std::vector<uint8_t> bytesOf(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

inline std::vector<uint8_t> patternBytes(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        // The unsigned product wraps by definition, so a seed gives the same bytes on every run
        // and a test can build its expected data a second time. The byte comes from bits 16 to 23
        // because the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// A file that cannot be opened comes back as an empty vector.
inline std::vector<uint8_t> readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeHostFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Makes the parent folders first, so a test can put "Graph/pic.txt" without preparing Graph.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> buildArchive(std::string_view prefix, std::vector<FpkWriterEntry> entries) {
    std::vector<uint8_t> archive;
    std::string error;
    // A failed build is recorded but does not stop the test, which goes on with whatever the
    // archive holds.
    EXPECT_TRUE(FPKbuild(prefix, std::move(entries), archive, error)) << error;
    return archive;
}

// A fresh engine with a program folder and the scrambler as start-up sets it.
class ProgramFolder : public EngineTest {
protected:
    void SetUp() override {
        HOSTsetProgramDir(dir.path().string());
        SCRAMBLEstartup();
    }
    std::filesystem::path at(const std::string& relative) const { return dir.path() / relative; }
    void put(const std::string& relative, const std::vector<uint8_t>& bytes) const { writeHostFile(at(relative), bytes); }

    TempDir dir;
};
