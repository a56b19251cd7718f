// The debugger output channel: texts the engine writes for a developer (for
// example "DSLcreate : GetCaps error\n"). They go to standard error only when
// VELMORA_DEBUG is set; tests read the last ones back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes one debugger text.
void HOSTdebugString(const char* text);
// Every text written since start (kept for tests, bounded to the newest 256).
std::vector<std::string> HOSTdebugStrings();
// How many texts were written since start (also those no longer kept).
uint64_t HOSTdebugCount();
