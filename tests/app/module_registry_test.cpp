// The registry of module state: after a busy in-process run the engine reset
// puts every registered record back to a fresh one, a second run starts from
// the defaults (the voice tables, the master volumes and the music among
// them) whatever the first one left, and no writable object of the engine's
// libraries lives outside a registered record but those listed with a reason.
#include "app/module_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "fpk_writer.h"
#include "platform/dsl_wav.h"
#include "platform/media/sound.h"
#include "platform/media/voices.h"
#include "script/compiler.h"
#include "support/fresh_engine.h"
#include "support/game_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A game folder whose main script is `source` (an endless wait is added), with
// two loose sounds.
void packGame(const fs::path& dir, const std::string& source) {
    const std::string text = ":start\n" + source + "\n:idle\nWait 1000\nJump \"idle\"\n";
    std::vector<uint8_t> image;
    std::vector<CompileError> errors;
    ASSERT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, image, &errors), 1)
        << (errors.empty() ? "" : errors[0].message + " line " + std::to_string(errors[0].line));
    std::vector<uint8_t> archive;
    std::string error;
    ASSERT_TRUE(FPKbuild("ScrBin\\", {{"SYSTEM.GKX", image}}, archive, error)) << error;
    ASSERT_TRUE(FPKsaveFile((dir / "ZOR_Sys.fpk").string(), archive, error)) << error;
    const auto tone = wav::pcm(1, 44100, 16, wav::samples16(std::vector<int16_t>(4410, 900)));
    wav::write(dir / "SEbeep.wav", tone);
    wav::write(dir / "v01.wav", tone);
}

// Touches what carried over between runs before every module had a reset.
const char* const kBusyScript =
    "SeMVol 40, 60\n"
    "VoiceMVol 30, 20\n"
    "BgmMVol 10, 90\n"
    "VoiceChrSet 5, 21, 1, 2, 3, 4, 5, \"a\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\", \"h\"\n"
    "VoiceInit \"first\", \"second\", 1, 2, 3, 4\n"
    "SysVoice 1, 3, 2, 1, 1, \"v01\"\n"
    "PcmPlay 3, \"SEbeep\", -1, 0, 100, 100\n"
    "MPlay 0, \"SEbeep\", -1, 0, 100, 100\n"
    "@100 = 7\n";

class ModuleStates : public EngineTest {};

TEST_F(ModuleStates, EveryRecordIsFreshAfterTheEngineResetThatFollowsABusyRun) {
    TempDir game;
    packGame(game.path(), kBusyScript);
    const EngineRunState first = runGame(game.path(), 5);
    ASSERT_TRUE(first.runningAtLimit);
    ASSERT_EQ(first.registers[100], 7);
    // The run left its marks, which nothing but the reset takes away.
    EXPECT_FALSE(gSound == SoundState{});
    EXPECT_FALSE(gVoices == VoiceState{});

    APPresetEngine();
    std::set<std::string> names;
    for (const ModuleState& m : APPmoduleStates()) {
        EXPECT_TRUE(names.insert(m.record).second) << m.record << " is listed twice";
        if (m.atStart) {
            EXPECT_TRUE(m.atStart()) << m.record << " keeps what the run left";
        }
    }
}

// What a run that reads the voice tables and plays sounds through all three
// master volumes leaves: its registers, its recorded sound and the voice record.
struct ReaderRun {
    EngineRunState state;
    std::vector<char> wav;
    std::unique_ptr<VoiceState> voices;
    std::array<int32_t, 6> masterVolumes;
};

ReaderRun runReader(const fs::path& game, const fs::path& wavFile) {
    HeadlessRun run;
    run.gameDir = game.string();
    run.frames = 70;
    run.wavFile = wavFile.string();
    ReaderRun r;
    std::string error;
    EXPECT_TRUE(HEADrun(run, r.state, error)) << error;
    std::ifstream in(wavFile, std::ios::binary);
    r.wav.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    r.voices = std::make_unique<VoiceState>(gVoices);
    r.masterVolumes = gSound.MasterVolumes;
    return r;
}

TEST_F(ModuleStates, ASecondRunStartsFromTheDefaults) {
    TempDir busy, reader, out;
    packGame(busy.path(), kBusyScript);
    // Character 5's voice flag and first name, system voice 3/2 played, and a
    // sound effect, a voice and music that the master volumes scale.
    packGame(reader.path(),
             "VoiceChrGet 10, 5, 0\nVoiceChrGet 11, 5, 16\nSysVoice 16, 7, 3, 2, 20\n"
             "PcmPlay 3, \"SEbeep\", -1, 0, 100, 100\nPcmPlay 4, \"v01\", -1, 0, 100, 100\n"
             "MPlay 0, \"SEbeep\", -1, 0, 100, 100\n@30 = 1\n");
    const ReaderRun fresh = runReader(reader.path(), out.path() / "fresh.wav");
    runGame(busy.path(), 5);
    const ReaderRun second = runReader(reader.path(), out.path() / "second.wav");

    ASSERT_EQ(second.state.registers[30], 1);
    for (int n : {10, 11, 20}) EXPECT_EQ(second.state.registers[n], fresh.state.registers[n]) << "register " << n;
    EXPECT_EQ(second.state.registers[10], 0);
    EXPECT_EQ(second.state.registers[20], 0);
    // The master volumes: what the second run plays sounds as the first did.
    EXPECT_EQ(second.masterVolumes, SoundState{}.MasterVolumes);
    ASSERT_GT(fresh.wav.size(), 44u);
    EXPECT_TRUE(std::any_of(fresh.wav.begin() + 44, fresh.wav.end(), [](char b) { return b != 0; }))
        << "the reader's sounds were not heard";
    EXPECT_TRUE(second.wav == fresh.wav) << "the second run sounds otherwise";
    // The voice tables the busy run filled.
    EXPECT_TRUE(second.voices->VoiceCharacters == fresh.voices->VoiceCharacters) << "the character table";
    EXPECT_TRUE(second.voices->VoiceInitTexts == fresh.voices->VoiceInitTexts) << "the VoiceInit texts";
    EXPECT_EQ(second.voices->VoiceInitInts, fresh.voices->VoiceInitInts);
    EXPECT_TRUE(second.voices->SysVoiceTable == fresh.voices->SysVoiceTable) << "the system-voice table";
    EXPECT_EQ(second.voices->ExitVoiceId, fresh.voices->ExitVoiceId);
    EXPECT_TRUE(*second.voices == *std::make_unique<VoiceState>()) << "the voice record is not a fresh one";
}

// Writable objects that are no module's state record, each with its reason.
// An entry that no library has any longer fails, so the list only shrinks.
const std::map<std::string, const char*> kOutsideRecords = {
    // Callback records and hooks: wiring that start-up or a higher module fills
    // in once; an engine reset must not undo it.
    {"WindowShell", "filled by start-up"},
    {"WNDexcTable", "filled by start-up"},
    {"DisplayHooks", "filled by start-up"},
    {"SpriteHooks", "filled by the interpreter"},
    {"SurfaceHooks", "filled by the surface build steps"},
    {"VmForceJumpHook", "filled by the call stacks"},
    {"VmThreadRemovedHook", "filled by the call stacks"},
    {"VmPendingLoadHook", "filled by the saves when they land"},
    {"ScriptSystemHooks", "filled by start-up"},
    {"SprThreadStartHook", "filled by start-up"},
    {"gSpriteHooksFilled", "the load-time filling of SpriteHooks"},
    {"gHooksInstalled", "the load-time filling of SurfaceHooks"},
    // The command table: installed once by start-up and the tools.
    {"CommandTable", "the installed rows"},
    {"CommandTableCount", "the installed rows"},
    {"CommandTableSignature", "the installed rows"},
    {"CommandTokenIndex", "the installed rows"},
    {"CommandRows", "the rows start-up installs"},
    {"gNoRows", "the empty table before the rows are installed"},
    {"Table", "the interpreter's roles of the installed rows, read when they are installed"},
    // Worker threads, their locks, stop flags and handshakes (joined or
    // released by the module's reset).
    {"gSlotMutex", "the sound slots' lock"},
    {"gPositionThread", "the sound layer's position thread"},
    {"gPositionQuit", "the position thread's stop flag"},
    {"gThread", "the picture loader thread"},
    {"gStop", "the picture loader's stop flag"},
    {"gErrorMutex", "the picture loader's error text lock"},
    {"STEPmutex()::mutex", "the lock of the loader thread and the build steps"},
    {"gWrittenMutex", "the lock of the list of files written"},
    {"gCaptureMutex", "the lock of the captured sound"},
    {"FileErrorCode", "each thread's own last file error"},
    {"DXGLlastLoadError()::copy", "each thread's copy of the last load error"},
    // The host's process-wide services and backend devices.
    {"gChosen", "the backend, chosen once per process"},
    {"gFake", "the fake fonts stand in for the real ones (a test's choice, kept across the engine reset)"},
    {"gBackend", "the backend, chosen once per process"},
    {"gExecutable", "the program's path as it was invoked"},
    {"gGameFolder", "the game folder given on the command line"},
    {"gTerminationSignal", "a termination signal came: set by its handler, taken by the event poll"},
    {"VmSliceCommandLimit", "the runaway bound, a setting the fuzz target and the benchmark choose for the process"},
    {"VirtualClockSteps", "the workers' steps, filled by start-up"},
    {"VirtualClockBeforeStep", "a hold a test puts before every step of the virtual clock"},
    {"gLock", "the single-instance lock, held for the process"},
    {"gNow", "the virtual clock, read by worker threads; the reset sets it to 0"},
    {"gHeadlessAudioOpen", "the headless audio device is open (its open and close set it)"},
    {"gMixMutex", "the mixer's lock"},
    {"gMixVoices", "the mixer's voices, shared with the audio callback under its lock"},
    {"gMixDeviceOpen", "the mixer's device, shared with the audio callback"},
    {"gMixPrimary", "the mixer's output format, shared with the audio callback"},
    {"gFailOnce", "failures a test arms for the next audio calls"},
    {"gFailNextCreate", "a failure a test arms for the next window"},
    {"gFailNextComponentStart", "a failure a test arms for the next start-up"},
    {"HostBeforeRenameHook", "a stop a test arms between a file's write and its rename"},
    {"HOSTinstanceLockOpenedHook", "a test's step between opening and locking the lock file"},
    {"gDebugMutex", "the debug texts' lock"},
    {"gDebugTexts", "the debug texts, written from every thread under their lock"},
    {"gDebugCount", "how many debug texts were written, under their lock"},
    {"HOSTdebugString(char const*)::echo", "whether the environment asks for the debug texts"},
    {"MIXrender(short*, unsigned long)::acc", "the mixer's scratch buffer"},
    {"gSdlAudioDevice", "the SDL audio device"},
    {"gSdlArrow", "the SDL arrow cursor"},
    {"gSdlJoysticks", "the SDL joysticks"},
    {"gSdlInputStarted", "the SDL joystick subsystem is started"},
    {"gSdlRenderer", "the SDL renderer"},
    {"gSdlTexture", "the SDL texture"},
    {"gSdlWindow", "the SDL window"},
    {"gSdlFrame", "the SDL window's borders, as last reported while windowed"},
    {"gSdlCoverDesktop", "the SDL window covers the desktop by hand (full screen no window manager granted)"},
    {"gSdlVideoStarted", "the SDL video subsystem is started"},
    // Scratch space and the runner's in-progress record.
    {"textBuffer()::buffer", "the text commands' scratch buffer, holding nothing between calls"},
    {"polar(unsigned int, unsigned int)::table", "a constant table built on first use"},
    {"gActive", "the headless run in progress, set for the length of one HEADrun"},
    {"gLogOn", "the host's call log is on (kept across the engine reset, so a test can watch a whole run)"},
    {"gLogCalls", "the host's call log"},
    // The Ogg library's own callback tables.
    {"OV_CALLBACKS_DEFAULT", "declared by vorbisfile's header"},
    {"OV_CALLBACKS_NOCLOSE", "declared by vorbisfile's header"},
    {"OV_CALLBACKS_STREAMONLY", "declared by vorbisfile's header"},
    {"OV_CALLBACKS_STREAMONLY_NOCLOSE", "declared by vorbisfile's header"},
};

// The writable objects (data, bss and thread-local sections) a library
// defines, by demangled name without "(anonymous namespace)::".
bool writableObjects(const fs::path& library, std::multiset<std::string>& names) {
    FILE* pipe = popen(("objdump -t -C '" + library.string() + "'").c_str(), "r");
    if (!pipe) return false;
    static const std::set<std::string> writable = {".data", ".bss", ".data.rel", ".data.rel.local", ".tbss", ".tdata"};
    char line[8192];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        const size_t tab = text.find('\t');
        if (tab == std::string::npos || tab < 25) continue;
        const std::string flags = text.substr(17, 7);
        if (flags.find_first_of("dfF") != std::string::npos) continue;  // sections, files, functions
        std::istringstream head(text.substr(0, tab));
        std::string address, section;
        head >> address;
        for (std::string word; head >> word;) section = word;
        if (!writable.count(section)) continue;
        std::string name = text.substr(tab + 1);
        name = name.substr(name.find(' ') + 1);
        if (name.rfind(".hidden ", 0) == 0) name.erase(0, 8);
        if (name.rfind("__", 0) == 0 || name.rfind("guard variable", 0) == 0 || name.rfind("DW.ref", 0) == 0) continue;
        for (size_t at; (at = name.find("(anonymous namespace)::")) != std::string::npos;) name.erase(at, 23);
        names.insert(name);
    }
    return pclose(pipe) == 0;
}

TEST(ModuleRegistry, NoWritableObjectLivesOutsideARegisteredRecordUnlessListed) {
    std::set<std::string> registered;
    for (const ModuleState& m : APPmoduleStates()) registered.insert(m.record);
    std::istringstream layers(R"(host kernels platform script_shared text_shared display media window script text
                                 simulation system commands table app)");
    std::multiset<std::string> found;
    for (std::string layer; layers >> layer;) {
        const fs::path library = fs::path(VELMORA_BINARY_DIR) / ("libvelmora_" + layer + ".a");
        ASSERT_TRUE(writableObjects(library, found)) << "cannot list the objects of " << library;
    }
    for (auto it = found.begin(); it != found.end(); it = found.upper_bound(*it)) {
        const std::string& name = *it;
        if (kOutsideRecords.count(name)) continue;
        EXPECT_EQ(found.count(name), 1u) << name << " names several objects";
        if (!registered.count(name))
            ADD_FAILURE() << name << " is neither a registered state record nor listed with a reason";
    }
#ifndef __OPTIMIZE__
    // An optimised build drops the objects nothing reads or folds them into
    // constants (a header's unused tables, flags only a static initialiser
    // sets), so only an unoptimised build tells a listed name that is gone.
    for (const auto& [name, reason] : kOutsideRecords)
        EXPECT_TRUE(found.count(name)) << name << " (" << reason << ") is listed but no longer exists";
#endif
    for (const std::string& name : registered)
        EXPECT_TRUE(found.count(name)) << name << " is registered but not defined";
}

}  // namespace
