// Shared set-up of the script engine tests: a fresh engine (interpreter, slots
// and sprites at their start), a temporary program folder for compiled files,
// and test handlers put in place of chosen command records for the length of
// a test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "display/sprite.h"
#include "gsx_assembler.h"
#include "host/backend.h"
#include "host/files.h"
#include "host/text.h"
#include "platform/window/window.h"
#include "script/command_table.h"
#include "script/compiler.h"
#include "script/script_slots.h"
#include "script/shared/registers.h"
#include "script/vm.h"
#include "support/fresh_engine.h"
#include "support/temp_dir.h"

// Test handlers are plain functions; each slot calls the std::function kept
// for its command index.
inline std::map<int, std::function<void(ArgCursor*)>>& testHandlers() {
    static std::map<int, std::function<void(ArgCursor*)>> handlers;
    return handlers;
}

template <int Index>
void testTrampoline(ArgCursor* cursor) {
    auto& handlers = testHandlers();
    if (auto it = handlers.find(Index); it != handlers.end()) it->second(cursor);
}

// Commands the tests borrow (statements taking 1..18 arguments).
constexpr int CmdA = 99;   // DebugPrintf: 2..18 arguments
constexpr int CmdB = 96;   // DebugS: 1..3
constexpr int CmdC = 97;   // DebugW
constexpr int CmdD = 98;   // DebugV

class ScriptTest : public EngineTest {
protected:
    void SetUp() override {
        saved_ = {CommandTable[CmdA].exec, CommandTable[CmdB].exec, CommandTable[CmdC].exec,
                  CommandTable[CmdD].exec};
        CommandTable[CmdA].exec = testTrampoline<CmdA>;
        CommandTable[CmdB].exec = testTrampoline<CmdB>;
        CommandTable[CmdC].exec = testTrampoline<CmdC>;
        CommandTable[CmdD].exec = testTrampoline<CmdD>;
        testHandlers().clear();
        gWindow.EngineRunning = 1;
        HOSTsetProgramDir(dir_.path().string());
        SCRsystemInit();
    }

    void TearDown() override {
        SCRsystemTerm();
        CommandTable[CmdA].exec = saved_[0];
        CommandTable[CmdB].exec = saved_[1];
        CommandTable[CmdC].exec = saved_[2];
        CommandTable[CmdD].exec = saved_[3];
        testHandlers().clear();
    }

    void on(int index, std::function<void(ArgCursor*)> handler) { testHandlers()[index] = std::move(handler); }

    // Writes ScrBin\<base>.gkx into the program folder.
    void writeCompiled(const std::string& base, const std::vector<uint8_t>& image) {
        std::filesystem::create_directories(dir_.path() / "ScrBin");
        std::ofstream out(dir_.path() / "ScrBin" / HOSTcp932ToUtf8(base + ".gkx"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }

    void removeCompiled(const std::string& base) {
        std::filesystem::remove(dir_.path() / "ScrBin" / HOSTcp932ToUtf8(base + ".gkx"));
    }

    // Loads the image as the main script.
    void startMain(const std::vector<uint8_t>& image, const std::string& base = "system") {
        writeCompiled(base, image);
        ASSERT_EQ(VMstartMain((base + ".gks").c_str()), 1);
    }

    // Compiles the source as the main script, ends it with a yield (DebugPrintf
    // stands in for a wait) and runs one frame of the main context.
    void runMain(const std::string& source) {
        on(CmdA, [](ArgCursor*) { gVm.VmStatus = StatusYield; });
        const std::string full = source + "\nDebugPrintf 0 0\n";
        std::vector<uint8_t> image;
        std::vector<CompileError> errors;
        ASSERT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(full.data()), full.size()}, image, &errors), 1)
            << source << ": " << (errors.empty() ? "" : errors[0].message + " line " + std::to_string(errors[0].line));
        SCRslotsReset();
        startMain(image);
        ASSERT_EQ(VMframe(), 0) << source;
    }

    // Starts sprite id's thread at a code offset of the script in slot.
    void startThread(int id, int slot, uint32_t pc) {
        Sprite* s = SPRget(id) ? SPRget(id) : SPRalloc(id);
        s->scriptSlot = slot;
        s->pc = pc;
        s->fileName[0] = 't';
        s->fileName[1] = '\0';
        ASSERT_GE(VMthreadAdd(id), 0);
    }

    TempDir dir_;

private:
    std::array<CommandExecFn, 4> saved_{};
};
