// The shell's step log.
#include "app/shell_trace.h"

namespace {
bool gOn = false;
std::vector<std::string> gSteps;
}  // namespace

void APPtrace(const char* step) {
    if (gOn) gSteps.emplace_back(step);
}

// Switching the log on or off both empty the list, so read the steps before turning it off.
void APPtraceEnable(bool on) {
    gOn = on;
    gSteps.clear();
}

const std::vector<std::string>& APPtraceSteps() { return gSteps; }
