// The script error that ends the game: which thread, script and label, and
// why (a label or script that cannot be found or is refused, a call stack
// over or under, a thread running off its code). The error paths record it
// beside the fatal status; the program's exit turns it into a status and a
// line on standard error, so a normal close (which also stops the
// interpreter with the fatal status) is never taken for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class ScriptErrorCause {
    LabelNotFound,
    ScriptNotLoaded,  // missing, refused by the loader's checks, or no slot free
    CallStackOver,
    CallStackUnder,
    RanOffCode,
};

struct ScriptError {
    bool set = false;
    ScriptErrorCause cause = ScriptErrorCause::LabelNotFound;
    int32_t thread = 0;  // 1500 for the main script
    std::string script;  // the script named (or running), as given
    std::string label;   // empty when none was involved
    std::string why;     // the cause in plain words
};

// Records the error of the running thread; the first one of a run is kept.
void SCRerror(ScriptErrorCause cause, std::string_view script, std::string_view label);
// A jump, call or thread start to `label` of `script` failed: the cause
// (script not loaded, or label not found) is read from the script slots.
void SCRerrorJump(int32_t thread, std::string_view script, std::string_view label);
// The name of the running thread's script, as it was given.
std::string SCRrunningScriptName();
// The recorded error (`set` false when none).
const ScriptError& SCRlastError();
// The line for standard error: program, thread, script, label and why.
std::string SCRerrorLine(const ScriptError& error);
// Forgets the recorded error (each run starts without one).
void SCRerrorReset();
