// The placeholder handler and the list of the commands that still use it; the
// list shrinks as each subsystem's handlers replace the placeholder.
#include "script/commands/unbuilt_handlers.h"

#include "script/command_table.h"

void cmd::SCRunbuilt(ArgCursor*) {}

std::vector<std::string> SCRunbuiltCommands() {
    std::vector<std::string> names;
    for (int i = 0; i < CommandCount; ++i)
        if (CommandTable[static_cast<size_t>(i)].exec == cmd::SCRunbuilt)
            names.emplace_back(CommandTable[static_cast<size_t>(i)].name);
    return names;
}
