// Fuzz target: a compiled script run as the main script of a whole engine on
// the headless backend, through the real command handlers, for a few logic
// frames and the shutdown. Each input gets a fresh engine (the run resets
// every engine table first) and a fresh game folder holding only the input as
// ScrBin\system.gkx. No input may crash, hang or leak. The seeds in
// fuzz/corpus/script_run/ were compiled by velmora-compile from the sources
// in fuzz/seeds/script_run/.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/headless_run.h"
#include "script/vm.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kFrames = 12;
constexpr uint32_t kSliceCommands = 20000;  // a thread that never yields costs little per input

// One folder for the whole process (and its instance lock), emptied per input.
const fs::path& gameFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-run-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        setenv("XDG_RUNTIME_DIR", made, 1);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(gameFolder(), ignored);
        });
        return fs::path(made);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    VmSliceCommandLimit = kSliceCommands;
    const fs::path& game = gameFolder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(game, ec)) fs::remove_all(entry.path(), ec);
    fs::create_directories(game / "ScrBin", ec);
    std::ofstream(game / "ScrBin" / "system.gkx", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    HeadlessRun run;
    run.gameDir = game.string();
    run.frames = kFrames;
    EngineRunState state;
    std::string error;
    if (!HEADrun(run, state, error)) std::abort();  // the folder exists: the run itself must work
    return 0;
}
