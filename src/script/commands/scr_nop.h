// The handler of the commands that do nothing in this system.
#pragma once

struct ArgCursor;

namespace cmd {
// Does nothing: the debugging, model, tween and retired commands.
void SCRnop(ArgCursor* cursor);
}  // namespace cmd
