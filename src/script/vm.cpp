// The interpreter: runs instruction groups of the running thread, hands each
// command its arguments through an ArgCursor, and schedules the main context
// and the active sprite threads once per logic frame.
#include "script/vm.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "display/sprite.h"
#include "host/debug.h"
#include "host/numeric.h"
#include "host/text.h"
#include "platform/window/window.h"
#include "script/call_stacks.h"
#include "script/command_table.h"
#include "script/fused_run.h"
#include "script/script_error.h"
#include "script/script_slots.h"
#include "script/shared/registers.h"

VmState gVm;
uint32_t VmSliceCommandLimit = VmSliceCommandLimitDefault;

void (*VmPendingLoadHook)() = nullptr;
int (*VmForceJumpHook)() = nullptr;
void (*VmThreadRemovedHook)(int position) = nullptr;
ScriptSystemTextHooks ScriptSystemHooks{};

namespace {
// A sprite whose thread stops leaves the list from the first call on.
[[maybe_unused]] const bool gSpriteHooksFilled = (SpriteHooks.threadStopped = VMthreadRemove, true);
}  // namespace

namespace {

// The bits that end a thread's slice in VMframe; the other stop bits of
// VMrun (0x04 .. 0x20) only return to the scheduler, which runs it again.
constexpr uint32_t SliceEndMask = StatusYield | StatusThreadEnded | StatusFatal;
constexpr size_t RegisterBytes = sizeof(int32_t) * RegisterCount;

// The slice's command count, kept in a local while VMrun runs and stored
// back however the run ends.
struct SliceCount {
    uint32_t ran = gVm.SliceCommands;
    ~SliceCount() { gVm.SliceCommands = ran; }
};

// The runaway bound was met: the thread yields with a line on the debug output.
[[gnu::cold, gnu::noinline]] void ranAway(uint32_t ran, uint32_t* status) {
    char line[96];
    std::snprintf(line, sizeof line, "VMframe: thread %d ran %u commands in one frame; it yields\n",
                  static_cast<int>(gVm.RunningThread), static_cast<unsigned>(ran));
    HOSTdebugString(line);
    *status = StatusYield;
}

// Copies text into buffer with its NUL, cut to fit without splitting a
// double-byte character; limit bounds the bytes that may be read.
void copyText(std::span<char> buffer, const char* text, size_t limit) {
    if (buffer.empty()) return;
    size_t length = 0;
    while (length < limit && text[length]) ++length;
    const size_t cut = HOSTsafeCut(std::string_view(text, length), buffer.size() - 1);
    std::memcpy(buffer.data(), text, cut);
    buffer[cut] = '\0';
}

// Text held in the registers from cell n; never read past the register file.
void copyRegisterText(std::span<char> buffer, int32_t n) {
    if (n < 0 || n >= RegisterCount) return;
    const char* base = reinterpret_cast<const char*>(gRegisters.Register.data());
    const size_t start = static_cast<size_t>(n) * sizeof(int32_t);
    copyText(buffer, base + start, RegisterBytes - start);
}

}  // namespace

ArgCursor* VMargStr(ArgCursor* cursor, std::span<char> buffer) {
    const VmEntry* e = VMnextArg(cursor);
    if (!e) return cursor;
    switch (e->kind) {
        case KindString: {
            const ScriptSlot* slot = SCRslotGet(gVm.CurrentScriptSlot);
            const char* text = slot ? SCRpoolText(*slot, e->value) : nullptr;
            if (text) {
                const size_t limit = slot->poolSize - (e->value);
                copyText(buffer, text, limit);
            } else if (!buffer.empty()) {
                buffer[0] = '\0';  // a literal that names no text is empty
            }
            break;
        }
        case KindInt: copyRegisterText(buffer, static_cast<int32_t>(e->value)); break;
        case KindFloat: copyRegisterText(buffer, VMsingleToInt(e->value)); break;
        case KindGlobal:
        case KindGlobalFloat: copyRegisterText(buffer, VMglobalCell(e->value)); break;
        case KindLocal:
        case KindLocalFloat: copyRegisterText(buffer, VMlocalCell(e->value)); break;
        default: break;
    }
    ++cursor->next;
    return cursor;
}

namespace {

// The statement end at nextGroup, run as the interpreter runs one that
// stands alone: the stack emptied, the end the last group, one more command
// toward the runaway bound.
[[gnu::always_inline]] inline void endStatement(int32_t& count, uint32_t& lastGroup, uint32_t& nextGroup,
                                                uint32_t& ran) {
    ++ran;
    count = 0;
    lastGroup = nextGroup;
    nextGroup += GsxInstructionSize;
}

// Calls a command's handler with its arguments taken off the stack and
// returns where the thread goes on (the status is in VmStatus).
[[gnu::always_inline]] inline uint32_t callCommand(const VmEntry& command, uint32_t groupStart) {
    if (const CommandExecFn exec = CommandTable[command.kind].exec) {
        ArgCursor cursor = std::bit_cast<ArgCursor>(command);
        gVm.ValueStack.count -= std::min<int32_t>(gVm.ValueStack.count, cursor.count);
        exec(&cursor);
    }
    if (gVm.VmStatus & StatusJump) return gVm.VmPc;
    return (gVm.VmStatus & StatusRerun) ? groupStart : gVm.NextGroupPc;
}

// A thread that runs off its code (or stands outside it) ends the program.
[[gnu::cold, gnu::noinline]] void ranOffCode(uint32_t* status) {
    SCRerror(ScriptErrorCause::RanOffCode, SCRrunningScriptName(), {});
    *status = StatusFatal;
}

}  // namespace

uint32_t VMrun(uint32_t pc, uint32_t* status) {
    // The handlers are read once per run: one that a test puts in place
    // while the thread runs is used from the thread's next run on.
    const uint64_t fusedCommands = SCRfusedCommands();
    // A statement end that stands alone (after a command) just empties the stack.
    const bool statementEndFused = (fusedCommands & SCRstatementEndBit()) != 0;
    std::array<int32_t, FusedMaxSteps> results;
    bool oneByOne = false;  // the group at pc runs without its fused statement
    // Every command the thread runs counts toward the runaway bound, those of
    // fused statements included; it yields once the bound is met.
    SliceCount slice;
    const uint32_t limit = VmSliceCommandLimit;
    for (;;) {
        if (!gWindow.EngineRunning) {
            *status = StatusFatal;
            return pc;
        }
        // The slot is looked up for every group a handler may have moved
        // the thread to.
        const int32_t slotId = gVm.CurrentScriptSlot;
        const ScriptSlot* slot = SCRslotGet(slotId);
        gVm.VmPc = pc;
        // A thread whose code ends (or that stands outside its code) ends
        // with the fatal status; the decoded code of a slot ends in an entry
        // that stops the operand run.
        if (!slot || pc % GsxInstructionSize != 0 || pc / GsxInstructionSize >= slot->code.count) {
            ranOffCode(status);
            return pc;
        }
        const ScriptCode& code = slot->code;
        // Fused statements and lone statement ends run in place, one after
        // another; the commands that close statements are called between
        // them, while the thread stays in this script, nothing stops it and
        // the runaway bound is not met.
        // The interpreter words are kept in locals and stored before a
        // handler runs and when the run leaves this loop.
        FusedView view(code);
        FusedReader read{{view.constants, gRegisters.Register.data(), results.data()}, results.data()};
        int32_t count = gVm.ValueStack.count;
        uint32_t lastGroup = gVm.VmPc, nextGroup = gVm.NextGroupPc, lastStatus = gVm.VmStatus;
        bool scriptChanged = false;  // an in-place return went on in another script
        while (!oneByOne) {
            if (slice.ran >= limit) break;
            const uint32_t index = pc / GsxInstructionSize;
            if (pc % GsxInstructionSize != 0 || index >= view.count) break;
            const int32_t statement = view.at[index];
            if (statement < 0) {
                if (statement != FusedStatementEnd || !statementEndFused) {
                    oneByOne = true;
                    break;
                }
                ++slice.ran;
                count = 0;
                lastGroup = pc;
                nextGroup = pc += GsxInstructionSize;
                lastStatus = 0;
                continue;
            }
            const FusedStatement* st = &view.statements[statement];
            if (!SCRfusedRun(view, *st, fusedCommands, count, read, results.data())) {
                oneByOne = true;
                break;
            }
            slice.ran += st->commandCount;
            const int32_t depth = count + static_cast<int32_t>(st->depth);
            lastGroup = st->lastGroup * GsxInstructionSize;
            nextGroup = (st->lastCommand + 1) * GsxInstructionSize;
            lastStatus = 0;
            const VmEntry& command = view.entries[st->lastCommand];
            switch (st->end) {
                case FusedEnd::StatementEnd: count = 0; pc = nextGroup; continue;
                case FusedEnd::Open: count = depth; pc = nextGroup; continue;
                case FusedEnd::RegSet:
                case FusedEnd::RegCopy:
                case FusedEnd::RegCalc:
                    // The handler takes its arguments and pushes nothing.
                    count = depth - command.argCount;
                    SCRfusedRegisters(view, *st, read);
                    if (st->endsStatement) endStatement(count, lastGroup, nextGroup, slice.ran);
                    pc = nextGroup;
                    continue;
                case FusedEnd::JumpIf:
                case FusedEnd::Jump: {
                    // "If" and "Jump" take their arguments and push nothing; a
                    // label that is not in the cache is left to the handler.
                    const bool taken = st->end == FusedEnd::Jump || read(st->condition) != 0;
                    const LabelCacheEntry& cached = view.labels[st->lastCommand];
                    if (taken && cached.poolOffset != st->labelOffset) break;
                    count = depth - command.argCount;
                    if (taken) {
                        lastGroup = pc = cached.target;
                        lastStatus = StatusJump;
                    } else {
                        if (st->endsStatement) endStatement(count, lastGroup, nextGroup, slice.ran);
                        pc = nextGroup;
                    }
                    continue;
                }
                case FusedEnd::CallSub: {
                    // "CallSub" takes its arguments and pushes nothing; a label
                    // that is not in the cache is left to the handler. A full
                    // stack refuses the call.
                    const LabelCacheEntry& cached = view.labels[st->lastCommand];
                    if (cached.poolOffset != st->labelOffset) break;
                    count = depth - command.argCount;
                    SCRfusedRegisters(view, *st, read);
                    if (STKpushReturn(nextGroup)) {
                        lastGroup = pc = cached.target;
                        lastStatus = StatusJump;
                    } else {
                        pc = nextGroup;
                    }
                    continue;
                }
                case FusedEnd::Return: {
                    // Without a frame the handler shows its box and ends the program.
                    uint32_t offset = 0;
                    const ReturnEnd end = STKreturn(&offset);
                    if (end == ReturnEnd::Empty) break;
                    count = depth - command.argCount;
                    if (end == ReturnEnd::NotLoaded) {
                        pc = nextGroup;
                        continue;
                    }
                    lastGroup = pc = offset;
                    lastStatus = StatusJump;
                    if (gVm.CurrentScriptSlot != slotId) {
                        scriptChanged = true;
                        break;
                    }
                    // The load may have read the script again.
                    view = FusedView(code);
                    read.bases[0] = view.constants;
                    continue;
                }
                case FusedEnd::Command: break;
            }
            if (scriptChanged) break;
            gVm.ValueStack.count = depth;
            gVm.VmPc = lastGroup;
            gVm.NextGroupPc = nextGroup;
            gVm.VmStatus = 0;
            pc = callCommand(command, lastGroup);
            if (gVm.VmStatus & StatusStopMask) {
                *status = gVm.VmStatus;
                return pc;
            }
            // The words as the handler left them, also when the run leaves
            // this loop for another script.
            count = gVm.ValueStack.count;
            lastGroup = gVm.VmPc;
            nextGroup = gVm.NextGroupPc;
            lastStatus = gVm.VmStatus;
            if (!gWindow.EngineRunning || gVm.CurrentScriptSlot != slotId) break;
            // The handler may have reloaded the script.
            view = FusedView(code);
            read.bases[0] = view.constants;
        }
        gVm.ValueStack.count = count;
        gVm.VmPc = lastGroup;
        gVm.NextGroupPc = nextGroup;
        gVm.VmStatus = lastStatus;
        if (slice.ran >= limit) {
            ranAway(slice.ran, status);
            return pc;
        }
        if (!oneByOne) continue;

        // One group by itself: its operands pushed (a push onto a full stack
        // is dropped), then its command.
        oneByOne = false;
        gVm.VmPc = pc;
        const VmEntry* e = code.entries.data() + pc / GsxInstructionSize;
        for (; e->kind >= KindOperand; ++e) VMpush(*e);
        if (e->kind == DecodedEnd) {
            ranOffCode(status);
            return pc;
        }
        gVm.VmStatus = 0;
        gVm.NextGroupPc = static_cast<uint32_t>(e - code.entries.data() + 1) * GsxInstructionSize;
        pc = callCommand(*e, pc);
        ++slice.ran;
        if (gVm.VmStatus & StatusStopMask) {
            *status = gVm.VmStatus;
            return pc;
        }
        if (slice.ran >= limit) {
            ranAway(slice.ran, status);
            return pc;
        }
    }
}

int VMthreadAdd(int id) {
    const int at = VMthreadPosition(id);
    if (at >= 0) return at;
    if (gVm.ActiveThreadCount >= ActiveThreadMax) return -1;
    gVm.ActiveThreadList[static_cast<size_t>(gVm.ActiveThreadCount)] = id;
    return gVm.ActiveThreadCount++;
}

void VMthreadRemove(int id) {
    const int at = VMthreadPosition(id);
    if (at < 0) return;
    for (int i = at; i + 1 < gVm.ActiveThreadCount; ++i)
        gVm.ActiveThreadList[static_cast<size_t>(i)] = gVm.ActiveThreadList[static_cast<size_t>(i + 1)];
    --gVm.ActiveThreadCount;
    if (VmThreadRemovedHook) VmThreadRemovedHook(at);
}

namespace {

enum class SliceEnd { Yielded, Removed, ProgramEnd };

// Runs one thread until its slice ends: again while VMrun stops without a
// slice-ending bit. The pc is stored unless the thread left (0x40) or its
// record went away.
SliceEnd runSlice(int id) {
    Sprite* sprite = SPRget(id);
    gVm.SliceCommands = 0;
    gVm.RunningThread = id;
    gVm.RunningSprite = sprite;
    gVm.CurrentScriptSlot = sprite ? sprite->scriptSlot : 0;
    for (;;) {
        uint32_t status = 0;
        const uint32_t pc = VMrun(sprite->pc, &status);
        if (!gWindow.EngineRunning || (status & StatusFatal)) return SliceEnd::ProgramEnd;
        if ((status & StatusThreadEnded) || SPRget(id) != sprite) return SliceEnd::Removed;
        sprite->pc = pc;
        if (status & SliceEndMask) return SliceEnd::Yielded;
    }
}

}  // namespace

int VMframe() {
    if (gVm.VmRequestWord & RequestLoadPending) {
        if (VmPendingLoadHook) VmPendingLoadHook();
    }
    if (VmForceJumpHook && VmForceJumpHook()) return 1;

    if (!SPRget(MainContextId)) return 1;
    if (runSlice(MainContextId) != SliceEnd::Yielded) return 1;  // the main context never leaves

    for (int i = 0; i < gVm.ActiveThreadCount;) {
        const int id = gVm.ActiveThreadList[static_cast<size_t>(i)];
        if (!SPRget(id)) {
            ++i;
            continue;
        }
        const SliceEnd end = runSlice(id);
        if (end == SliceEnd::ProgramEnd) return 1;
        // After 0x40 the list has shifted and position i holds the next
        // thread; a thread still listed there is passed over, never re-run.
        if (end == SliceEnd::Removed &&
            (i >= gVm.ActiveThreadCount || gVm.ActiveThreadList[static_cast<size_t>(i)] != id))
            continue;
        ++i;
    }
    return 0;
}

void SCRsystemInit() {
    SCRsymAlloc(gScriptSlots.GlobalDefines, 8192, 4096);
    Sprite* main = SPRalloc(MainContextId);
    if (main) main->pc = NoCodeOffset;
    if (ScriptSystemHooks.started) ScriptSystemHooks.started();
}

void SCRsystemTerm() {
    if (ScriptSystemHooks.ended) ScriptSystemHooks.ended();
    SPRfree(MainContextId);
}

void VMreset() { gVm = {}; }

int VMstartMain(const char* name) {
    Sprite* main = SPRget(MainContextId);
    if (!main) return 0;
    const int id = SCRload(-1, name);
    if (!id) return 0;
    const ScriptSlot* slot = SCRslotGet(id);
    main->pc = LBLfind(id, nullptr, 0);
    main->textPos = 0;
    gVm.CurrentScriptSlot = id;
    copyText(std::span<char>(main->fileName, sizeof main->fileName), slot->baseName, SlotNameSize);
    main->scriptSlot = id;
    return 1;
}
