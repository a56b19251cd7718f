// The input and cursor commands.
#include "platform/commands/input_commands.h"

#include "display/picture_load.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "display/sprite.h"
#include "platform/window/input.h"
#include "platform/window/os_cursor.h"
#include "platform/window/window.h"
#include "script/commands/flow_commands.h"
#include "script/replay_guard.h"
#include "script/script_slots.h"
#include "script/shared/registers.h"
#include "script/vm.h"

// Runs the script commands that read and change the button words, the mouse and the cursor tables.
// Operands are taken through the shared cursor, which moves on with each read, and the replay
// guard is tested after those reads, so a replay consumes the same operands without touching the
// state. The commands then work on gInput and gCursor directly or call the input layer. Cursor
// changes that must show at once end in INPupdateCursor.
void cmd::KeyJump(ArgCursor* cursor) {
    int32_t mask = 0, mode = 0;
    VMargInt(VMargInt(cursor, &mask), &mode);
    // Any one shared bit is enough for the jump: mask 6 against word 4 jumps, mask 3 against word
    // 4 does not.
    const uint32_t word = mode != 0 ? gInput.ButtonMask.held : gInput.ButtonMask.pressed;
    // The label, its last argument, is read and jumped to by Jump itself.
    if ((word & static_cast<uint32_t>(mask)) != 0) cmd::Jump(cursor);
}

void cmd::KeyStsGet(ArgCursor* cursor) {
    int32_t which = 0, reg = 0;
    VMargInt(VMargInt(cursor, &which), &reg);
    if (SCRreplayGuard()) return;
    uint32_t value = 0;
    // The unfiltered words answer to 128 plus the number of their filtered twin, so 2 and 130 both
    // select pressed. Any other selector, 0 included, reads the filtered held word.
    switch (which) {
        case 1: value = gInput.ButtonMask.repeat; break;
        case 2: value = gInput.ButtonMask.pressed; break;
        case 3: value = gInput.ButtonMask.released; break;
        case 4: value = gInput.ButtonMask.repeatSlow; break;
        case 128: value = gInput.ButtonMaskUnfiltered.held; break;
        case 129: value = gInput.ButtonMaskUnfiltered.repeat; break;
        case 130: value = gInput.ButtonMaskUnfiltered.pressed; break;
        case 131: value = gInput.ButtonMaskUnfiltered.released; break;
        case 132: value = gInput.ButtonMaskUnfiltered.repeatSlow; break;
        default: value = gInput.ButtonMask.held; break;
    }
    REGset(reg, static_cast<int32_t>(value));  // outside the register file: nothing
}

void cmd::KeyStsSet(ArgCursor* cursor) {
    int32_t which = 0, value = 0, op = 0;
    VMargInt(VMargInt(VMargInt(cursor, &which), &value), &op);
    if (SCRreplayGuard()) return;
    // The default case below sets the pointer for every selector outside 1 to 4, so it is never
    // null when written through.
    uint32_t* word = nullptr;
    switch (which) {
        case 1: word = &gInput.ButtonMask.repeat; break;
        case 2: word = &gInput.ButtonMask.pressed; break;
        case 3: word = &gInput.ButtonMask.released; break;
        case 4: word = &gInput.ButtonMask.repeatSlow; break;
        default: word = &gInput.ButtonMask.held; break;
    }
    const auto v = static_cast<uint32_t>(value);
    // With the word at 5 and a value of 3, op 1 gives 7, op 2 gives 4, and any other op stores 3.
    if (op == 1) {
        *word |= v;
    } else if (op == 2) {
        *word &= ~v;
    } else {
        *word = v;
    }
}

void cmd::KeyMouse(ArgCursor* cursor) {
    int32_t n = 0;
    VMargInt(cursor, &n);
    if (SCRreplayGuard()) return;
    // The number is stored without a range check; a negative one becomes a large unsigned value.
    gInput.KeyMouseMode = static_cast<uint32_t>(n);
}

void cmd::KeyReset(ArgCursor*) {
    if (SCRreplayGuard()) return;
    INPresetRepeat();
    INPclearLatches(1, 1, 1, 1);
    // The copy comes last so that it is taken after the repeat state and the latches have been
    // reset.
    INPcopyForScripts();
}

void cmd::Mouse(ArgCursor* cursor) {
    int32_t mode = 0;
    char name[260] = "";
    VMargStr(VMargInt(cursor, &mode), name);
    if (SCRreplayGuard()) return;
    // 255 and -255 change only the forced flag and leave shown as it was; every other mode goes
    // into shown unaltered and leaves forced alone.
    if (mode == 255) {
        gCursor.CursorVisibility.forced = 1;
    } else if (mode == -255) {
        gCursor.CursorVisibility.forced = 0;
    } else {
        gCursor.CursorVisibility.shown = mode;
    }
    // An empty name skips the load, so a script can change the visibility alone; the update below
    // runs either way.
    if (name[0]) INPloadCursor(name);
    INPupdateCursor(0);
}

void cmd::MPos(ArgCursor* cursor) {
    int32_t x = 0, y = 0;
    VMargInt(VMargInt(cursor, &x), &y);
    if (SCRreplayGuard()) return;
    INPwarpCursor(x, y);
}

void cmd::MClip(ArgCursor* cursor) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    VMargInt(VMargInt(VMargInt(VMargInt(cursor, &x), &y), &w), &h);
    // The clip applies only in full screen; in a window the operands are read and nothing else
    // happens.
    if (SCRreplayGuard() || !gWindow.FullScreen) return;
    const MouseClip clip{x, y, w, h, 1};
    INPsetMouseClip(&clip, 1);
    // Puts the pointer at the middle of the clip's width, 8 below its top: x 100, y 50, w 200
    // gives (200, 58).
    INPsetCursorPos(x + w / 2, y + 8);
}

void cmd::MouseReset(ArgCursor*) { INPdropCursors(); }

// The first operand is read only to reach op. Each known op then reads its own operands before
// testing the replay guard, and an unknown op reads nothing further.
void cmd::CurCtrl(ArgCursor* cursor) {
    int32_t unused = 0, op = 0;
    cursor = VMargInt(VMargInt(cursor, &unused), &op);
    if (op == 0x101) {
        char name[260] = "";
        VMargStr(cursor, name);
        if (SCRreplayGuard()) return;
        // The old cursors are dropped before the same picture is loaded into surfaces 998 and 999.
        INPdropCursors();
        DXGLloadSurf(998, name, 0);
        DXGLloadSurf(999, name, 0);
        INPupdateCursor(1);
    } else if (op == 0x103) {
        std::array<int32_t, 10> v{};  // shape, frame, x, y, w, h, hot x, hot y, duration, next
        for (int32_t& value : v) cursor = VMargInt(cursor, &value);
        if (SCRreplayGuard()) return;
        const int32_t shape = v[0], frame = v[1];
        // Both indexes are checked before the table is touched; one bad index discards the whole
        // entry.
        if (shape < 0 || shape >= CursorShapeCount || frame < 0 || frame >= CursorFrameCount) return;
        // The entry's field order differs from the operand order: duration and next, read last,
        // are stored first, followed by the position, size and hot spot.
        gCursor.CursorAnimTable[static_cast<size_t>(shape)][static_cast<size_t>(frame)] = {v[8], v[9], v[2], v[3],
                                                                                           v[4], v[5], v[6], v[7]};
        INPupdateCursor(1);
    } else if (op == 0x203) {
        int32_t slot = 0, value = 0;
        VMargInt(VMargInt(cursor, &slot), &value);
        if (SCRreplayGuard()) return;
        // The value is stored unchecked, and unlike the two ops above no cursor update follows.
        if (slot >= 0 && slot < CursorShapeCount) gCursor.CursorShape[static_cast<size_t>(slot)] = value;
    }
}
