// The surface command handlers and the per-surface picture names.
#include "display/commands/surface_commands.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "display/picture_load.h"
#include "display/sprite.h"
#include "display/surface_steps.h"
#include "host/numeric.h"
#include "host/text.h"
#include "platform/file_layer.h"
#include "script/command_table.h"
#include "script/replay_guard.h"
#include "script/script_slots.h"
#include "script/shared/registers.h"
#include "script/vm.h"
#include "text/formatted_text.h"

// Script command handlers that read their arguments from an ArgCursor, act on surfaces through the
// DXGL calls and keep picture names and a half-built cell table in gSurfaceCommands. Most handlers
// read all their arguments before they ask SCRreplayGuard, so the cursor has passed the whole
// command even when nothing is carried out. Loads run first and store the file name afterwards. A
// cell table spans several commands: CellTSet names the surface and runs CallSub, each CellI in
// that subroutine adds a cell, and one with a zero size hands the table over and runs Return.
SurfaceCommandState gSurfaceCommands;

namespace {

constexpr int PathSize = 260;

// The fallback comes back whenever VMargInt leaves the value unwritten.
int32_t argInt(ArgCursor* cursor, int32_t fallback = 0) {
    int32_t value = fallback;
    VMargInt(cursor, &value);
    return value;
}

// The fill makes the buffer a terminated string even if no argument is written into it; callers
// pass arrays they have not initialised.
void argPath(ArgCursor* cursor, std::array<char, PathSize>& buffer) {
    buffer.fill('\0');
    VMargStr(cursor, buffer);
    SCRfixSeparators(buffer.data());
}

// A script surface that has a name entry (memory bits of the index aside).
bool namedSurface(int32_t surf) { return (static_cast<uint32_t>(surf) & 0xFFFFFFu) < SurfaceNameCount; }

// Drops the top eight bits, so 0x01000005 gives 5. Only meaningful after namedSurface has agreed,
// because the masked number can still be far above the name table.
int nameIndex(int32_t surf) { return static_cast<int>(static_cast<uint32_t>(surf) & 0xFFFFFFu); }

// The slot a compositing load's name goes to: the surface's last recorded step
// when it is kept, else 0.
int lastStepSlot(int surf) {
    const int position = STEPfind(surf);
    if (position < 0) return 0;
    const int32_t count = gSurfaceSteps.SavedSurfaceOpCounts[static_cast<size_t>(position)];
    // Slots count from 0: three recorded steps give slot 2. A count of 0 is raised to slot 0, and
    // counts beyond KeptStepMax stay on the last kept slot.
    return std::clamp(count - 1, 0, KeptStepMax - 1);
}

// A compositing load's name, in the slot of the surface's last recorded step;
// surfaces without a name entry keep none.
void storeStepName(int32_t surf, const char* name) {
    if (!namedSurface(surf)) return;
    const int n = nameIndex(surf);
    SCMDstoreName(n, lastStepSlot(n), name);
}

// The handler that a table record runs (the call-stack commands belong to the
// flow-control module; the cell subroutine goes through them).
void runRecord(const char* name, ArgCursor* cursor) {
    // The first record with the name wins, and an unknown name does nothing. The handler gets the
    // caller's own cursor, so it reads on from the first argument the caller left.
    for (int i = 0; i < CommandCount; ++i)
        if (CommandTable[static_cast<size_t>(i)].name && std::strcmp(CommandTable[static_cast<size_t>(i)].name, name) == 0) {
            if (CommandTable[static_cast<size_t>(i)].exec) CommandTable[static_cast<size_t>(i)].exec(cursor);
            return;
        }
}

void releaseRange(int first, int last) {
    auto lock = DXGLloaderLock();  // never release a surface the loader thread is building
    for (int n = first; n <= last; ++n) DXGLreleaseSurf(n);
}

}  // namespace

void SCMDstoreName(int surf, int k, const char* name) {
    if (surf < 0 || surf >= SurfaceNameCount || k < 0 || !name) return;
    const size_t start = static_cast<size_t>(k) * SurfaceStepNameSize;
    // With 16 bytes per step and 128 per entry, k 0 to 7 fit; k 8 would start at 128 and is
    // dropped.
    if (start >= SurfaceNameSize) return;
    const char* part = FILEgetName(name);
    // One byte is held back for the terminator: k 2 starts at 32 and leaves 95 characters. The
    // room reaches to the end of the entry, not of the 16-byte slot, so a long name runs on into
    // the slots behind it.
    const size_t room = SurfaceNameSize - start - 1;
    const size_t length = HOSTsafeCut(std::string_view(part), room);
    char* at = gSurfaceCommands.SurfaceFileNames[static_cast<size_t>(surf)].data() + start;
    std::memcpy(at, part, length);
    // Only the terminator is written and the rest is not cleared, so a short name in slot 0 leaves
    // the later slots as they were.
    at[length] = '\0';
}

void SCMDclearNames(int surf) {
    if (surf < 0) {
        for (auto& entry : gSurfaceCommands.SurfaceFileNames) entry.fill('\0');
    } else if (surf < SurfaceNameCount) {
        gSurfaceCommands.SurfaceFileNames[static_cast<size_t>(surf)].fill('\0');
    }
}

void SCMDreset() { gSurfaceCommands = {}; }

void cmd::SInit(ArgCursor*) {
    if (SCRreplayGuard()) return;
    // Surfaces 994 to 999 survive this command, while the names are cleared for the whole table.
    // SErase with a negative number releases those six as well.
    releaseRange(0, 993);
    SCMDclearNames(-1);
}

void cmd::SChk(ArgCursor* cursor) {
    const int32_t reg = argInt(cursor, -1);
    const int32_t surf = argInt(cursor, -1);
    std::array<char, PathSize> file{};
    VMargStr(cursor, file);
    if (SCRreplayGuard() || reg < 0) return;
    int32_t result = 0;
    {
        // Held over the lookup and the flag tests, so that the loader thread cannot change the
        // surface between them.
        auto lock = DXGLloaderLock();
        const Surface* s = DXGLgetSurf(surf);
        // A failed load is no longer pending, so it counts as settled just like a finished one,
        // and so does a surface that was never queued.
        const bool pending = s && (s->flags & SurfLoadQueued) && !(s->flags & (SurfLoadDone | SurfLoadFailed));
        if (s && !pending) result = file[0] == '\0' ? 1 : 0;
    }
    REGset(reg, result);
}

void cmd::SMake(ArgCursor* cursor) {
    const int32_t surf = argInt(cursor);
    const int32_t w = argInt(cursor);
    const int32_t h = argInt(cursor);
    const int32_t mode = argInt(cursor);
    if (SCRreplayGuard()) return;
    // Modes 1 and 2 mean the same; any other non-zero mode is passed on unchanged as the kind
    // bits.
    const uint32_t kind = mode == 0 ? 0u : (mode == 1 || mode == 2) ? SurfSystemMemory : static_cast<uint32_t>(mode);
    DXGLcreateSurf(static_cast<uint32_t>(surf), w, h, kind);
    if (namedSurface(surf)) SCMDclearNames(nameIndex(surf));
}

void cmd::LoadPic(ArgCursor* cursor) {
    const int32_t surf = argInt(cursor);
    std::array<char, PathSize> file;
    argPath(cursor, file);
    const int32_t kind = argInt(cursor);
    if (SCRreplayGuard()) return;
    DXGLloadSurf(static_cast<uint32_t>(surf), file.data(), static_cast<uint32_t>(kind));
    // Only script surfaces have a name entry (the pages and the others load all the same).
    if (namedSurface(surf)) SCMDstoreName(nameIndex(surf), 0, file.data());
}

void cmd::SAsyncCtrl(ArgCursor* cursor) {
    const int32_t op = argInt(cursor);
    const int32_t first = argInt(cursor);
    // A missing surface number becomes -1, which op 2 reports as not finished.
    const int32_t second = argInt(cursor, -1);
    if (SCRreplayGuard()) return;
    if (op == 1) {
        DXGLsetLoaderBudget(first);
    } else if (op == 2 && first >= 0 && first < RegisterCount) {
        auto lock = DXGLloaderLock();
        const Surface* s = second >= 0 && second < SurfaceNameCount ? DXGLgetSurf(second) : nullptr;
        // Unlike SChk, this needs SurfLoadQueued: a surface that never went through the queue
        // gives 0 here. A failed load gives 1.
        const bool finished = s && (s->flags & SurfLoadQueued) && (s->flags & (SurfLoadDone | SurfLoadFailed));
        REGset(first, finished ? 1 : 0);
    }
}

void cmd::SSize(ArgCursor* cursor) {
    const int32_t surf = argInt(cursor);
    const int32_t wReg = argInt(cursor, -1);
    const int32_t hReg = argInt(cursor, -1);
    if (SCRreplayGuard()) return;
    const Surface* s = DXGLgetSurf(surf);
    // A negative register number skips that result, and a missing surface reports 0 by 0.
    if (wReg >= 0) REGset(wReg, s ? s->width : 0);
    if (hReg >= 0) REGset(hReg, s ? s->height : 0);
}

void cmd::LoadPicAdd(ArgCursor* cursor) {
    const int32_t surf = argInt(cursor);
    const int32_t x = argInt(cursor);
    const int32_t y = argInt(cursor);
    std::array<char, PathSize> file;
    argPath(cursor, file);
    argInt(cursor, static_cast<int32_t>(NoColourKey));  // read and not used
    const int32_t kind = argInt(cursor);
    if (SCRreplayGuard()) return;
    DXGLloadPicAdd(static_cast<uint32_t>(surf), x, y, file.data(), static_cast<uint32_t>(kind));
    storeStepName(surf, file.data());
}

void cmd::LoadPicAddA(ArgCursor* cursor) {
    const int32_t surfA = argInt(cursor);
    const int32_t surfB = argInt(cursor);
    const int32_t x = argInt(cursor);
    const int32_t y = argInt(cursor);
    std::array<char, PathSize> fileA, fileB;
    argPath(cursor, fileA);
    argPath(cursor, fileB);
    const int32_t kind = argInt(cursor);
    if (SCRreplayGuard()) return;
    DXGLloadPicAddA(static_cast<uint32_t>(surfA), static_cast<uint32_t>(surfB), x, y, fileA.data(), fileB.data(),
                    static_cast<uint32_t>(kind));
    storeStepName(surfA, fileA.data());
    storeStepName(surfB, fileB.data());
}

void cmd::SMode(ArgCursor* cursor) {
    const int32_t surf = argInt(cursor);
    const int32_t value = argInt(cursor);
    const int32_t op = argInt(cursor);
    Surface* s = DXGLgetSurf(surf);
    if (!s) return;
    const auto bits = static_cast<uint32_t>(value);
    // Bits 6 with value 3 become 4 for op 0, 5 for op 2 and 7 for the default case. For op -1 the
    // value is not a mask but the register that receives the bits.
    if (op == 0)
        s->modeBits &= ~bits;
    else if (op == 2)
        s->modeBits ^= bits;
    else if (op == -1)
        REGset(value, static_cast<int32_t>(s->modeBits));
    else
        s->modeBits |= bits;
}

void cmd::SErase(ArgCursor* cursor) {
    const int32_t surf = argInt(cursor, -1);
    if (SCRreplayGuard()) return;
    if (surf < 0) {
        releaseRange(0, SurfaceNameCount - 1);
        SCMDclearNames(-1);
    } else {
        releaseRange(surf, surf);
        SCMDclearNames(surf);
    }
}

void cmd::SFillR(ArgCursor* cursor) {
    const int32_t surf = argInt(cursor);
    const int32_t x = argInt(cursor);
    const int32_t y = argInt(cursor);
    int32_t w = argInt(cursor);
    int32_t h = argInt(cursor);
    const int32_t colour = argInt(cursor);
    if (SCRreplayGuard()) return;
    // The alias is resolved only to learn the size; the fill itself is given the script's own
    // number.
    const Surface* s = DXGLgetSurf(DXGLresolveAlias(surf));
    if (!s) return;
    // A negative size means up to the far edge: on a surface 640 wide, x 100 with w -1 gives w 540
    // and a right edge of 640.
    if (w < 0) w = wrapSub(s->width, x);
    if (h < 0) h = wrapSub(s->height, y);
    const Rect rect{x, y, wrapAdd(x, w), wrapAdd(y, h)};
    DXGLfillRect(surf, &rect, static_cast<uint32_t>(colour));
}

void cmd::SCopy(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor);
    const int32_t src = argInt(cursor);
    if (SCRreplayGuard()) return;
    const Surface* d = DXGLgetSurf(DXGLresolveAlias(dst));
    const Surface* s = DXGLgetSurf(DXGLresolveAlias(src));
    if (!d || !s) return;
    // One rectangle serves both sides, so nothing is scaled: 640x480 copied onto 320x600 moves the
    // top left 320x480.
    const Rect rect{0, 0, std::min(s->width, d->width), std::min(s->height, d->height)};
    DXGLbltRaw(src, &rect, dst, &rect, NoColourKey);
}

void cmd::SCopyR(ArgCursor* cursor) {
    int32_t v[8] = {};
    // The order of the reads is the order of the script's arguments; the names are given to them
    // below.
    for (int32_t& value : v) value = argInt(cursor);
    if (SCRreplayGuard()) return;
    const int32_t dst = v[0], dx = v[1], dy = v[2], src = v[3], sx = v[4], sy = v[5], w = v[6], h = v[7];
    const Rect srcRect{sx, sy, wrapAdd(sx, w), wrapAdd(sy, h)};
    const Rect dstRect{dx, dy, wrapAdd(dx, w), wrapAdd(dy, h)};
    DXGLblt(src, &srcRect, dst, &dstRect, NoColourKey);
}

void cmd::SPrintf(ArgCursor* cursor) {
    int32_t v[13] = {};  // surf, a, b, x, y, c1..c8
    for (int32_t& value : v) value = argInt(cursor);
    std::array<char, 1024> format{};
    VMargStr(cursor, format);
    // All sixteen reads are made whatever the format holds. TEXTprintf gets only the array's
    // address and no count, so every entry has to be initialised.
    std::array<VmEntry, 16> values{};
    for (VmEntry& value : values) VMargRaw(cursor, &value);
    if (SCRreplayGuard()) return;
    // The text itself is drawn by the text subsystem.
    TEXTprintf(v[0], 0, 0, v[3], v[4], v[1], v[2], 1, v[5], v[6], v[7], 1, v[8], v[9], v[10], v[11], v[12],
               format.data(), values.data());
}

void cmd::CellTSet(ArgCursor* cursor) {
    // Only the surface is read here, since the label has to be left for CallSub. Clearing the list
    // keeps cells of an unfinished collection out of the new table.
    gSurfaceCommands.CellCollect.surface = argInt(cursor);
    gSurfaceCommands.CellCollect.cells.clear();
    runRecord("CallSub", cursor);  // reads the label: the subroutine call of CallSub
}

void cmd::CellTReset(ArgCursor* cursor) {
    const int32_t surf = argInt(cursor);
    if (SCRreplayGuard()) return;
    DXGLfreeCells(surf);
}

void cmd::CellI(ArgCursor* cursor) {
    Cell cell{};
    cell.x = argInt(cursor);
    cell.y = argInt(cursor);
    cell.w = argInt(cursor);
    cell.h = argInt(cursor);
    cell.originX = argInt(cursor);
    cell.originY = argInt(cursor);
    // One zero side is enough to end the table; its other five numbers are then ignored.
    if (cell.w != 0 && cell.h != 0) {
        gSurfaceCommands.CellCollect.cells.push_back(cell);
        return;
    }
    // An all-zero cell closes the list. Since zero sizes are never collected, it is the only one:
    // two 16x16 cells and the ending command hand over three entries.
    gSurfaceCommands.CellCollect.cells.push_back(Cell{});
    DXGLsetCells(gSurfaceCommands.CellCollect.surface, gSurfaceCommands.CellCollect.cells.data(), 1);
    // Has to follow the hand-over, because clearing ends the life of the cells whose address was
    // passed.
    gSurfaceCommands.CellCollect.cells.clear();
    // Pairs with the CallSub that CellTSet ran.
    runRecord("Return", cursor);
}
