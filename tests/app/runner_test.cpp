// The headless runner: the input file format, the state it reports, and the
// two command lines (velmora-run and the program itself under SDL's dummy driver).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless_run.h"
#include "display/picture_png.h"
#include "host/bytes.h"
#include "host/clock.h"
#include "platform/dsl_wav.h"
#include "script/shared/random.h"
#include "support/game_folder.h"
#include "support/png_encode.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact for the PNG and WAV checks. A file that cannot be opened gives
// an empty string instead of an error, so callers notice it through their own content checks.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a command line; its exit status (-1 when it did not exit normally).
int runCommand(const std::string& command) {
    // The command goes through the shell, which is what lets callers use redirections, env and cd.
    // Paths are put in unquoted, so a temporary folder's name must not contain spaces or shell
    // characters.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kBin = VELMORA_BINARY_DIR;

// Runs the game in-process for `frames` logic frames with the other settings
// of `run`; a run that could not be made fails the test.
EngineRunState runGame(const fs::path& game, int32_t frames, HeadlessRun run = {}) {
    // The folder and frame count passed as arguments replace whatever the caller left in these two
    // fields of its settings.
    run.gameDir = game.string();
    run.frames = frames;
    EngineRunState state;
    std::string error;
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed run is
    // recorded and the state is still returned. Callers use at() or size checks before they rely
    // on its contents.
    EXPECT_TRUE(HEADrun(run, state, error)) << error;
    return state;
}

TEST(InputFile, ParsesEveryEventKind) {
    const char* text =
        "# a comment\n"
        "0 box yes\n"
        "3 key down 0x1C   # Enter\n"
        "3 key up 28\n"
        "4 mouse move 400 -3\n"
        "4 mouse down right\n"
        "4 mouse up 4\n"
        "5 wheel -2\n"
        "6 joy 1 axis 2 65535\n"
        "6 joy 0 button 15 down\n"
        "7 syskey 0x3E\n"
        "8 close\n"
        "8 terminate\n"
        "\n"
        "9 activate 0\n";
    std::vector<ScriptedEvent> events;
    std::string error;
    ASSERT_TRUE(HEADparseInput(text, events, error)) << error;
    using K = HostEventKind;
    using T = ScriptedEvent::Target;
    struct Expect {
        int32_t frame;
        T target;
        K kind;
        int32_t a, b, c;
    };
    // One row per event line; comment and blank lines give none. Keys may be hexadecimal or
    // decimal, and buttons a name or a number (right becomes 1, 4 stays 4), with the second value
    // 1 for down and 0 for up. A wheel step counts 120, so -2 becomes -240. Note that the word
    // close maps to CloseCommand and terminate to Close.
    const Expect expected[] = {
        {0, T::Box, K::Quit, 0, 0, 0},
        {3, T::Device, K::KeyDown, 0x1C, 0, 0},    {3, T::Device, K::KeyUp, 28, 0, 0},
        {4, T::Device, K::MouseMove, 400, -3, 0},  {4, T::Device, K::MouseButton, 1, 1, 0},
        {4, T::Device, K::MouseButton, 4, 0, 0},   {5, T::Both, K::Wheel, -240, 0, 0},
        {6, T::Device, K::JoyAxis, 1, 2, 65535},   {6, T::Device, K::JoyButton, 0, 15, 1},
        {7, T::Window, K::SysKey, 0x3E, 0, 0},     {8, T::Window, K::CloseCommand, 0, 0, 0},
        {8, T::Window, K::Close, 0, 0, 0},         {9, T::Window, K::ActivateApp, 0, 0, 0},
    };
    // The count must match before the loop, which indexes the expected rows by event number.
    ASSERT_EQ(events.size(), std::size(expected));
    EXPECT_EQ(events[0].answer, BoxAnswer::Yes);
    for (size_t i = 0; i < events.size(); ++i) {
        const Expect& x = expected[i];
        EXPECT_EQ(events[i].frame, x.frame) << i;
        EXPECT_EQ(events[i].target, x.target) << i;
        // A box line carries an answer, not a device event, so the kind and values in its row are
        // only fillers and are not compared.
        if (x.target == T::Box) continue;
        EXPECT_EQ(events[i].event.kind, x.kind) << i;
        EXPECT_EQ(events[i].event.a, x.a) << i;
        EXPECT_EQ(events[i].event.b, x.b) << i;
        EXPECT_EQ(events[i].event.c, x.c) << i;
    }
}

TEST(InputFile, RejectsBadLinesWithTheirNumber) {
    // Several lines sit just outside a range: keys 0 and 256, mouse button 5, joystick 2. Others
    // have a missing value, an unknown word, or something left over after a valid start, as in
    // "close now" and "12x".
    const char* bad[] = {
        "x key down 1", "-1 close", "1 key down 0", "1 key down 256", "1 key press 3", "1 mouse down 5",
        "1 mouse move 3", "1 joy 2 axis 0 0", "1 joy 0 axis 0 70000", "1 box maybe", "1 close now", "1 fly",
        "1", "1 key down 12x",
    };
    for (const char* line : bad) {
        std::vector<ScriptedEvent> events;
        std::string error;
        EXPECT_FALSE(HEADparseInput(std::string("2 close\n") + line + "\n", events, error)) << line;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << " -> " << error;
    }
}

TEST(Runner, EmptyGameFolderReportsTheStartFailureInJson) {
    TempDir game, out;
    const fs::path state = out.path() / "state.json";
    // The runner exits with 0 even though the game could not start: the run itself was made, and
    // the failure is data in the state file.
    ASSERT_EQ(runCommand(kBin + "/velmora-run " + game.path().string() + " --frames 5 --png-dir " +
                         out.path().string() + " --png-at 2,last --state " + state.string()),
              0);
    const std::string json = readFile(state);
    // 59411 is 0xE813, the same code the refused main script gives further down.
    EXPECT_NE(json.find("\"exit_code\": 59411,"), std::string::npos);
    for (const char* key : {"\"registers\": [", "\"global_flags\": [", "\"global_values\": [", "\"sprites\": [",
                            "\"message_windows\": []", "\"message_boxes\": [", "\"files_written\": ["})
        EXPECT_NE(json.find(key), std::string::npos) << key;
    // Counts the commas up to the next closing bracket and adds one. This works only for a flat
    // array of plain values, and an empty array would count as 1.
    auto arrayLength = [&](const char* key) {
        const size_t start = json.find(key), end = json.find(']', start);
        return std::count(json.begin() + static_cast<ptrdiff_t>(start), json.begin() + static_cast<ptrdiff_t>(end),
                          ',') + 1;
    };
    EXPECT_EQ(arrayLength("\"registers\""), 5000);
    EXPECT_EQ(arrayLength("\"global_flags\""), 3200);
    EXPECT_EQ(arrayLength("\"global_values\""), 400);
    // Frame 2 was asked for but not reached, and its picture is written all the same.
    EXPECT_TRUE(fs::exists(out.path() / "frame-00002.png"));
    EXPECT_TRUE(fs::exists(out.path() / "frame-00000.png"));  // "last": no frame ran
}

TEST(Runner, CommandLineErrorsAndHelp) {
    TempDir game;
    const std::string run = kBin + "/velmora-run ";
    const std::string quiet = " >/dev/null 2>&1";
    EXPECT_EQ(runCommand(run + "--help" + quiet), 0);
    const fs::path help = game.path() / "help.txt";
    ASSERT_EQ(runCommand(run + "--help >" + help.string()), 0);
    EXPECT_NE(readFile(help).find("message_windows ({id, visible, x, y, text}"), std::string::npos);
    // Status 2 stands for a command line that cannot be understood, and status 1 for a well-formed
    // one whose run could not be made.
    EXPECT_EQ(runCommand(run + game.path().string() + " --frames 3" + quiet), 2);             // no --state
    EXPECT_EQ(runCommand(run + game.path().string() + " --frames x --state s" + quiet), 2);
    // A frame to save is named here without a folder to save it in.
    EXPECT_EQ(runCommand(run + game.path().string() + " --frames 3 --png-at 1 --state s" + quiet), 2);
    EXPECT_EQ(runCommand(run + game.path().string() + " --frames 3 --bogus --state s" + quiet), 2);
    // Seeds are unsigned 32-bit numbers: 4294967296 is one past the largest, and -1 must not wrap
    // round to it.
    for (const char* seed : {"-1", "4294967296", "x", "12y"})
        EXPECT_EQ(runCommand(run + game.path().string() + " --frames 3 --seed " + seed + " --state s" + quiet), 2) << seed;
    EXPECT_EQ(runCommand(run + (game.path() / "none").string() + " --frames 3 --state " +
                         (game.path() / "s.json").string() + quiet),
              1);
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the runner reads it.
    std::ofstream(game.path() / "in.txt") << "1 dance\n";
    EXPECT_EQ(runCommand(run + game.path().string() + " --frames 3 --input " + (game.path() / "in.txt").string() +
                         " --state " + (game.path() / "s.json").string() + quiet),
              1);
}

TEST(Runner, SeedChoosesWhatBothGeneratorsDraw) {
    TempDir game;
    writeGameScript(game.path(), "system", "@100 = %Random(1000000)\n@101 = %Random2(1000000)\n");
    // Makes a complete run with the given seed and returns the first number drawn from each
    // generator.
    auto draws = [&](uint32_t seed) {
        HeadlessRun run;
        run.seed = seed;
        const EngineRunState state = runGame(game.path(), 5, run);
        return std::make_pair(state.registers.at(100), state.registers.at(101));
    };
    for (const uint32_t seed : {1u, 2u, 0xFFFFFFFFu}) {
        // The expected numbers come from the engine's own generators, seeded by hand in this
        // process: one through its state field, the other through its init function. Both are
        // drawn before the runs, so a run cannot disturb them.
        gRandom.RandomState2 = seed;
        const auto want = static_cast<int32_t>(RNDrand(1000000));
        RNDmtInit(seed);
        const auto want2 = static_cast<int32_t>(RNDmtMod(1000000));
        EXPECT_EQ(draws(seed), std::make_pair(want, want2)) << seed;
        // A second run with the same seed must start the sequences afresh and not go on from where
        // the first run left them.
        EXPECT_EQ(draws(seed), std::make_pair(want, want2)) << seed << ", again";
    }
}

// A game that shows a red picture and then either runs on or, with `frames`
// > 0, ends by itself after that many frames.
void writeRedGame(const fs::path& dir, int endAfter) {
    writeGameFile(dir, "Graph/red.png", makePng(16, 16, [](int, int) { return 0xFFFF0000u; }));
    // The 16 by 16 picture is placed at 8, 8 and so covers 8 to 23 in both directions, which
    // includes the pixel that showsRed samples.
    std::string source = ":start\nLoadPic 10, \"red\"\nCMake 1, 10, 0, 0, 16, 16, 8, 8, 0, 0\nCShow 1, 1\n";
    // With a positive count the script runs off its end after the wait, which ends the game;
    // otherwise it loops until the frame limit.
    source += endAfter > 0 ? "Wait " + std::to_string(endAfter) + "\n" : ":idle\nWait 1\nJump \"idle\"\n";
    writeGameScript(dir, "system", source);
}

// Red at the picture's place in a saved frame.
bool showsRed(const fs::path& png) {
    const std::string bytes = readFile(png);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The buffer is sized for an 800 by 600 frame with four bytes per pixel, so the saved picture
    // has to have that size.
    std::vector<uint8_t> pixels(800 * 600 * 4);
    if (PNGdecode(pixels.data(), 4, 800 * 4, data, bytes.size()) != 1) return false;
    // Pixel 10, 10 starts at byte (10 * 800 + 10) * 4 = 32040.
    const size_t at = (10 * 800 + 10) * 4;  // B, G, R, A
    return pixels[at] == 0 && pixels[at + 1] == 0 && pixels[at + 2] == 0xFF;
}

TEST(Runner, LastPngIsTheScreenOfTheLastFrameRun) {
    struct Case {
        const char* name;
        int endAfter;                // 0: still running at the frame limit
        std::vector<int32_t> pngAt;
        int32_t lastFrame;           // the frame "last" names
    };
    // The second row names frame 80 twice and asks for the last frame as well, three requests that
    // must give one file.
    const Case cases[] = {
        {"at the limit", 0, {}, 80},
        {"at the limit, also asked by number", 0, {80, 80}, 80},
        {"ended by itself", 70, {}, 0},  // the frame count it reached is read from the run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir game, pngs, byNumber;
        writeRedGame(game.path(), c.endAfter);
        HeadlessRun run;
        run.pngDir = pngs.path().string();
        run.pngAt = c.pngAt;
        run.pngLast = true;
        EngineRunState state = runGame(game.path(), 80, run);
        // A lastFrame of 0 means the number is not known beforehand, so the count reached by the
        // run is used.
        const int32_t last = c.lastFrame ? c.lastFrame : state.framesRun;
        if (!c.lastFrame) {
            EXPECT_LT(state.framesRun, 80);
        }
        ASSERT_EQ(state.pngsWritten.size(), 1u) << "written once";
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05d.png", last);
        EXPECT_EQ(state.pngsWritten[0], (pngs.path() / name).string());
        EXPECT_TRUE(showsRed(pngs.path() / name)) << "not the screen after the shutdown";

        // The same run saving that frame by its number gives the same file.
        if (c.endAfter) continue;
        // The comparison run writes to its own folder, so its file cannot replace the one it is
        // compared with.
        run.pngDir = byNumber.path().string();
        run.pngAt = {last};
        run.pngLast = false;
        runGame(game.path(), 80, run);
        EXPECT_EQ(readFile(byNumber.path() / name), readFile(pngs.path() / name));
    }
}

TEST(Runner, WavHoldsTheMixedSoundOfTheWholeRun) {
    TempDir game, out;
    std::vector<int16_t> ramp;
    // The samples run from 7 to 28000, which fits 16 bits. None is zero, so the first non-zero
    // output sample marks the exact start, and as each value differs from the next, a dropped or
    // repeated sample shows.
    for (int i = 1; i <= 4000; ++i) ramp.push_back(static_cast<int16_t>(7 * i));
    // The effect has the output's own rate of 44100, so its samples can be compared one for one
    // with the mixed sound.
    writeGameFile(game.path(), "Sound/SEramp.wav", wav::pcm(1, 44100, 16, wav::samples16(ramp)));
    writeGameScript(game.path(), "system",
                    ":start\nWait 70\nPcmPlay 1, \"SEramp\", -1, 0, 100, 100\n:idle\nWait 1\nJump \"idle\"\n");
    HeadlessRun run;
    run.wavFile = (out.path() / "run.wav").string();
    runGame(game.path(), 100, run);
    const std::string file = readFile(run.wavFile);
    ASSERT_GE(file.size(), 44u);
    const auto* b = reinterpret_cast<const uint8_t*>(file.data());
    EXPECT_EQ(file.compare(0, 4, "RIFF"), 0);
    // The RIFF size leaves out the eight bytes of the tag and the size field itself.
    EXPECT_EQ(loadU32(b + 4), file.size() - 8);
    EXPECT_EQ(file.compare(8, 8, "WAVEfmt "), 0);
    EXPECT_EQ(loadU16(b + 20), 1);       // PCM
    EXPECT_EQ(loadU16(b + 22), 2);       // stereo
    EXPECT_EQ(loadU32(b + 24), 44100u);
    EXPECT_EQ(loadU16(b + 34), 16);
    EXPECT_EQ(file.compare(36, 4, "data"), 0);
    // 44.1 frames for every millisecond the run's virtual clock moved.
    EXPECT_EQ(loadU32(b + 40), uint64_t{HOSTticks()} * 441 / 10 * 4);
    // The sound data follows the 44-byte header directly and runs to the end of the file, with no
    // further chunk after it.
    EXPECT_EQ(loadU32(b + 40), file.size() - 44);

    // The effect is heard whole, in both channels, after silence.
    std::vector<int16_t> left;
    // Each step is one stereo frame of two 16-bit samples. Both sides must be equal, so keeping
    // the left one is enough for the checks below.
    for (size_t at = 44; at + 4 <= file.size(); at += 4) {
        EXPECT_EQ(loadI16(b + at), loadI16(b + at + 2));
        left.push_back(loadI16(b + at));
    }
    const auto first = std::find_if(left.begin(), left.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(first, left.end());
    EXPECT_GT(first - left.begin(), 44100 / 10) << "nothing plays in the first 100 ms (the settle tick and 6 more)";
    // This has to be fatal: the comparison below reads 4000 samples from the start point and would
    // run past the end of a shorter recording.
    ASSERT_GE(left.end() - first, 4000);
    EXPECT_TRUE(std::equal(ramp.begin(), ramp.end(), first));
    EXPECT_TRUE(std::all_of(first + 4000, left.end(), [](int16_t v) { return v == 0; }));
}

TEST(Runner, WavThatCannotBeWrittenFailsTheRunAndLeavesNothing) {
    TempDir game, out;
    writeGameScript(game.path(), "system", ":start\n@100 = 1\n");
    HeadlessRun run;
    run.gameDir = game.path().string();
    run.frames = 10;
    // The folder "missing" is not created, so the WAV file cannot be opened.
    run.wavFile = (out.path() / "missing" / "run.wav").string();
    EngineRunState state;
    std::string error;
    // HEADrun is called directly because runGame would count the expected failure as a test
    // failure.
    EXPECT_FALSE(HEADrun(run, state, error));
    EXPECT_EQ(error, "cannot write " + run.wavFile);
    EXPECT_EQ(state.registers.at(100), 1) << "the run itself ran";
    // Neither the missing folder nor a partial file may be left behind.
    EXPECT_TRUE(fs::is_empty(out.path()));
}

TEST(Runner, GlobalFlagsValuesAndMarksSetInOneRunAreThereInTheNext) {
    TempDir game;
    // Each run reads what the last one left, then counts itself in value 50.
    writeGameScript(game.path(), "system",
                    ":start\nIGblFlgGet 200, 100\nIGblValGet 201, 50, 1\nISaveGbl\nIGblFlgSet 100\n"
                    "@202 = @201 + 1\nIGblValSet 50, 202, 1\n:idle\nWait 1\nJump \"idle\"\n");
    // The script reads flag 100 and value 50 before setting them, so the first run sees zeros and
    // leaves 1 in both. The second run reads those ones and raises value 50 to 2.
    const EngineRunState first = runGame(game.path(), 3);
    EXPECT_EQ(first.registers.at(200), 0);
    EXPECT_EQ(first.registers.at(201), 0);
    EXPECT_EQ(first.globalValues.at(50), 1);
    EXPECT_EQ(std::count(first.filesWritten.begin(), first.filesWritten.end(), "ZOR_gbl.dat"), 1)
        << "the changes of one frame are written once";
    const EngineRunState second = runGame(game.path(), 3);
    EXPECT_EQ(second.registers.at(200), 1);
    EXPECT_EQ(second.registers.at(201), 1);
    EXPECT_EQ(second.globalValues.at(50), 2);
    EXPECT_EQ(second.globalFlags.at(100), 1);
    EXPECT_EQ(second.globalFlags.at(21), 1) << "the start-up defaults were written with the rest";
    // The text spans several lines, so this also fixes the order and layout of these neighbouring
    // keys in the JSON.
    const std::string json = HEADstateJson(second);
    EXPECT_NE(json.find("\"read_marks\": 0,\n  \"choice_records\": [],\n  \"global_write_failed\": false"),
              std::string::npos);
}

TEST(Runner, ScriptedAnswersAnswerTheScriptsMessageBoxes) {
    TempDir game;
    writeGameScript(game.path(), "system",
                    ":start\nMsgBox 0x10303, 0, 310\nMsgBox 0x201, 0, 311\n:idle\nWait 1\nJump \"idle\"\n");
    HeadlessRun run;
    std::string error;
    // There is one scripted answer for two boxes: the first box uses it up, and the second has to
    // fall back to its default button.
    ASSERT_TRUE(HEADparseInput("0 box no\n", run.input, error)) << error;
    const EngineRunState state = runGame(game.path(), 2, run);
    EXPECT_EQ(state.registers.at(310), 0x4000000);  // No
    EXPECT_EQ(state.registers.at(311), 0x1000000);  // unanswered: the default button, OK
    const std::string json = HEADstateJson(state);
    // The first box's description is matched as one piece, so its flags must be decoded into names
    // and its answer recorded beside them.
    EXPECT_NE(json.find("\"caption\": \"Velmora\", \"buttons\": \"yes_no\", \"icon\": \"exclamation\", "
                        "\"default\": 1, \"answer\": \"no\""),
              std::string::npos)
        << json;
}

TEST(Program, StartsUnderSdlFromALinkInTheGameFolderAndSaysWhyItEnds) {
    TempDir game;
    // Starting through a link tells the two candidate folders apart: the link lies in the game
    // folder, the real program in the build folder.
    fs::create_symlink(kBin + "/velmora", game.path() / "velmora");
    const fs::path err = game.path() / "err.txt";
    // Its own runtime folder, so the per-user instance lock meets no other test.
    const int status = runCommand("env -u VELMORA_HOST SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" +
                                  game.path().string() + " " + (game.path() / "velmora").string() + " 2>" + err.string());
    // An exit status keeps only the low byte, and 0x13 is the low byte of the start failure code
    // 0xE813.
    EXPECT_EQ(status, 0x13);
    const std::string message = readFile(err);
    EXPECT_NE(message.find("\"system.gks\""), std::string::npos) << message;
    EXPECT_NE(message.find(game.path().string()), std::string::npos) << message;  // the link's folder
}

// Compiles `source` into ScrBin/<base>.gkx and spoils its command-table signature.
void writeRefusedScript(const fs::path& dir, const std::string& base, const std::string& source) {
    // The script is compiled normally first, so that the signature is the one thing wrong with the
    // result.
    writeGameScript(dir, base, source);
    const fs::path path = dir / "ScrBin" / (base + ".gkx");
    std::string bytes = readFile(path);
    // An exclusive or with a non-zero value changes the byte whatever it held, so the spoiled
    // signature cannot match by chance.
    bytes[4] ^= 0x55;
    // The whole file is written back, and the temporary stream closes it before the function
    // returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(Runner, RefusedScriptsAreReportedAsRefusedWithTheReason) {
    const std::string refused = "its compiled form was refused: it was compiled for another command table";
    {
        TempDir game;
        writeRefusedScript(game.path(), "system", ":start\n@100 = 1\n");
        const EngineRunState state = runGame(game.path(), 5);
        // The exit code is the same as for a missing main script, so only the failure text tells a
        // refused script from an absent one.
        EXPECT_EQ(state.exitCode, 0xE813);
        EXPECT_NE(state.startFailure.find("\"system.gks\": " + refused), std::string::npos) << state.startFailure;
        // The script was found, so the message must not give the reason used for one that could
        // not be found.
        EXPECT_EQ(state.startFailure.find("no archive"), std::string::npos) << state.startFailure;
        const std::string json = HEADstateJson(state);
        EXPECT_NE(json.find("\"start_failure\": \"the main script"), std::string::npos) << json.substr(0, 300);
    }
    // A script called during the run: its box as before, and the debugger
    // output says which label of which file, and why.
    TempDir game;
    // The main script itself is sound and calls a label in another file, so the refusal happens
    // while the game is running and is not a start failure.
    writeGameScript(game.path(), "system", ":start\nExtCall \"other\", \"go\"\n@100 = 1\n");
    writeRefusedScript(game.path(), "other", ":go\nReturn\n");
    const EngineRunState state = runGame(game.path(), 5);
    EXPECT_TRUE(state.startFailure.empty()) << state.startFailure;
    ASSERT_FALSE(state.messageBoxes.empty());
    // The box shown to the player keeps its short text; the label, file and reason go to the debug
    // output checked below.
    EXPECT_EQ(state.messageBoxes[0].text, "ExtLabel file not found.\n");
    const std::string line = "ExtLabel file not found: label \"go\" of \"other.gks\": " + refused;
    EXPECT_TRUE(std::any_of(state.debugOutput.begin(), state.debugOutput.end(),
                            [&](const std::string& t) { return t.rfind(line, 0) == 0; }))
        << ::testing::PrintToString(state.debugOutput);
    EXPECT_NE(HEADstateJson(state).find("\"debug_output\": [\"ExtLabel file not found: label"), std::string::npos);
}

// The program under SDL's dummy drivers with its own runtime folder, so that
// the per-user instance lock meets no other test; its exit status.
int runProgram(const fs::path& runtime, const std::string& arguments, const fs::path& err) {
    // The arguments go in unquoted, so one string can hold several of them. The error file is
    // overwritten on each call, so reading it afterwards shows the latest run only.
    return runCommand("env -u VELMORA_HOST SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" +
                      runtime.string() + " " + kBin + "/velmora " + arguments + " >/dev/null 2>" + err.string());
}

TEST(Program, RunsTheGameFolderItIsGiven) {
    TempDir game, runtime;
    const fs::path err = runtime.path() / "err.txt";
    // The folder is still empty here, so the message must name it as the place that was searched.
    EXPECT_EQ(runProgram(runtime.path(), game.path().string(), err), 0x13) << "no main script there";
    EXPECT_NE(readFile(err).find(game.path().string()), std::string::npos) << readFile(err);
    // A main script that asks to quit at once ends the program normally; a
    // relative path names the same folder.
    writeRefusedScript(game.path(), "system", "@100 = 1\n");
    EXPECT_EQ(runProgram(runtime.path(), game.path().string(), err), 0x13);
    EXPECT_NE(readFile(err).find("\"system.gks\": its compiled form was refused: it was compiled for another"),
              std::string::npos)
        << readFile(err);
    writeGameScript(game.path(), "system", ":start\n@10 = 1\n:idle\nWait 1\nJump \"idle\"\n");
    EXPECT_EQ(runProgram(runtime.path(), game.path().string(), err), 0) << readFile(err);
    // The shell changes to the parent folder and passes just the folder's last name, so the
    // program has to resolve it against its working directory.
    EXPECT_EQ(runCommand("cd " + game.path().parent_path().string() + " && env -u VELMORA_HOST SDL_VIDEODRIVER=dummy "
                         "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + runtime.path().string() + " " + kBin + "/velmora " +
                         game.path().filename().string() + " 2>/dev/null"),
              0);
}

TEST(Program, HelpAndCommandLineErrors) {
    TempDir runtime;
    const fs::path err = runtime.path() / "err.txt";
    EXPECT_EQ(runCommand(kBin + "/velmora --help > " + (runtime.path() / "help.txt").string()), 0);
    const std::string help = readFile(runtime.path() / "help.txt");
    EXPECT_NE(help.find("usage: velmora [GAME_DIR]"), std::string::npos) << help;
    EXPECT_NE(help.find("Only one instance runs at a time"), std::string::npos) << help;
    struct Case {
        std::string arguments, why;
    };
    // The second row gives the same existing folder twice, so the number of folders is at fault
    // and not the path.
    const Case cases[] = {
        {(runtime.path() / "none").string(), "no such game folder"},
        {runtime.path().string() + " " + runtime.path().string(), "more than one game folder"},
        {"--fullscreen", "unknown option --fullscreen"},
    };
    for (const Case& c : cases) {
        // A bad command line gives 2, apart from the 0x13 of a folder that holds no usable main
        // script.
        EXPECT_EQ(runProgram(runtime.path(), c.arguments, err), 2) << c.arguments;
        EXPECT_NE(readFile(err).find(c.why), std::string::npos) << readFile(err);
    }
}

// SIGTERM and SIGINT close the program as its window would be closed: the
// shutdown runs and the process ends normally, not killed by the signal.
TEST(Program, TerminationSignalsRunTheShutdown) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        TempDir game, runtime;
        writeGameScript(game.path(), "system", ":start\n:idle\nWait 1\nJump \"idle\"\n");
        // These strings must be named variables: argv and envp below keep pointers into them,
        // which have to stay valid until the program is spawned.
        const std::string program = kBin + "/velmora", folder = game.path().string();
        const std::string host = "VELMORA_HOST=headless", xdg = "XDG_RUNTIME_DIR=" + runtime.path().string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
        // This is the child's whole environment. Nothing is inherited from the test, so the
        // headless host is chosen whatever the caller has set.
        char* envp[] = {const_cast<char*>(host.c_str()), const_cast<char*>(xdg.c_str()), nullptr};
        // The program runs its engine once its instance lock appears in the
        // runtime folder; its handlers are set before.
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        // The watch is in place before the program is spawned; set up afterwards, it could miss
        // the lock file and wait out the full minute.
        ASSERT_GE(inotify_add_watch(watch, runtime.path().c_str(), IN_CREATE), 0);
        pid_t child = 0;
        // The program is spawned without a shell, so the process id is its own and the signal
        // reaches it directly. A failure is returned as an error number, hence the comparison with
        // 0.
        ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp), 0);
        pollfd lockMade{watch, POLLIN, 0};
        // The result is 1 once a file has been created in the runtime folder, and 0 if a minute
        // passes without one.
        const bool running = poll(&lockMade, 1, 60000) == 1;
        close(watch);
        EXPECT_TRUE(running) << "no instance lock within a minute";
        // The script idles without end, so a child that did not get ready is killed outright;
        // otherwise the wait below could block for good.
        ASSERT_EQ(kill(child, running ? sig : SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A signal that ended the process by its default action would fail WIFEXITED, so this
        // passes only for a normal exit with status 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "killed by the signal" : "exit status " + std::to_string(WEXITSTATUS(status)));
    }
}

}  // namespace
