// The command-line compiler: compiled files for clean sources, file:line
// messages and no file for sources with errors, and its exit statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <string>

#include "support/temp_dir.h"

namespace {

// Each test writes sources into its temporary folder, runs the built tool there through the shell,
// then checks the exit status, the messages and the output files. Each run replaces messages_, so
// it must be checked before the next one.
class CompilerToolTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps line endings as given, and the unnamed stream closes at the end of the
        // statement, so the file is complete before the tool runs.
        std::ofstream(dir_.path() / name, std::ios::binary) << text;
    }
    // Runs the tool in the temporary folder; returns its exit status and keeps its messages.
    int run(const std::string& args) {
        // Changing into the folder first lets messages carry bare names such as "bad.gks:2". The
        // arguments stay unquoted so that the shell splits them into words.
        const std::string command = "cd '" + dir_.path().string() + "' && '" VELMORA_BINARY_DIR
                                    "/velmora-compile' " + args + " 2> messages.txt > /dev/null";
        const int status = std::system(command.c_str());
        std::ifstream in(dir_.path() / "messages.txt");
        std::stringstream text;
        text << in.rdbuf();
        messages_ = text.str();
        // std::system returns a wait status, so an exit with 2 must be unpacked before it compares
        // equal to 2; -1 means the shell did not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_.path() / name); }

    TempDir dir_;
    std::string messages_;
};

TEST_F(CompilerToolTest, CompilesSourcesIntoTheFolder) {
    write("system.gks", ":main\r\n@1 = 2\r\nWait 16\r\n");
    write("second.gks", "Wait 1\n");
    // The test does not create ScrBin, so the tool has to. One source has CRLF line endings, the
    // other LF.
    EXPECT_EQ(run("-o ScrBin system.gks second.gks"), 0);
    EXPECT_TRUE(exists("ScrBin/system.gkx"));
    EXPECT_TRUE(exists("ScrBin/second.gkx"));
    EXPECT_EQ(messages_, "");
}

TEST_F(CompilerToolTest, ErrorsArePrintedWithTheirLinesAndNoFileIsWritten) {
    write("good.gks", "Wait 1\n");
    write("bad.gks", "Wait 1\nFoo 2\nWait 1 2\n");
    // The failing source sets the status for the whole run, yet the good one is still written.
    EXPECT_EQ(run("-o out good.gks bad.gks"), 1);
    EXPECT_TRUE(exists("out/good.gkx"));
    EXPECT_FALSE(exists("out/bad.gkx"));
    EXPECT_EQ(messages_, "bad.gks:2: Undefined command.\nbad.gks:3: Invalid right param num.\n");
}

TEST_F(CompilerToolTest, BlocksThatDoNotPairUpAndOpenStringsAreErrors) {
    write("blocks.gks", "EndIf\nIf2 1\nElse 5\nJump \"open\n");
    EXPECT_EQ(run("-o out blocks.gks"), 1);
    EXPECT_FALSE(exists("out/blocks.gkx"));
    EXPECT_EQ(messages_,
              "blocks.gks:1: EndIf without If2.\nblocks.gks:2: If2 without EndIf.\n"
              "blocks.gks:3: Invalid right param num.\nblocks.gks:4: String not closed.\n");
}

TEST_F(CompilerToolTest, UsageAndUnreadableSources) {
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(run(""), 2);
    EXPECT_NE(messages_.find("usage: velmora-compile"), std::string::npos);
    // An unreadable source gives 1, like a compile error; 2 is the status for a call without
    // arguments.
    EXPECT_EQ(run("missing.gks"), 1);
    EXPECT_EQ(messages_, "missing.gks: cannot read the file\n");
}

}  // namespace
