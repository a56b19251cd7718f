// The shell's step log: the names of the steps that start-up, the tick and the
// shutdown took, in order, kept while a test or the runner asks for them.
#pragma once

#include <string>
#include <vector>

// Records one step when the log is on.
void APPtrace(const char* step);
// Turns the log on (cleared) or off.
void APPtraceEnable(bool on);
// The steps recorded since the log was turned on.
const std::vector<std::string>& APPtraceSteps();
