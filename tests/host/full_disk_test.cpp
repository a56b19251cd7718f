// Whole-file writes on a full disk (a file-size limit stands in for it): the
// host's write helper and every tool that writes a file keep the old file
// whole and leave no temporary file beside it.
#include "host/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr rlim_t FileSizeLimit = 512;  // bytes any one file may grow to
const std::string kBin = VELMORA_BINARY_DIR;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder other than `keep`.
std::vector<std::string> othersIn(const fs::path& folder, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != keep) names.push_back(entry.path().filename().string());
    return names;
}

// Runs a command line with the file-size limit (the signal ignored, so a write
// past it fails as on a full disk); its exit status.
int runLimited(const std::string& command) {
    const std::string limited = "trap '' XFSZ; ulimit -f 1; exec " + command + " >/dev/null 2>&1";
    const int status = std::system(limited.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FullDisk, TheWriteHelperKeepsTheOldFile) {
    TempDir dir;
    const fs::path path = dir.path() / "archive.fpk";
    writeText(path, "old");
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{FileSizeLimit, FileSizeLimit};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<uint8_t> bytes(64 * 1024, 0x5A);
        _exit(HOSTreplaceFile(path.string(), bytes));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 49);
    EXPECT_EQ(readText(path), "old");
    EXPECT_TRUE(othersIn(dir.path(), "archive.fpk").empty());
}

TEST(FullDisk, ToolsKeepTheirOldOutput) {
    TempDir dir;
    const fs::path& d = dir.path();
    std::string noise;
    for (int i = 0; i < 8192; ++i) noise += static_cast<char>('a' + (i * 7919) % 26);
    writeText(d / "src" / "data.bin", noise);
    std::string script;
    for (int i = 0; i < 200; ++i) {
        script += '@';
        script += std::to_string(i);
        script += " = 1\n";
    }
    writeText(d / "big.gks", script);
    fs::create_directories(d / "game");

    struct Case {
        const char* tool;
        std::string command;
        std::vector<fs::path> outputs;  // each holds "old" before the run
    };
    const Case cases[] = {
        {"velmora-pack", "'" + kBin + "/velmora-pack' -o '" + (d / "out" / "ZOR_Sys.fpk").string() + "' --dir '" +
                             (d / "src").string() + "'",
         {d / "out" / "ZOR_Sys.fpk"}},
        {"velmora-compile", "'" + kBin + "/velmora-compile' -o '" + (d / "bin").string() + "' '" + (d / "big.gks").string() + "'",
         {d / "bin" / "big.gkx"}},
        {"velmora-run", "'" + kBin + "/velmora-run' '" + (d / "game").string() + "' --frames 1 --png-dir '" +
                            (d / "png").string() + "' --png-at last --state '" + (d / "state" / "state.json").string() + "'",
         {d / "png" / "frame-00000.png", d / "state" / "state.json"}},
    };
    for (const Case& c : cases) {
        for (const fs::path& out : c.outputs) writeText(out, "old");
        EXPECT_NE(runLimited(c.command), 0) << c.tool << ": a failed write is a failure";
        for (const fs::path& out : c.outputs) {
            EXPECT_EQ(readText(out), "old") << c.tool << ": " << out;
            EXPECT_TRUE(othersIn(out.parent_path(), out.filename().string()).empty()) << c.tool << ": " << out;
        }
    }
}

}  // namespace
