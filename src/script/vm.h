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

#include <array>
#include <span>

struct Sprite;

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

constexpr int ValueStackSize = 256;
struct ValueStackRecord {
    std::array<VmEntry, ValueStackSize> entries;
    int32_t count;  // 0..256
};
extern ValueStackRecord ValueStack;

constexpr int LocalRegisterCount = 64;  // per thread id 0..1500
extern std::array<int32_t, LocalRegisterCount * 1501> LocalRegister;

constexpr int ActiveThreadMax = 50;
extern std::array<int32_t, ActiveThreadMax> ActiveThreadList;
extern int32_t ActiveThreadCount;

// Interpreter globals, valid while a thread runs.
extern int32_t RunningThread;        // 1500 for the main context
extern Sprite* RunningSprite;
extern int32_t CurrentScriptSlot;
extern char CurrentScriptPath[260];
extern uint32_t VmPc;                // start of the group being run; jump target
extern uint32_t NextGroupPc;         // the group after the current command
extern uint32_t VmStatus;
extern int32_t CallStackIndex;
extern uint32_t VmRequestWord;

// Hooks of the subsystems that VMframe and the thread list drive: the pending
// game load, the forced jumps (returns 1 when the program must end) and the
// call-stack shift when a thread leaves the list at a position.
extern void (*VmPendingLoadHook)();
extern int (*VmForceJumpHook)();
extern void (*VmThreadRemovedHook)(int position);

// Clears the define table, allocates the main context (pc none).
void SCRsystemInit();
// Frees the main context record.
void SCRsystemTerm();
// Loads the script and points the main context at its entry; 1, or 0 on failure.
int VMstartMain(const char* name);
// Runs one logic frame of scripts; 1 when the program must end.
int VMframe();
// Runs instruction groups of the running thread from pc until a stop bit;
// returns where the thread continues and the final status.
uint32_t VMrun(uint32_t pc, uint32_t* status);

// Argument readers: read the next argument and advance; with none left they
// change neither the output nor the cursor.
ArgCursor* VMargInt(ArgCursor* cursor, int32_t* out);
// Copies text into buffer (cut to fit, never split inside a double-byte character).
ArgCursor* VMargStr(ArgCursor* cursor, std::span<char> buffer);
ArgCursor* VMargRaw(ArgCursor* cursor, VmEntry* out);
// Result pushes.
ArgCursor* VMpushInt(ArgCursor* cursor, int32_t value);
ArgCursor* VMpushGlobalRef(ArgCursor* cursor, int32_t index);
ArgCursor* VMpushLocalRef(ArgCursor* cursor, int32_t index);

// Position of id in the ActiveThreadList, or -1.
int VMthreadPosition(int id);
// Appends id (or finds it); its position, or -1 when the list is full.
int VMthreadAdd(int id);
// Takes id off the list; later entries (and their call stacks) move down.
void VMthreadRemove(int id);
