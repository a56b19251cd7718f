// The command table's rows: the 398 records and the terminator in the order
// compiled scripts index, each naming the handler of its subsystem. It sits
// above every handler; start-up and the tools hand the rows to the
// interpreter, the loader and the compiler with CMDinstallTable.
#pragma once

#include <array>

#include "script/command_table.h"

extern std::array<CommandRecord, CommandCount + 1> CommandRows;

// Installs CommandRows as the command table (CMDinstall).
void CMDinstallTable();
