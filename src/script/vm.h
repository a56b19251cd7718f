// The interpreter and scheduler: the value stack, the argument cursor handed
// to command handlers, the status word, the local registers and the
// active-thread list, and the per-frame run of the main context and threads.
#pragma once

#include <cstdint>

// The 8-byte entry layout shared by compiled instructions, value-stack entries
// and argument cursors.
struct VmEntry {
    uint8_t flags;     // instruction flags (1 pool offset, 8 source offset)
    uint8_t argCount;  // right operands of a command
    uint16_t kind;     // command index below 0x8000, else an operand kind
    uint32_t value;
};
static_assert(sizeof(VmEntry) == 8);

// A command's instruction as its handler sees it: next is the index of the
// next argument to read, count the number of arguments on the stack.
struct ArgCursor {
    uint8_t next;
    uint8_t count;
    uint16_t kind;
    uint32_t value;
};
static_assert(sizeof(ArgCursor) == 8);
