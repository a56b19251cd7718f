// The effect parameter record table as far as the compositor reads it.
#include "kernels/effect_params.h"

#include <cstddef>

std::array<EffectParamRecord, EffectRecordCount> EffectParamTable{};

namespace {
constexpr std::array<int32_t, EffectParamCount> kZeroParams{};  // what a missing record passes
}  // namespace

EffectParamRecord* CEXTget(int32_t record) {
    if (record < 1 || record > EffectRecordCount) return nullptr;
    return &EffectParamTable[static_cast<size_t>(record - 1)];
}

const int32_t* CEXTparams(int32_t record) {
    const EffectParamRecord* r = CEXTget(record);
    return r ? r->param.data() : kZeroParams.data();
}

void CEXTreset() { EffectParamTable.fill(EffectParamRecord{}); }
