// The interpreter's run of fused statements, inline in its loop (vm.cpp).
#pragma once

#include <array>
#include <cstring>

#include "script/fused_statements.h"
#include "script/register_ops.h"
#include "script/script_code.h"

// The reads that need a branch: local cells and computed cell indices.
inline int32_t SCRfusedReadCell(const FusedOperand& o, const int32_t* results) {
    switch (o.read) {
        case FusedRead::Local: return VMlocalCell(o.value);
        case FusedRead::GlobalAt: return VMglobalCell(static_cast<uint32_t>(results[o.value]));
        case FusedRead::LocalAt: return VMlocalCell(static_cast<uint32_t>(results[o.value]));
        default: return 0;
    }
}

// Reads through the bases of the direct reads (constants, registers, results).
struct FusedReader {
    const int32_t* bases[FusedDirectReads];
    const int32_t* results;
    int32_t operator()(const FusedOperand& o) const {
        const auto read = static_cast<uint8_t>(o.read);
        return read < FusedDirectReads ? bases[read][o.value] : SCRfusedReadCell(o, results);
    }
};

inline void SCRfusedStore(const FusedOperand& cell, int32_t b, const int32_t* results) {
    switch (cell.read) {
        case FusedRead::Global: gRegisters.Register[cell.value] = b; break;
        case FusedRead::Local: VMassignCell(VmEntry{0, 0, KindLocal, cell.value}, b); break;
        case FusedRead::GlobalAt: VMassignCell(VmEntry{0, 0, KindGlobal, static_cast<uint32_t>(results[cell.value])}, b); break;
        case FusedRead::LocalAt: VMassignCell(VmEntry{0, 0, KindLocal, static_cast<uint32_t>(results[cell.value])}, b); break;
        default: break;  // a number names no cell
    }
}

// The arrays of a script's decoded code and fused statements, read into
// locals once (they change only when a handler reloads the script).
struct FusedView {
    explicit FusedView(const ScriptCode& code)
        : entries(code.entries.data()), count(code.count), at(code.fused.at.data()),
          statements(code.fused.statements.data()), steps(code.fused.steps.data()), images(code.fused.images.data()),
          patches(code.fused.patches.data()), arguments(code.fused.arguments.data()), labels(code.labels.data()),
          constants(code.fused.constants.data()) {}
    const VmEntry* entries;
    uint32_t count;
    const int32_t* at;
    const FusedStatement* statements;
    const FusedStep* steps;
    const VmEntry* images;
    const FusedPatch* patches;
    const FusedOperand* arguments;
    const LabelCacheEntry* labels;
    const int32_t* constants;
};

// Copies n entries: up to eight as two blocks that may overlap (the same
// entries written twice), so that a short image takes no loop.
[[gnu::always_inline]] inline void SCRfusedCopyEntries(VmEntry* to, const VmEntry* from, uint32_t n) {
    const auto block = [&](uint32_t at, uint32_t entries) {
        std::memcpy(to + at, from + at, entries * sizeof(VmEntry));
    };
    if (n <= 2) {
        if (n == 0) return;
        block(0, 1);
        block(n - 1, 1);
    } else if (n <= 4) {
        block(0, 2);
        block(n - 2, 2);
    } else if (n <= 8) {
        block(0, 4);
        block(n - 4, 4);
    } else {
        std::memcpy(to, from, n * sizeof(VmEntry));
    }
}

// Runs the steps of a fused statement and leaves its stack image above
// `count`; false (nothing done) when it may not run now: a command it stands
// for has another handler than the table's own (`commands` holds those that
// have theirs), or the stack lacks room, so a push would be dropped.
[[gnu::always_inline]] inline bool SCRfusedRun(const FusedView& fused, const FusedStatement& st, uint64_t commands,
                                               int32_t count, const FusedReader& read, int32_t* results) {
    if (static_cast<uint32_t>(count) > st.roomAbove || (st.commands & ~commands)) return false;
    // The steps read and write cells only, so the image may be in place
    // before they leave their results in it.
    VmEntry* const stack = gVm.ValueStack.entries.data() + count;
    SCRfusedCopyEntries(stack, fused.images + st.firstImage, st.maxDepth);
    const FusedStep* step = fused.steps + st.firstStep;
    for (uint32_t i = 0; i < st.stepCount; ++i, ++step) {
        const int32_t b = read(step->b);
        int32_t r;
        switch (step->op) {
            case FusedValueStep: r = read(step->a); break;
            case FusedStoreStep: SCRfusedStore(step->a, b, results); r = b; break;
            default: r = VMoperate(static_cast<VmOperation>(step->op), read(step->a), b); break;
        }
        results[i] = r;
        if (step->position != FusedNoPosition) stack[step->position].value = static_cast<uint32_t>(r);
    }
    if (st.patchCount) {
        const FusedPatch* patch = fused.patches + st.firstPatch;
        for (uint32_t i = 0; i < st.patchCount; ++i, ++patch)
            stack[patch->position].value = static_cast<uint32_t>(results[patch->step]);
    }
    return true;
}


// Runs the register command that closes a statement, on its arguments, or
// stores the values of a CallSub.
[[gnu::always_inline]] inline void SCRfusedRegisters(const FusedView& fused, const FusedStatement& st, const FusedReader& read) {
    const FusedOperand* argument = fused.arguments + st.firstArgument;
    switch (st.end) {
        case FusedEnd::RegSet:
        case FusedEnd::CallSub: {
            // The values are read one by one between the stores, as the
            // handlers read them (CallSub's base, when it is given, as
            // RegSet's first cell).
            const int32_t dst = st.argumentCount > 0 ? read(argument[0]) : 0;
            for (uint32_t i = 1; i < st.argumentCount; ++i) REGsetAt(int64_t{dst} + (i - 1), read(argument[i]));
            break;
        }
        case FusedEnd::RegCopy: REGcopy(read(argument[0]), read(argument[1]), read(argument[2])); break;
        case FusedEnd::RegCalc:
            REGcalc(read(argument[0]), read(argument[1]), static_cast<uint32_t>(read(argument[2])));
            break;
        default: break;
    }
}
