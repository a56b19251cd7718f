// FontCtrl: both first operands are read, then the replay guard applies; each
// operation reads the rest with its defaults. An index outside its table
// makes the operation do nothing.
#include "text/commands/font_commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "host/numeric.h"
#include "script/replay_guard.h"
#include "script/vm.h"
#include "text/fonts.h"
#include "text/glyphs.h"

namespace {

// Carries out the script's font command: FontCtrl takes the operation number, and a switch either
// reads the operands in place or passes the cursor to a helper. Apart from the build, delete and
// icon sheet operations, the work is storing values in gFonts and gGlyphs, with indices checked
// before a write. Slot and size settings reach the host fonts only when OpBuild runs FONTsetup, so
// a script fills those tables first and builds afterwards. Font pairs are looked up at drawing
// time and need no rebuild.
enum FontOp : int32_t {
    OpBuild = 0,
    OpClear = 0x100,
    OpSlotEnable = 0x111,
    OpSlotPreferred = 0x112,
    OpSlotExcluded = 0x113,
    OpSlotMode = 0x114,
    OpSlotFallbacks = 0x115,
    OpSize = 0x121,
    OpPair = 0x131,
    OpPairs = 0x132,
    OpPairSeries = 0x133,
    OpIconSheet = 0x200,
    OpIconCell = 0x210,
    OpIconGlyph = 0x220,
    OpIconIndex = 0x221,
    OpIconSheetRelease = 0x2FF,
    OpDeleteAll = 0xFFFF,
};

// The value starts as the fallback, so an operand that VMargInt does not write yields that
// default.
int32_t arg(ArgCursor* cursor, int32_t fallback = 0) {
    int32_t value = fallback;
    VMargInt(cursor, &value);
    return value;
}

bool argsLeft(const ArgCursor* cursor) { return cursor->next < cursor->count; }

bool inRange(int32_t v, int32_t count) { return v >= 0 && v < count; }

// Leaves the slot enable words, the built fonts and the face list as they are. Fallback entries
// become -1 rather than their starting 0; both end the walk in FONTsetup. Pairs must become -1,
// because a zeroed pair would name slot 0, size 0.
void clearTables() {
    for (auto& slot : gFonts.FontSlotNames)
        for (auto& name : slot) name.fill('\0');
    gFonts.FontSlotMode.fill(0);
    for (auto& list : gFonts.FontFallbackLists) list.fill(-1);
    gFonts.FontSizeRecords.fill(FontSizeRecord{});
    gFonts.FontPairTable.fill(FontPair{-1, -1});
}

// Up to 16 texts into entries first..first + 15 of the slot; the first empty
// or missing one clears its entry and all after it.
void setFragments(ArgCursor* cursor, int32_t slot, int first) {
    // `first` is 0 for preferred and 16 for excluded fragments, so first + k stays within the
    // slot's 32 entries.
    auto& names = gFonts.FontSlotNames[static_cast<size_t>(slot)];
    bool ended = false;
    for (int k = 0; k < 16; ++k) {
        auto& entry = names[static_cast<size_t>(first + k)];
        // After the end no more operands are read: for the texts "A", "", "B" entry first holds
        // "A", the other 15 are cleared and "B" stays unread.
        if (!ended) {
            std::array<char, FontNameSize> text{};
            VMargStr(cursor, text);
            ended = text[0] == '\0';
            if (!ended) {
                entry = text;
                continue;
            }
        }
        entry.fill('\0');
    }
}

void setPairs(ArgCursor* cursor) {
    // Kept in 64 bits so that first + k and -first cannot overflow for any operands.
    const int64_t first = arg(cursor), count = arg(cursor);
    for (int64_t k = 0; k < count;) {
        const int64_t index = first + k;
        if (index >= FontIndexCount) break;
        // Once the operands run out every pair is unset: skip to the table.
        if (!argsLeft(cursor) && index < 0) {
            // Jumps to the k whose index is 0, instead of counting through a long negative range.
            // With first -2000000000, count 2000000010 and no pairs given, k goes straight to
            // 2000000000 and entries 0 to 9 are unset.
            k = -first;
            continue;
        }
        // Braces evaluate left to right, so the slot operand is read before the size. A pair aimed
        // below index 0 is still read and dropped, which keeps later pairs in step: with first -2
        // the third pair lands in entry 0.
        FontPair pair{arg(cursor, -1), arg(cursor, -1)};
        if (index >= 0) gFonts.FontPairTable[static_cast<size_t>(index)] = pair;
        ++k;
    }
}

// ((start + k x step) / divisor) mod modulus; false for INT_MIN / -1, which has
// no 32-bit result.
bool seriesValue(int32_t start, int32_t step, int32_t divisor, int32_t modulus, int32_t k, int32_t& out) {
    // The dividend wraps in 32 bits. With start 10, step 3, divisor 4, modulus 3 and k = 2 it is
    // 16, the quotient 4 and the result 1.
    const int32_t dividend = wrapAdd(start, wrapMul(k, step));
    if (dividend == std::numeric_limits<int32_t>::min() && divisor == -1) return false;
    out = safeRem(safeDiv(dividend, divisor), modulus);
    return true;
}

void setPairSeries(ArgCursor* cursor) {
    std::array<int32_t, 10> v{};
    int read = 0;
    for (int32_t& value : v) {
        // Counts the operands really present, since a missing one could not be told from a given 0
        // afterwards.
        if (!argsLeft(cursor)) break;
        value = arg(cursor);
        ++read;
    }
    const auto [first, count, slotStart, slotStep, slotDivisor, slotModulus, sizeStart, sizeStep, sizeDivisor,
                sizeModulus] = v;
    // Without a divisor or modulus, or with one of 0, the series has no value.
    if (read < 10 || slotDivisor == 0 || slotModulus == 0 || sizeDivisor == 0 || sizeModulus == 0) return;
    // Clips k, not the index, so the series keeps its phase when part of it lies outside the
    // table. With first -3 and count 10, k runs from 3 to 9 and fills entries 0 to 6; with first
    // 60 it stops after k = 3, at entry 63.
    const int64_t from = std::max<int64_t>(0, -int64_t{first});
    const int64_t to = std::min<int64_t>(count, int64_t{FontIndexCount} - first);
    for (int64_t k = from; k < to; ++k) {
        FontPair pair{};
        const auto kk = static_cast<int32_t>(k);
        // If either half has no value the entry keeps its old pair. Computed values are stored
        // without a range check; FONTpair rejects an unusable slot or size when the pair is looked
        // up.
        if (!seriesValue(slotStart, slotStep, slotDivisor, slotModulus, kk, pair.slot) ||
            !seriesValue(sizeStart, sizeStep, sizeDivisor, sizeModulus, kk, pair.size))
            continue;
        gFonts.FontPairTable[static_cast<size_t>(first + k)] = pair;
    }
}

void setIconCell(ArgCursor* cursor) {
    const int32_t cell = arg(cursor), doubled = arg(cursor), shadow = arg(cursor);
    if (!inRange(cell, IconCellCount)) return;
    IconCell& c = gGlyphs.IconCells[static_cast<size_t>(cell)][doubled != 0][shadow != 0];
    // Operands go straight into the stored words, so one that VMargInt does not write keeps its
    // present value instead of becoming 0.
    for (int32_t* word : {&c.x, &c.y, &c.w, &c.h, &c.originX, &c.originY}) VMargInt(cursor, word);
}

void setIconGlyph(ArgCursor* cursor) {
    const int32_t icon = arg(cursor);
    std::array<char, 4> code{};
    VMargStr(cursor, code);
    const int32_t flags = arg(cursor), width = arg(cursor);
    if (!inRange(icon, IconCount)) return;
    gGlyphs.IconGlyph[static_cast<size_t>(icon)] = IconGlyphRecord{code, static_cast<uint32_t>(flags), width};
}

void setIconIndex(ArgCursor* cursor) {
    const int32_t icon = arg(cursor), size = arg(cursor), slot = arg(cursor), cell = arg(cursor);
    if (!inRange(icon, IconCount) || !inRange(size, FontSizeCount)) return;
    auto& slots = gGlyphs.IconCellIndex[static_cast<size_t>(icon)][static_cast<size_t>(size)];
    // A slot outside 0 to 15, such as -1, sets the cell for all slots of this icon and size. A
    // missing slot operand reads as 0 and so sets slot 0 alone.
    if (inRange(slot, FontSlotCount)) {
        slots[static_cast<size_t>(slot)] = cell;
    } else {
        slots.fill(cell);
    }
}

}  // namespace

void cmd::FontCtrl(ArgCursor* cursor) {
    // The first operand is unused but has to be read, because the operation number is the one
    // after it.
    const int32_t ignored = arg(cursor), op = arg(cursor);
    (void)ignored;
    if (SCRreplayGuard()) return;
    switch (op) {
        case OpBuild: FONTsetup(); break;
        case OpClear: clearTables(); break;
        case OpSlotEnable: {
            const int32_t slot = arg(cursor), value = arg(cursor);
            if (inRange(slot, FontSlotCount)) gFonts.FontSlotEnabled[static_cast<size_t>(slot)] = value;
            break;
        }
        case OpSlotPreferred:
        case OpSlotExcluded: {
            const int32_t slot = arg(cursor);
            // The two kinds of fragment share one array of names: preferred ones begin at entry 0,
            // excluded ones at 16.
            if (inRange(slot, FontSlotCount)) setFragments(cursor, slot, op == OpSlotPreferred ? 0 : 16);
            break;
        }
        case OpSlotMode: {
            const int32_t slot = arg(cursor), mode = arg(cursor);
            if (inRange(slot, FontSlotCount)) gFonts.FontSlotMode[static_cast<size_t>(slot)] = mode;
            break;
        }
        case OpSlotFallbacks: {
            const int32_t slot = arg(cursor);
            std::array<int32_t, FontFallbackCount> list{};
            // The whole list is replaced. Operands not given become -1, which ends the list for
            // FONTsetup.
            for (int32_t& entry : list) entry = arg(cursor, -1);
            if (inRange(slot, FontSlotCount)) gFonts.FontFallbackLists[static_cast<size_t>(slot)] = list;
            break;
        }
        case OpSize: {
            const int32_t size = arg(cursor);
            FontSizeRecord record{};
            record.height = arg(cursor);
            record.width = arg(cursor);
            // One weight per slot, in slot order; those not given become 0.
            for (int32_t& weight : record.weight) weight = arg(cursor);
            if (inRange(size, FontSizeCount)) gFonts.FontSizeRecords[static_cast<size_t>(size)] = record;
            break;
        }
        case OpPair: {
            const int32_t index = arg(cursor);
            const FontPair pair{arg(cursor, -1), arg(cursor, -1)};
            if (inRange(index, FontIndexCount)) gFonts.FontPairTable[static_cast<size_t>(index)] = pair;
            break;
        }
        case OpPairs: setPairs(cursor); break;
        case OpPairSeries: setPairSeries(cursor); break;
        case OpIconSheet: {
            const int32_t surface = arg(cursor);
            std::array<char, IconSheetFileSize> file{};
            VMargStr(cursor, file);
            TEXTiconSheetSet(surface, file.data());  // refuses ids outside the surface table
            break;
        }
        case OpIconCell: setIconCell(cursor); break;
        case OpIconGlyph: setIconGlyph(cursor); break;
        case OpIconIndex: setIconIndex(cursor); break;
        case OpIconSheetRelease: TEXTiconSheetRelease(); break;
        case OpDeleteAll: FONTdeleteAll(); break;
        default: break;
    }
}
