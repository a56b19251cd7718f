// SCRnop: the commands kept only so that scripts using them still compile and run.
#include "script/commands/scr_nop.h"

void cmd::SCRnop(ArgCursor*) {}
