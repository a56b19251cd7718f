// The recorded script error and its line.
#include "script/script_error.h"

#include "display/sprite.h"
#include "host/text.h"
#include "script/script_slots.h"
#include "script/vm.h"

namespace {
// The one record shared by all functions here; its set flag decides whether a new error is taken.
ScriptError gScriptError;

// Why a script cannot be loaded: the loader's own record of its last failure,
// which the failed jump or call has just made.
std::string loadProblem(std::string_view script) {
    const ScriptLoadError& e = SCRlastLoadError();
    // The loader's last failure may concern another script, so its reason is used only when the
    // names match.
    if (e.failure == ScriptLoadFailure::None || e.name != script) return "script could not be loaded";
    return "script could not be loaded: " + SCRloadFailureText(e);
}

std::string causeText(ScriptErrorCause cause, std::string_view script) {
    switch (cause) {
        case ScriptErrorCause::LabelNotFound: return "label not found";
        case ScriptErrorCause::ScriptNotLoaded: return loadProblem(script);
        case ScriptErrorCause::CallStackOver: return "call stack over (32 calls deep)";
        case ScriptErrorCause::CallStackUnder: return "call stack under (a return without a call)";
        case ScriptErrorCause::RanOffCode: return "ran off the end of its code";
    }
    return "script error";
}

// Later errors are dropped until SCRerrorReset. The cause text is built now, because the loader's
// failure record it may draw on can change afterwards.
void record(int32_t thread, ScriptErrorCause cause, std::string_view script, std::string_view label) {
    if (gScriptError.set) return;
    gScriptError = ScriptError{true, cause, thread, std::string(script), std::string(label), causeText(cause, script)};
}
}  // namespace

void SCRerror(ScriptErrorCause cause, std::string_view script, std::string_view label) {
    record(gVm.RunningThread, cause, script, label);
}

void SCRerrorJump(int32_t thread, std::string_view script, std::string_view label) {
    // SCRslotFind takes a C string, and a string_view need not end in a null, hence the copy.
    const std::string name(script);
    const bool loaded = SCRslotFind(-1, name.c_str()) != 0;
    record(thread, loaded ? ScriptErrorCause::LabelNotFound : ScriptErrorCause::ScriptNotLoaded, script, label);
}

// Prefers the name in the current script slot. When there is no slot or its baseName is empty, it
// falls back to the running sprite's file name, and without a sprite to an empty string.
std::string SCRrunningScriptName() {
    if (const ScriptSlot* slot = SCRslotGet(gVm.CurrentScriptSlot); slot && slot->baseName[0])
        return std::string(HOSTfieldText(slot->givenName, sizeof slot->givenName));
    return gVm.RunningSprite ? std::string(HOSTfieldText(gVm.RunningSprite->fileName, sizeof gVm.RunningSprite->fileName))
                         : std::string();
}

const ScriptError& SCRlastError() { return gScriptError; }

// Script and label are converted from CP932 to UTF-8, and an empty label is left out. Thread 3
// failing on label "start" of script "demo" gives: velmora: script error in sprite thread 3,
// script "demo", label "start": label not found.
std::string SCRerrorLine(const ScriptError& error) {
    std::string line = "velmora: script error in ";
    line += error.thread == MainContextId ? std::string("the main script") : "sprite thread " + std::to_string(error.thread);
    line += ", script \"" + HOSTcp932ToUtf8(error.script) + "\"";
    if (!error.label.empty()) line += ", label \"" + HOSTcp932ToUtf8(error.label) + "\"";
    line += ": " + error.why;
    return line;
}

void SCRerrorReset() { gScriptError = ScriptError{}; }
