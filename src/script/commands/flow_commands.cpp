// The flow-control commands: jumps, calls and returns within and across
// script files, counted loops, waits in frame-period steps and the structured
// blocks through the block markers.
#include "script/commands/flow_commands.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "display/sprite.h"
#include "host/clock.h"
#include "host/numeric.h"
#include "host/text.h"
#include "platform/frame_clock.h"
#include "platform/message_box.h"
#include "platform/resource.h"
#include "script/call_stacks.h"
#include "script/commands/register_commands.h"
#include "script/replay_guard.h"
#include "script/script_error.h"
#include "script/script_slots.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace {

constexpr size_t NameBufferSize = 260;

using Name = std::array<char, NameBufferSize>;

Name argText(ArgCursor* cursor) {
    Name text{};
    VMargStr(cursor, text);
    text.back() = '\0';
    return text;
}

int32_t argInt(ArgCursor* cursor, int32_t fallback = 0) {
    int32_t value = fallback;
    VMargInt(cursor, &value);
    return value;
}

int argsLeft(const ArgCursor* cursor) { return cursor->count > cursor->next ? cursor->count - cursor->next : 0; }

// A label argument of a command that looks it up in the running script. A
// literal label that this command found before is taken from the running
// script's label cache; any other label is read as text (at once, as a label
// held in registers may change before the lookup).
struct LabelArg {
    ScriptCode* code = nullptr;  // the cache of a literal label, else null
    uint32_t index = 0;          // the running command's instruction
    uint32_t poolOffset = 0;
    uint32_t cached = LabelNotCached;
    Name text;                   // read unless cached
};

LabelArg readLabel(ArgCursor* cursor) {
    LabelArg label;
    const VmEntry* e = VMnextArg(cursor);
    ScriptSlot* slot = SCRslotGet(gVm.CurrentScriptSlot);
    if (e && e->kind == KindString && slot) {
        label.code = &slot->code;
        label.index = gVm.NextGroupPc / GsxInstructionSize - 1;
        label.poolOffset = e->value;
        label.cached = SCRcachedLabel(slot->code, label.index, label.poolOffset);
        if (label.cached != LabelNotCached) {
            ++cursor->next;
            return label;
        }
    }
    label.text[0] = '\0';
    VMargStr(cursor, label.text);
    label.text.back() = '\0';
    return label;
}

bool isEmpty(const LabelArg& label) { return label.cached == LabelNotCached && !label.text[0]; }

// The label's code offset in the running script (LBLfind), kept in the cache
// when it was a literal and was found.
uint32_t findLabel(const LabelArg& label, int showErrors) {
    if (label.cached != LabelNotCached) return label.cached;
    const uint32_t at = LBLfind(gVm.CurrentScriptSlot, label.text.data(), showErrors);
    if (label.code && at != NoCodeOffset) SCRcacheLabel(*label.code, label.index, label.poolOffset, at);
    return at;
}

void fatal() { gVm.VmStatus |= StatusFatal; }

// A script error of the running thread ends the program: recorded, then fatal.
void fail(ScriptErrorCause cause, std::string_view label = {}) {
    SCRerror(cause, SCRrunningScriptName(), label);
    fatal();
}

// A jump or call into `file` found no script or no label there.
void failJump(std::string_view file, std::string_view label) {
    SCRerrorJump(gVm.RunningThread, file, label);
    fatal();
}

// The text of a label argument; a cached literal, whose text was not read,
// is read again from the pool (only an error needs it), cut as the argument
// reader cuts it.
std::string labelText(const LabelArg& label) {
    if (label.cached == LabelNotCached) return label.text.data();
    const ScriptSlot* slot = SCRslotGet(gVm.CurrentScriptSlot);
    const char* text = slot ? SCRpoolText(*slot, label.poolOffset) : nullptr;
    if (!text) return {};
    const std::string_view whole(text);
    return std::string(whole.substr(0, HOSTsafeCut(whole, NameBufferSize - 1)));
}

// The label is not in the running script.
void labelNotFound(const LabelArg& label) { fail(ScriptErrorCause::LabelNotFound, labelText(label)); }

void jumpTo(uint32_t offset) {
    gVm.VmPc = offset;
    gVm.VmStatus |= StatusJump;
}

void setPath(std::string_view path) { HOSTcopyField(gVm.CurrentScriptPath, sizeof gVm.CurrentScriptPath, path); }

int chooseStack() {
    gVm.CallStackIndex = STKindexOf(gVm.RunningThread);
    return gVm.CallStackIndex;
}

// The push of the call commands: the running script's name and the group
// after this command; false at 32 frames.
bool pushReturn() {
    return STKpushReturn(gVm.NextGroupPc);
}

// A call to `label` at 32 frames: Call and ExtCall end the program with the
// overflow box; the others are refused (their overflow text goes to the
// diagnostic sink, which shows nothing).
void refuseCall(bool fatalWhenFull, std::string_view label) {
    if (!fatalWhenFull) return;
    WNDmessageBox("Call stack over.\n");
    fail(ScriptErrorCause::CallStackOver, label);
}

void callLabel(const LabelArg& label, bool fatalWhenFull) {
    if (!pushReturn()) return refuseCall(fatalWhenFull, labelText(label));
    const uint32_t at = findLabel(label, 1);
    if (at == NoCodeOffset) return labelNotFound(label);
    jumpTo(at);
}

void extCall(const char* file, const char* label, bool fatalWhenFull) {
    if (!pushReturn()) return refuseCall(fatalWhenFull, label);
    const std::string name = STKscriptName(file, false);
    setPath(name);
    int id = 0;
    const uint32_t at = LBLfindExt(&id, -1, name.c_str(), label, 1);
    if (at == NoCodeOffset) return failJump(name, label);
    STKsetRunningScript(id);
    jumpTo(at);
}

// Stores the further integer arguments into registers base, base + 1, ...
void storeValues(ArgCursor* cursor, int32_t base) {
    for (int64_t i = 0; argsLeft(cursor) > 0; ++i) {
        const int32_t value = argInt(cursor);
        const int64_t n = base + i;
        if (n >= 0 && n < RegisterCount) gRegisters.Register[static_cast<size_t>(n)] = value;
    }
}

void setRegister(int32_t n, int32_t value) {
    if (n >= 0 && n < RegisterCount) gRegisters.Register[static_cast<size_t>(n)] = value;
}

// Wait's counting, shared with WaitR.
void waitStep(int32_t n) {
    Sprite* s = gVm.RunningSprite;
    if (!s) return;
    if (n < 0) s->waitCounter = 0;
    else if (s->waitCounter <= 0) s->waitCounter = wrapMul(n, FramePeriodMs);
    else s->waitCounter = wrapSub(s->waitCounter, FramePeriodMs);
    if (s->waitCounter > 0) gVm.VmStatus |= StatusWait;
}

// Block markers of the running script. A marker index outside the script's
// table, or a search that finds nothing, makes no jump.
bool markerAt(int64_t index, GsxBlockMarker& out) {
    const ScriptSlot* slot = SCRslotGet(gVm.CurrentScriptSlot);
    return slot && index >= 0 && index <= UINT32_MAX && SCRmarker(*slot, static_cast<uint32_t>(index), out);
}

void jumpToMarker(const GsxBlockMarker& m) {
    if (m.offset != GsxNone) jumpTo(m.offset);
}

// Searches from marker `from` onward (step +1) or backward (step -1) for a
// marker of one of `kinds` at `depth`, and jumps there.
void searchAndJump(int64_t from, int step, int16_t depth, uint16_t kinds) {
    GsxBlockMarker m{};
    for (int64_t i = from; markerAt(i, m); i += step) {
        if (m.depth == depth && (m.kind & kinds)) return jumpToMarker(m);
    }
}

// The search after marker `index` (from index + 1) at that marker's depth.
void searchAfter(int32_t index, uint16_t kinds) {
    GsxBlockMarker own{};
    if (!markerAt(index, own)) return;
    searchAndJump(int64_t{index} + 1, 1, own.depth, kinds);
}

// Continue and Break carry the marker that follows them in the source. It
// is their own block's (Else, Case or end: the block's depth), or it opens a
// block nested in theirs, one level deeper; the search runs at the depth of
// the block holding the statement.
int16_t holdingDepth(const GsxBlockMarker& next) {
    return (next.kind & (MarkIf2 | MarkSwitch)) ? static_cast<int16_t>(next.depth - 1) : next.depth;
}

}  // namespace


void cmd::Connect(ArgCursor* cursor) {
    Name file = argText(cursor);
    SCRfixSeparators(file.data());
    setPath(file.data());
    const std::string name = std::string(file.data()) + ".gks";
    const int id = SCRload(-1, name.c_str());
    Sprite* main = SPRget(MainContextId);
    if (!id || !main) return;
    const uint32_t at = LBLfind(id, nullptr, 0);
    main->textPos = 0;
    if (gVm.RunningThread == MainContextId) {
        STKsetRunningScript(id);
        jumpTo(at);
        return;
    }
    const ScriptSlot* slot = SCRslotGet(id);
    SCRbaseNameToField(main->fileName, *slot);
    main->scriptSlot = id;
    main->pc = at;
}

void cmd::Jump(ArgCursor* cursor) {
    const LabelArg label = readLabel(cursor);
    const uint32_t at = findLabel(label, 1);
    if (at == NoCodeOffset) return labelNotFound(label);
    jumpTo(at);
}

void cmd::ExtJump(ArgCursor* cursor) {
    const Name file = argText(cursor);
    const Name label = argText(cursor);
    if (VMjumpThread(gVm.RunningThread, file.data(), label.data()) == NoCodeOffset)
        return failJump(file.data(), label.data());
    gVm.VmStatus |= StatusJump;
}

void cmd::ForceJump(ArgCursor* cursor) {
    const int32_t mode = argInt(cursor);
    const int32_t slot = argInt(cursor);
    if (slot < 0 || slot >= ForceJumpSlotCount) return;  // refused: only slots 0..7 exist
    ForceJumpSlot& f = gCallStacks.ForceJumpSlots[static_cast<size_t>(slot)];
    if (mode == 1) {
        argInt(cursor);  // the thread: forced jumps always move the main context
        f.thread = MainContextId;
        VMargStr(cursor, f.fileName);  // an omitted argument keeps the earlier value
        VMargStr(cursor, f.label);
        f.mask = static_cast<uint32_t>(argInt(cursor, static_cast<int32_t>(f.mask)));
        // The nine further integers have no effect.
    } else if (mode == 0) {
        gVm.VmRequestWord |= f.mask;
    } else {
        f = ForceJumpSlot{};
    }
}

void cmd::Call(ArgCursor* cursor) { callLabel(readLabel(cursor), true); }

void cmd::ExtCall(ArgCursor* cursor) {
    const Name file = argText(cursor);
    const Name label = argText(cursor);
    extCall(file.data(), label.data(), true);
}

void cmd::Return(ArgCursor*) {
    uint32_t offset = 0;
    switch (STKreturn(&offset)) {
        case ReturnEnd::Empty:
            WNDmessageBox("Call stack under.\n");
            return fail(ScriptErrorCause::CallStackUnder);
        case ReturnEnd::NotLoaded: return;  // popped; the thread goes on after the Return
        case ReturnEnd::Returned: return jumpTo(offset);
    }
}

void cmd::ClrRet(ArgCursor*) {
    for (auto& s : gCallStacks.CallStacks) s.depth = 0;
}

void cmd::GetLabel(ArgCursor* cursor) {
    const LabelArg label = readLabel(cursor);
    const int32_t strReg = argInt(cursor);
    const int32_t intReg = argInt(cursor);
    const uint32_t at = findLabel(label, 0);
    if (at == NoCodeOffset) return setRegister(intReg, -1);
    if (strReg >= 0) REGputText(strReg, STKgivenName(gVm.RunningSprite));
    setRegister(intReg, static_cast<int32_t>(at));
}

void cmd::GetExtLabel(ArgCursor* cursor) {
    const Name file = argText(cursor);
    const Name label = argText(cursor);
    const int32_t intReg = argInt(cursor);
    const uint32_t at = LBLfindExt(nullptr, -1, file.data(), label.data(), 0);
    setRegister(intReg, at == NoCodeOffset ? -1 : static_cast<int32_t>(at));
}

void cmd::CallSub(ArgCursor* cursor) {
    const LabelArg label = readLabel(cursor);
    storeValues(cursor, argInt(cursor, RegCallSubBase));
    callLabel(label, false);
}

void cmd::ExtCallSub(ArgCursor* cursor) {
    const Name file = argText(cursor);
    const Name label = argText(cursor);
    storeValues(cursor, argInt(cursor, RegCallSubBase));
    extCall(file.data(), label.data(), false);
}

void cmd::CallPop(ArgCursor* cursor) {
    const int32_t n = argInt(cursor, 1);
    const int32_t depthReg = argInt(cursor, -1);
    const int32_t fileReg = argInt(cursor, -1);
    const int32_t offsetReg = argInt(cursor, -1);
    CallStackRecord& s = gCallStacks.CallStacks[static_cast<size_t>(chooseStack())];
    const int32_t depth = std::clamp(s.depth, 0, CallStackDepthMax);
    int32_t frameIndex = -1;
    if (n >= 1) {
        s.depth = static_cast<int32_t>(std::max<int64_t>(0, int64_t{depth} - n));
        frameIndex = s.depth;  // the lowest frame dropped
    } else if (n < 0) {
        frameIndex = static_cast<int32_t>(std::max<int64_t>(0, int64_t{depth} + n));
    }
    setRegister(depthReg, s.depth);
    if (frameIndex < 0 || frameIndex >= CallStackDepthMax) return;
    const CallFrame& f = s.frames[static_cast<size_t>(frameIndex)];
    if (fileReg >= 0) REGputText(fileReg, STKframeName(f));
    if (offsetReg >= 0) setRegister(offsetReg, static_cast<int32_t>(f.offset));
}

void cmd::CallPush(ArgCursor* cursor) {
    const Name file = argText(cursor);
    const int32_t offset = argInt(cursor);
    const std::string name = STKscriptName(file.data(), false);
    const int id = SCRload(-1, name.c_str());
    const ScriptSlot* slot = SCRslotGet(id);
    if (!slot) return;
    STKpush(chooseStack(), HOSTfieldText(slot->givenName, sizeof slot->givenName), static_cast<uint32_t>(offset));
}

void cmd::ReserveJump(ArgCursor* cursor) {
    const int32_t type = argInt(cursor);
    int32_t thread = argInt(cursor);
    const Name file = argText(cursor);
    const Name label = argText(cursor);
    if (thread == -1) thread = MainContextId;
    if (type == 0) {
        for (auto& r : gCallStacks.JumpReservations)
            if (r.type != 0 && (thread == -2 || r.thread == thread)) r = JumpReservation{};
        return;
    }
    if (type != 1 && type != 2) return;
    JumpReservation* slot = nullptr;
    for (auto& r : gCallStacks.JumpReservations)
        if (r.type != 0 && r.thread == thread) slot = &r;
    for (auto& r : gCallStacks.JumpReservations)
        if (!slot && r.type == 0) slot = &r;
    if (!slot) return;
    slot->type = type;
    slot->thread = thread;
    // An empty file names the running scenario; when no file change has named
    // one yet, the running script.
    std::string_view where = HOSTfieldText(file.data(), file.size());
    if (where.empty()) where = HOSTfieldText(gVm.CurrentScriptPath, sizeof gVm.CurrentScriptPath);
    if (where.empty()) where = STKgivenName(gVm.RunningSprite);
    HOSTcopyField(slot->fileName, sizeof slot->fileName, where);
    HOSTcopyField(slot->label, sizeof slot->label, HOSTfieldText(label.data(), label.size()));
}

void cmd::Wait(ArgCursor* cursor) {
    const int32_t n = argInt(cursor);
    if (SCRreplayGuard()) return;
    waitStep(n);
}

void cmd::WaitR(ArgCursor* cursor) {
    const int32_t n = argInt(cursor);
    if (SCRreplayGuard()) return;
    for (auto& r : gCallStacks.JumpReservations) {
        if (r.type == 0 || r.thread != gVm.RunningThread) continue;
        const JumpReservation taken = r;
        r = JumpReservation{};
        const std::string file(HOSTfieldText(taken.fileName, sizeof taken.fileName));
        const std::string label(HOSTfieldText(taken.label, sizeof taken.label));
        // An empty label names the script's entry.
        const char* name = label.empty() ? nullptr : label.c_str();
        const bool stackFull = gCallStacks.CallStacks[static_cast<size_t>(STKindexOf(gVm.RunningThread))].depth >= CallStackDepthMax;
        const uint32_t at = taken.type == 1 ? VMjumpThread(gVm.RunningThread, file.c_str(), name)
                                            : STKextCallThread(gVm.RunningThread, file.c_str(), name);
        if (at == NoCodeOffset && taken.type == 2 && stackFull) return fail(ScriptErrorCause::CallStackOver, label);
        if (at == NoCodeOffset) return failJump(taken.type == 1 ? file : STKscriptName(file, true), label);
        gVm.VmStatus |= StatusJump;
        return;
    }
    waitStep(n);
}

void cmd::If(ArgCursor* cursor) {
    const int32_t cond = argInt(cursor);
    if (!cond) return;  // the label is not looked up
    const LabelArg label = readLabel(cursor);
    const uint32_t at = findLabel(label, 1);
    if (at == NoCodeOffset) return labelNotFound(label);
    jumpTo(at);
}

void cmd::On(ArgCursor* cursor) {
    const int32_t index = argInt(cursor);
    if (index < 0 || index >= argsLeft(cursor)) return;
    VmEntry passed{};
    for (int32_t i = 0; i < index; ++i) VMargRaw(cursor, &passed);
    const LabelArg label = readLabel(cursor);
    if (isEmpty(label)) return;
    const uint32_t at = findLabel(label, 1);
    if (at == NoCodeOffset) return labelNotFound(label);
    jumpTo(at);
}

void cmd::If2(ArgCursor* cursor) {
    const int32_t marker = argInt(cursor);
    const int32_t cond = argInt(cursor);
    if (!cond) searchAfter(marker, MarkElse | MarkEndIf);
}

void cmd::Else(ArgCursor* cursor) { searchAfter(argInt(cursor), MarkEndIf); }

void cmd::Switch(ArgCursor* cursor) {
    const int32_t marker = argInt(cursor);
    gCallStacks.SwitchRegister = argInt(cursor);
    searchAfter(marker, MarkCase | MarkEndSwitch);
}

void cmd::Case(ArgCursor* cursor) {
    const int32_t marker = argInt(cursor);
    const int32_t value = argInt(cursor);
    if (value != gCallStacks.SwitchRegister) searchAfter(marker, MarkCase | MarkEndSwitch);
}

void cmd::Continue(ArgCursor* cursor) {
    const int32_t marker = argInt(cursor);
    GsxBlockMarker next{};
    if (!markerAt(marker, next)) return;
    searchAndJump(int64_t{marker} - 1, -1, holdingDepth(next), MarkIf2 | MarkSwitch);
}

void cmd::Break(ArgCursor* cursor) {
    // When the marker given is the end of the holding block, the search
    // takes it rather than a later block's end.
    const int32_t marker = argInt(cursor);
    GsxBlockMarker next{};
    if (!markerAt(marker, next)) return;
    searchAndJump(marker, 1, holdingDepth(next), MarkEndIf | MarkEndSwitch);
}

void cmd::Loop(ArgCursor* cursor) {
    const int32_t n = argInt(cursor);
    Sprite* s = gVm.RunningSprite;
    if (!s) return;
    if (n < 0) {
        s->loopCounter = 0;
        return;
    }
    const LabelArg label = readLabel(cursor);
    const uint32_t at = findLabel(label, 1);
    if (s->loopOffset != at) {
        s->loopOffset = at;
        s->loopCounter = n;
    }
    if (s->loopCounter > 0) --s->loopCounter;
    if (s->loopCounter < 1) {
        s->loopOffset = 0;
        return;
    }
    if (at == NoCodeOffset) return labelNotFound(label);
    jumpTo(at);
}

void cmd::SkipReset(ArgCursor*) {
    if (SCRreplayGuard()) return;
    gFrameClock.LastTickTime = HOSTticks();
    gFrameClock.LatenessHistory.fill(0);
    gFrameClock.FrameHistoryIndex = 0;
    gFrameClock.LatenessSum = 0;
}

void cmd::FileExist(ArgCursor* cursor) {
    const int32_t reg = argInt(cursor);
    const int32_t mode = argInt(cursor);
    const Name kind = argText(cursor);
    const Name name = argText(cursor);
    if (SCRreplayGuard()) return;
    Name path{};
    uint32_t flags = 0;
    const int32_t found = RESresolve(path.data(), static_cast<uint32_t>(path.size()), &flags, name.data(), kind.data(),
                                     ResolveModeDefault);
    if (mode == 1) setRegister(reg, found ? static_cast<int32_t>(flags) : 0);
    else setRegister(reg, found ? 1 : 0);
}
