// The message commands: TSet defines a window, "{" selects one for the running
// thread, MsgOut prints text into it glyph by glyph and "}" ends the block.
#pragma once

struct ArgCursor;

namespace cmd {
void TSet(ArgCursor* cursor);      // id, fontIndex, word3, word4, choiceLineHeight, colour, (ignored), flags
void MsgBegin(ArgCursor* cursor);  // "{" id
void MsgEnd(ArgCursor* cursor);    // "}"
void MsgOut(ArgCursor* cursor);    // text: one glyph per call
}  // namespace cmd
