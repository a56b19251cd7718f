// The program's entry: reads the command line (the game folder, or --help),
// runs the engine and turns its exit code into a status.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/shell.h"
#include "host/process.h"
#include "script/script_error.h"

namespace {

// Settles the command line before the engine is touched: help and bad arguments return without
// calling WinMain, and a folder given is checked and handed to the host first. After WinMain
// returns, its code, the start-up failure text and the last script error decide what is printed on
// standard error and which status the process ends with.
constexpr const char* kUsage = "usage: velmora [GAME_DIR]\n";

constexpr const char* kHelp =
    "\nRuns the game in GAME_DIR, the folder that holds its archives and loose\n"
    "files. Without GAME_DIR the game folder is the folder of the program as it\n"
    "was invoked, so a symbolic link to the program placed in a game folder runs\n"
    "that folder's game. Saves and the global data file are written in the game\n"
    "folder. Only one instance runs at a time, whatever its game folder.\n"
    "VELMORA_HOST=headless runs without a window or a sound device.\n\n"
    "Exit status: 0 normal end, 1 another instance is running, 2 bad command line,\n"
    "0x12 no window could be made, 0x13 the engine could not start (the reason,\n"
    "for example a missing \"system.gks\", is printed on standard error), 0x14 a\n"
    "script error ended the game (a label or script that cannot be found or is\n"
    "refused, a call stack over or under, a script running off its code; the\n"
    "thread, script, label and cause are printed on standard error).\n";

int commandLineError(const std::string& why) {
    std::fprintf(stderr, "velmora: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0] may be null when a process is started with no arguments at all, so a fixed name
    // stands in for it.
    HOSTsetExecutablePath(argv[0] ? argv[0] : "velmora");
    HOSTcatchTerminationSignals();
    if (argc > 2) return commandLineError("more than one game folder");
    if (argc == 2) {
        const std::string arg = argv[1];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
        // An empty argument passes this test and is refused by the folder check below. A folder
        // whose name starts with a dash has to be given as ./-name.
        if (!arg.empty() && arg[0] == '-') return commandLineError("unknown option " + arg);
        std::error_code ec;
        // With the error_code overload a file system error gives false instead of an exception, so
        // it ends in status 2 like a missing folder.
        if (!std::filesystem::is_directory(arg, ec)) return commandLineError("no such game folder: " + arg);
        HOSTsetGameFolder(arg);
    }
    const int32_t code = WinMain(1, 0, "", 1);
    if (code != ExitNormal && !APPstartFailure().empty())
        std::fprintf(stderr, "velmora: start-up failed (code 0x%X): %s\n", static_cast<unsigned>(code),
                     APPstartFailure().c_str());
    const ScriptError& scriptError = SCRlastError();
    // A script error can come with ExitNormal, so the code alone does not show that the game ended
    // well; the flag is passed to APPexitStatus for the same reason.
    if (code == ExitNormal && scriptError.set) std::fprintf(stderr, "%s\n", SCRerrorLine(scriptError).c_str());
    HOSTprocessEnd();
    return APPexitStatus(code, scriptError.set);
}
