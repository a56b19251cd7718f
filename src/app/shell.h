// The application shell: the process entry (start-up in order, the message
// loop with its frame pacing, the exit clean-up), the engine start-up once the
// window exists, one tick of logic frames and drawing, the repaint entry and
// the shutdown sequence that the window procedure runs.
#pragma once

#include <cstdint>
#include <string>

#include "host/video.h"

constexpr int32_t ExitNormal = 0x6820;
constexpr int32_t ExitOtherInstance = 1;
constexpr int32_t ExitComFailed = 0x8010;
constexpr int32_t ExitNoWindow = 0xE812;
constexpr int32_t ExitEngineFailed = 0xE813;
constexpr uint32_t ExitVoiceWaitLimitMs = 10000;
constexpr int ExitStatusScriptError = 0x14;  // a script error ended the game

// Connects the lower layers to the ones above them: installs the command
// table's rows and fills in the callback records of the window (the shell's
// shutdown and present, the extended-command table), of the display device
// (the camera) and of the virtual clock (the workers' steps). WinMain does it first; programs that compile or load scripts
// without WinMain install the rows themselves.
void APPconnectLayers();
// The process entry: returns the engine's exit code. The command line is
// ignored here: the program's main has taken the game folder from it.
int32_t WinMain(int32_t instance, int32_t previousInstance, const char* commandLine, int32_t showCommand);
// The exit status a Linux user sees for an exit code (0x6820 -> 0, 0x8010 -> 0x10, ...);
// a normal end after a script error ended the game is ExitStatusScriptError.
int APPexitStatus(int32_t exitCode, bool scriptError = false);
// Why the last start-up failed, in plain words (empty after a success).
const std::string& APPstartFailure();

// Wide mode, the program folder (made the current directory), the desktop size; 1.
int32_t APPinitEnv();
// Starts the engine once the window exists; 0 when the display device or the
// main script cannot be started (what it had started is released again).
int32_t APPinit();
// The message loop with its frame pacing; the exit code when it ends.
int32_t APPrunLoop();
// Runs up to `frames` logic frames, then draws and presents once; 1 when it
// stopped early (quit, or the engine not running), 0 after drawing.
int32_t APPtick(int32_t frames);
// Presents the current page again: the rectangle, or all of it for null.
void APPpresent(const HostRect* rect);
// The window procedure's shutdown: stops the engine, leaves full screen
// (keeping global flag 21 set), runs APPterm and marks the engine ended.
void APPshutdown();
// The engine half of the shutdown.
void APPterm();
// The group and selector of the exit voice for ExitVoiceId `group` and global
// value 27: with value 27 = 1 a positive group picks by weight (-1), any
// other group is negated and picks with -3; otherwise value 27 is the selector.
void APPexitVoiceArgs(int32_t group, int32_t value27, int32_t& playGroup, int32_t& selector);
// Waits in 8 ms steps while `busy(7)` reports the exit voice playing, for at
// most `limitMs` milliseconds.
void APPwaitExitVoice(int32_t (*busy)(int32_t), uint32_t limitMs);
