// The one placeholder handler for commands whose subsystems are not built yet,
// and the list of the commands that still point at it.
#pragma once

#include <string>
#include <vector>

struct ArgCursor;

namespace cmd {
// Does nothing; stands for every handler that is not written yet.
void SCRunbuilt(ArgCursor* cursor);
}  // namespace cmd
// Names of the records (in table order) whose handler is still SCRunbuilt.
std::vector<std::string> SCRunbuiltCommands();
