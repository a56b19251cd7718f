// Running the engine in-process on the headless backend: a game folder as the
// program folder, N logic frames of the virtual clock, scripted input applied
// at given frames, PNGs of the presented screen, and the engine's state at the
// end (registers, global flags and values, sprites, message boxes, files
// written). The velmora-run command line and the engine tests both use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/clock.h"
#include "host/events.h"
#include "host/message_box.h"
#include "script/script_error.h"

// One line of an input file: at `frame` (0 = before start-up, F = just before
// logic frame F), a window or device event, or an answer for the next box.
struct ScriptedEvent {
    int32_t frame = 0;
    enum class Target { Window, Device, Both, Box } target = Target::Window;
    HostEvent event;
    BoxAnswer answer = BoxAnswer::Ok;
};

// The input file format, as --help shows it.
extern const char* const HeadlessInputHelp;

// Parses an input file; false with "line N: ..." in `error` on a bad line.
bool HEADparseInput(std::string_view text, std::vector<ScriptedEvent>& events, std::string& error);

struct HeadlessRun {
    std::string gameDir;                // the program folder
    int32_t frames = 0;                 // logic frames to run
    std::vector<ScriptedEvent> input;
    std::string pngDir;                 // where frame PNGs go ("frame-00012.png")
    std::vector<int32_t> pngAt;         // frames whose screen is saved
    bool pngLast = false;               // also save the screen of the last frame run
    uint32_t seed = HeadlessDefaultSeed;  // what both random generators are seeded with
    std::string wavFile;                // where the run's sound is recorded (empty: nowhere)
};

struct SpriteState {
    int32_t id, surface, x, y, visible, alpha;
    int32_t effectMode = -1;            // the effect mode, -1 none
    std::vector<int32_t> effectParams;  // parameters 0..18 of its effect record; empty without one
};

// A message window record in use: its id, its display object's visibility and
// position (0 when it has none) and the text printed into it since it was
// last erased (UTF-8).
struct MessageWindowState {
    int32_t id, visible, x, y;
    std::string text;
};

struct EngineRunState {
    int32_t exitCode = 0;               // WinMain's code (0x6820 normal end, 0xE813 ...)
    std::string startFailure;           // why start-up failed, in plain words (empty: it did not)
    int32_t exitStatus = 0;             // the program's exit status for it (0, 1, 0x13, 0x14 ...)
    ScriptError scriptError;            // the script error that ended the game (set false: none)
    bool runningAtLimit = false;        // the engine still ran after the last frame and was closed
    int32_t framesRun = 0;              // logic frames run
    std::vector<int32_t> registers;     // 5000 cells, as at the end of the last frame
    std::vector<int32_t> globalFlags;   // 3200 entries, 1 set, 0 clear
    std::vector<int32_t> globalValues;  // 400 values
    int32_t readMarks = 0;              // pages marked read
    std::vector<std::pair<uint32_t, uint32_t>> choiceRecords;  // {page, bits} of the used records
    bool globalWriteFailed = false;     // the last write of the global data file failed
    std::vector<SpriteState> sprites;   // every live sprite, by id
    std::vector<MessageWindowState> messageWindows;  // the records in use, in table order
    std::vector<ShownBox> messageBoxes; // shown during the run
    std::vector<std::string> filesWritten;
    std::vector<std::string> debugOutput;  // the debugger texts written during the run (the newest 256)
    std::vector<std::string> pngsWritten;
};

// Runs the engine: every module is reset first (APPresetEngine), then WinMain runs until
// the engine ends or `frames` logic frames have run; a still-running engine is
// then told to close (its shutdown runs). The state is taken after the last
// frame, the files written after the shutdown. False with `error` only when
// the run itself could not be made (no such folder, a PNG or the WAV file not
// written).
bool HEADrun(const HeadlessRun& run, EngineRunState& state, std::string& error);
// The state as the JSON object velmora-run writes.
std::string HEADstateJson(const EngineRunState& state);
