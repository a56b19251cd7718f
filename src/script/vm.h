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
    bool operator==(const VmEntry&) const = default;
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

#include <array>
#include <bit>
#include <span>

#include "host/numeric.h"
#include "script/shared/registers.h"

#include "display/sprite.h"

// Operand kinds (command indices are below 0x8000).
constexpr uint16_t KindOperand = 0x8000;     // first operand kind
constexpr uint16_t KindInt = 0x8000;
constexpr uint16_t KindFloat = 0x8001;
constexpr uint16_t KindString = 0x8002;      // value: pool offset
constexpr uint16_t KindGlobal = 0x8010;      // global register n
constexpr uint16_t KindGlobalFloat = 0x8011;
constexpr uint16_t KindGlobalText = 0x8012;
constexpr uint16_t KindPlaceholder = 0x8020; // the compiler's, never in a file
constexpr uint16_t KindLocal = 0x8110;       // local register n
constexpr uint16_t KindLocalFloat = 0x8111;
constexpr uint16_t KindLocalText = 0x8112;
constexpr uint8_t EntryPoolOffset = 1;       // instruction flags: value is a pool offset
constexpr uint8_t EntrySourceOffset = 8;     // value is a source-text offset

// Status bits set by handlers.
constexpr uint32_t StatusYield = 0x01;
constexpr uint32_t StatusJump = 0x100;
constexpr uint32_t StatusRerun = 0x200;
constexpr uint32_t StatusWait = 0x201;
constexpr uint32_t StatusThreadEnded = 0x40;
constexpr uint32_t StatusFatal = 0x80;
constexpr uint32_t StatusStopMask = 0xFD;    // any of these ends the slice

constexpr uint32_t RequestLoadPending = 0x1000000;

// A thread that runs this many commands in one frame yields there, with a
// line on the debug output: a loop of zero-length waits and jumps would
// otherwise never end its frame and the window would stop answering. Real
// scenes run a few thousand commands in their busiest frame. Programs that
// run many scripts quickly (the fuzz target) may lower the word; one that
// runs millions of commands in one frame on purpose (the interpreter
// benchmark) may raise it. A setting of the program, kept across engine resets.
constexpr uint32_t VmSliceCommandLimitDefault = 1'000'000;
extern uint32_t VmSliceCommandLimit;

constexpr int ValueStackSize = 256;
struct ValueStackRecord {
    std::array<VmEntry, ValueStackSize> entries;
    int32_t count;  // 0..256
    bool operator==(const ValueStackRecord&) const = default;
};

constexpr int LocalRegisterCount = 64;  // per thread id 0..1500
constexpr int ThreadIdCount = 1501;     // sprites 0..1499 and the main context
constexpr int ActiveThreadMax = 50;

// The interpreter's words; the member initialisers are the start values.
struct VmState {
    ValueStackRecord ValueStack{};
    std::array<int32_t, LocalRegisterCount * ThreadIdCount> LocalRegister{};
    std::array<int32_t, ActiveThreadMax> ActiveThreadList{};
    int32_t ActiveThreadCount = 0;
    // Valid while a thread runs.
    int32_t RunningThread = MainContextId;
    Sprite* RunningSprite = nullptr;
    int32_t CurrentScriptSlot = 0;
    char CurrentScriptPath[260] = {};
    uint32_t VmPc = 0;         // start of the group being run; jump target
    uint32_t NextGroupPc = 0;  // the group after the current command
    uint32_t VmStatus = 0;
    int32_t CallStackIndex = 0;
    uint32_t VmRequestWord = 0;
    uint32_t SliceCommands = 0;  // commands the running thread ran in this frame
    bool operator==(const VmState&) const = default;
};
extern VmState gVm;

// Hooks of the subsystems that VMframe and the thread list drive: the pending
// game load, the forced jumps (returns 1 when the program must end) and the
// call-stack shift when a thread leaves the list at a position.
extern void (*VmPendingLoadHook)();
extern int (*VmForceJumpHook)();
extern void (*VmThreadRemovedHook)(int position);

// What the script system's start and end ask of the text layer above: the
// start builds the fonts (FONTsetup), the end releases the in-text icon sheet
// and deletes every font. Start-up fills it in; a null entry does nothing.
struct ScriptSystemTextHooks {
    void (*started)();
    void (*ended)();
};
extern ScriptSystemTextHooks ScriptSystemHooks;

// Clears the define table, allocates the main context (pc none), builds the fonts.
void SCRsystemInit();
// Releases the icon sheet and the fonts, frees the main context record.
void SCRsystemTerm();
// The interpreter's words back to their start (between in-process runs).
void VMreset();
// Loads the script and points the main context at its entry; 1, or 0 on failure.
int VMstartMain(const char* name);
// Runs one logic frame of scripts; 1 when the program must end.
int VMframe();
// Runs instruction groups of the running thread from pc until a stop bit;
// returns where the thread continues and the final status.
uint32_t VMrun(uint32_t pc, uint32_t* status);

// Argument readers: read the next argument and advance; with none left they
// change neither the output nor the cursor.
inline ArgCursor* VMargInt(ArgCursor* cursor, int32_t* out);
// Copies text into buffer (cut to fit, never split inside a double-byte character).
ArgCursor* VMargStr(ArgCursor* cursor, std::span<char> buffer);
inline ArgCursor* VMargRaw(ArgCursor* cursor, VmEntry* out);
// Result pushes.
inline ArgCursor* VMpushInt(ArgCursor* cursor, int32_t value);
inline ArgCursor* VMpushGlobalRef(ArgCursor* cursor, int32_t index);
inline ArgCursor* VMpushLocalRef(ArgCursor* cursor, int32_t index);

// Position of id in the ActiveThreadList, or -1.
inline int VMthreadPosition(int id) {
    for (int i = 0; i < gVm.ActiveThreadCount; ++i)
        if (gVm.ActiveThreadList[static_cast<size_t>(i)] == id) return i;
    return -1;
}
// Appends id (or finds it); its position, or -1 when the list is full.
int VMthreadAdd(int id);
// Takes id off the list; later entries (and their call stacks) move down.
void VMthreadRemove(int id);

// The readers and pushes run inside every handler, so they are inline.

// The stack entry of the cursor's next argument, or null when none is left.
inline const VmEntry* VMnextArg(const ArgCursor* cursor) {
    if (cursor->next >= cursor->count) return nullptr;
    const auto index = static_cast<uint32_t>(gVm.ValueStack.count + cursor->next);
    return index < static_cast<uint32_t>(ValueStackSize) ? &gVm.ValueStack.entries[index] : nullptr;
}

// Global cell n (0 outside the file) and local cell n of the running thread
// (0 outside its 64 cells).
inline int32_t VMglobalCell(uint32_t n) { return n < static_cast<uint32_t>(RegisterCount) ? gRegisters.Register[n] : 0; }
inline int32_t VMlocalCell(uint32_t n) {
    const auto thread = static_cast<uint32_t>(gVm.RunningThread);
    if (n >= static_cast<uint32_t>(LocalRegisterCount) || thread >= static_cast<uint32_t>(ThreadIdCount)) return 0;
    return gVm.LocalRegister[thread * LocalRegisterCount + n];
}
// An IEEE single's bits as an integer, truncated toward zero.
inline int32_t VMsingleToInt(uint32_t bits) { return truncToInt(static_cast<double>(std::bit_cast<float>(bits))); }

inline ArgCursor* VMargInt(ArgCursor* cursor, int32_t* out) {
    const VmEntry* e = VMnextArg(cursor);
    if (!e) return cursor;
    switch (e->kind) {
        case KindInt: *out = static_cast<int32_t>(e->value); break;
        case KindGlobal: *out = VMglobalCell(e->value); break;
        case KindLocal: *out = VMlocalCell(e->value); break;
        case KindFloat: *out = VMsingleToInt(e->value); break;
        case KindGlobalFloat: *out = VMsingleToInt(static_cast<uint32_t>(VMglobalCell(e->value))); break;
        case KindLocalFloat: *out = VMsingleToInt(static_cast<uint32_t>(VMlocalCell(e->value))); break;
        default: break;  // a string leaves the default
    }
    ++cursor->next;
    return cursor;
}

inline ArgCursor* VMargRaw(ArgCursor* cursor, VmEntry* out) {
    const VmEntry* e = VMnextArg(cursor);
    if (!e) return cursor;
    *out = *e;
    ++cursor->next;
    return cursor;
}

// Pushes an entry; a push onto a full stack is dropped.
inline void VMpush(VmEntry entry) {
    if (static_cast<uint32_t>(gVm.ValueStack.count) < static_cast<uint32_t>(ValueStackSize))
        gVm.ValueStack.entries[static_cast<uint32_t>(gVm.ValueStack.count++)] = entry;
}

inline ArgCursor* VMpushInt(ArgCursor* cursor, int32_t value) {
    VMpush(VmEntry{0, 0, KindInt, static_cast<uint32_t>(value)});
    return cursor;
}

inline ArgCursor* VMpushGlobalRef(ArgCursor* cursor, int32_t index) {
    VMpush(VmEntry{0, 0, KindGlobal, static_cast<uint32_t>(index)});
    return cursor;
}

inline ArgCursor* VMpushLocalRef(ArgCursor* cursor, int32_t index) {
    VMpush(VmEntry{0, 0, KindLocal, static_cast<uint32_t>(index)});
    return cursor;
}
