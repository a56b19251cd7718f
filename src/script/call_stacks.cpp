// The call stacks of the threads, the forced-jump slots fired by the
// scheduler, the reservations taken at WaitR and the jumps of a thread.
#include "script/call_stacks.h"

#include <cstring>
#include <string>

#include "display/sprite.h"
#include "host/text.h"
#include "script/script_error.h"
#include "script/script_slots.h"
#include "script/vm.h"

// Keeps the call stacks of the script threads and moves threads between script positions by
// return, jump and call. A stack is found by its thread's place in the active list, so FLOWinit
// hooks shiftStacks to the removal of a thread, and FLOWforceJumps to the scheduler. Pushes end in
// pushCut and returns go through STKpop; both refuse a stack number or depth out of range. Moving
// the running thread also means updating the current path, slot or pc in gVm, not just its sprite
// record.
CallStackState gCallStacks;

namespace {

void setPath(std::string_view path) { HOSTcopyField(gVm.CurrentScriptPath, sizeof gVm.CurrentScriptPath, path); }

// With four threads and position 1 removed, the count is already 3: stacks 2 and 3 are copied to 1
// and 2, then stack 3 is emptied. Stack 50, the shared one, is neither read nor overwritten.
void shiftStacks(int position) {
    // The list has already moved down: stacks follow their threads.
    for (int i = position; i < gVm.ActiveThreadCount && i + 1 < CallStackShared; ++i)
        gCallStacks.CallStacks[static_cast<size_t>(i)] = gCallStacks.CallStacks[static_cast<size_t>(i + 1)];
    if (gVm.ActiveThreadCount >= 0 && gVm.ActiveThreadCount < CallStackShared) STKclear(gVm.ActiveThreadCount);
}

}  // namespace

void FLOWinit() {
    VmForceJumpHook = FLOWforceJumps;
    VmThreadRemovedHook = shiftStacks;
}

// The hooks set by FLOWinit stay installed.
void FLOWreset() { gCallStacks = {}; }

namespace {

static_assert(CallFrameNameSize == NameFieldSize && sizeof(Sprite::fileName) == NameFieldSize,
              "a slot keeps its names' lengths cut to fit these fields");

// The push of a name already cut to fit the frame's field.
int pushCut(int stack, std::string_view fileName, uint32_t offset) {
    if (stack < 0 || stack >= CallStackCount) return 0;
    CallStackRecord& s = gCallStacks.CallStacks[static_cast<size_t>(stack)];
    // The depth is also the index of the next free frame, so 32 means full.
    if (s.depth < 0 || s.depth >= CallStackDepthMax) return 0;
    CallFrame& f = s.frames[static_cast<size_t>(s.depth)];
    // The view need not end in a NUL, so one is added by hand; the name must therefore be at most
    // 31 bytes.
    std::memcpy(f.fileName, fileName.data(), fileName.size());
    f.fileName[fileName.size()] = '\0';
    f.offset = offset;
    ++s.depth;
    return 1;
}

// The path a return sets: the frame's name, cut to fit. A name of ASCII bytes
// holds no character to keep whole and fits as it stands.
void setReturnPath(const char* name) {
    size_t length = 0;
    uint8_t high = 0;
    for (; name[length]; ++length) high |= static_cast<uint8_t>(name[length]);
    // STKreturn passes at most 32 bytes and a NUL, 33 in all, which this makes sure the path can
    // hold.
    static_assert(CallFrameNameSize < sizeof gVm.CurrentScriptPath);
    if (high & 0x80) return setPath(name);
    std::memcpy(gVm.CurrentScriptPath, name, length + 1);
}

// The push of a frame naming the thread's script (STKgivenName).
[[gnu::always_inline]] inline int pushGiven(int stack, const Sprite* sprite, uint32_t offset) {
    // givenFieldLength is already cut to the frame's field, so this path skips HOSTsafeCut; a
    // thread without a slot takes the cutting path through STKpush.
    if (const ScriptSlot* slot = sprite ? SCRslotGet(sprite->scriptSlot) : nullptr)
        return pushCut(stack, {slot->givenName, slot->givenFieldLength}, offset);
    return STKpush(stack, STKgivenName(sprite), offset);
}

}  // namespace

int STKpush(int stack, std::string_view fileName, uint32_t offset) {
    return pushCut(stack, fileName.substr(0, HOSTsafeCut(fileName, CallFrameNameSize - 1)), offset);
}

int STKpushGiven(int stack, const Sprite* sprite, uint32_t offset) { return pushGiven(stack, sprite, offset); }

void STKclear(int stack) {
    if (stack >= 0 && stack < CallStackCount) gCallStacks.CallStacks[static_cast<size_t>(stack)].depth = 0;
}

std::string_view STKframeName(const CallFrame& frame) { return HOSTfieldText(frame.fileName, sizeof frame.fileName); }

int STKpushReturn(uint32_t offset) {
    gVm.CallStackIndex = STKindexOf(gVm.RunningThread);
    return pushGiven(gVm.CallStackIndex, gVm.RunningSprite, offset);
}

// VmPc is not set here: the caller must continue at *offset, which is written only for Returned.
ReturnEnd STKreturn(uint32_t* offset) {
    gVm.CallStackIndex = STKindexOf(gVm.RunningThread);
    CallFrame frame;
    if (!STKpop(gVm.CallStackIndex, &frame)) return ReturnEnd::Empty;
    // The frame's name up to its NUL (one restored from a save may lack it).
    char name[CallFrameNameSize + 1];
    std::memcpy(name, frame.fileName, CallFrameNameSize);
    name[CallFrameNameSize] = '\0';
    const int id = SCRload(-1, name);
    if (!id) return ReturnEnd::NotLoaded;
    setReturnPath(name);
    STKsetRunningScript(id);
    *offset = frame.offset;
    return ReturnEnd::Returned;
}

void STKsetRunningScript(int id) {
    gVm.CurrentScriptSlot = id;
    // Without a running sprite only CurrentScriptSlot changes. If the id has no slot, the sprite
    // keeps its old file name.
    if (!gVm.RunningSprite) return;
    gVm.RunningSprite->scriptSlot = id;
    if (const ScriptSlot* slot = SCRslotGet(id)) SCRbaseNameToField(gVm.RunningSprite->fileName, *slot);
}

uint32_t VMjumpThread(int thread, const char* file, const char* label) {
    Sprite* s = SPRget(thread);
    if (!s) return NoCodeOffset;
    // Copied before the record is cleared, because file may point into that record's own fileName.
    const std::string name = file ? file : "";
    *s = Sprite{};
    HOSTcopyField(s->fileName, sizeof s->fileName, name);
    const int id = SCRload(-1, name.c_str());
    s->scriptSlot = id;
    // A missing script skips the label search. On either failure pc holds NoCodeOffset and the
    // cleared record is not restored.
    s->pc = id ? LBLfind(id, label, 1) : NoCodeOffset;
    if (thread == gVm.RunningThread) {
        setPath(name);
        gVm.CurrentScriptSlot = id;
        gVm.VmPc = s->pc;
    }
    return s->pc;
}

uint32_t STKextCallThread(int thread, const char* file, const char* label) {
    Sprite* s = SPRget(thread);
    if (!s) return NoCodeOffset;
    const bool running = thread == gVm.RunningThread;
    const int stack = STKindexOf(thread);
    gVm.CallStackIndex = stack;
    // The running thread's position lives in gVm, so its return offset is NextGroupPc; another
    // thread returns to the pc in its record. The new position below is stored by the same split.
    if (!STKpushGiven(stack, s, running ? gVm.NextGroupPc : s->pc)) return NoCodeOffset;
    const std::string name = STKscriptName(file ? file : "", true);
    if (running) setPath(name);
    int id = 0;
    const uint32_t at = LBLfindExt(&id, -1, name.c_str(), label, 1);
    if (at == NoCodeOffset) return NoCodeOffset;
    s->scriptSlot = id;
    if (const ScriptSlot* slot = SCRslotGet(id)) SCRbaseNameToField(s->fileName, *slot);
    if (running) {
        gVm.CurrentScriptSlot = id;
        gVm.VmPc = at;
    } else {
        s->pc = at;
    }
    return at;
}

int FLOWforceJumps() {
    for (ForceJumpSlot& f : gCallStacks.ForceJumpSlots) {
        // A slot with mask 0 never fires. RequestLoadPending holds back every slot, and is tested
        // anew for each one because a jump may change the request word.
        if (!(f.mask & gVm.VmRequestWord) || (gVm.VmRequestWord & RequestLoadPending)) continue;
        const std::string file(HOSTfieldText(f.fileName, sizeof f.fileName));
        const std::string label(HOSTfieldText(f.label, sizeof f.label));
        // Cleared before the jump, so one request fires one slot: with masks 3 and 2 and a request
        // of 2, the first slot takes the bit and the second finds it gone, unless the jump raises
        // it again.
        gVm.VmRequestWord &= ~f.mask;
        if (VMjumpThread(f.thread, file.c_str(), label.c_str()) == NoCodeOffset) {
            SCRerrorJump(f.thread, file, label);
            return 1;
        }
    }
    return 0;
}

std::string_view STKgivenName(const Sprite* sprite) {
    // Gives the full name, not the length cut for a frame. The view points into the slot or
    // sprite, so use it before either changes.
    if (const ScriptSlot* slot = sprite ? SCRslotGet(sprite->scriptSlot) : nullptr)
        return {slot->givenName, slot->givenLength};
    return sprite ? HOSTfieldText(sprite->fileName, sizeof sprite->fileName) : std::string_view();
}

std::string STKscriptName(std::string_view file, bool strip) {
    std::string name(file);
    if (strip) {
        const size_t base = name.find_last_of("\\/:");
        const size_t dot = name.find_last_of('.');
        // A dot counts only after the last separator: with strip, "dir/main.txt" becomes
        // "dir\main.gks", while "a.b/main" keeps its dot and becomes "a.b\main.gks".
        if (dot != std::string::npos && (base == std::string::npos || dot > base)) name.resize(dot);
    }
    for (char& c : name)
        if (c == ':' || c == '/') c = '\\';
    return name + ".gks";
}
