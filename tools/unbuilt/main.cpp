// velmora-unbuilt: prints the commands whose handlers are still the
// placeholder, one name a line, and how many there are.
#include <cstdio>

#include "script/commands/unbuilt_handlers.h"
#include "script/table/command_table.h"

int main() {
    CMDinstallTable();
    const auto names = SCRunbuiltCommands();
    for (const auto& name : names) std::printf("%s\n", name.c_str());
    std::printf("%zu commands still unbuilt\n", names.size());
    return 0;
}
