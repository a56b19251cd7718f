// The file catalog commands: entries made (IFileSet), counted, read and freed
// by the scripts.
#pragma once

struct ArgCursor;

namespace cmd {
void IFileSet(ArgCursor* cursor);
void IFileNum(ArgCursor* cursor);
void IFileVal(ArgCursor* cursor);
void IFileStr(ArgCursor* cursor);
void IFileReset(ArgCursor* cursor);
}  // namespace cmd
