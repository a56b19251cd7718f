// The flow-control commands: jumps, calls and returns within and across
// script files, counted loops, waits, the structured blocks, the forced and
// reserved jumps, SkipReset and FileExist, on the call stacks.
#pragma once

struct ArgCursor;

namespace cmd {
void Connect(ArgCursor* cursor);
void Jump(ArgCursor* cursor);
void ExtJump(ArgCursor* cursor);
void ForceJump(ArgCursor* cursor);
void Call(ArgCursor* cursor);
void ExtCall(ArgCursor* cursor);
void Return(ArgCursor* cursor);
void ClrRet(ArgCursor* cursor);
void GetLabel(ArgCursor* cursor);
void GetExtLabel(ArgCursor* cursor);
void CallSub(ArgCursor* cursor);
void ExtCallSub(ArgCursor* cursor);
void CallPop(ArgCursor* cursor);
void CallPush(ArgCursor* cursor);
void ReserveJump(ArgCursor* cursor);
void Wait(ArgCursor* cursor);
void WaitR(ArgCursor* cursor);
void If(ArgCursor* cursor);
void On(ArgCursor* cursor);
void If2(ArgCursor* cursor);
void Else(ArgCursor* cursor);
void Switch(ArgCursor* cursor);
void Case(ArgCursor* cursor);
void Continue(ArgCursor* cursor);
void Break(ArgCursor* cursor);
void Loop(ArgCursor* cursor);
void SkipReset(ArgCursor* cursor);
void FileExist(ArgCursor* cursor);
}  // namespace cmd
