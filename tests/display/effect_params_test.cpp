// Effect parameter records: allocation per sprite and its reuse, release and
// collection, the parameter operation with its signed code 35 and its
// ignored out-of-range numbers, and the 80-byte stored form.
#include "display/effect_params.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "display/sprite.h"
#include "support/fresh_engine.h"

namespace {

class EffectParams : public EngineTest {
protected:
    static int32_t param(uint32_t record, int k) { return CEXTprm(record, k, 0, 255); }
};

TEST_F(EffectParams, AllocationIsPerSpriteAndReusesTheLowestFreeRecord) {
    const uint32_t seven = CEXTalloc(7);
    EXPECT_EQ(seven, 1u);
    EXPECT_EQ(CEXTalloc(7), seven);  // the same record again
    EXPECT_EQ(CEXTalloc(8), 2u);
    EXPECT_EQ(CEXTprm(seven, 3, 44, 0), 44);
    EXPECT_EQ(CEXTfree(seven), 0);
    EXPECT_EQ(CEXTget(1)->spriteId, 0u);
    // Sprite 9 takes the freed record, its former owner's parameters still there.
    EXPECT_EQ(CEXTalloc(9), seven);
    EXPECT_EQ(param(seven, 3), 44);
    EXPECT_EQ(CEXTget(1)->spriteId, 9u);
    EXPECT_EQ(CEXTalloc(8), 2u);
}

TEST_F(EffectParams, SpriteZeroHoldsARecordOfItsOwn) {
    const uint32_t zero = CEXTalloc(0);
    ASSERT_NE(zero, 0u);
    EXPECT_EQ(CEXTalloc(0), zero);
    CEXTprm(zero, 1, 5, 0);
    EXPECT_NE(CEXTalloc(4), zero);  // not handed to the next sprite
    EXPECT_EQ(param(zero, 1), 5);
    CEXTfree(zero);
    EXPECT_EQ(CEXTalloc(6), zero);
}

TEST_F(EffectParams, AFullTableGivesNoRecord) {
    for (uint32_t id = 1; id <= EffectRecordCount; ++id) ASSERT_EQ(CEXTalloc(id), id);
    EXPECT_EQ(CEXTalloc(2000), 0u);
    EXPECT_EQ(CEXTalloc(5), 5u);  // a holder still finds its own
    EXPECT_EQ(CEXTprm(0, 1, 9, 0), 0);
    EXPECT_EQ(CEXTparams(0)[1], 0);
}

TEST_F(EffectParams, CollectFreesTheRecordsOfVanishedSpritesOnly) {
    SPRalloc(3);
    SPRalloc(0);
    const uint32_t kept = CEXTalloc(3), erased = CEXTalloc(4), zero = CEXTalloc(0), past = CEXTalloc(5000);
    CEXTcollect();
    EXPECT_EQ(CEXTalloc(3), kept);
    EXPECT_EQ(CEXTalloc(0), zero);
    EXPECT_EQ(CEXTget(static_cast<int32_t>(erased))->spriteId, 0u);
    EXPECT_EQ(CEXTget(static_cast<int32_t>(past))->spriteId, 0u);
    SPRalloc(11);
    EXPECT_EQ(CEXTalloc(11), erased);  // the lowest free record again
    SPRfree(0);
    CEXTcollect();
    EXPECT_EQ(CEXTalloc(12), zero);
}

TEST_F(EffectParams, ParameterOperations) {
    const uint32_t r = CEXTalloc(1);
    struct Case {
        int32_t start, value, op, result;
    };
    const Case cases[] = {
        {-7, 2, 35, -3},  // code 35 divides signed here
        {-7, 2, 19, -3}, {-7, 2, 20, -1}, {-7, 0, 19, -7}, {-7, 0, 35, -7}, {-7, 0, 20, -7},
        {INT32_MIN, -1, 35, INT32_MIN}, {INT32_MIN, -1, 20, INT32_MIN},
        {INT32_MAX, 1, 16, INT32_MIN}, {6, 3, 4, 5}, {5, 7, 18, 35}, {5, 7, 34, 35},
        {12, 99, 255, 12}, {12, 99, 5, 12}, {12, 99, -1, 12},  // reads
    };
    for (const Case& c : cases) {
        CEXTprm(r, 18, c.start, 0);
        EXPECT_EQ(CEXTprm(r, 18, c.value, c.op), c.result) << c.start << " op " << c.op << " " << c.value;
        EXPECT_EQ(param(r, 18), c.result);
    }
    // Numbers outside the table and parameters outside 0..18 are ignored.
    const EffectParamState before = gEffectParams;
    for (const auto& [record, k] : std::array<std::pair<uint32_t, int32_t>, 5>{
             {{0, 1}, {EffectRecordCount + 1, 1}, {0xFFFFFFFFu, 1}, {r, 19}, {r, -1}}})
        EXPECT_EQ(CEXTprm(record, k, 77, 0), 0) << record << " " << k;
    for (const uint32_t record : {0u, static_cast<uint32_t>(EffectRecordCount + 1), 0xFFFFFFFFu})
        EXPECT_EQ(CEXTfree(record), 0);
    EXPECT_EQ(gEffectParams, before);
}

TEST_F(EffectParams, StoredFormIsTheRecordLittleEndian) {
    const uint32_t r = CEXTalloc(0x0102);
    for (int k = 0; k < EffectParamCount; ++k) CEXTprm(r, k, k == 18 ? -2 : 0x10 + k, 0);
    const std::array<uint8_t, EffectRecordBytes> bytes = CEXTstore(static_cast<int32_t>(r));
    EXPECT_EQ((std::array{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::array<uint8_t, 4>{0x02, 0x01, 0, 0}));
    EXPECT_EQ((std::array{bytes[4], bytes[5], bytes[8]}), (std::array<uint8_t, 3>{0x10, 0, 0x11}));
    EXPECT_EQ((std::array{bytes[76], bytes[79]}), (std::array<uint8_t, 2>{0xFE, 0xFF}));
    EXPECT_EQ(CEXTstore(0), (std::array<uint8_t, EffectRecordBytes>{}));
    // Loaded over another record, sprite id included.
    const uint32_t other = CEXTalloc(9);
    CEXTload(static_cast<int32_t>(other), bytes);
    EXPECT_EQ(*CEXTget(static_cast<int32_t>(other)), *CEXTget(static_cast<int32_t>(r)));
    CEXTload(0, bytes);
    CEXTload(EffectRecordCount + 1, bytes);
}

}  // namespace
