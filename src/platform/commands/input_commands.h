// The input and cursor commands of the scripts (KeyJump to CurCtrl), on the
// input layer, the OS cursor and the software cursor's tables.
#pragma once

struct ArgCursor;

namespace cmd {
void KeyJump(ArgCursor* cursor);
void KeyStsGet(ArgCursor* cursor);
void KeyStsSet(ArgCursor* cursor);
void KeyMouse(ArgCursor* cursor);
void KeyReset(ArgCursor* cursor);
void Mouse(ArgCursor* cursor);
void MPos(ArgCursor* cursor);
void MClip(ArgCursor* cursor);
void MouseReset(ArgCursor* cursor);
void CurCtrl(ArgCursor* cursor);
}  // namespace cmd
