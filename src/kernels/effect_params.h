// Effect parameter records: 1501 records of a sprite id and 19 parameters,
// numbered 1 to 1501, that a sprite in an effect mode names by its
// effectRecord field. The compositor hands parameter 0 and parameters 1..18
// to the effect kernel.
#pragma once

#include <array>
#include <cstdint>

constexpr int EffectRecordCount = 1501;
constexpr int EffectParamCount = 19;

struct EffectParamRecord {
    uint32_t spriteId;  // 0 marks a free record
    std::array<int32_t, EffectParamCount> param;
};
// Record n is EffectParamTable[n - 1].
extern std::array<EffectParamRecord, EffectRecordCount> EffectParamTable;

// The record numbered n (1..1501), or null for 0 and numbers past the table.
EffectParamRecord* CEXTget(int32_t record);
// The parameters the compositor passes for record n: the record's 19, or a
// block of zeros when n names no record.
const int32_t* CEXTparams(int32_t record);
// Every record free and zero (start, between runs).
void CEXTreset();
