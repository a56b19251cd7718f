// The effect parameter records: allocation by sprite, release, collection of
// the records of vanished sprites, the parameter operation and the stored form.
#include "display/effect_params.h"

#include <cstddef>

#include "display/sprite.h"
#include "script/shared/value_op.h"

// Keeps a fixed table of parameter records, each addressed by a number one higher than its index.
// Whether a record is held is told by its taken flag; the sprite id beside it only names the
// owner, since 0 is both a real sprite and the cleared value. Allocation sets both, release clears
// both, and collection releases the records of vanished sprites. Loading a stored form overwrites
// id and parameters but not the flag, so it neither takes nor frees a record.
EffectParamState gEffectParams;

namespace {

constexpr std::array<int32_t, EffectParamCount> kZeroParams{};  // what a missing record passes

// Needs record >= 1: 0 would become -1 and wrap to a huge index.
size_t indexOf(int32_t record) { return static_cast<size_t>(record - 1); }

// Shifting fixes the byte order on any host: 0x01020304 is written as 04 03 02 01.
void putWord(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t wordAt(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

}  // namespace

EffectParamRecord* CEXTget(int32_t record) {
    if (record < 1 || record > EffectRecordCount) return nullptr;
    return &gEffectParams.EffectParamTable[indexOf(record)];
}

const int32_t* CEXTparams(int32_t record) {
    const EffectParamRecord* r = CEXTget(record);
    return r ? r->param.data() : kZeroParams.data();
}

void CEXTreset() { gEffectParams = {}; }

uint32_t CEXTalloc(uint32_t spriteId) {
    auto& s = gEffectParams;
    // The whole table is searched for the sprite's own record first, so a lower free slot cannot
    // give it a second one. The taken test matters for sprite 0, whose id a freed record also
    // carries.
    for (size_t i = 0; i < s.taken.size(); ++i)
        if (s.taken[i] && s.EffectParamTable[i].spriteId == spriteId) return static_cast<uint32_t>(i + 1);
    for (size_t i = 0; i < s.taken.size(); ++i) {
        if (s.taken[i]) continue;
        s.taken[i] = true;
        s.EffectParamTable[i].spriteId = spriteId;
        return static_cast<uint32_t>(i + 1);
    }
    return 0;
}

int32_t CEXTfree(uint32_t record) {
    if (record >= 1 && record <= EffectRecordCount) {
        gEffectParams.taken[record - 1] = false;
        gEffectParams.EffectParamTable[record - 1].spriteId = 0;
    }
    return 0;
}

void CEXTcollect() {
    auto& s = gEffectParams;
    for (size_t i = 0; i < s.taken.size(); ++i) {
        const uint32_t owner = s.EffectParamTable[i].spriteId;
        // The range test comes first, so an id too large for the sprite table never reaches
        // SPRget.
        if (s.taken[i] && (owner >= SpriteCount || !SPRget(static_cast<int>(owner))))
            CEXTfree(static_cast<uint32_t>(i + 1));
    }
}

int32_t CEXTprm(uint32_t record, int32_t k, int32_t value, int32_t op) {
    if (record < 1 || record > EffectRecordCount || k < 0 || k >= EffectParamCount) return 0;
    // The taken flag is not consulted, so a free record can be edited too.
    int32_t& p = gEffectParams.EffectParamTable[record - 1].param[static_cast<size_t>(k)];
    VALapply(p, value, op, Divide35::Signed);
    return p;
}

std::array<uint8_t, EffectRecordBytes> CEXTstore(int32_t record) {
    std::array<uint8_t, EffectRecordBytes> bytes{};
    const EffectParamRecord* r = CEXTget(record);
    if (!r) return bytes;
    putWord(bytes.data(), r->spriteId);
    // Parameter k starts at byte 4 + 4k, so parameter 18 fills bytes 76 to 79, the last of the 80.
    for (size_t k = 0; k < r->param.size(); ++k) putWord(bytes.data() + 4 + 4 * k, static_cast<uint32_t>(r->param[k]));
    return bytes;
}

void CEXTload(int32_t record, std::span<const uint8_t, EffectRecordBytes> bytes) {
    EffectParamRecord* r = CEXTget(record);
    if (!r) return;
    r->spriteId = wordAt(bytes.data());
    for (size_t k = 0; k < r->param.size(); ++k) r->param[k] = static_cast<int32_t>(wordAt(bytes.data() + 4 + 4 * k));
}
