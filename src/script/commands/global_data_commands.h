// The global data commands: the save-file family names (IFNameSet), enabling
// and loading the global data file, and the global flags and values read and
// written through the registers.
#pragma once

struct ArgCursor;

namespace cmd {
void IFNameSet(ArgCursor* cursor);
void ISaveGbl(ArgCursor* cursor);
void ILoadGbl(ArgCursor* cursor);
void IGblFlgGet(ArgCursor* cursor);
void IGblFlgSet(ArgCursor* cursor);
void IGblFlgMsk(ArgCursor* cursor);
void IGblValGet(ArgCursor* cursor);
void IGblValSet(ArgCursor* cursor);
}  // namespace cmd
