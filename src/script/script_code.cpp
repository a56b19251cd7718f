// The pre-decoded form of a loaded script: the code section read once into
// native entries, each command with its argument count already joined to the
// record's left operands, and the label cache of the flow commands.
#include "script/script_code.h"

#include <algorithm>

#include "host/bytes.h"
#include "script/command_table.h"

void SCRdecode(std::span<const uint8_t> code, ScriptCode& out) {
    constexpr size_t InstructionSize = 8;
    const size_t count = code.size() / InstructionSize;
    out.count = static_cast<uint32_t>(count);
    out.entries.assign(count + 1, VmEntry{0, 0, DecodedEnd, 0});
    out.labels.assign(count, LabelCacheEntry{});
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = code.data() + i * InstructionSize;
        const uint16_t kind = loadU16(p + 2);
        const uint32_t value = loadU32(p + 4);
        uint8_t arguments = 0;
        if (kind < KindOperand) arguments = static_cast<uint8_t>(std::min(255, p[1] + CommandTable[kind].leftOperands));
        out.entries[i] = VmEntry{0, arguments, kind, value};
    }
    SCRbuildFused(out);
}

void SCRcacheLabel(ScriptCode& code, uint32_t index, uint32_t poolOffset, uint32_t target) {
    if (index < code.count) code.labels[index] = LabelCacheEntry{poolOffset, target};
}
