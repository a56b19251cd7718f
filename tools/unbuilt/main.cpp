// velmora-unbuilt: prints the commands whose handlers are still the
// placeholder, one name a line, and how many there are; then the effect
// modes whose kernels are not built (a sprite in one of them draws nothing),
// one a line, and how many there are.
#include <cstdio>

#include "display/kernel_table.h"
#include "script/commands/unbuilt_handlers.h"
#include "script/table/command_table.h"

int main() {
    CMDinstallTable();
    const auto names = SCRunbuiltCommands();
    for (const auto& name : names) std::printf("%s\n", name.c_str());
    std::printf("%zu commands still unbuilt\n", names.size());
    const auto modes = BLTunbuiltModes();
    for (const int mode : modes) std::printf("effect mode %d\n", mode);
    std::printf("%zu effect modes still without their kernel (their sprites draw nothing)\n", modes.size());
    return 0;
}
