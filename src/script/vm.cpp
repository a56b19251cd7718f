// The interpreter: runs instruction groups of the running thread, hands each
// command its arguments through an ArgCursor, and schedules the main context
// and the active sprite threads once per logic frame.
#include "script/vm.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "display/sprite.h"
#include "host/numeric.h"
#include "host/text.h"
#include "platform/window/window.h"
#include "script/command_table.h"
#include "script/script_slots.h"
#include "script/shared/registers.h"

ValueStackRecord ValueStack{};
std::array<int32_t, LocalRegisterCount * 1501> LocalRegister{};
std::array<int32_t, ActiveThreadMax> ActiveThreadList{};
int32_t ActiveThreadCount = 0;

int32_t RunningThread = MainContextId;
Sprite* RunningSprite = nullptr;
int32_t CurrentScriptSlot = 0;
char CurrentScriptPath[260] = {};
uint32_t VmPc = 0;
uint32_t NextGroupPc = 0;
uint32_t VmStatus = 0;
int32_t CallStackIndex = 0;
uint32_t VmRequestWord = 0;

void (*VmPendingLoadHook)() = nullptr;
int (*VmForceJumpHook)() = nullptr;
void (*VmThreadRemovedHook)(int position) = nullptr;

namespace {
// A sprite whose thread stops leaves the list from the first call on.
[[maybe_unused]] const bool gSpriteHooksFilled = (SpriteHooks.threadStopped = VMthreadRemove, true);
}  // namespace

namespace {

// The bits that end a thread's slice in VMframe; the other stop bits of
// VMrun (0x04 .. 0x20) only return to the scheduler, which runs it again.
constexpr uint32_t SliceEndMask = StatusYield | StatusThreadEnded | StatusFatal;
constexpr size_t RegisterBytes = sizeof(int32_t) * RegisterCount;

void push(uint16_t kind, uint32_t value) {
    if (ValueStack.count < 0 || ValueStack.count >= ValueStackSize) return;  // full: dropped
    ValueStack.entries[static_cast<size_t>(ValueStack.count++)] = VmEntry{0, 0, kind, value};
}

// The stack entry of the cursor's next argument, or null when none is left.
const VmEntry* nextArg(const ArgCursor* cursor) {
    if (cursor->next >= cursor->count) return nullptr;
    const int index = ValueStack.count + cursor->next;
    if (index < 0 || index >= ValueStackSize) return nullptr;
    return &ValueStack.entries[static_cast<size_t>(index)];
}

int32_t floatBits(uint32_t bits) { return truncToInt(static_cast<double>(std::bit_cast<float>(bits))); }

int32_t localCell(uint32_t n) {
    if (n >= static_cast<uint32_t>(LocalRegisterCount) || RunningThread < 0 || RunningThread > MainContextId)
        return 0;
    return LocalRegister[static_cast<size_t>(RunningThread) * LocalRegisterCount + n];
}

int32_t globalCell(uint32_t n) { return REGget(n < static_cast<uint32_t>(RegisterCount) ? static_cast<int>(n) : -1); }

// Copies text into buffer with its NUL, cut to fit without splitting a
// double-byte character; limit bounds the bytes that may be read.
void copyText(std::span<char> buffer, const char* text, size_t limit) {
    if (buffer.empty()) return;
    size_t length = 0;
    while (length < limit && text[length]) ++length;
    const size_t cut = TXTsafeCut(std::string_view(text, length), buffer.size() - 1);
    std::memcpy(buffer.data(), text, cut);
    buffer[cut] = '\0';
}

// Text held in the registers from cell n; never read past the register file.
void copyRegisterText(std::span<char> buffer, int32_t n) {
    if (n < 0 || n >= RegisterCount) return;
    const char* base = reinterpret_cast<const char*>(Register.data());
    const size_t start = static_cast<size_t>(n) * sizeof(int32_t);
    copyText(buffer, base + start, RegisterBytes - start);
}

}  // namespace

ArgCursor* VMargInt(ArgCursor* cursor, int32_t* out) {
    const VmEntry* e = nextArg(cursor);
    if (!e) return cursor;
    switch (e->kind) {
        case KindInt: *out = static_cast<int32_t>(e->value); break;
        case KindFloat: *out = floatBits(e->value); break;
        case KindGlobal: *out = globalCell(e->value); break;
        case KindGlobalFloat: *out = floatBits(static_cast<uint32_t>(globalCell(e->value))); break;
        case KindLocal: *out = localCell(e->value); break;
        case KindLocalFloat: *out = floatBits(static_cast<uint32_t>(localCell(e->value))); break;
        default: break;  // a string leaves the default
    }
    ++cursor->next;
    return cursor;
}

ArgCursor* VMargStr(ArgCursor* cursor, std::span<char> buffer) {
    const VmEntry* e = nextArg(cursor);
    if (!e) return cursor;
    switch (e->kind) {
        case KindString: {
            const ScriptSlot* slot = SCRslotGet(CurrentScriptSlot);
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
        case KindFloat: copyRegisterText(buffer, floatBits(e->value)); break;
        case KindGlobal:
        case KindGlobalFloat: copyRegisterText(buffer, globalCell(e->value)); break;
        case KindLocal:
        case KindLocalFloat: copyRegisterText(buffer, localCell(e->value)); break;
        default: break;
    }
    ++cursor->next;
    return cursor;
}

ArgCursor* VMargRaw(ArgCursor* cursor, VmEntry* out) {
    const VmEntry* e = nextArg(cursor);
    if (!e) return cursor;
    *out = *e;
    ++cursor->next;
    return cursor;
}

ArgCursor* VMpushInt(ArgCursor* cursor, int32_t value) {
    push(KindInt, static_cast<uint32_t>(value));
    return cursor;
}

ArgCursor* VMpushGlobalRef(ArgCursor* cursor, int32_t index) {
    push(KindGlobal, static_cast<uint32_t>(index));
    return cursor;
}

ArgCursor* VMpushLocalRef(ArgCursor* cursor, int32_t index) {
    push(KindLocal, static_cast<uint32_t>(index));
    return cursor;
}

uint32_t VMrun(uint32_t pc, uint32_t* status) {
    for (;;) {
        if (!EngineRunning) {
            *status = StatusFatal;
            return pc;
        }
        const ScriptSlot* slot = SCRslotGet(CurrentScriptSlot);
        VmPc = pc;
        const uint32_t groupStart = pc;
        VmEntry entry{};
        // Operands of the group; a thread whose code ends (or that stands
        // outside its code) ends with the fatal status.
        for (;;) {
            if (!slot || !SCRcodeEntry(*slot, pc, entry) || (entry.kind >= CommandCount && entry.kind < KindOperand)) {
                *status = StatusFatal;
                return groupStart;
            }
            if (entry.kind < KindOperand) break;
            push(entry.kind, entry.value);
            pc += GsxInstructionSize;
        }
        VmStatus = 0;
        NextGroupPc = pc + GsxInstructionSize;
        const CommandRecord& record = CommandTable[entry.kind];
        if (record.exec) {
            const int wanted = std::min(255, entry.argCount + record.leftOperands);
            ArgCursor cursor{0, static_cast<uint8_t>(wanted), entry.kind, entry.value};
            ValueStack.count -= std::min(ValueStack.count, wanted);
            record.exec(&cursor);
        }
        pc = NextGroupPc;
        if (VmStatus & StatusJump)
            pc = VmPc;
        else if (VmStatus & StatusRerun)
            pc = groupStart;
        if (VmStatus & StatusStopMask) {
            *status = VmStatus;
            return pc;
        }
    }
}

int VMthreadPosition(int id) {
    for (int i = 0; i < ActiveThreadCount; ++i)
        if (ActiveThreadList[static_cast<size_t>(i)] == id) return i;
    return -1;
}

int VMthreadAdd(int id) {
    const int at = VMthreadPosition(id);
    if (at >= 0) return at;
    if (ActiveThreadCount >= ActiveThreadMax) return -1;
    ActiveThreadList[static_cast<size_t>(ActiveThreadCount)] = id;
    return ActiveThreadCount++;
}

void VMthreadRemove(int id) {
    const int at = VMthreadPosition(id);
    if (at < 0) return;
    for (int i = at; i + 1 < ActiveThreadCount; ++i)
        ActiveThreadList[static_cast<size_t>(i)] = ActiveThreadList[static_cast<size_t>(i + 1)];
    --ActiveThreadCount;
    if (VmThreadRemovedHook) VmThreadRemovedHook(at);
}

namespace {

enum class SliceEnd { Yielded, Removed, ProgramEnd };

// Runs one thread until its slice ends: again while VMrun stops without a
// slice-ending bit. The pc is stored unless the thread left (0x40) or its
// record went away.
SliceEnd runSlice(int id) {
    Sprite* sprite = SPRget(id);
    RunningThread = id;
    RunningSprite = sprite;
    CurrentScriptSlot = sprite ? sprite->scriptSlot : 0;
    for (;;) {
        uint32_t status = 0;
        const uint32_t pc = VMrun(sprite->pc, &status);
        if (!EngineRunning || (status & StatusFatal)) return SliceEnd::ProgramEnd;
        if ((status & StatusThreadEnded) || SPRget(id) != sprite) return SliceEnd::Removed;
        sprite->pc = pc;
        if (status & SliceEndMask) return SliceEnd::Yielded;
    }
}

}  // namespace

int VMframe() {
    if (VmRequestWord & RequestLoadPending) {
        if (VmPendingLoadHook) VmPendingLoadHook();
    }
    if (VmForceJumpHook && VmForceJumpHook()) return 1;

    if (!SPRget(MainContextId)) return 1;
    if (runSlice(MainContextId) != SliceEnd::Yielded) return 1;  // the main context never leaves

    for (int i = 0; i < ActiveThreadCount;) {
        const int id = ActiveThreadList[static_cast<size_t>(i)];
        if (!SPRget(id)) {
            ++i;
            continue;
        }
        const SliceEnd end = runSlice(id);
        if (end == SliceEnd::ProgramEnd) return 1;
        // After 0x40 the list has shifted and position i holds the next
        // thread; a thread still listed there is passed over, never re-run.
        if (end == SliceEnd::Removed && (i >= ActiveThreadCount || ActiveThreadList[static_cast<size_t>(i)] != id))
            continue;
        ++i;
    }
    return 0;
}

void SCRsystemInit() {
    SCRsymAlloc(GlobalDefines, 8192, 4096);
    Sprite* main = SPRalloc(MainContextId);
    if (main) main->pc = NoCodeOffset;
    // The fonts and the display change flag belong to the text and sprite
    // command subsystems, which set themselves up.
}

void SCRsystemTerm() { SPRfree(MainContextId); }

int VMstartMain(const char* name) {
    Sprite* main = SPRget(MainContextId);
    if (!main) return 0;
    const int id = SCRload(-1, name);
    if (!id) return 0;
    const ScriptSlot* slot = SCRslotGet(id);
    main->pc = LBLfind(id, nullptr, 0);
    main->textPos = 0;
    CurrentScriptSlot = id;
    copyText(std::span<char>(main->fileName, sizeof main->fileName), slot->baseName, SlotNameSize);
    main->scriptSlot = id;
    return 1;
}
