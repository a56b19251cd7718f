// Sprite thread and property command handlers.
#include "display/commands/sprite_commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "display/compositor.h"
#include "display/effect_params.h"
#include "display/sprite.h"
#include "host/numeric.h"
#include "platform/frame_clock.h"
#include "script/replay_guard.h"
#include "script/script_slots.h"
#include "script/shared/registers.h"
#include "script/vm.h"

// Carries out the script commands that make, change, animate and free sprites. A handler typically
// reads all its arguments first, then gets its sprite from target(), which gives null under the
// replay guard, and marks it dirty when the change has to be drawn. Waits and thread ends are only
// signalled, as bits in VmStatus for the VM to act on. A sprite can also carry a script thread:
// SPRanimStart enters it in the VM's thread list and then calls this hook with its list position.
void (*SprThreadStartHook)(int position) = nullptr;
SpriteCommandState gSpriteCommands;

namespace {

constexpr int ScriptSpriteCount = 1500;  // ids 0..1499; 1500 is the main context
// The smallest 32-bit integer marks a value the script did not give to CSrcC or CSrcAC, so 0 and
// -1 remain usable as real values.
constexpr int32_t KeepValue = static_cast<int32_t>(0x80000000u);

int32_t argInt(ArgCursor* cursor, int32_t fallback = 0) {
    int32_t value = fallback;
    VMargInt(cursor, &value);
    return value;
}

// The buffer is cleared first, so it holds an empty string when VMargStr writes nothing.
void argText(ArgCursor* cursor, std::span<char> buffer) {
    std::fill(buffer.begin(), buffer.end(), '\0');
    VMargStr(cursor, buffer);
}

// The sprite a property command works on, or null (missing, or the replay guard).
Sprite* target(int32_t id) { return SCRreplayGuard() ? nullptr : SPRget(id); }

void setDirtyIf(Sprite* s, bool changed) {
    if (changed) s->dirty = 1;
}

// Returns whether the field really changed, so that callers mark a sprite for redraw only then.
template <class T>
bool assign(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

// Dividing as double keeps large 32-bit values exact until the final rounding to float. The caller
// must rule out den = 0.
float ratio(int32_t num, int32_t den) { return static_cast<float>(static_cast<double>(num) / den); }

// The 65536-based zoom value of a factor, as the scripts give it back.
int32_t zoomUnits(float zoom) { return truncToInt(static_cast<double>(zoom) * 65536.0); }

// False for the main context, id 1500, and when no thread runs, so the two functions below end
// sprite threads only.
bool runningSpriteThread() { return gVm.RunningThread >= 0 && gVm.RunningThread < ScriptSpriteCount; }

// Frame waits: applies the values when the counter has run out (and starts a
// new count), else counts one frame down. True while the command must wait.
bool frameWait(Sprite* s, int32_t frames, void (*apply)(Sprite*, const int32_t*), const int32_t* values) {
    // The values apply once, at the start of a count. With frames = 2, the first call applies
    // them, sets two periods and waits, the second leaves one period and waits, and the third
    // reaches 0 and lets the command finish.
    if (s->waitCounter < 1) {
        apply(s, values);
        if (frames > 0) {
            // A count big enough to wrap to zero or below fails the test on the next line, so it
            // causes no wait.
            s->waitCounter = wrapMul(frames, FramePeriodMs);
            return s->waitCounter > 0;
        }
        return false;
    }
    s->waitCounter -= FramePeriodMs;
    return s->waitCounter > 0;
}

// A frame-wait command: a negative count ends the wait at once; otherwise the
// values apply when the count runs out and the command waits meanwhile.
void waitCommand(Sprite* s, int32_t frames, void (*apply)(Sprite*, const int32_t*), const int32_t* values) {
    // The new values are dropped here, not applied. The counter belongs to the sprite and is
    // shared by CSrcA, CSrcAC and CCellA, so clearing it lets the next of them apply at once.
    if (frames < 0) {
        s->waitCounter = 0;
        return;
    }
    // The countdown relies on the same command being run again each frame while the wait status is
    // raised.
    if (frameWait(s, frames, apply, values)) gVm.VmStatus |= StatusWait;
}

void applySrc(Sprite* s, const int32_t* v) {
    bool changed = assign(s->srcX, v[0]);
    changed |= assign(s->srcY, v[1]);
    // A width of 0 keeps the old size, and the height in v[3] is then not looked at either.
    if (v[2] != 0) {
        changed |= assign(s->srcW, v[2]);
        changed |= assign(s->srcH, v[3]);
    }
    setDirtyIf(s, changed);
}

void applySrcC(Sprite* s, const int32_t* v) {
    // The order must match the arguments of CSrcC and CSrcAC: source x, y, width and height, then
    // the origin.
    int32_t* fields[] = {&s->srcX, &s->srcY, &s->srcW, &s->srcH, &s->originX, &s->originY};
    bool changed = false;
    for (int i = 0; i < 6; ++i)
        if (v[i] != KeepValue) changed |= assign(*fields[i], v[i]);
    setDirtyIf(s, changed);
}

// DXGLapplyCell wants an id, not a record, so the id comes from cellSprite, which CCellA sets just
// before the wait.
void applyCell(Sprite*, const int32_t* v) { DXGLapplyCell(gSpriteCommands.cellSprite, v[0], -1); }

// The running thread ends when its own record went away or its thread stopped.
void endRunningIf(bool hit) {
    // RunningSprite stays set, because the record still exists and only its thread has stopped.
    if (hit && runningSpriteThread()) gVm.VmStatus |= StatusThreadEnded;
}

// The running sprite thread's own record was freed or made anew: its slice
// ends and nothing touches the old record again.
void endRunningIfFreed(bool hit) {
    if (!hit || !runningSpriteThread()) return;
    gVm.VmStatus |= StatusThreadEnded;
    // The pointer would otherwise still lead to the old record. CAnime tests it for null before
    // taking the file name from it.
    gVm.RunningSprite = nullptr;
}

// The order of v is that of CMake's arguments: id, source, source rectangle, x, y, z, priority.
// Fields not set here keep what SPRalloc left in them.
void makeSprite(const int32_t* v) {
    Sprite* s = SPRalloc(v[0]);
    // Comes before the null test, so the running thread's slice ends even when no new record was
    // returned.
    endRunningIfFreed(v[0] == gVm.RunningThread);
    if (!s) return;
    s->source = v[1];
    s->srcX = v[2];
    s->srcY = v[3];
    s->srcW = v[4];
    s->srcH = v[5];
    s->x = v[6];
    s->y = v[7];
    s->z = v[8];
    s->priority = v[9];
    // From here on the sprite gets a neutral look: the alpha pair is what CAlphaM stores for a
    // plain mode, and the tone pair is what CTone stores for 255.
    s->posScale = 1.0f;
    s->originX = s->originY = 0;
    s->alpha = 256;
    s->alphaMode = AlphaModePlain;
    s->zoomX = s->zoomY = s->zoomZ = 1.0f;
    s->toneLevel = 255;
    s->toneColour = 0;
    s->colourKey = NoColourKey;
}

}  // namespace

// Starts a script thread on an existing sprite and returns 1, or returns 0 when it is refused. The
// record is written only once the list has accepted the thread, so a refused start leaves it
// unchanged. CurrentScriptSlot must already be the slot that pc belongs to, because it is stored
// with the thread.
int SPRanimStart(int id, const char* file, uint32_t pc) {
    Sprite* s = SPRget(id);
    if (!s || id >= ScriptSpriteCount || !file) return 0;
    // Every list position owns a call stack; the 51st thread would take the
    // main context's, so it is refused.
    const int position = VMthreadAdd(id);
    if (position < 0) return 0;
    // The zeroed buffer is filled to one byte less than its size, so a long name is cut but stays
    // terminated.
    char name[sizeof s->fileName] = {};
    std::strncpy(name, file, sizeof name - 1);  // file may be this sprite's own name
    std::memcpy(s->fileName, name, sizeof name);
    s->scriptSlot = gVm.CurrentScriptSlot;
    s->pc = pc;
    // Passes the list position, not the sprite id, because the call stacks belong to positions.
    if (SprThreadStartHook) SprThreadStartHook(position);
    return 1;
}

// Starts a thread at a label of another script file: it turns the name into the .gks form, looks
// up the label, and hands over to SPRanimStart. It returns 0 when there is no name, the label is
// not found or the start is refused.
int SPRanimStartExt(int id, const char* file, const char* label, int) {
    if (!file) return 0;
    std::string name(file);
    const size_t dot = name.find_last_of('.');
    // A dot is an extension only when no backslash or colon follows it: "run.txt" becomes
    // "run.gks", while "a.b\run" keeps its dot and becomes "a.b\run.gks".
    if (dot != std::string::npos && name.find_first_of("\\:", dot) == std::string::npos) name.resize(dot);
    // Separators are brought to one form before the lookup, so "dir:run" and "dir/run" both ask
    // for "dir\run.gks".
    for (char& c : name)
        if (c == ':' || c == '/') c = '\\';
    name += ".gks";
    int slot = 0;
    const uint32_t pc = LBLfindExt(&slot, -1, name.c_str(), label, 0);
    if (pc == NoCodeOffset || !slot) return 0;
    const int32_t running = gVm.CurrentScriptSlot;
    // SPRanimStart stores CurrentScriptSlot for the new thread, so the found slot is put there for
    // the call. It must be restored afterwards, or the running thread would go on with the wrong
    // script.
    gVm.CurrentScriptSlot = slot;
    const int started = SPRanimStart(id, name.c_str(), pc);
    gVm.CurrentScriptSlot = running;
    return started;
}

// Shows, hides or restores the script sprites that a group mask selects. Mode 0 tests groupOut,
// mode 1 groupIn, and other modes take them all. A positive show makes them visible, 0 hides them,
// and a negative one takes back the last saved visibility.
void SPRshowGroup(int32_t mode, uint32_t mask, int32_t show, int32_t push) {
    for (int id = 0; id < ScriptSpriteCount; ++id) {
        Sprite* s = SPRget(id);
        if (!s) continue;
        if ((mode == 0 && !(s->groupOut & mask)) || (mode == 1 && !(s->groupIn & mask))) continue;
        int32_t visible = s->visible;
        if (show > 0) {
            visible = 1;
        } else if (show == 0) {
            visible = 0;
        } else if (s->visDepth > 0 && s->visDepth <= 3) {
            // With nothing saved, or a depth outside 1 to 3, the sprite keeps its present
            // visibility.
            visible = s->visStack[static_cast<size_t>(--s->visDepth)];
        }
        // Still saves the old visibility, as the field is changed only below. At depth 3 nothing
        // more is saved. A restore with push swaps the two: the top entry is taken and the old
        // state goes into its place.
        if (push && s->visDepth >= 0 && s->visDepth < 3) s->visStack[static_cast<size_t>(s->visDepth++)] = s->visible;
        if (visible != s->visible) {
            s->visible = visible;
            s->dirty = 1;
        }
    }
}

void SPRCMDreset() { gSpriteCommands = {}; }

void cmd::CInit(ArgCursor*) {
    if (SCRreplayGuard()) return;
    for (int id = 0; id < ScriptSpriteCount; ++id) SPRfree(id);
    // The sprites that carried the listed threads are gone, so the list is emptied with them.
    gVm.ActiveThreadCount = 0;
    // When the main context runs the command, this does nothing and the script goes on.
    endRunningIfFreed(true);
}

void cmd::CChk(ArgCursor* cursor) {
    const int32_t reg = argInt(cursor, -1);
    const int32_t id = argInt(cursor, -1);
    if (SCRreplayGuard() || reg < 0) return;
    // A negative id asks which thread is running. Otherwise the register gets the id back if the
    // sprite exists, or -1.
    if (id < 0) REGset(reg, gVm.RunningThread);
    else
        REGset(reg, id <= MainContextId && SPRget(id) ? id : -1);
}

void cmd::CAChk(ArgCursor* cursor) {
    const int32_t reg = argInt(cursor, -1);
    const int32_t id = argInt(cursor, -1);
    if (SCRreplayGuard() || reg < 0) return;
    // Gives 1 only when the sprite exists and is also in the thread list.
    REGset(reg, SPRget(id) && VMthreadPosition(id) >= 0 ? 1 : 0);
}

void cmd::CAnime(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    std::array<char, 256> label;
    argText(cursor, label);
    if (!target(id)) return;
    // The label is looked up in the running script, so the new thread gets the running sprite's
    // file name too, or an empty one when RunningSprite is null.
    const uint32_t pc = LBLfind(gVm.CurrentScriptSlot, label.data(), 1);
    if (pc == NoCodeOffset) return;  // the box was shown; nothing starts
    SPRanimStart(id, gVm.RunningSprite ? gVm.RunningSprite->fileName : "", pc);
}

void cmd::CExtAnime(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    std::array<char, 260> file;
    std::array<char, 256> label;
    argText(cursor, file);
    argText(cursor, label);
    if (!target(id)) return;
    SPRanimStartExt(id, file.data(), label.data(), 0);
}

void cmd::CAStop(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t mode = argInt(cursor, -1);
    if (SCRreplayGuard()) return;
    SPRanimStop(id);
    // Mode 1 also ends the current slice when the stop covers the running thread, by its own id or
    // by -1. With other modes the slice is not cut short here.
    if (mode == 1) endRunningIf(id == -1 || id == gVm.RunningThread);
}

void cmd::CErase(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    if (SCRreplayGuard()) return;
    // A negative id frees all the script sprites. Ids from 1500 up are ignored, so a script cannot
    // free the main context's record.
    if (id < 0) {
        for (int n = 0; n < ScriptSpriteCount; ++n) SPRfree(n);
    } else if (id < ScriptSpriteCount) {
        SPRfree(id);
    }
    // The main context erasing id 1500 passes this test too, but endRunningIfFreed leaves it
    // running.
    endRunningIfFreed(id < 0 || id == gVm.RunningThread);
}

void cmd::CMake(ArgCursor* cursor) {
    // Only v[0] starts at -1 and the others at 0, so a missing id fails the range check and
    // nothing is made.
    int32_t v[10] = {-1};
    for (int32_t& value : v) VMargInt(cursor, &value);
    if (SCRreplayGuard() || v[0] < 0 || v[0] >= ScriptSpriteCount) return;
    makeSprite(v);
}

void cmd::CMakeZ(ArgCursor* cursor) {
    int32_t v[10] = {-1};
    // Takes the same arguments as CMake without the last one, the priority, which is set to 0
    // below.
    for (int i = 0; i < 9; ++i) VMargInt(cursor, &v[i]);
    v[9] = 0;
    if (SCRreplayGuard() || v[0] < 0 || v[0] >= ScriptSpriteCount) return;
    makeSprite(v);
}

void cmd::ChangeZ(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t z = argInt(cursor);
    // This does not mark the sprite dirty; CUpdate can do so.
    if (Sprite* s = target(id)) s->z = z;
}

void cmd::CUpdate(ArgCursor* cursor) {
    if (Sprite* s = target(argInt(cursor, -1))) s->dirty = 1;
}

void cmd::CShow(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t visible = argInt(cursor);
    if (Sprite* s = target(id)) setDirtyIf(s, assign(s->visible, visible));
}

void cmd::CShowGroup(ArgCursor* cursor) {
    const int32_t mode = argInt(cursor);
    const int32_t mask = argInt(cursor);
    const int32_t show = argInt(cursor);
    const int32_t push = argInt(cursor);
    if (SCRreplayGuard()) return;
    SPRshowGroup(mode, static_cast<uint32_t>(mask), show, push);
}

void cmd::CDrawMode(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t value = argInt(cursor);
    const int32_t op = argInt(cursor);
    Sprite* s = target(id);
    if (!s) return;
    if (s->visible) s->dirty = 1;
    const auto bits = static_cast<uint32_t>(value);
    // Op 0 replaces the flags, 1 adds bits, 2 removes them, 3 keeps only the given ones and 255
    // copies the flags to a register. With flags 6, op 1 and value 1 give 7, op 2 and value 2 give
    // 4, and op 3 and value 2 give 2.
    switch (op) {
        case 0: s->drawFlags = bits; break;
        case 1: s->drawFlags |= bits; break;
        case 2: s->drawFlags &= ~bits; break;
        case 3: s->drawFlags &= bits; break;
        case 255:
            if (value >= 0) REGset(value, static_cast<int32_t>(s->drawFlags));
            break;
        default: break;
    }
}

void cmd::CPos(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const Sprite* now = SPRget(id);
    // The present values are the defaults, so an argument left out keeps its field. The record is
    // read without the guard just for this; target() below decides whether anything may change.
    int32_t v[4] = {now ? now->x : 0, now ? now->y : 0, now ? now->z : 0, now ? now->priority : 0};
    for (int32_t& value : v) VMargInt(cursor, &value);
    const int32_t num = argInt(cursor), den = argInt(cursor);
    Sprite* s = target(id);
    if (!s) return;
    // When either number is 0, as when both are left out, the old scale stays and no division by
    // zero can happen.
    const float scale = num != 0 && den != 0 ? ratio(num, den) : s->posScale;
    // An unchanged position returns before the dirty mark, so a script can repeat the command
    // without forcing a redraw.
    if (s->x == v[0] && s->y == v[1] && s->z == v[2] && s->priority == v[3] && s->posScale == scale) return;
    if (s->visible) s->dirty = 1;
    s->x = v[0];
    s->y = v[1];
    s->z = v[2];
    s->priority = v[3];
    s->posScale = scale;
}

void cmd::CPosZ(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const Sprite* now = SPRget(id);
    int32_t v[3] = {now ? now->x : 0, now ? now->y : 0, now ? now->z : 0};
    for (int32_t& value : v) VMargInt(cursor, &value);
    Sprite* s = target(id);
    if (!s || (s->x == v[0] && s->y == v[1] && s->z == v[2])) return;
    if (s->visible) s->dirty = 1;
    s->x = v[0];
    s->y = v[1];
    s->z = v[2];
}

void cmd::CPosM(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t mask = argInt(cursor);
    const Sprite* now = SPRget(id);
    int32_t v[4] = {now ? now->x : 0, now ? now->y : 0, now ? now->z : 0, now ? now->priority : 0};
    for (int32_t& value : v) VMargInt(cursor, &value);
    const int32_t num = argInt(cursor), den = argInt(cursor);
    Sprite* s = target(id);
    if (!s) return;
    // Unlike in CPos, the values are not compared first, so a visible sprite is redrawn even if
    // nothing moves.
    if (s->visible) s->dirty = 1;
    int32_t* fields[4] = {&s->x, &s->y, &s->z, &s->priority};
    for (int i = 0; i < 4; ++i) {
        // Mask bits 0 to 3 set x, y, z and priority, and bits 4 to 7 add to them: 0x21 sets x to
        // v[0] and adds v[1] to y. With both bits for one field it is set first and then added to,
        // ending at twice the value.
        if (mask & (1 << i)) *fields[i] = v[i];
        if (mask & (16 << i)) *fields[i] = wrapAdd(*fields[i], v[i]);
    }
    if (num != 0 && den != 0) s->posScale = ratio(num, den);
}

void cmd::CDrawSurf(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t surf = argInt(cursor);
    if (Sprite* s = target(id)) setDirtyIf(s, assign(s->target, surf));
}

void cmd::CGroup(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t out = argInt(cursor);
    const int32_t in = argInt(cursor);
    if (Sprite* s = target(id)) {
        // SPRshowGroup tests these masks, the first in mode 0 and the second in mode 1.
        s->groupOut = static_cast<uint32_t>(out);
        s->groupIn = static_cast<uint32_t>(in);
    }
}

void cmd::CSurf(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t surf = argInt(cursor);
    if (Sprite* s = target(id)) setDirtyIf(s, assign(s->source, surf));
}

void cmd::CSrc(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    int32_t v[4] = {};
    for (int32_t& value : v) value = argInt(cursor);
    if (Sprite* s = target(id)) applySrc(s, v);
}

void cmd::CReduct(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t num = argInt(cursor);
    // Factors count in units of 1/65536 by default, so 32768 alone gives a zoom of 0.5.
    const int32_t den = argInt(cursor, 65536);
    Sprite* s = target(id);
    if (!s || den == 0) return;  // a zero denominator gives no zoom: refused
    s->zoomX = s->zoomY = s->zoomZ = ratio(num, den);
    s->dirty = 1;
}

void cmd::CReductXY(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const Sprite* now = SPRget(id);
    // The present zooms are given in 65536 units, so a factor left out keeps its zoom only with
    // the default denominator.
    int32_t v[3] = {now ? zoomUnits(now->zoomX) : 0, now ? zoomUnits(now->zoomY) : 0, now ? zoomUnits(now->zoomZ) : 0};
    for (int32_t& value : v) VMargInt(cursor, &value);
    const int32_t den = argInt(cursor, 65536);
    Sprite* s = target(id);
    if (!s || den == 0) return;
    s->zoomX = ratio(v[0], den);
    s->zoomY = ratio(v[1], den);
    s->zoomZ = ratio(v[2], den);
    s->dirty = 1;
}

void cmd::CTone(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t t = argInt(cursor);
    Sprite* s = target(id);
    if (!s) return;
    // Levels 0 to 255 are used with black, and 256 to 511 run back down with white: 256 stores
    // level 255 and 511 stores 0.
    if (t > 255) {
        s->toneLevel = 511 - t;
        s->toneColour = 0x00FFFFFFu;
    } else {
        s->toneLevel = t;
        s->toneColour = 0;
    }
    s->dirty = 1;
}

void cmd::CToneC(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t colour = argInt(cursor);
    const int32_t level = argInt(cursor);
    if (Sprite* s = target(id)) {
        // Colour and level are stored as given, without the folding that CTone does above 255.
        s->toneColour = static_cast<uint32_t>(colour);
        s->toneLevel = level;
        s->dirty = 1;
    }
}

void cmd::CAlpha(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t a = argInt(cursor);
    if (Sprite* s = target(id)) {
        s->alpha = a;
        // Always switches to blending; CAlphaM is the way back to the plain mode.
        s->alphaMode = AlphaModeBlend;
        s->dirty = 1;
    }
}

void cmd::CAlphaM(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t alpha = argInt(cursor);
    const int32_t mode = argInt(cursor);
    Sprite* s = target(id);
    if (!s) return;
    // A mode outside this range becomes plain with alpha 256, and the alpha argument is dropped.
    const bool blend = mode >= AlphaModeBlend && mode <= AlphaModeSubtract;
    s->alpha = blend ? alpha : 256;
    s->alphaMode = blend ? mode : AlphaModePlain;
    s->dirty = 1;
}

void cmd::CCKey(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t colour = argInt(cursor);
    // SPRpixelAtMouse uses this key as well, for sprites whose draw flags ignore alpha.
    if (Sprite* s = target(id)) s->colourKey = static_cast<uint32_t>(colour);
}

void cmd::CMove(ArgCursor* cursor) {
    // The table lets scripts give only the id, so dx and dy stay 0 and the
    // sprite never moves.
    const int32_t id = argInt(cursor, -1);
    const int32_t dx = argInt(cursor);
    const int32_t dy = argInt(cursor);
    Sprite* s = target(id);
    if (!s || (dx == 0 && dy == 0)) return;
    if (s->visible) s->dirty = 1;
    s->x = wrapAdd(s->x, dx);
    s->y = wrapAdd(s->y, dy);
}

void cmd::CRedraw(ArgCursor* cursor) { argInt(cursor); }  // no effect on drawing

void cmd::CSrcC(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    int32_t v[6];
    // A value left out arrives as KeepValue, which applySrcC passes over, so a script can change
    // just one of the six fields.
    for (int32_t& value : v) value = argInt(cursor, KeepValue);
    if (Sprite* s = target(id)) applySrcC(s, v);
}

void cmd::CSrcA(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t frames = argInt(cursor);
    int32_t v[4] = {};
    for (int32_t& value : v) value = argInt(cursor);
    Sprite* s = target(id);
    // The arguments are read anew on each run of the command, but applySrc uses them only when a
    // new count starts.
    if (s) waitCommand(s, frames, applySrc, v);
}

void cmd::CSrcAC(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t frames = argInt(cursor);
    int32_t v[6];
    for (int32_t& value : v) value = argInt(cursor, KeepValue);
    Sprite* s = target(id);
    if (s) waitCommand(s, frames, applySrcC, v);
}

void cmd::CCell(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t cell = argInt(cursor);
    const int32_t surf = argInt(cursor, -1);
    if (target(id)) DXGLapplyCell(id, cell, surf);
}

void cmd::CCellA(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t cell = argInt(cursor);
    const int32_t frames = argInt(cursor);
    argInt(cursor);  // accepted and not read
    Sprite* s = target(id);
    if (!s) return;
    // Must be set before frameWait, because applyCell finds its sprite through it.
    gSpriteCommands.cellSprite = id;
    const int32_t v[1] = {cell};
    // A negative count has no meaning for a cell wait: it ends at once.
    if (frameWait(s, std::max(frames, 0), applyCell, v)) gVm.VmStatus |= StatusWait;
}

void cmd::CClip(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    Rect rect{};
    rect.left = argInt(cursor);
    rect.top = argInt(cursor);
    rect.right = argInt(cursor);
    rect.bottom = argInt(cursor);
    if (target(id)) SPRsetClip(id, rect);
}

void cmd::CExtDraw(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t mode = argInt(cursor);
    if (SCRreplayGuard()) return;
    Sprite* s = SPRget(id);
    // Mode -1 switches the effect off and frees its record; if the sprite does not exist,
    // CEXTcollect runs instead.
    if (mode == -1) {
        if (!s) {
            CEXTcollect();
            return;
        }
        s->effectRecord = CEXTfree(static_cast<uint32_t>(s->effectRecord));
        s->effectMode = 0;
        s->dirty = 1;
        return;
    }
    if (!s) return;
    s->effectRecord = static_cast<int32_t>(CEXTalloc(static_cast<uint32_t>(id)));
    // Stored one higher because 0 means no effect: script mode 0 becomes 1.
    s->effectMode = wrapAdd(mode, 1);
    s->dirty = 1;
}

void cmd::CExtPrm(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t k = argInt(cursor);
    const int32_t value = argInt(cursor);
    const int32_t op = argInt(cursor);
    Sprite* s = target(id);
    if (!s) return;
    const auto record = static_cast<uint32_t>(s->effectRecord);
    // Op 255 only reads: parameter k goes to the register that value names, and the sprite is not
    // marked dirty.
    if (op == 255) {
        REGset(value, CEXTprm(record, k, 0, op));
        return;
    }
    CEXTprm(record, k, value, op);
    s->dirty = 1;
}

void cmd::COvl(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t mode = argInt(cursor);
    const int32_t src = argInt(cursor);
    Sprite* s = target(id);
    if (!s) return;
    // Script modes 0, 1 and 2 are stored as 0, 2 and 3, and other modes change nothing. Only mode
    // 2 uses src, as the sprite to follow.
    if (mode == 0) {
        s->overlayMode = 0;
    } else if (mode == 1) {
        s->overlayMode = 2;
    } else if (mode == 2) {
        s->overlayMode = 3;
        s->followSprite = src;
    }
}
