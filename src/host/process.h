// The host's process services: the executable's path as it was invoked and the
// game folder named on the command line (the program folder is that folder, or
// else the executable's, so that a symbolic link in a game folder makes that
// folder the program folder), the current directory, the name of the
// single-instance lock, and the end of the host's services at process end.
#pragma once

#include <string>

// Records the executable path from argv[0]; a bare name (found through PATH)
// falls back to /proc/self/exe. Relative paths are made absolute.
void HOSTsetExecutablePath(const std::string& argv0);
// The executable's absolute UTF-8 path as invoked (symbolic links kept).
const std::string& HOSTexecutablePath();
// Records the game folder named on the command line (made absolute); an empty
// path forgets it.
void HOSTsetGameFolder(const std::string& path);
// The folder start-up makes the program folder: the game folder named on the
// command line, else the executable's folder.
std::string HOSTstartFolder();
// Makes a folder the current directory; false when it cannot.
bool HOSTsetCurrentDir(const std::string& utf8Dir);
// The single-instance lock's name for the engine's mutex name: the name itself
// under SDL, so that one instance runs whatever its game folder; headless, the
// name plus a hash of the start folder, so runs on different game folders do
// not exclude each other.
std::string HOSTinstanceLockName(const std::string& mutexName);
// Releases the window, the video, the lock and SDL (the process ends after it).
void HOSTprocessEnd();
// The component services start-up initialises before anything else and the
// exit clean-up uninitialises: nothing to do on this host, so the start
// succeeds unless a test armed it to fail.
bool HOSTcomponentsStart();
void HOSTcomponentsEnd();
// Test hook: the next HOSTcomponentsStart fails.
void HOSTcomponentsFailNextStart();
// Routes SIGINT and SIGTERM to the window's close path: the handler only
// marks that one came (async-signal-safe), and the event poll turns the mark
// into a close event, so the shutdown runs and writes what it writes. A
// second signal ends the process at once. SDL installs no handlers of its own.
void HOSTcatchTerminationSignals();
// True once after a termination signal came (the event poll asks).
bool HOSTtakeTerminationSignal();
