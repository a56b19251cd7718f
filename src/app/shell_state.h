// The shell's own words: the settle run after activation, the program folder
// in both encodings, why the last start-up failed, and the run control
// through which the headless runner and the tests drive the loop.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int ProgramDirSize = 260;

// The shell's words; the member initialisers are the start values.
struct ShellState {
    int32_t PreviousAppActive = 1;  // AppActive as the previous logic frame saw it
    int32_t SettleCount = 0;        // logic frames still to settle
    // The program folder without a trailing separator, NUL-terminated: in
    // UTF-16 and in CP932; also the process's current directory.
    std::array<char16_t, ProgramDirSize> ProgramDir{};
    std::array<char, ProgramDirSize> ProgramDirCp932{};
    std::string startFailure;  // why the last start-up failed, empty after a success
    // Run control for the headless runner and the tests (inactive in the program).
    int32_t LogicFrameTotal = 0;                        // logic frames run since start
    int32_t LogicFrameLimit = -1;                       // no logic frame runs once the total reaches it; -1 none
    void (*BeforeLogicFrame)(int32_t frame) = nullptr;  // before each logic frame, with its number (1 first)
    void (*AfterTick)() = nullptr;                      // after each tick that drew (the present is done)
    bool operator==(const ShellState&) const = default;
};
extern ShellState gShell;

// Puts the shell's words back to their start values (between in-process runs).
void APPresetState();
