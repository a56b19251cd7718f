// Storage of the shell's own words.
#include "app/shell_state.h"

ShellState gShell;

void APPresetState() { gShell = {}; }
