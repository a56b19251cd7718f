// Debugger output: kept in a small ring and echoed to stderr on request.
#include "host/debug.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace {
std::mutex gMutex;
std::deque<std::string> gTexts;
constexpr size_t kKept = 256;
uint64_t gCount = 0;
}  // namespace

void HOSTdebugString(const char* text) {
    if (!text) return;
    static const bool echo = std::getenv("VELMORA_DEBUG") != nullptr;
    if (echo) std::fputs(text, stderr);
    std::lock_guard<std::mutex> lock(gMutex);
    gTexts.emplace_back(text);
    ++gCount;
    if (gTexts.size() > kKept) gTexts.pop_front();
}

std::vector<std::string> HOSTdebugStrings() {
    std::lock_guard<std::mutex> lock(gMutex);
    return {gTexts.begin(), gTexts.end()};
}

uint64_t HOSTdebugCount() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gCount;
}
