// A main script for shell-level tests: one borrowed command that waits, so the
// main context yields in every logic frame and never ends. Install it in a
// program folder and load it as start-up loads "system.gks".
#pragma once

#include <filesystem>
#include <fstream>
#include <vector>

#include "gsx_assembler.h"
#include "script/command_table.h"
#include "script/script_slots.h"
#include "script/vm.h"

class IdleMainScript {
public:
    static constexpr int Command = 96;  // a statement record no test of the shell needs
    explicit IdleMainScript(const std::filesystem::path& programDir) : saved_(CommandTable[Command].exec) {
        GsxAssembler script;
        script.label("start").integer(0).command(Command, 1);
        const std::vector<uint8_t> image = script.build();
        std::filesystem::create_directories(programDir / "ScrBin");
        std::ofstream(programDir / "ScrBin" / "system.gkx", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        CommandTable[Command].exec = [](ArgCursor*) { gVm.VmStatus = 0x201; };
    }
    ~IdleMainScript() {
        SCRsystemTerm();
        SCRslotsReset();
        CommandTable[Command].exec = saved_;
    }
    IdleMainScript(const IdleMainScript&) = delete;
    IdleMainScript& operator=(const IdleMainScript&) = delete;
    // Sets up the script system and starts the idle script as the main one.
    bool start() {
        SCRsystemInit();
        return VMstartMain("system.gks") == 1;
    }

private:
    CommandExecFn saved_;
};
