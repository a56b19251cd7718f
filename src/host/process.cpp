// The host's process services.
#include "host/process.h"

#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "host/backend.h"
#include "host/call_log.h"
#include "host/instance_lock.h"
#include "host/video.h"
#include "host/window.h"

namespace {
// Empty until HOSTsetExecutablePath runs; HOSTexecutablePath fills it on first use, so readers
// should go through that function and not read this directly.
std::string gExecutable;
// A test armed the next component start to fail (kept across the engine
// reset, so that a test may arm it before a run; the start uses it up).
bool gFailNextComponentStart = false;
// Empty means that no folder was named. Otherwise it holds an absolute path without a trailing
// slash, unless it is the root itself.
std::string gGameFolder;
// The handler writes this and HOSTtakeTerminationSignal clears it; volatile sig_atomic_t is the
// type the language lets a signal handler store to.
volatile std::sig_atomic_t gTerminationSignal = 0;

extern "C" void onTerminationSignal(int) { gTerminationSignal = 1; }

std::string currentDir() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

// "/opt/game/velmora" gives "/opt/game" and "/velmora" gives "/", not an empty string. A path
// without a slash comes back unchanged.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash == 0 ? 1 : slash);
}
}  // namespace

void HOSTsetExecutablePath(const std::string& argv0) {
    if (argv0.find('/') != std::string::npos) {
        const std::string absolute = argv0[0] == '/' ? argv0 : currentDir() + "/" + argv0;
        gExecutable = std::filesystem::path(absolute).lexically_normal().string();  // links kept
        return;
    }
    // readlink writes no terminating zero, so the string is built from the returned length. If the
    // link cannot be read, the name is joined to the current directory.
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    gExecutable = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : currentDir() + "/" + argv0;
}

const std::string& HOSTexecutablePath() {
    if (gExecutable.empty()) HOSTsetExecutablePath("velmora");
    return gExecutable;
}

void HOSTsetGameFolder(const std::string& path) {
    if (path.empty()) {
        gGameFolder.clear();
        return;
    }
    // Normalising keeps a trailing slash, so the loop below removes it: "data/" under "/home"
    // becomes "/home/data". HOSTinstanceLockName hashes these bytes, so both spellings must give
    // the same text.
    std::string folder = std::filesystem::path(path[0] == '/' ? path : currentDir() + "/" + path).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    gGameFolder = folder;
}

std::string HOSTstartFolder() { return gGameFolder.empty() ? folderOf(HOSTexecutablePath()) : gGameFolder; }

bool HOSTsetCurrentDir(const std::string& utf8Dir) {
    HOSTlogCall("folder set");
    return chdir(utf8Dir.c_str()) == 0;
}

std::string HOSTinstanceLockName(const std::string& mutexName) {
    if (HOSTbackend() == HostBackend::Sdl) return mutexName;
    uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folder's bytes
    // The unsigned char matters: a signed byte of 0x80 or above would be sign-extended and change
    // the upper bits of the hash.
    for (unsigned char c : HOSTstartFolder()) hash = (hash ^ c) * 1099511628211ull;
    // The dash, 16 hex digits and the terminating zero take 18 bytes.
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(hash));
    return mutexName + suffix;
}

void HOSTcatchTerminationSignals() {
    // SDL reads this hint while it initialises, so this function has to run before SDL starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the next one takes the default way out
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool HOSTtakeTerminationSignal() {
    // The mark is a flag and not a count: a SIGINT and a SIGTERM that both arrive before the poll
    // are reported once.
    if (!gTerminationSignal) return false;
    gTerminationSignal = 0;
    return true;
}

void HOSTprocessEnd() {
    // The order matters: the renderer belongs to the window, so it goes first, and SDL shuts down
    // last. SDL_WasInit(0) returns the mask of all running subsystems, so SDL_Quit is skipped if
    // none was started.
    HOSTvideoClose();
    HOSTwindowDestroy();
    HOSTreleaseInstanceLock();
    if (HOSTbackend() == HostBackend::Sdl && SDL_WasInit(0)) SDL_Quit();
}

bool HOSTcomponentsStart() {
    HOSTlogCall("components start");
    const bool fail = gFailNextComponentStart;
    gFailNextComponentStart = false;
    return !fail;
}

void HOSTcomponentsEnd() { HOSTlogCall("components end"); }

void HOSTcomponentsFailNextStart() { gFailNextComponentStart = true; }
