// Debugger output: kept in a small ring and echoed to stderr on request.
#include "host/debug.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace {
// Texts, counter and reads share one mutex, and readers get a copy of the list. The 257th text
// pushes out the oldest, while the counter keeps growing.
std::mutex gDebugMutex;
std::deque<std::string> gDebugTexts;
constexpr size_t kKept = 256;
uint64_t gDebugCount = 0;
}  // namespace

void HOSTdebugString(const char* text) {
    if (!text) return;
    // Looked up once, at the first non-null text, so changing the variable later has no effect.
    static const bool echo = std::getenv("VELMORA_DEBUG") != nullptr;
    if (echo) std::fputs(text, stderr);
    std::lock_guard<std::mutex> lock(gDebugMutex);
    gDebugTexts.emplace_back(text);
    ++gDebugCount;
    if (gDebugTexts.size() > kKept) gDebugTexts.pop_front();
}

std::vector<std::string> HOSTdebugStrings() {
    std::lock_guard<std::mutex> lock(gDebugMutex);
    return {gDebugTexts.begin(), gDebugTexts.end()};
}

uint64_t HOSTdebugCount() {
    std::lock_guard<std::mutex> lock(gDebugMutex);
    return gDebugCount;
}
