// velmora-run: runs the engine headless on a game folder for N logic frames and
// writes its state as JSON (and chosen frames as PNG).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>

#include "app/headless_run.h"
#include "host/files.h"

namespace {

// Shared by printHelp and usageError, so the short form is the same in both.
constexpr const char* kUsage =
    "usage: velmora-run GAME_DIR --frames N [--input FILE] [--png-dir DIR --png-at F1,F2,...|last]\n"
    "                   [--wav FILE] [--seed N] --state FILE\n";

// Writes to standard output, as the help was asked for. The field list describes the JSON that
// main gets from HEADstateJson, so a change to that output needs a change here as well.
void printHelp() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "\nRuns the engine on the headless backend with GAME_DIR as the program folder\n"
        "for N logic frames of the virtual clock (16 ms each), then closes it as the\n"
        "window would be closed, and writes the state as JSON to FILE.\n\n"
        "  --frames N        logic frames to run (the first tick settles for 63)\n"
        "  --input FILE      scripted input (format below)\n"
        "  --png-dir DIR     folder for the PNGs, named frame-NNNNN.png\n"
        "  --png-at LIST     comma-separated frame numbers and/or 'last': the screen as\n"
        "                    presented at the end of the tick that ran that frame;\n"
        "                    'last' is the screen of the last frame run (the same file\n"
        "                    as that frame's number), and a frame the run did not\n"
        "                    reach also shows that screen\n"
        "  --wav FILE        the run's mixed sound as a WAV file: 44.1 kHz, 16-bit stereo,\n"
        "                    44.1 sample frames for every millisecond of the virtual\n"
        "                    clock from the start to the end of the shutdown (silence\n"
        "                    while no sound device is open), at most about 6 hours\n"
        "  --seed N          the seed of both random generators (0..4294967295, default 1);\n"
        "                    the run's dates and times are fixed: Tuesday 15 March 2005,\n"
        "                    00:00:00.000, in UTC and as local time\n"
        "  --state FILE      the JSON state file\n\n"
        "JSON state: exit_code (the engine's code: 26656 = 0x6820 normal end, 1 another\n"
        "instance, 59410 = 0xE812 no window, 59411 = 0xE813 start-up failed),\n"
        "start_failure (why start-up failed, for example a main script that no file\n"
        "holds or whose compiled file was refused and why; empty when it did not),\n"
        "exit_status (what the program would exit with: 0 normal end, 20 = 0x14 a\n"
        "script error ended the game, 19 = 0x13 start-up failed, ...), script_error\n"
        "(null, or {thread, script, label, why} of the error that ended the game),\n"
        "running_at_limit (the engine still ran after N frames), frames_run, registers\n"
        "(5000 integers), global_flags (3200 entries, 1 set), global_values (400),\n"
        "read_marks (how many story pages are marked read), choice_records ({page, bits}\n"
        "per used record), global_write_failed (the last write of the global data file\n"
        "failed; global flags, values, marks and records persist in GAME_DIR/ZOR_gbl.dat),\n"
        "sprites ({id, surface, x, y, visible, alpha, effect_mode, effect_params} per\n"
        "live sprite: effect_mode the mode CExtDraw gave it, -1 for none, and\n"
        "velmora-unbuilt lists the modes that draw nothing yet; effect_params the 19\n"
        "parameters of the sprite's effect record, [] without one),\n"
        "message_windows ({id, visible, x, y, text} per message window in use: its\n"
        "display object's visibility and position, and the UTF-8 text printed into it\n"
        "since it was last erased), message_boxes ({text, caption, buttons, icon,\n"
        "default (the button index Enter chooses), answer}), files_written (names\n"
        "relative to GAME_DIR), debug_output (the texts written for a developer during\n"
        "the run, the newest 256: a script error names its label and script and why a\n"
        "script was not loaded). Registers, flags, values, sprites and message windows\n"
        "are taken after the last frame, the boxes, files and texts after the shutdown.\n"
        "A failed start-up is also reported on standard error.\n\n"
        "Exit status: 0 when the run worked, whatever the engine's exit code; 1 when\n"
        "the run failed; 2 for a bad command line.\n\n",
        stdout);
    // Has to come last: the text for --input above promises its format "below".
    std::fputs(HeadlessInputHelp, stdout);
}

// Prints the reason and the short usage, and returns 2, the status for a bad command line, so that
// main can return the call itself.
int usageError(const std::string& why) {
    std::fprintf(stderr, "velmora-run: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Splits the list at commas and adds to what run already holds, so several --png-at options add
// up. "30,5,last,5" leaves pngAt as 5, 30 and sets pngLast. An empty item between commas makes the
// list bad. On false, the items before the bad one are already stored, so the caller must give up
// the run.
bool parsePngAt(const std::string& list, HeadlessRun& run) {
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        if (item == "last") {
            run.pngLast = true;
            continue;
        }
        char* end = nullptr;
        const long frame = std::strtol(item.c_str(), &end, 10);
        // For an empty item strtol stops at once on the closing NUL, which looks like a complete
        // number, hence the separate empty test. A number too large for long comes back as the
        // largest long and fails the upper limit, and that limit also makes the cast to int32_t
        // exact.
        if (item.empty() || *end != '\0' || frame < 1 || frame > 100000000) return false;
        run.pngAt.push_back(static_cast<int32_t>(frame));
    }
    // Sorting comes first because std::unique drops only equal neighbours: 5, 30, 5 becomes 5, 5,
    // 30 and then 5, 30.
    std::sort(run.pngAt.begin(), run.pngAt.end());
    run.pngAt.erase(std::unique(run.pngAt.begin(), run.pngAt.end()), run.pngAt.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    HeadlessRun run;
    std::string inputFile, stateFile, pngAt;
    // A flag of its own, because 0 is a valid frame count and so cannot stand for "not given".
    bool haveFrames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i past the value it takes, so the loop goes on with the next option; false means
        // no argument is left.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            printHelp();
            return 0;
        } else if (arg == "--frames") {
            char* end = nullptr;
            if (!value(text)) return usageError("--frames needs a number");
            const long frames = std::strtol(text.c_str(), &end, 10);
            // The whole text must be a decimal number: "12x" stops at the x and is refused. Unlike
            // in parsePngAt, 0 is allowed here, for a run without logic frames.
            if (text.empty() || *end != '\0' || frames < 0 || frames > 100000000)
                return usageError("bad frame count '" + text + "'");
            run.frames = static_cast<int32_t>(frames);
            haveFrames = true;
        } else if (arg == "--input") {
            if (!value(inputFile)) return usageError("--input needs a file");
        } else if (arg == "--png-dir") {
            if (!value(run.pngDir)) return usageError("--png-dir needs a folder");
        } else if (arg == "--png-at") {
            if (!value(pngAt) || !parsePngAt(pngAt, run)) return usageError("bad --png-at list");
        } else if (arg == "--wav") {
            if (!value(run.wavFile)) return usageError("--wav needs a file");
        } else if (arg == "--seed") {
            char* end = nullptr;
            if (!value(text)) return usageError("--seed needs a number");
            // Base 0 also accepts hexadecimal and octal, so "0x10" is 16 and "010" is 8; the frame
            // numbers are read in base 10 only.
            const unsigned long long seed = std::strtoull(text.c_str(), &end, 0);
            // strtoull accepts a minus sign and wraps the value around, so a leading one is
            // refused by its character. The limit keeps the seed within 32 bits, so the cast below
            // loses nothing.
            if (text.empty() || text[0] == '-' || *end != '\0' || seed > 0xFFFFFFFFull)
                return usageError("bad seed '" + text + "'");
            run.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--state") {
            if (!value(stateFile)) return usageError("--state needs a file");
        } else if (!arg.empty() && arg[0] == '-') {
            // Tested before the game folder, so a mistyped option is reported instead of being
            // taken for a folder. A folder whose name starts with a dash has to be given as
            // "./-name".
            return usageError("unknown option " + arg);
        } else if (run.gameDir.empty()) {
            run.gameDir = arg;
        } else {
            return usageError("more than one game folder");
        }
    }
    if (run.gameDir.empty() || !haveFrames || stateFile.empty()) return usageError("GAME_DIR, --frames and --state are needed");
    // Checked after the loop, so the two options may come in either order. A --png-dir without
    // --png-at is accepted.
    if ((run.pngLast || !run.pngAt.empty()) && run.pngDir.empty()) return usageError("--png-at needs --png-dir");
    // The engine makes the game folder the current directory: fix every path first.
    stateFile = fs::absolute(stateFile).string();
    // An empty path means that the option was not given, so it is left empty here and for the WAV
    // file instead of being turned into a real path.
    if (!run.pngDir.empty()) run.pngDir = fs::absolute(run.pngDir).string();
    if (!run.wavFile.empty()) run.wavFile = fs::absolute(run.wavFile).string();
    // The input file needs no absolute path: it is read here, before HEADrun, while the current
    // directory is still the caller's.
    if (!inputFile.empty()) {
        std::ifstream in(inputFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "velmora-run: cannot read %s\n", inputFile.c_str());
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!HEADparseInput(text.str(), run.input, error)) {
            // The first five characters of the parser's error are skipped so that the rest follows
            // the file name and colon directly. The message must be at least that long, and a
            // change to its opening words needs a change to this number.
            std::fprintf(stderr, "velmora-run: %s:%s\n", inputFile.c_str(), error.c_str() + 5);
            return 1;
        }
    }
    EngineRunState state;
    std::string error;
    const bool ran = HEADrun(run, state, error);
    // Empty registers mean that there is no state to save, so the program ends before the state
    // file is touched. A failed run that does have registers goes on, and its state is written
    // first.
    if (!ran && state.registers.empty()) {
        std::fprintf(stderr, "velmora-run: %s\n", error.c_str());
        return 1;
    }
    // Only a notice: the status stays 0 if the run itself worked, and the reason comes from the
    // same state that the JSON is made from.
    if (!state.startFailure.empty()) std::fprintf(stderr, "velmora-run: start-up failed: %s\n", state.startFailure.c_str());
    const std::string json = HEADstateJson(state);
    // The span views the bytes of json without a copy or a closing NUL, so json has to live until
    // the call returns.
    if (HOSTreplaceFile(stateFile, std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size())) != 0) {
        std::fprintf(stderr, "velmora-run: cannot write %s\n", stateFile.c_str());
        return 1;
    }
    // The run's own failure is reported only now, after its state has been saved, so the file is
    // there to look at although the status is 1.
    if (!ran) {
        std::fprintf(stderr, "velmora-run: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
