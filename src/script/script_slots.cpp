// Script slots and the loader: names map to slots case-insensitively, the 63
// cached slots are kept in most-recently-used order, compiled images are
// validated whole before a slot takes them, and labels are found through a
// hash table per slot.
#include "script/script_slots.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "display/sprite.h"
#include "host/bytes.h"
#include "host/debug.h"
#include "host/text.h"
#include "platform/file_layer.h"
#include "platform/message_box.h"
#include "script/command_table.h"

// Maps script names to slots, fills the slots with checked compiled images, and answers lookups of
// labels, instructions, markers and pool text. The functions share gScriptSlots, which holds both
// banks, the recency list, the load memo and the last error. A load looks for a slot already
// holding the script; failing that, it frees a victim, names a slot, reads the file, validates it,
// copies it in and decodes it. A failed read or refusal frees the slot again. Later lookups work
// on offsets that GSXvalidate has checked, so nothing may fill a slot's image without it.
ScriptSlotState gScriptSlots;

namespace {

// Records why a load failed; 0, the failed load's result.
int loadFailed(const char* name, ScriptLoadFailure failure, std::string reason) {
    // LoadError changes only on a failure or a reset, so a later successful load leaves the old
    // error there; read it only after a load has returned 0.
    gScriptSlots.LoadError = ScriptLoadError{failure, name, std::move(reason)};
    return 0;
}
}  // namespace

namespace {

// Folds ASCII letters only, whatever the locale: "a" (97) becomes "A" (65), and bytes of 128 and
// above pass unchanged.
uint8_t fold(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

// Case-insensitive equality of two byte runs; the trail byte of a double-byte
// character is compared exactly.
bool sameText(const char* a, size_t alen, const char* b, size_t blen) {
    // Equal lengths come first, because the loop checks its index against alen alone while reading
    // both runs.
    if (alen != blen) return false;
    for (size_t i = 0; i < alen; ++i) {
        const auto ca = static_cast<uint8_t>(a[i]);
        const auto cb = static_cast<uint8_t>(b[i]);
        // A trail byte can have the value of an ASCII letter, so folding it would make two
        // different characters equal. A lead byte that ends the run has no partner and is compared
        // as a single byte.
        if (HOSTisLeadByte(ca) && i + 1 < alen) {
            if (ca != cb || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (fold(ca) != fold(cb)) return false;
    }
    return true;
}

// Offset just after the last "\" that is not the trail byte of a double-byte character.
size_t afterLastSeparator(std::string_view text) {
    size_t after = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        // In CP932 a trail byte can be 0x5C, the code of "\", so the pair is skipped whole;
        // otherwise a name could be split in the middle of a character.
        if (HOSTisLeadByte(c) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (c == '\\') after = i + 1;
    }
    return after;
}

// The lookup key of a requested name: the name less the extension of its
// last path component (the text from that component's last ".").
std::string_view lookupKey(const char* name) {
    std::string_view text(name);
    const size_t component = afterLastSeparator(text);
    const size_t dot = text.rfind('.');
    // A dot before the last component belongs to a folder and is kept: "a.b\c" stays whole, while
    // "a.b\c.txt" loses ".txt". The byte search cannot hit half a character, as CP932 trail bytes
    // start at 0x40, above ".".
    if (dot != std::string_view::npos && dot >= component) text = text.substr(0, dot);
    return text;
}

// The stored base name: no folder, cut at the first ".".
std::string_view baseNameOf(const char* name) {
    std::string_view text(name);
    text = text.substr(afterLastSeparator(text));
    const size_t dot = text.find('.');
    if (dot != std::string_view::npos) text = text.substr(0, dot);
    return text;
}

// The terminator is written at the cut, so the cut must not exceed 259 in this 260-byte field. The
// text need not be NUL-terminated.
void storeName(char (&field)[SlotNameSize], std::string_view text) {
    const size_t cut = HOSTsafeCut(text, SlotNameSize - 1);
    std::memcpy(field, text.data(), cut);
    field[cut] = '\0';
}

// Names the slot: its base name and the name as given, with their lengths.
void storeNames(ScriptSlot& slot, std::string_view base, std::string_view given) {
    storeName(slot.baseName, base);
    storeName(slot.givenName, given);
    // The lengths are measured on the stored fields, not the arguments, so they agree with names
    // that were cut. SCRbaseNameToField relies on baseFieldLength being at most 31 to leave room
    // for its NUL.
    slot.givenLength = static_cast<uint16_t>(std::strlen(slot.givenName));
    slot.givenFieldLength = static_cast<uint8_t>(HOSTsafeCut({slot.givenName, slot.givenLength}, NameFieldSize - 1));
    slot.baseFieldLength = static_cast<uint8_t>(HOSTsafeCut(slot.baseName, NameFieldSize - 1));
}

// The load memo names no slot that is renamed or freed.
void forgetMemoOf(int id) {
    if (gScriptSlots.LoadMemo.id == id) gScriptSlots.LoadMemo.id = 0;
}

// An empty base name marks a free slot, so it is tested first; an empty key would otherwise match
// every free slot.
bool slotHolds(const ScriptSlot& slot, std::string_view key) {
    return slot.baseName[0] && sameText(slot.baseName, std::strlen(slot.baseName), key.data(), key.size());
}

// Closes the gap so that the list stays dense with its zeros at the end: removing 3 from 5, 3, 9,
// 0 leaves 5, 9, 0, 0. A number that is not listed changes nothing.
void mruRemove(int k) {
    for (int i = 0; i < CachedSlotCount; ++i) {
        if (gScriptSlots.SlotMru[static_cast<size_t>(i)] == 0) return;
        if (gScriptSlots.SlotMru[static_cast<size_t>(i)] == k) {
            for (int j = i; j + 1 < CachedSlotCount; ++j)
                gScriptSlots.SlotMru[static_cast<size_t>(j)] = gScriptSlots.SlotMru[static_cast<size_t>(j + 1)];
            gScriptSlots.SlotMru[CachedSlotCount - 1] = 0;
            return;
        }
    }
}

void mruFront(int k) {
    if (gScriptSlots.SlotMru[0] == k) return;  // already the most recently used
    // Removing first keeps each number listed once and leaves the last place empty, so the shift
    // to the right drops no slot: moving 9 to the front of 5, 3, 9 gives 9, 5, 3.
    mruRemove(k);
    for (int j = CachedSlotCount - 1; j > 0; --j)
        gScriptSlots.SlotMru[static_cast<size_t>(j)] = gScriptSlots.SlotMru[static_cast<size_t>(j - 1)];
    gScriptSlots.SlotMru[0] = static_cast<int8_t>(k);
}

// A slot counts as in use while the main context's sprite or that of an active thread carries its
// id. The id is signed, so callers pass -k for cached slot k.
bool slotInUse(int id) {
    if (const Sprite* main = SPRget(MainContextId); main && main->scriptSlot == id) return true;
    for (int i = 0; i < gVm.ActiveThreadCount; ++i)
        if (const Sprite* s = SPRget(gVm.ActiveThreadList[static_cast<size_t>(i)]); s && s->scriptSlot == id)
            return true;
    return false;
}

// A pool offset that starts NUL-terminated text inside the pool.
bool poolTextOk(std::span<const uint8_t> pool, uint32_t offset) {
    // The offset must lie strictly inside the pool, which also keeps the remaining length passed
    // to memchr above zero. Finding a NUL there lets later code read the text as a C string.
    if (offset >= pool.size()) return false;
    return std::memchr(pool.data() + offset, 0, pool.size() - offset) != nullptr;
}

// The end of the code is an accepted target, so a label may stand after the last instruction;
// SCRcodeEntry then returns 0 for that offset.
bool codeTargetOk(uint32_t offset, uint32_t codeSize) {
    return offset == GsxNone || (offset <= codeSize && offset % GsxInstructionSize == 0);
}

bool operandKindOk(uint16_t kind) {
    switch (kind) {
        case KindInt: case KindFloat: case KindString: case KindGlobal: case KindGlobalFloat:
        case KindGlobalText: case KindLocal: case KindLocalFloat: case KindLocalText: return true;
        default: return false;
    }
}

bool sectionOk(std::span<const uint8_t> image, uint32_t offset, uint32_t size, uint32_t unit) {
    // The offset is checked against the image size before the subtraction, which therefore cannot
    // wrap, as a 32-bit offset + size could. In a 100-byte image, offset 60 with size 40 and unit
    // 8 passes; size 48 does not.
    return offset >= GsxHeaderSize && offset <= image.size() && size <= image.size() - offset && size % unit == 0;
}

const char* const EmptyName = "";

}  // namespace

int SCRidentLen(const char* text) {
    if (!text) return 0;
    int n = 0;
    for (;;) {
        const auto c = static_cast<uint8_t>(text[n]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
            // The byte after a lead byte is tested before both are taken, so a lead byte just
            // before the terminator ends the identifier instead of carrying the scan past the NUL.
            ++n;
        } else if (HOSTisLeadByte(c) && text[n + 1] != '\0') {
            n += 2;
        } else {
            return n;
        }
    }
}

// The sum wraps modulo 2^32, and bytes from 128 up count as negative. For "ab": 97 * 137 + 98 =
// 13387, and 13387 mod 4014 = 1345. Adding and finding must use the same hash, or entries end up
// in chains that are not searched.
int SCRsymHash(const char* text, int length) {
    uint32_t h = 0;
    for (int i = 0; i < length; ++i)
        h = h * 137u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(text[i])));
    return static_cast<int>(h % SymbolHashModulus);
}

void SCRsymAlloc(SymbolTable& table, int capacity, int bucketCount) {
    table.entries.clear();
    table.entries.reserve(static_cast<size_t>(capacity > 0 ? capacity : 0));
    table.capacity = capacity > 0 ? capacity : 0;
    table.count = 0;
    // Chain heads start at -1 because 0 is a valid entry index. With no buckets, SCRsymAdd and
    // SCRsymFind return early, which avoids a modulo by zero.
    table.buckets.assign(static_cast<size_t>(bucketCount > 0 ? bucketCount : 0), -1);
    table.bucketCount = bucketCount > 0 ? bucketCount : 0;
}

// The name is not copied, so its text must outlive the table. Only its identifier part counts:
// "loop:" is entered with length 4.
int SCRsymAdd(SymbolTable& table, const char* name, int32_t value) {
    if (table.count >= table.capacity || table.bucketCount == 0) return 0;
    if (!name) name = EmptyName;
    const int length = SCRidentLen(name);
    const auto bucket = static_cast<size_t>(SCRsymHash(name, length) % table.bucketCount);
    // The new entry links to the old chain head before it becomes the head. Two names in one
    // bucket give entry 0 with next -1, then entry 1 with next 0 and head 1, so of two equal names
    // the later one is found first. count must stay equal to entries.size(), as it supplies the
    // new index.
    table.entries.push_back(SymbolEntry{table.buckets[bucket], name, length, value});
    table.buckets[bucket] = table.count++;
    return 1;
}

const SymbolEntry* SCRsymFind(const SymbolTable& table, const char* text) {
    if (!text || table.bucketCount == 0) return nullptr;
    const int length = SCRidentLen(text);
    if (length == 0) return nullptr;  // an empty label names nothing
    const auto bucket = static_cast<size_t>(SCRsymHash(text, length) % table.bucketCount);
    for (int32_t i = table.buckets[bucket]; i >= 0; i = table.entries[static_cast<size_t>(i)].next) {
        const SymbolEntry& e = table.entries[static_cast<size_t>(i)];
        // The length test rejects mere prefixes, since neither text has to end where its
        // identifier does.
        if (e.length == length && sameText(e.name, static_cast<size_t>(length), text, static_cast<size_t>(length)))
            return &e;
    }
    return nullptr;
}

// The fresh table has zero buckets, so finds return null and adds return 0 until SCRsymAlloc is
// called again.
void SCRsymFree(SymbolTable& table) { table = SymbolTable{}; }

namespace {
// A refusal: the reason goes to `why` when it is wanted.
int refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return 0;
}
std::string atCode(uint32_t at, uint32_t codeOffset) { return " at code offset " + std::to_string(at - codeOffset); }
std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}
}  // namespace

int GSXvalidate(std::span<const uint8_t> image, GsxSections& out, std::string* why) {
    // The header fields are read up to byte 39, so the size has to be known before the first load.
    if (image.size() < GsxHeaderSize) return refuse(why, "it is shorter than a compiled script's header");
    const uint8_t* h = image.data();
    if (loadU32(h) != GsxMagic) return refuse(why, "it is not a compiled script (no \"GSX1\" at its start)");
    // Instruction kinds index CommandTable directly, so code compiled for a different table would
    // run the wrong commands.
    if (loadU32(h + 4) != CMDsignature())
        return refuse(why, "it was compiled for another command table (signature " + hex(loadU32(h + 4)) +
                               ", this engine's " + hex(CMDsignature()) + ")");
    const uint32_t poolOffset = loadU32(h + 8), poolSize = loadU32(h + 12);
    const uint32_t labelOffset = loadU32(h + 16), labelSize = loadU32(h + 20);
    const uint32_t markerOffset = loadU32(h + 24), markerSize = loadU32(h + 28);
    const uint32_t codeOffset = loadU32(h + 32), codeSize = loadU32(h + 36);
    // This has to pass before the pool span and the loops below, which read records at these
    // offsets without further bounds checks.
    if (!sectionOk(image, poolOffset, poolSize, 1) || !sectionOk(image, labelOffset, labelSize, GsxLabelSize) ||
        !sectionOk(image, markerOffset, markerSize, GsxMarkerSize) ||
        !sectionOk(image, codeOffset, codeSize, GsxInstructionSize))
        return refuse(why, "a section of it lies outside the file or is not a whole number of records");
    const std::span<const uint8_t> pool = image.subspan(poolOffset, poolSize);

    for (uint32_t at = labelOffset; at < labelOffset + labelSize; at += GsxLabelSize) {
        const uint32_t name = loadU32(h + at + 4), code = loadU32(h + at + 12);
        // A label may have no name; SCRloadImage enters it under the empty name, which SCRsymFind
        // does not look up.
        if (name != GsxNone && !poolTextOk(pool, name)) return refuse(why, "a label's name lies outside its text pool");
        if (!codeTargetOk(code, codeSize)) return refuse(why, "a label points outside its code");
    }
    for (uint32_t at = markerOffset; at < markerOffset + markerSize; at += GsxMarkerSize)
        if (!codeTargetOk(loadU32(h + at + 4), codeSize)) return refuse(why, "a block marker points outside its code");

    // Each command must find its arguments among the values the operands and
    // earlier results of its statement leave on the stack (which drops
    // pushes beyond its size); a statement end empties it.
    int depth = 0;
    for (uint32_t at = codeOffset; at < codeOffset + codeSize; at += GsxInstructionSize) {
        const uint8_t flags = h[at];
        const uint8_t argCount = h[at + 1];
        const uint16_t kind = loadU16(h + at + 2);
        const uint32_t value = loadU32(h + at + 4);
        if (kind >= KindOperand) {
            if (!operandKindOk(kind)) return refuse(why, "an operand of unknown kind" + atCode(at, codeOffset));
            // The flag marks other operands whose value is also a pool offset. GsxNone stands for
            // no text and passes.
            if ((kind == KindString || (flags & EntryPoolOffset)) && value != GsxNone && !poolTextOk(pool, value))
                return refuse(why, "a text operand lies outside the text pool" + atCode(at, codeOffset));
            if (depth < ValueStackSize) ++depth;
            continue;
        }
        // Must come before the table access below, which uses the kind as its index.
        if (kind >= CommandCount)
            return refuse(why, "command " + std::to_string(kind) + " is not in the command table" + atCode(at, codeOffset));
        const CommandRecord& r = CommandTable[kind];
        // A command takes its counted arguments plus the operands on its left. With two values on
        // the stack, a command with no arguments, two left operands and one result passes and
        // leaves 2 - 2 + 1 = 1.
        const int wanted = argCount + r.leftOperands;
        if (wanted > depth || wanted > 255)
            return refuse(why, "a command takes more values than its statement gives it" + atCode(at, codeOffset));
        // The statement end has its own needs checked before the depth drops to zero. A command
        // without exec that ends no statement leaves the depth as it was.
        if (r.precedence == PrecStatementEnd) {
            depth = 0;
        } else if (r.exec) {
            depth = depth - wanted + r.results;
            if (depth > ValueStackSize) depth = ValueStackSize;
        }
    }
    // out is written only on success. The pool size stays in bytes, while the label, marker and
    // code sizes become record counts.
    out = GsxSections{poolOffset, poolSize, labelOffset, labelSize / GsxLabelSize,
                      markerOffset, markerSize / GsxMarkerSize, codeOffset, codeSize / GsxInstructionSize};
    return 1;
}

// Finding a slot does not alter the recency order; SCRslotAssign does that. A hint of 0 or above
// 31 finds nothing.
int SCRslotFind(int hint, const char* name) {
    if (!name) return 0;
    const std::string_view key = lookupKey(name);
    if (hint < 0) {
        for (int i = 0; i < CachedSlotCount; ++i) {
            const int k = gScriptSlots.SlotMru[static_cast<size_t>(i)];
            if (k == 0) return 0;
            if (slotHolds(gScriptSlots.CachedSlots[static_cast<size_t>(k)], key)) return -k;
        }
        return 0;
    }
    if (hint >= 1 && hint <= FixedSlotCount)
        return slotHolds(gScriptSlots.FixedSlots[static_cast<size_t>(hint)], key) ? hint : 0;
    return 0;
}

// Only names and order change here; the image is left alone, so a caller that binds a new script
// must load it next or free the slot.
int SCRslotAssign(int id, const char* name) {
    if (!name) return 0;
    ScriptSlot* slot = nullptr;
    int k = 0;
    if (id == 0) {
        for (int i = 1; i <= CachedSlotCount && !k; ++i)
            if (!gScriptSlots.CachedSlots[static_cast<size_t>(i)].baseName[0]) k = i;
        if (!k) return 0;
        id = -k;
        slot = &gScriptSlots.CachedSlots[static_cast<size_t>(k)];
    } else if (id < 0) {
        if (id < -CachedSlotCount) return 0;
        k = -id;
        slot = &gScriptSlots.CachedSlots[static_cast<size_t>(k)];
    } else if (id <= FixedSlotCount) {
        slot = &gScriptSlots.FixedSlots[static_cast<size_t>(id)];
    } else {
        return 0;
    }
    const std::string_view base = baseNameOf(name);
    // When the base name already matches, both stored names stay, including the earlier givenName.
    // A real rename also drops the memo, which would otherwise answer for the old name.
    if (!sameText(slot->baseName, std::strlen(slot->baseName), base.data(), base.size())) {
        storeNames(*slot, base, name);
        forgetMemoOf(id);
    }
    // k is nonzero only for cached slots; fixed slots have no place in the recency list.
    if (k) mruFront(k);
    return id;
}

int SCRslotVictim(int hint, const char* name) {
    if (hint >= 1 && hint <= FixedSlotCount) {
        const ScriptSlot& slot = gScriptSlots.FixedSlots[static_cast<size_t>(hint)];
        // A fixed slot needs freeing only when it holds some other script; one that is free or
        // already holds this name gives 0.
        return slot.baseName[0] && !slotHolds(slot, lookupKey(name ? name : "")) ? hint : 0;
    }
    // While any cached slot is free nothing is evicted, however old the others are.
    for (int i = 1; i <= CachedSlotCount; ++i)
        if (!gScriptSlots.CachedSlots[static_cast<size_t>(i)].baseName[0]) return 0;
    // Walks from the least recently used end past the empty places and takes the first slot that
    // no running script uses. If all 63 are in use the result is 0, SCRslotAssign then finds no
    // free slot, and the load fails with NoSlot.
    for (int i = CachedSlotCount - 1; i >= 0; --i) {
        const int k = gScriptSlots.SlotMru[static_cast<size_t>(i)];
        if (k == 0) continue;
        if (!slotInUse(-k)) return -k;
    }
    return 0;
}

void SCRslotFree(int id) {
    ScriptSlot* slot = SCRslotGet(id);
    if (!slot) return;
    *slot = ScriptSlot{};
    // With the memo left in place, SCRload could return this id for a slot that has been emptied.
    forgetMemoOf(id);
    if (id < 0) mruRemove(-id);
}

void SCRslotsReset() { gScriptSlots = {}; }

// Fills the slot's image, tables and code but not its names or file time; LBLfind treats a slot
// without a base name as not loaded, so the slot should be named first.
int SCRloadImage(int id, std::span<const uint8_t> image, std::string* why) {
    ScriptSlot* slot = SCRslotGet(id);
    GsxSections s{};
    if (!slot) return refuse(why, "there is no such slot");
    // Validation comes before any write to the slot, so a refused image leaves the previous
    // contents intact.
    if (!GSXvalidate(image, s, why)) return 0;
    slot->image.assign(image.begin(), image.end());
    slot->poolOffset = s.poolOffset;
    slot->poolSize = s.poolSize;
    slot->labelOffset = s.labelOffset;
    slot->labelCount = s.labelCount;
    slot->markerOffset = s.markerOffset;
    slot->markerCount = s.markerCount;
    slot->codeOffset = s.codeOffset;
    slot->instructionCount = s.instructionCount;
    // The capacity equals the label count, so the adds below cannot run out of room.
    SCRsymAlloc(slot->labels, static_cast<int>(s.labelCount), LabelBuckets);
    // Taken after the copy, because label names point into the slot's own image. Changing that
    // vector later would leave those pointers dangling.
    const uint8_t* base = slot->image.data();
    for (uint32_t i = 0; i < s.labelCount; ++i) {
        const uint8_t* label = base + s.labelOffset + i * GsxLabelSize;
        const uint32_t name = loadU32(label + 4);
        const char* text = name == GsxNone ? EmptyName : reinterpret_cast<const char*>(base + s.poolOffset + name);
        SCRsymAdd(slot->labels, text, static_cast<int32_t>(loadU32(label + 12)));
    }
    SCRsymFree(slot->defines);
    SCRdecode(std::span<const uint8_t>(slot->image).subspan(s.codeOffset, s.instructionCount * GsxInstructionSize),
              slot->code);
    return 1;
}

int SCRloadUnremembered(int hint, const char* name) {
    if (!name) return 0;
    ScriptLoadMemo& memo = gScriptSlots.LoadMemo;
    if (const int found = SCRslotFind(hint, name)) {
        // Cleared first, so a request that does not qualify for the memo below leaves none behind.
        memo.id = 0;
        const std::string_view base = baseNameOf(name);
        ScriptSlot& slot = *SCRslotGet(found);
        // Compared before SCRslotAssign, which may replace the stored names. That call also moves
        // a cached slot to the front, as SCRload's memo test requires.
        const bool same = sameText(slot.baseName, std::strlen(slot.baseName), base.data(), base.size());
        SCRslotAssign(found, name);
        if (hint < 0 && same && std::strlen(name) < sizeof memo.name) {
            std::strcpy(memo.name, name);
            memo.id = found;
        }
        return found;
    }
    const int victim = SCRslotVictim(hint, name);
    // The victim is emptied before the file is read, so its script is gone even if the new load
    // then fails. A victim of 0 makes SCRslotAssign look for a free cached slot.
    if (victim) SCRslotFree(victim);
    const int id = SCRslotAssign(victim, name);
    if (!id) return loadFailed(name, ScriptLoadFailure::NoSlot, {});
    std::vector<uint8_t> file;
    uint32_t fileTime = 0;
    if (const int read = SCRreadCompiled(name, file, fileTime); read != 1) {
        // The slot already bears the name, so leaving it would let the next request find a script
        // with no code.
        SCRslotFree(id);
        return loadFailed(name, read == 0 ? ScriptLoadFailure::NotFound : ScriptLoadFailure::Unreadable,
                          read == 0 ? std::string() : "file error " + std::to_string(FileErrorCode));
    }
    if (std::string why; !SCRloadImage(id, file, &why)) {
        SCRslotFree(id);
        return loadFailed(name, ScriptLoadFailure::Refused, std::move(why));
    }
    // The memo is not set by a fresh load; the next request for the name finds the slot and fills
    // it.
    SCRslotGet(id)->fileTime = fileTime;
    return id;
}

const ScriptLoadError& SCRlastLoadError() { return gScriptSlots.LoadError; }

std::string SCRloadErrorText(const ScriptLoadError& e) {
    std::string name = "\"";  // built in steps: GCC 12 at -O3 misjudges "x" + std::string&& as overlapping
    name += HOSTcp932ToUtf8(e.name);
    name += '"';
    return e.failure == ScriptLoadFailure::None ? name + " loaded" : name + ": " + SCRloadFailureText(e);
}

std::string SCRloadFailureText(const ScriptLoadError& e) {
    switch (e.failure) {
        case ScriptLoadFailure::None: return "loaded";
        case ScriptLoadFailure::NoSlot: return "every script slot is in use";
        case ScriptLoadFailure::NotFound: return "no archive or loose file holds its compiled form";
        case ScriptLoadFailure::Unreadable: return "its compiled form could not be read (" + e.reason + ")";
        case ScriptLoadFailure::Refused: return "its compiled form was refused: " + e.reason;
    }
    return {};
}

namespace {
// A script error: its box, and a line for the debugger that says what was looked for.
void scriptError(const char* box, const std::string& detail) {
    WNDmessageBox(box);
    // The box text loses its final period and line break so the detail can follow: "Label label
    // not found.\n" becomes "Label label not found" and then a colon and the detail.
    std::string line = box;
    while (!line.empty() && (line.back() == '\n' || line.back() == '.')) line.pop_back();
    HOSTdebugString((line + ": " + detail + "\n").c_str());
}
}  // namespace

uint32_t LBLfind(int id, const char* label, int showErrors) {
    const ScriptSlot* slot = SCRslotGet(id);
    // Only an error spells out what was looked for.
    const auto wanted = [label] { return label ? "label \"" + HOSTcp932ToUtf8(label) + "\"" : std::string("the first label"); };
    if (!slot || !slot->baseName[0]) {
        if (showErrors) scriptError("Label src_buf not found.\n", wanted() + ": no script is loaded in slot " + std::to_string(id));
        return NoCodeOffset;
    }
    if (!label) {
        // A script without labels starts at code offset 0, which counts as success and not as
        // NoCodeOffset.
        if (slot->labelCount == 0) return 0;
        return loadU32(slot->image.data() + slot->labelOffset + 12);
    }
    // A label stored without a target holds -1, which converts back to 0xFFFFFFFF, the same value
    // as NoCodeOffset; it is returned without an error box.
    if (const SymbolEntry* e = SCRsymFind(slot->labels, label)) return static_cast<uint32_t>(e->value);
    if (showErrors) scriptError("Label label not found.\n", wanted() + " in \"" + HOSTcp932ToUtf8(slot->givenName) + "\"");
    return NoCodeOffset;
}

uint32_t LBLfindExt(int* id, int hint, const char* file, const char* label, int showErrors) {
    const int slot = SCRload(hint, file);
    if (!slot) {
        if (showErrors)
            scriptError("ExtLabel file not found.\n", std::string("label \"") + HOSTcp932ToUtf8(label ? label : "") +
                                                          "\" of " + SCRloadErrorText(SCRlastLoadError()));
        return NoCodeOffset;
    }
    const uint32_t at = LBLfind(slot, label, showErrors);
    // The caller's id is left untouched on failure. The file stays loaded even when the label is
    // missing.
    if (at != NoCodeOffset && id) *id = slot;
    return at;
}

// The result points into path and lives as long as it does; with no separator it is path itself.
const char* SCRbaseName(const char* path) { return path + afterLastSeparator(path); }

void SCRfixSeparators(char* text) {
    // Testing single bytes cannot damage a double-byte character, as ":" and "/" lie below the
    // CP932 trail byte range.
    for (; *text; ++text)
        if (*text == ':' || *text == '/') *text = '\\';
}

int SCRcodeEntry(const ScriptSlot& slot, uint32_t offset, VmEntry& out) {
    // Both limits are multiples of 8, so an aligned offset below the code size has its whole
    // instruction inside. GsxNone is not a multiple of 8 and fails here too.
    if (offset % GsxInstructionSize != 0 || offset >= SCRcodeSize(slot)) return 0;
    const uint8_t* p = slot.image.data() + slot.codeOffset + offset;
    out = VmEntry{p[0], p[1], loadU16(p + 2), loadU32(p + 4)};
    return 1;
}

int SCRmarker(const ScriptSlot& slot, uint32_t index, GsxBlockMarker& out) {
    // The index is checked before it is multiplied, so the record address stays within the
    // validated section.
    if (index >= slot.markerCount) return 0;
    const uint8_t* p = slot.image.data() + slot.markerOffset + index * GsxMarkerSize;
    out = GsxBlockMarker{loadI16(p), loadU16(p + 2), loadU32(p + 4)};
    return 1;
}

// The returned pointer refers to the slot's image and is valid only until the slot is reloaded or
// freed.
const char* SCRpoolText(const ScriptSlot& slot, uint32_t offset) {
    if (offset == GsxNone || offset >= slot.poolSize) return nullptr;
    const uint8_t* pool = slot.image.data() + slot.poolOffset;
    if (!std::memchr(pool + offset, 0, slot.poolSize - offset)) return nullptr;
    return reinterpret_cast<const char*>(pool + offset);
}
