// Script slots: the loaded compiled scripts (the 63-slot MRU cache and the
// fixed bank), the compiled-image loader with its validation, the label
// symbol tables and the label lookups.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "script/script_code.h"
#include "script/vm.h"

// Compiled-image layout.
constexpr uint32_t GsxMagic = 0x31585347u;  // "GSX1" read as a little-endian u32
constexpr uint32_t GsxHeaderSize = 40;
constexpr uint32_t GsxLabelSize = 16;
constexpr uint32_t GsxMarkerSize = 8;
constexpr uint32_t GsxInstructionSize = 8;
constexpr uint32_t GsxNone = 0xFFFFFFFFu;   // "no offset" in every offset field
constexpr uint32_t NoCodeOffset = GsxNone;  // a label or pc that names nothing

// Block-marker kinds.
constexpr uint16_t MarkIf2 = 1, MarkElse = 2, MarkEndIf = 4, MarkSwitch = 16, MarkCase = 32,
                   MarkEndSwitch = 64;

struct GsxBlockMarker {
    int16_t depth;
    uint16_t kind;
    uint32_t offset;  // from the code start, GsxNone for none
};

// A symbol: labels of a slot, or the compiler's defines.
struct SymbolEntry {
    int32_t next;      // next entry of the bucket chain, -1 at its end
    const char* name;  // not owned
    int32_t length;    // identifier length of the name
    int32_t value;     // a label's code offset, or a define's value
    bool operator==(const SymbolEntry&) const = default;
};

struct SymbolTable {
    std::vector<SymbolEntry> entries;  // reserved to the capacity
    int32_t capacity = 0;
    int32_t count = 0;
    std::vector<int32_t> buckets;      // chain heads, -1 empty
    int32_t bucketCount = 0;
    bool operator==(const SymbolTable&) const = default;
};

constexpr int SymbolHashModulus = 4014;
constexpr int LabelBuckets = 4096;

constexpr int SlotNameSize = 260;        // 259 bytes and a NUL
constexpr int NameFieldSize = 32;        // a call frame's and a thread's copy of a script name
constexpr int CachedSlotCount = 63;      // ids -1..-63
constexpr int FixedSlotCount = 31;       // ids 1..31

struct ScriptSlot {
    char baseName[SlotNameSize];   // without folder, cut at the first "."; empty = free
    char givenName[SlotNameSize];  // as the caller passed it
    // Kept with the names when they are stored: givenName's length, and the
    // lengths of both names cut to fit a NameFieldSize field.
    uint16_t givenLength = 0;
    uint8_t givenFieldLength = 0, baseFieldLength = 0;
    std::vector<uint8_t> image;    // the whole compiled file
    uint32_t poolOffset, poolSize;
    uint32_t labelOffset, labelCount;
    uint32_t markerOffset, markerCount;
    uint32_t codeOffset, instructionCount;
    uint32_t fileTime;             // the compiled file's time when read
    SymbolTable labels;
    SymbolTable defines;           // the compiler's; empty in loaded slots
    bool operator==(const ScriptSlot&) const = default;
    ScriptCode code;               // the decoded code and its label cache; empty unless loaded
};

// The sections of a compiled image whose layout has been checked.
struct GsxSections {
    uint32_t poolOffset, poolSize;
    uint32_t labelOffset, labelCount;
    uint32_t markerOffset, markerCount;
    uint32_t codeOffset, instructionCount;
};

// The last name SCRload found in the cached bank without renaming its slot:
// the name and the slot, forgotten when that slot is renamed or freed.
struct ScriptLoadMemo {
    char name[SlotNameSize];
    int id = 0;  // 0: none
    bool operator==(const ScriptLoadMemo&) const = default;
};

// Why the last SCRload that failed did: no free slot, no compiled file found,
// a file that could not be read, or one that was read and refused.
enum class ScriptLoadFailure { None, NoSlot, NotFound, Unreadable, Refused };
struct ScriptLoadError {
    ScriptLoadFailure failure = ScriptLoadFailure::None;
    std::string name;    // the name asked for (CP932)
    std::string reason;  // a refusal's reason, or the file error
    bool operator==(const ScriptLoadError&) const = default;
};

// The slots, the compiler's global defines, the last load's memo and why the
// last failed load failed; everything starts free.
struct ScriptSlotState {
    std::array<ScriptSlot, CachedSlotCount + 1> CachedSlots{};  // index k = id -k (0 unused)
    std::array<ScriptSlot, FixedSlotCount + 1> FixedSlots{};    // index k = id k (0 unused)
    std::array<int8_t, CachedSlotCount> SlotMru{};              // cached slot numbers, MRU first, 0 ends
    SymbolTable GlobalDefines{};                                // the compiler's global defines
    // The last name SCRload found in the cached bank without renaming its slot.
    ScriptLoadMemo LoadMemo{};
    ScriptLoadError LoadError{};
    bool operator==(const ScriptSlotState&) const = default;
};
extern ScriptSlotState gScriptSlots;

// Length of the identifier at text: letters, digits, "_" and double-byte characters.
int SCRidentLen(const char* text);
// Hash of the first length bytes (signed bytes, h = h * 137 + c), mod 4014.
int SCRsymHash(const char* text, int length);
// Empties the table and gives it room for capacity entries and bucketCount chains.
void SCRsymAlloc(SymbolTable& table, int capacity, int bucketCount);
// Adds name (its identifier length) with value at the front of its chain; 0 when full.
int SCRsymAdd(SymbolTable& table, const char* name, int32_t value);
// The first entry whose identifier equals the one at text (case-insensitive), or null.
const SymbolEntry* SCRsymFind(const SymbolTable& table, const char* text);
// Releases the table's storage.
void SCRsymFree(SymbolTable& table);

// Checks a whole compiled image: header, signature, sections, instruction
// kinds, pool offsets, label and marker targets, argument counts. 1 = sound;
// for a refusal, `why` (when given) gets the reason in plain words.
int GSXvalidate(std::span<const uint8_t> image, GsxSections& out, std::string* why = nullptr);

// The slot of an id (-1..-63 cached, 1..31 fixed) or null.
inline ScriptSlot* SCRslotGet(int id) {
    if (id <= -1 && id >= -CachedSlotCount) return &gScriptSlots.CachedSlots[static_cast<size_t>(-id)];
    if (id >= 1 && id <= FixedSlotCount) return &gScriptSlots.FixedSlots[static_cast<size_t>(id)];
    return nullptr;
}
// The slot holding the script (hint < 0: cached bank; 1..31 the fixed slot), or 0.
int SCRslotFind(int hint, const char* name);
// Binds the name to slot id (0: the first free cached slot) and makes it most
// recently used; the id, or 0 when no slot is free.
int SCRslotAssign(int id, const char* name);
// The slot to free before loading, or 0 when none must or can be freed.
int SCRslotVictim(int hint, const char* name);
// Frees the slot's image and tables, clears it and drops it from the MRU list.
void SCRslotFree(int id);
// SCRload past its memo.
int SCRloadUnremembered(int hint, const char* name);
// Finds or loads the compiled script; the slot id, or 0 when it cannot be
// loaded (SCRlastLoadError then says why).
inline int SCRload(int hint, const char* name) {
    // What SCRload does for a name depends only on the name, the most
    // recently used slot and that slot's base name: when all three are as
    // the last time (the memo is forgotten when its slot is renamed or
    // freed), it finds that slot again and changes nothing.
    const ScriptLoadMemo& memo = gScriptSlots.LoadMemo;
    if (name && hint < 0 && memo.id < 0 && gScriptSlots.SlotMru[0] == -memo.id && std::strcmp(name, memo.name) == 0) return memo.id;
    return SCRloadUnremembered(hint, name);
}
// Loads a compiled image (already read) into slot id after validating it; 1 =
// ok, else `why` (when given) gets the reason.
int SCRloadImage(int id, std::span<const uint8_t> image, std::string* why = nullptr);
// The last failed SCRload's failure (None when none has failed since the reset).
const ScriptLoadError& SCRlastLoadError();
// The failure in plain UTF-8 words, starting with the quoted name.
std::string SCRloadErrorText(const ScriptLoadError& error);
// The same words without the name.
std::string SCRloadFailureText(const ScriptLoadError& error);
// Frees every slot and the global defines (between in-process runs).
void SCRslotsReset();

// The code offset of the label (null: the first label, or the code start), or
// NoCodeOffset; showErrors shows the script error boxes and writes a line
// naming the label and the script to the debugger output.
uint32_t LBLfind(int id, const char* label, int showErrors);
// Loads the file and finds the label in it; stores the slot id through id on
// success. A file that cannot be loaded shows its box with showErrors, and the
// debugger line says why (not found, unreadable, or refused and the reason).
uint32_t LBLfindExt(int* id, int hint, const char* file, const char* label, int showErrors);

// The position just after the last "\" of path.
const char* SCRbaseName(const char* path);
// Turns every ":" and "/" of text into "\", in place.
void SCRfixSeparators(char* text);

// The instruction at a code offset of a slot; 0 when it lies outside the code.
int SCRcodeEntry(const ScriptSlot& slot, uint32_t offset, VmEntry& out);
// Block marker index of a slot; 0 when outside the table.
int SCRmarker(const ScriptSlot& slot, uint32_t index, GsxBlockMarker& out);
// The NUL-terminated pool text at a pool offset, or null for none / outside.
const char* SCRpoolText(const ScriptSlot& slot, uint32_t offset);
// The slot's base name into a thread's file-name field, cut to fit.
inline void SCRbaseNameToField(char (&field)[NameFieldSize], const ScriptSlot& slot) {
    std::memcpy(field, slot.baseName, slot.baseFieldLength);
    field[slot.baseFieldLength] = '\0';
}
// Code size in bytes.
inline uint32_t SCRcodeSize(const ScriptSlot& slot) { return slot.instructionCount * GsxInstructionSize; }

// Reads the compiled form of a script name (script_file.cpp); 1 = read, 0 =
// no archive or loose file holds it, -1 = found but not read (FileErrorCode).
int SCRreadCompiled(const char* name, std::vector<uint8_t>& image, uint32_t& fileTime);
