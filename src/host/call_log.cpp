// The host's call log.
#include "host/call_log.h"

namespace {
// Switching the log either way empties the list, so a test must read its entries before turning it
// off.
bool gLogOn = false;
std::vector<std::string> gLogCalls;
}  // namespace

void HOSTlogEnable(bool on) {
    gLogOn = on;
    gLogCalls.clear();
}

void HOSTlogCall(const char* entry) {
    if (gLogOn) gLogCalls.emplace_back(entry);
}

const std::vector<std::string>& HOSTlogCalls() { return gLogCalls; }
