// Fuzz target: compiled-script images through the loader's validation and,
// when accepted, label lookups, a walk of every instruction and a run.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/window/window.h"
#include "script/command_table.h"
#include "script/commands/scr_nop.h"
#include "script/commands/unbuilt_handlers.h"
#include "script/script_slots.h"
#include "script/table/command_table.h"
#include "script/vm.h"

namespace {
// The compiler and the loader read the command table: its rows go in first.
[[maybe_unused]] const bool gRowsInstalled = (CMDinstallTable(), true);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> image(data, size);
    SCRslotFree(-1);
    if (SCRslotAssign(-1, "fuzz") != -1) return 0;
    if (SCRloadImage(-1, image)) {
        const ScriptSlot& slot = *SCRslotGet(-1);
        LBLfind(-1, nullptr, 0);
        LBLfind(-1, "start", 0);
        VmEntry entry{};
        bool inert = true;  // only handlers without effects outside the interpreter
        for (uint32_t at = 0; SCRcodeEntry(slot, at, entry); at += GsxInstructionSize) {
            if (entry.kind == KindString) SCRpoolText(slot, entry.value);
            if (entry.kind < CommandCount) {
                const CommandExecFn exec = CommandTable[entry.kind].exec;
                inert = inert && (!exec || exec == cmd::SCRunbuilt || exec == cmd::SCRnop);
            }
        }
        GsxBlockMarker marker{};
        for (uint32_t i = 0; SCRmarker(slot, i, marker); ++i) {
        }
        // Run it when its handlers do nothing: the thread then runs to the
        // end of its code, which ends it.
        if (!inert) {
            SCRslotFree(-1);
            return 0;
        }
        gWindow.EngineRunning = 1;
        gVm.CurrentScriptSlot = -1;
        gVm.ValueStack.count = 0;
        uint32_t status = 0;
        VMrun(LBLfind(-1, nullptr, 0), &status);
    }
    SCRslotFree(-1);
    return 0;
}
