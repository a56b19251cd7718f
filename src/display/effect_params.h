// Effect parameter records: 1501 records of a sprite id and 19 parameters,
// numbered 1 to 1501, that a sprite in an effect mode names by its
// effectRecord field (0: none). CExtDraw takes and frees them, CExtPrm edits
// their parameters with the ValueOp codes, the compositor hands parameter 0
// and parameters 1..18 to the effect kernel, and the page snapshot stores a
// sprite's record as 80 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

constexpr int EffectRecordCount = 1501;
constexpr int EffectParamCount = 19;
constexpr size_t EffectRecordBytes = 80;  // the stored form: sprite id, then parameters 0..18

struct EffectParamRecord {
    uint32_t spriteId;  // the owner; 0 on a free record
    std::array<int32_t, EffectParamCount> param;
    bool operator==(const EffectParamRecord&) const = default;
};
// The records, all free and zero at start.
struct EffectParamState {
    // Record n is EffectParamTable[n - 1].
    std::array<EffectParamRecord, EffectRecordCount> EffectParamTable{};
    // Whether record n - 1 is held. Sprite 0 holds a record of its own too,
    // although its sprite id is the free mark.
    std::array<bool, EffectRecordCount> taken{};
    bool operator==(const EffectParamState&) const = default;
};
extern EffectParamState gEffectParams;

// The record numbered n (1..1501), or null for 0 and numbers past the table.
EffectParamRecord* CEXTget(int32_t record);
// The parameters the compositor passes for record n: the record's 19, or a
// block of zeros when n names no record.
const int32_t* CEXTparams(int32_t record);
// Every record free and zero (start, engine reset).
void CEXTreset();

// The number of the sprite's record: the one it holds, else the lowest free
// one, now held by it; 0 when every record is held.
uint32_t CEXTalloc(uint32_t spriteId);
// Frees the record (its parameters stay for the next owner); 0 and numbers
// past the table do nothing. Always 0, what the caller stores as the sprite's
// effectRecord.
int32_t CEXTfree(uint32_t record);
// Frees every record whose sprite has no entry in the sprite table.
void CEXTcollect();
// Applies ValueOp `op` to parameter k of the record with `value` (code 35
// divides signed) and returns the parameter afterwards; an unlisted code only
// reads it. 0 and no change for record 0, numbers past the table and k
// outside 0..18.
int32_t CEXTprm(uint32_t record, int32_t k, int32_t value, int32_t op);

// The record in its stored form, little-endian: sprite id, then parameters
// 0..18; 80 zero bytes for 0 and numbers past the table.
std::array<uint8_t, EffectRecordBytes> CEXTstore(int32_t record);
// The stored form copied over the whole record, sprite id included; nothing
// for 0 and numbers past the table.
void CEXTload(int32_t record, std::span<const uint8_t, EffectRecordBytes> bytes);
