// The effect parameter record table as far as the compositor reads it, and
// the stand-ins of its allocation and parameter operations.
#include "display/effect_params.h"

#include <cstddef>

EffectParamState gEffectParams;

namespace {
constexpr std::array<int32_t, EffectParamCount> kZeroParams{};  // what a missing record passes
}  // namespace

EffectParamRecord* CEXTget(int32_t record) {
    if (record < 1 || record > EffectRecordCount) return nullptr;
    return &gEffectParams.EffectParamTable[static_cast<size_t>(record - 1)];
}

const int32_t* CEXTparams(int32_t record) {
    const EffectParamRecord* r = CEXTget(record);
    return r ? r->param.data() : kZeroParams.data();
}

void CEXTreset() { gEffectParams = {}; }

uint32_t CEXTalloc(uint32_t) { return 0; }                          // no record free
int32_t CEXTfree(uint32_t) { return 0; }                            // nothing to free
void CEXTcollect() {}                                               // nothing held
int32_t CEXTprm(uint32_t, int32_t, int32_t, int32_t) { return 0; }  // no record
