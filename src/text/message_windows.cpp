// The preamble, window definition and selection, and message output glyph by
// glyph with the per-glyph wait on the window's display object.
#include "text/message_windows.h"

#include <bit>
#include <cstring>

#include "display/sprite.h"
#include "display/surface.h"
#include "host/numeric.h"
#include "host/text.h"
#include "platform/frame_clock.h"
#include "platform/window/input.h"
#include "script/replay_guard.h"
#include "script/script_slots.h"
#include "script/shared/play_mode.h"
#include "script/shared/registers.h"
#include "script/vm.h"
#include "text/fonts.h"
#include "text/glyphs.h"

// Defines and selects message windows and prints text into them, at most one glyph per MSGout
// call. MSGopen ties the running thread's sprite to a window record; MSGout selects that window
// again, finds the operand's text and hands one glyph to TEXTdrawString. Between calls the place
// in the text is kept in the thread's textPos and the time waited in the window object's
// waitCounter. MSGout relies on being run again with the same operand while textPos is not 0. The
// current window in gTextServices is shared by all threads, which is why it is selected anew on
// each call.
MessageTextState gMessageText{};

namespace {

bool inRange(int32_t index) { return index >= 0 && index < MessageWindowCount; }

// Clears the buttons from all five masks, so a key that has just ended a mode is not also seen as
// a press, hold or repeat by code that reads the masks later.
void clearButtons(uint32_t buttons) {
    gInput.ButtonMask.pressed &= ~buttons;
    gInput.ButtonMask.released &= ~buttons;
    gInput.ButtonMask.held &= ~buttons;
    gInput.ButtonMask.repeat &= ~buttons;
    gInput.ButtonMask.repeatSlow &= ~buttons;
}

// Keeps the current index and its sprite id in step; any index out of range becomes NoMsgWindow
// with id 0.
void select(int32_t index) {
    if (inRange(index)) {
        gTextServices.CurrentMsgWindow = index;
        gTextServices.CurrentMsgWindowSprite = gTextServices.MessageWindows[static_cast<size_t>(index)].id;
    } else {
        gTextServices.CurrentMsgWindow = NoMsgWindow;
        gTextServices.CurrentMsgWindowSprite = 0;
    }
}

// Text that an operand names, with the bytes that may be read from it.
struct TextSource {
    const char* text = nullptr;
    size_t limit = 0;
};

// The operand's 32 bits are read as a float and cut towards zero: 0x40600000 is 3.5 and gives 3.
int32_t floatValue(uint32_t bits) { return truncToInt(static_cast<double>(std::bit_cast<float>(bits))); }

int32_t localCell(uint32_t n) {
    // Each thread has its own block of LocalRegisterCount cells, the main context's being the last
    // one accepted. With no running thread or a cell number too high the value is 0.
    if (n >= static_cast<uint32_t>(LocalRegisterCount) || gVm.RunningThread < 0 || gVm.RunningThread > MainContextId) return 0;
    return gVm.LocalRegister[static_cast<size_t>(gVm.RunningThread) * LocalRegisterCount + n];
}

// Text packed in the registers from cell n on, up to the register file's end.
TextSource registerText(int32_t n) {
    if (n < 0 || n >= RegisterCount) return {};
    return {reinterpret_cast<const char*>(gRegisters.Register.data() + n), static_cast<size_t>(RegisterCount - n) * 4};
}

// Text packed in the running thread's own local cells from cell n on.
TextSource localText(uint32_t n) {
    if (n >= static_cast<uint32_t>(LocalRegisterCount) || gVm.RunningThread < 0 || gVm.RunningThread > MainContextId) return {};
    const int32_t* cells = gVm.LocalRegister.data() + static_cast<size_t>(gVm.RunningThread) * LocalRegisterCount;
    // The limit stops at the end of this thread's block, so a text without a terminator cannot run
    // on into the next thread's cells.
    return {reinterpret_cast<const char*>(cells + n), static_cast<size_t>(LocalRegisterCount - n) * 4};
}

// Gives empty text for an operand that names none. The pointer leads into the script pool or the
// registers themselves, so it is worked out again on each call and not kept.
TextSource resolve(const VmEntry* e) {
    if (!e) return {};
    switch (e->kind) {
        case KindString: {
            const ScriptSlot* slot = SCRslotGet(gVm.CurrentScriptSlot);
            const char* text = slot ? SCRpoolText(*slot, e->value) : nullptr;
            if (!text) return {};
            // The rest of the pool from this offset: a text at offset 100 in a pool of 260 bytes
            // may be read for 160 bytes.
            return {text, slot->poolSize - e->value};
        }
        case KindInt: return registerText(static_cast<int32_t>(e->value));
        case KindFloat: return registerText(floatValue(e->value));
        // Here the register's value says where the text starts, while KindGlobalText uses the
        // operand's number itself. If register 5 holds 200, KindGlobal 5 reads from register 200
        // and KindGlobalText 5 from register 5.
        case KindGlobal: return registerText(REGget(static_cast<int>(e->value)));
        case KindGlobalFloat: return registerText(floatValue(static_cast<uint32_t>(REGget(static_cast<int>(e->value)))));
        case KindGlobalText: return registerText(static_cast<int32_t>(e->value));
        case KindLocal: return registerText(localCell(e->value));
        case KindLocalFloat: return registerText(floatValue(static_cast<uint32_t>(localCell(e->value))));
        case KindLocalText: return localText(e->value);
        default: return {};
    }
}

// Reading past the limit gives 0, so a text without a terminator ends there like any other.
uint8_t byteAt(const TextSource& s, size_t pos) { return pos < s.limit ? static_cast<uint8_t>(s.text[pos]) : 0; }

// The window the thread prints into, with its display object: null when the
// record is free or its object (or the object's source surface) is missing.
Sprite* outputObject() {
    const MessageWindow* w = MSGcurrent();
    if (!w || w->id == 0) return nullptr;
    Sprite* object = SPRget(w->id);
    return object && DXGLgetSurf(object->source) ? object : nullptr;
}

bool glyphWaitSkipped(const MessageWindow& w) {
    if (w.glyphWait <= 0 || w.noWait) return true;
    // Fast-forward needs both the state bit and its button in the slow-repeat mask.
    if ((gTextServices.MessageKeyState & MsgKeyFastForward) && (gInput.ButtonMask.repeatSlow & gTextServices.MessageKeyMasks[MsgKeyMaskFastForward]))
        return true;
    return (gPlayMode.PlayModeFlags & PlayModeSkipping) || SCRreplayGuard();
}

}  // namespace

void TextCommandPreamble() {
    // During a replay the play mode and the buttons are left untouched.
    if (SCRreplayGuard()) return;
    // A mode that was started by holding its key ends at the next text command, together with its
    // request and running bits.
    if (gPlayMode.PlayModeFlags & PlayModeAutoKeyHeld) {
        gPlayMode.PlayModeFlags &= ~(PlayModeAutoKeyHeld | PlayModeAutoRequest | PlayModeAutoRunning | PlayModeRequestMark);
        clearButtons(gTextServices.MessageKeyMasks[MsgKeyMaskAutoHeld]);
    }
    if (gPlayMode.PlayModeFlags & PlayModeSkipKeyHeld) {
        gPlayMode.PlayModeFlags &= ~(PlayModeSkipKeyHeld | PlayModeSkipRequest | PlayModeSkipping | PlayModeRequestMark);
        clearButtons(gTextServices.MessageKeyMasks[MsgKeyMaskSkipHeld]);
    }
    gMessageText.BacklogViewOffset = {};
    gMessageText.BacklogIndent = {};
}

int MSGisReplayMark() {
    // A negative ReplayMark means no mark, so the page count is compared only when one is set.
    return SCRreplayGuard() && gPlayMode.ReplayMark >= 0 && gPlayMode.ReplayPageCount == gPlayMode.ReplayMark ? 1 : 0;
}

void MSGselectThreadWindow() { select(gVm.RunningSprite ? gVm.RunningSprite->windowIndex : NoMsgWindow); }

MessageWindow* MSGcurrent() {
    return inRange(gTextServices.CurrentMsgWindow) ? &gTextServices.MessageWindows[static_cast<size_t>(gTextServices.CurrentMsgWindow)] : nullptr;
}

void MSGdefine(const WindowDefinition& d) {
    MessageWindow* record = nullptr;
    MessageWindow* firstFree = nullptr;
    for (MessageWindow& w : gTextServices.MessageWindows) {
        // A record with the same id wins over a free one, even if the free one comes first, so
        // defining a window again reuses its record instead of making a second.
        if (w.id == d.id) {
            record = &w;
            break;
        }
        if (w.id == 0 && !firstFree) firstFree = &w;
    }
    if (!record) record = firstFree;
    // With the table full and no record of this id, the definition is dropped.
    if (!record) return;
    MessageWindow& w = *record;
    w.id = d.id;
    w.defFont = d.fontIndex;
    w.tsetWord1 = d.word3;
    w.tsetWord2 = d.word4;
    w.choiceLineHeight = d.choiceLineHeight;
    w.flags = static_cast<uint32_t>(d.flags);
    w.defStyle = w.style = TextStyle{d.colour, -1, 0, -1, -1, 0, 0};
    w.font = FONTresolveIndex(d.fontIndex);
    // A font without a preset takes only the overrides.
    const FontParams* preset = FONTpreset(w.font);
    const int32_t presetWidth = preset ? preset->width : 0, presetHeight = preset ? preset->height : 0;
    // The overrides already in the record win when above 0; zero or less falls back to the font's
    // preset. They are not changed here, so they outlast a new definition.
    w.glyphW = w.defGlyphW > 0 ? w.defGlyphW : presetWidth;
    w.glyphH = w.defGlyphH > 0 ? w.defGlyphH : presetHeight;
    w.pitch = w.defPitch > 0 ? w.defPitch : presetWidth;
    w.linePitch = w.defLinePitch > 0 ? w.defLinePitch : presetHeight;
}

void MSGopen(int32_t id) {
    TextCommandPreamble();
    if (SCRreplayGuard()) id = gPlayMode.ReplayWindowId;
    // An id that is not found leaves the index at 0, so the first record is used if it is defined.
    int32_t index = 0;
    for (int32_t i = 0; i < MessageWindowCount; ++i)
        if (gTextServices.MessageWindows[static_cast<size_t>(i)].id == id) {
            index = i;
            break;
        }
    // A free record is no window: text must never reach the surface of sprite 0.
    if (gTextServices.MessageWindows[static_cast<size_t>(index)].id == 0) index = NoMsgWindow;
    if (gVm.RunningSprite) gVm.RunningSprite->windowIndex = index;
    select(index);
    if (MessageWindow* w = MSGcurrent()) {
        // Text speed entry 1 is used when ReadState is non-zero and entry 0 otherwise. The glyph
        // wait is fixed here, so a later change of speed shows at the next open.
        w->glyphWait = gMessageText.TextSpeed[gTextServices.ReadState != 0 ? 1 : 0];
        w->waiting = 0;
        w->noWait = 0;
    }
}

void MSGclose() {
    if (!SCRreplayGuard()) TextCommandPreamble();
    // Only the shared selection is dropped. The thread's windowIndex stays, and MSGout would
    // select that window again.
    select(NoMsgWindow);
}

void MSGout(const VmEntry* operand) {
    Sprite* thread = gVm.RunningSprite;
    if (!thread) return;
    MSGselectThreadWindow();
    const TextSource source = resolve(operand);
    if (thread->textPos == 0 && !source.text) return;  // no text and no cell reference
    // textPos holds the position plus one, with 0 for a text not yet begun. For "AB" the first
    // call draws A and stores 2, the second starts at byte 1, draws B and stores 0.
    const size_t pos = thread->textPos == 0 ? 0 : thread->textPos - 1;
    TextCommandPreamble();
    Sprite* object = outputObject();
    const uint8_t first = source.text ? byteAt(source, pos) : 0;
    if (!object || first == 0) {  // nothing to draw into, or the text is done
        thread->textPos = 0;
        return;
    }
    MessageWindow& w = *MSGcurrent();
    const int32_t wait = w.glyphWait;
    const bool skipped = glyphWaitSkipped(w);
    // The wait comes before the glyph. Until the counter reaches it, each call adds one frame
    // period, stores the same position and draws nothing.
    if (!skipped && wait > object->waitCounter) {
        object->waitCounter = wrapAdd(object->waitCounter, FramePeriodMs);
        thread->textPos = static_cast<uint32_t>(pos + 1);
        gVm.VmStatus |= StatusWait;
        return;
    }
    // One glyph: two bytes for an icon code, an escaped byte or a double-byte
    // character, never reaching past the text's end.
    const bool pair = first == '#' || first == '\\' || HOSTisLeadByte(first);
    // A trailing '#', '\' or lead byte goes out alone, as cutCp932 expects. The zeroed three-byte
    // buffer leaves a terminator after either length.
    const size_t length = pair && byteAt(source, pos + 1) != 0 ? 2 : 1;
    char glyph[3] = {};
    std::memcpy(glyph, source.text + pos, length);
    TEXTdrawString(glyph);
    if (Sprite* drawn = SPRget(w.id)) {
        if (wait <= 0) {
            drawn->waitCounter = 0;
        } else if (wait <= drawn->waitCounter) {
            // Time beyond the wait is carried over to the next glyph: with a wait of 40 and a
            // counter of 48, 8 remain. This keeps the average speed right when the wait is no
            // multiple of the frame period.
            drawn->waitCounter = wrapSub(drawn->waitCounter, wait);
        }
        drawn->dirty = 1;
    }
    const size_t next = pos + length;
    // Looks ahead so that the last glyph finishes the command at once, without another run just to
    // find the terminator.
    if (byteAt(source, next) != 0) {
        thread->textPos = static_cast<uint32_t>(next + 1);
        gVm.VmStatus |= StatusRerun;
    } else {
        thread->textPos = 0;
    }
}

std::string MSGprintedText(int32_t index) {
    return inRange(index) ? gMessageText.PrintedText[static_cast<size_t>(index)] : std::string();
}

// Receives the text of each TEXTdrawString call that draws into a window; an index out of range is
// ignored.
void MSGlogAppend(int32_t index, std::string_view utf8) {
    if (inRange(index)) gMessageText.PrintedText[static_cast<size_t>(index)] += utf8;
}

void MSGlogClear(int32_t index) {
    if (inRange(index)) gMessageText.PrintedText[static_cast<size_t>(index)].clear();
}

// Clears the printed text, text speeds and backlog values; the window records are in gTextServices
// and stay.
void MSGreset() { gMessageText = {}; }
