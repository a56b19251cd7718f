// The pre-decoded form of a loaded script, built from its validated image when
// the slot takes it and freed with the slot: every instruction in the native
// entry layout, ready to push or to hand to its handler, and a per-instruction
// cache of the label targets that the flow commands looked up.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "script/fused_statements.h"
#include "script/vm.h"

// The label most recently found by the command at one instruction: the pool
// offset of its literal text and the code offset it names.
constexpr uint32_t LabelNotCached = 0xFFFFFFFFu;
struct LabelCacheEntry {
    uint32_t poolOffset = LabelNotCached;
    uint32_t target = 0;
    bool operator==(const LabelCacheEntry&) const = default;
};

// A command kind no record has: ends the decoded code, so an operand run that
// reaches the end of the code stops on it.
constexpr uint16_t DecodedEnd = 0x7FFF;

struct ScriptCode {
    // One entry per instruction and the end entry. An operand is the entry it
    // pushes ({0, 0, kind, value}); a command is its argument cursor before the
    // first read ({0, arguments with the left operands, kind, value}).
    std::vector<VmEntry> entries;
    std::vector<LabelCacheEntry> labels;  // one per instruction
    uint32_t count = 0;                   // instructions
    FusedCode fused;                      // the statements the interpreter runs in place
    bool operator==(const ScriptCode&) const = default;
};

// Builds the decoded form and the fused statements of a code section already
// validated by the loader (every command index below the table's size).
void SCRdecode(std::span<const uint8_t> code, ScriptCode& out);

// The cached target of the label whose literal text starts at poolOffset, as
// the command at instruction `index` found it; LabelNotCached when not kept.
inline uint32_t SCRcachedLabel(const ScriptCode& code, uint32_t index, uint32_t poolOffset) {
    if (index >= code.count) return LabelNotCached;
    const LabelCacheEntry& e = code.labels[index];
    return e.poolOffset == poolOffset ? e.target : LabelNotCached;
}
// Keeps a found label target for the command at instruction `index`.
void SCRcacheLabel(ScriptCode& code, uint32_t index, uint32_t poolOffset, uint32_t target);
