// Flow control: jumps, calls and returns within and across script files, the
// per-thread call stacks, counted loops, waits in frame-period steps, the
// structured blocks through the block markers, the forced jumps that the
// scheduler takes at the start of a frame and the jumps reserved for WaitR.
#pragma once

#include "script/replay_guard.h"  // PlayModeFlags, ReplayThread, SCRreplayGuard

#include <array>
#include <cstdint>
#include <string_view>

struct ArgCursor;
struct Sprite;

constexpr int CallFrameNameSize = 32;  // 31 bytes and a NUL
constexpr int CallStackDepthMax = 32;
constexpr int CallStackCount = 51;     // one per active-thread position, 50 for the rest
constexpr int CallStackShared = 50;    // the main context and threads outside the list

struct CallFrame {
    char fileName[CallFrameNameSize];  // the script's name as it was given
    uint32_t offset;                   // return group, bytes from the code start
};

struct CallStackRecord {
    std::array<CallFrame, CallStackDepthMax> frames;
    int32_t depth;  // 0..32
};

// The call stacks (part of the page snapshot).
extern std::array<CallStackRecord, CallStackCount> CallStacks;

constexpr int ForceJumpSlotCount = 8;
struct ForceJumpSlot {
    int32_t thread;     // always the main context
    uint32_t mask;      // fires when it meets VmRequestWord
    char fileName[260];
    char label[256];
};
extern std::array<ForceJumpSlot, ForceJumpSlotCount> ForceJumpSlots;

constexpr int ReservationCount = 51;
struct JumpReservation {
    int32_t type;       // 0 none, 1 jump, 2 call
    int32_t thread;
    char fileName[32];
    char label[256];
};
extern std::array<JumpReservation, ReservationCount> JumpReservations;

extern int32_t SwitchRegister;  // the value of the last Switch run


// Installs the scheduler hooks (forced jumps, call-stack shift on thread removal).
void FLOWinit();
// Empties the call stacks, forced-jump slots and reservations (between runs).
void FLOWreset();

// The call stack of a thread: its position in the active list, else 50.
int STKindexOf(int thread);
// Pushes a frame on stack `stack`; 0 when the stack is full (nothing written).
int STKpush(int stack, std::string_view fileName, uint32_t offset);
// Pops the top frame into *frame; 0 when the stack is empty.
int STKpop(int stack, CallFrame* frame);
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

// Command handlers.
void Connect(ArgCursor* cursor);
void Jump(ArgCursor* cursor);
void ExtJump(ArgCursor* cursor);
void ForceJump(ArgCursor* cursor);
void Call(ArgCursor* cursor);
void ExtCall(ArgCursor* cursor);
void Return(ArgCursor* cursor);
void ClrRet(ArgCursor* cursor);
void GetLabel(ArgCursor* cursor);
void GetExtLabel(ArgCursor* cursor);
void CallSub(ArgCursor* cursor);
void ExtCallSub(ArgCursor* cursor);
void CallPop(ArgCursor* cursor);
void CallPush(ArgCursor* cursor);
void ReserveJump(ArgCursor* cursor);
void Wait(ArgCursor* cursor);
void WaitR(ArgCursor* cursor);
void If(ArgCursor* cursor);
void On(ArgCursor* cursor);
void If2(ArgCursor* cursor);
void Else(ArgCursor* cursor);
void Switch(ArgCursor* cursor);
void Case(ArgCursor* cursor);
void Continue(ArgCursor* cursor);
void Break(ArgCursor* cursor);
void Loop(ArgCursor* cursor);
void SkipReset(ArgCursor* cursor);
void FileExist(ArgCursor* cursor);
