// velmora-compile: compiles script sources (".gks", CP932) into compiled
// scripts (".gkx") in one folder. Every error is printed as file:line: message;
// a source with an error gets no output file and makes the exit status 1.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/files.h"
#include "script/compiler.h"
#include "script/table/command_table.h"

namespace {

// Goes to standard output for -h or --help with status 0, and to standard error for a bad command
// line with status 2, so misuse can be told from a failed compile, which gives 1.
const char* const Usage =
    "usage: velmora-compile [-o FOLDER] SOURCE...\n"
    "Compiles each script source into FOLDER (default: the current folder) as\n"
    "its base name with the extension \".gkx\". Errors are printed as\n"
    "file:line: message; a source with errors is not written, and the exit\n"
    "status is 1 when any source had an error or could not be read or written.\n";

// Binary mode keeps the CP932 bytes and line ends as they are on disk. An empty file reads as
// success with no bytes.
bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Compiles one source; 1 when its compiled file was written.
int compileOne(const std::string& source, const std::filesystem::path& folder) {
    std::vector<uint8_t> bytes;
    if (!readFile(source, bytes)) {
        std::fprintf(stderr, "%s: cannot read the file\n", source.c_str());
        return 0;
    }
    std::vector<uint8_t> image;
    std::vector<CompileError> errors;
    // Errors are printed in list order, and the return comes before the write below, so a compiled
    // file from an earlier run is not replaced.
    if (!SCRcompileImage(bytes, image, &errors)) {
        for (const CompileError& e : errors) std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), e.line, e.message.c_str());
        return 0;
    }
    // Only the base name is kept: "src/start.gks" with folder "out" becomes "out/start.gkx".
    const std::filesystem::path out = folder / std::filesystem::path(source).filename().replace_extension(".gkx");
    if (HOSTreplaceFile(out.string(), image) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", source.c_str(), out.string().c_str());
        return 0;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CMDinstallTable();
    std::filesystem::path folder = ".";
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (arg == "-o") {
            if (++i >= argc) {
                std::fputs(Usage, stderr);
                return 2;
            }
            // Compiling starts after the whole command line is read, so the folder also holds for
            // sources named before -o; the last -o wins.
            folder = argv[i];
        } else {
            sources.push_back(arg);
        }
    }
    if (sources.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    std::error_code ec;
    // The error_code form does not throw, and ec is not looked at: trouble with the folder is left
    // to show up as a failed write in compileOne.
    std::filesystem::create_directories(folder, ec);
    SCRengineInit();
    int failed = 0;
    // A failed source does not stop the others: with three sources and one bad, two are written
    // and the status is 1.
    for (const std::string& source : sources)
        if (!compileOne(source, folder)) ++failed;
    SCRengineTerm();
    return failed ? 1 : 0;
}
