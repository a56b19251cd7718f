// FontCtrl: the font slots, sizes and font indices, the rebuild of every font,
// and the in-text icon tables with their sheet.
#pragma once

struct ArgCursor;

namespace cmd {
void FontCtrl(ArgCursor* cursor);  // (ignored), op, the operation's operands
}  // namespace cmd
