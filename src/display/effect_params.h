// Effect parameter records: 1501 records of a sprite id and 19 parameters,
// numbered 1 to 1501, that a sprite in an effect mode names by its
// effectRecord field; the compositor hands parameter 0 and parameters 1..18
// to the effect kernel. The allocation and parameter operations are
// stand-ins until the effect records are built.
#pragma once

#include <array>
#include <cstdint>

constexpr int EffectRecordCount = 1501;
constexpr int EffectParamCount = 19;

struct EffectParamRecord {
    uint32_t spriteId;  // 0 marks a free record
    std::array<int32_t, EffectParamCount> param;
    bool operator==(const EffectParamRecord&) const = default;
};
// The records; record n is EffectParamTable[n - 1]. All free and zero at start.
struct EffectParamState {
    std::array<EffectParamRecord, EffectRecordCount> EffectParamTable{};
    bool operator==(const EffectParamState&) const = default;
};
extern EffectParamState gEffectParams;

// The record numbered n (1..1501), or null for 0 and numbers past the table.
EffectParamRecord* CEXTget(int32_t record);
// The parameters the compositor passes for record n: the record's 19, or a
// block of zeros when n names no record.
const int32_t* CEXTparams(int32_t record);
// Every record free and zero (start, between runs).
void CEXTreset();

uint32_t CEXTalloc(uint32_t spriteId);                                   // stand-in: none free, 0
int32_t CEXTfree(uint32_t record);                                       // stand-in: 0
void CEXTcollect();                                                      // stand-in: nothing held
int32_t CEXTprm(uint32_t record, int32_t k, int32_t value, int32_t op);  // stand-in: 0
