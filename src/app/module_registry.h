// The registry of module state: every module's state record with its reset,
// listed once, in layer order (lowest first). The engine reset walks the list
// from the top down, so that a module gives back what it holds of a lower one
// (sound buffers, surfaces, sprite threads, heap blocks) before the lower one
// starts afresh.
#pragma once

#include <span>

struct ModuleState {
    const char* record;  // the state record's name in the code (gSound, gVoices, ...)
    void (*reset)();     // releases what the record owns and assigns a fresh record
    bool (*atStart)();   // the record equals a fresh one; null where it cannot be compared
};

// Every module's state, lowest layer first.
std::span<const ModuleState> APPmoduleStates();
// Puts every module back to its start: each reset, from the top layer down.
void APPresetEngine();
