// The message commands read their operands and hand them to the message
// window module.
#include "text/commands/message_commands.h"

#include <initializer_list>

#include "script/replay_guard.h"
#include "script/vm.h"
#include "text/message_windows.h"

// Passes each message command's operands to the message window functions and keeps no state. TSet
// reads all its words before asking the replay guard; the other commands do not ask it.
void cmd::TSet(ArgCursor* cursor) {
    WindowDefinition d{};
    for (int32_t* word : {&d.id, &d.fontIndex, &d.word3, &d.word4, &d.choiceLineHeight, &d.colour, &d.ignored, &d.flags})
        VMargInt(cursor, word);
    if (SCRreplayGuard()) return;
    MSGdefine(d);
}

void cmd::MsgBegin(ArgCursor* cursor) {
    int32_t id = 0;
    VMargInt(cursor, &id);
    MSGopen(id);
}

void cmd::MsgEnd(ArgCursor*) { MSGclose(); }

void cmd::MsgOut(ArgCursor* cursor) {
    VmEntry text{};
    // Checked before VMargRaw takes the operand, so that a missing text reaches MSGout as null.
    const bool given = cursor->next < cursor->count;
    VMargRaw(cursor, &text);
    MSGout(given ? &text : nullptr);
}
