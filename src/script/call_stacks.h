// Call stacks and thread jumps: the per-thread call stacks, the forced jumps
// that the scheduler takes at the start of a frame, the jumps reserved for
// WaitR, and the jump or call of a thread to a label of a script file. The
// flow-control commands build on them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/vm.h"

struct Sprite;

constexpr int CallFrameNameSize = 32;  // 31 bytes and a NUL
constexpr int CallStackDepthMax = 32;
constexpr int CallStackCount = 51;     // one per active-thread position, 50 for the rest
constexpr int CallStackShared = 50;    // the main context and threads outside the list

struct CallFrame {
    char fileName[CallFrameNameSize];  // the script's name as it was given
    uint32_t offset;                   // return group, bytes from the code start
    bool operator==(const CallFrame&) const = default;
};

struct CallStackRecord {
    std::array<CallFrame, CallStackDepthMax> frames;
    int32_t depth;  // 0..32
    bool operator==(const CallStackRecord&) const = default;
};

constexpr int ForceJumpSlotCount = 8;
struct ForceJumpSlot {
    int32_t thread;     // always the main context
    uint32_t mask;      // fires when it meets VmRequestWord
    char fileName[260];
    char label[256];
    bool operator==(const ForceJumpSlot&) const = default;
};

constexpr int ReservationCount = 51;
struct JumpReservation {
    int32_t type;       // 0 none, 1 jump, 2 call
    int32_t thread;
    char fileName[32];
    char label[256];
    bool operator==(const JumpReservation&) const = default;
};

// The flow words; everything starts empty.
struct CallStackState {
    std::array<CallStackRecord, CallStackCount> CallStacks{};  // part of the page snapshot
    std::array<ForceJumpSlot, ForceJumpSlotCount> ForceJumpSlots{};
    std::array<JumpReservation, ReservationCount> JumpReservations{};
    int32_t SwitchRegister = 0;  // the value of the last Switch run
    bool operator==(const CallStackState&) const = default;
};
extern CallStackState gCallStacks;

// Installs the scheduler hooks (forced jumps, call-stack shift on thread removal).
void FLOWinit();
// Empties the call stacks, forced-jump slots and reservations (between in-process runs).
void FLOWreset();

// The call stack of a thread: its position in the active list, else 50.
inline int STKindexOf(int thread) {
    const int at = VMthreadPosition(thread);
    return at >= 0 && at < CallStackShared ? at : CallStackShared;
}
// Pushes a frame on stack `stack`; 0 when the stack is full (nothing written).
int STKpush(int stack, std::string_view fileName, uint32_t offset);
// Pushes a frame naming the script the thread runs (STKgivenName); 0 when
// the stack is full.
int STKpushGiven(int stack, const Sprite* sprite, uint32_t offset);
// Pushes the running thread's return frame (its script and `offset`) on its
// own stack, which becomes CallStackIndex; 0 when the stack is full.
int STKpushReturn(uint32_t offset);
// What the return of the running thread did.
enum class ReturnEnd {
    Empty,      // no frame on its stack: nothing changed
    NotLoaded,  // the frame is gone, its script could not be loaded
    Returned,   // the frame's script is the running script and CurrentScriptPath
};
// The return of the running thread: pops the top frame of its stack (which
// becomes CallStackIndex) and loads the frame's script; *offset gets the
// frame's return offset when it returned.
ReturnEnd STKreturn(uint32_t* offset);
// Makes slot id the running thread's script (CurrentScriptSlot, the thread's
// slot and file name).
void STKsetRunningScript(int id);
// Pops the top frame into *frame; 0 when the stack is empty.
inline int STKpop(int stack, CallFrame* frame) {
    if (stack < 0 || stack >= CallStackCount) return 0;
    CallStackRecord& s = gCallStacks.CallStacks[static_cast<size_t>(stack)];
    if (s.depth <= 0 || s.depth > CallStackDepthMax) return 0;
    --s.depth;
    if (frame) *frame = s.frames[static_cast<size_t>(s.depth)];
    return 1;
}
// Empties one stack (a thread started at its position).
void STKclear(int stack);
// The name held in a frame, read within its field (a name restored from a save
// may lack its NUL).
std::string_view STKframeName(const CallFrame& frame);
// Calls file:label on a thread: pushes its continue position, loads the file
// and points the thread there; the new pc, or NoCodeOffset (full stack, no
// script, no label).
uint32_t STKextCallThread(int thread, const char* file, const char* label);
// Clears the thread's record, points it at label of file; the new pc, or
// NoCodeOffset when the script or the label is missing.
uint32_t VMjumpThread(int thread, const char* file, const char* label);
// The scheduler's forced-jump step: fires the slots whose mask meets
// VmRequestWord; 1 when a jump failed and the program must end.
int FLOWforceJumps();
// The name a call frame records for a thread: the given name of the script
// it runs, or its file name when it has no slot.
std::string_view STKgivenName(const Sprite* sprite);
// The script a call or jump to `file` loads: the separators fixed and ".gks"
// appended (the file's own extension removed first when `strip`).
std::string STKscriptName(std::string_view file, bool strip);
