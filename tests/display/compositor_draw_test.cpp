// CMPdrawSprite: the kernel slot, rectangles, clips, weights, add colour and
// effect parameters it hands the kernel for a sprite's display fields, and the
// sprite fields from scripts and saves that must not lead to a draw.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "compositor_support.h"

namespace {

// What one kernel call received. Rectangles and weights are copied, since the kernel gets pointers
// that need not outlive the call. For the source clip just its presence is kept.
struct Call {
    int slot, dst, src;
    Rect dstRect, dstClip, srcRect;
    bool srcClip;
    std::array<uint32_t, 4> srcW, dstW, add;
    int32_t param0;
    std::vector<int32_t> params;  // parameters 1..18, empty for none
    uint32_t key;
    const Sprite* record;
};
// The latest kernel call. Empty means that no kernel was reached, which is how the tests prove
// that nothing was drawn.
std::optional<Call> gCall;

// The kernel signature carries no slot number, so each slot gets its own instantiation that knows
// its number. It paints nothing and returns 1.
template <int Slot>
int spy(int dst, const Rect* dr, const Rect* dc, const uint32_t* dw, int src, const Rect* sr, const Rect* sc,
        const uint32_t* sw, int32_t p0, int32_t, int32_t, const int32_t* p, const uint32_t* add, int32_t,
        uint32_t key) {
    // A null destination clip is recorded as four times -1, which matches no expected clip.
    // CurrentDrawRecord has to be read here, during the call, because the compositor clears it
    // afterwards.
    Call c{Slot,
           dst,
           src,
           *dr,
           dc ? *dc : Rect{-1, -1, -1, -1},
           *sr,
           sc != nullptr,
           {sw[0], sw[1], sw[2], sw[3]},
           {dw[0], dw[1], dw[2], dw[3]},
           {add[0], add[1], add[2], add[3]},
           p0,
           {},
           key,
           gKernelTable.CurrentDrawRecord};
    // Plain slots get a null pointer and leave params empty; effect slots get 18 values, even if
    // all of them are 0. Parameter 0 travels apart, as p0.
    if (p) c.params.assign(p, p + 18);
    gCall = c;
    return 1;
}

// Expands to one spy per index, in order, so the entry at position n reports slot n.
template <int... I>
constexpr std::array<BlendKernelFn, KernelSlotCount> spies(std::integer_sequence<int, I...>) {
    return {&spy<I>...};
}
constexpr std::array<BlendKernelFn, KernelSlotCount> kSpies = spies(std::make_integer_sequence<int, KernelSlotCount>{});

class DrawSpriteTest : public ct::CompositorFixture {
protected:
    // The spies go in after the base fixture has set itself up, so that they are the kernels in
    // force. The page is 800 x 600 and the source 64 x 32, sizes the clip and rectangle checks
    // rely on.
    void SetUp() override {
        ct::CompositorFixture::SetUp();
        ct::fill(PageSurface, 800, 600, 0);
        ct::fill(20, 64, 32, 0xFF808080u);
        gKernelTable.BlendKernels = kSpies.data();
        gCall.reset();
    }
    void TearDown() override {
        gCall.reset();
        ct::CompositorFixture::TearDown();
    }
    // A sprite showing (8, 4, 16, 10) of surface 20 with origin (2, 3) at (100, 50).
    static Sprite* base() {
        Sprite* s = ct::makeSprite(1, 20, 100, 50, 16, 10);
        s->srcX = 8;
        s->srcY = 4;
        s->originX = 2;
        s->originY = 3;
        return s;
    }
};

// Weights run from the lowest colour byte upwards, with alpha last. A plain draw takes the full
// colour and gives alpha no weight.
constexpr std::array<uint32_t, 4> kPlainSrc{255, 255, 255, 0};
constexpr std::array<uint32_t, 4> kZero{0, 0, 0, 0};
// Subtraction is handed over as a negative weight in an unsigned array, so -40 appears as its
// two's complement value.
uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
std::array<uint32_t, 4> all(uint32_t v) { return {v, v, v, v}; }

TEST_F(DrawSpriteTest, SlotWeightsAndAddColourFollowTheDisplayFields) {
    struct Case {
        const char* what;
        void (*set)(Sprite&);
        int slot;
        std::array<uint32_t, 4> srcW, dstW, add;
    };
    // The slot is a sum: 1 for a colour key, 4 for tone alone, 6 for blending with or without
    // tone, 8 for zoom. Key and blend give 7, zoom and blend 14. A blend of 128 leaves the
    // destination 255 - 128 = 127. Tone 51 on alpha 100 weighs the colours 51 * 100 / 255 = 20.
    // With a tone colour, the missing 255 - 128 = 127 parts come from that colour: 0x40 * 127 /
    // 255 = 31.
    const Case cases[] = {
        {"plain", [](Sprite&) {}, 0, kPlainSrc, kZero, kZero},
        {"blend mode with alpha 255 unscaled stays slot 0", [](Sprite& s) { s.alphaMode = AlphaModeBlend; }, 0, kPlainSrc, kZero, kZero},
        {"blend mode with alpha 256 (CMake's opaque) too", [](Sprite& s) { s.alphaMode = AlphaModeBlend; s.alpha = 256; }, 0, kPlainSrc, kZero, kZero},
        {"blend 128", [](Sprite& s) { s.alphaMode = AlphaModeBlend; s.alpha = 128; }, 6, all(128), all(127), kZero},
        {"add 40", [](Sprite& s) { s.alphaMode = AlphaModeAdd; s.alpha = 40; }, 6, all(40), all(255), kZero},
        {"subtract 40", [](Sprite& s) { s.alphaMode = AlphaModeSubtract; s.alpha = 40; }, 6, all(u(-40)), all(255), kZero},
        {"unknown alpha mode draws plain", [](Sprite& s) { s.alphaMode = 7; s.alpha = 40; }, 0, kPlainSrc, kZero, kZero},
        {"tone with a tone colour", [](Sprite& s) { s.toneLevel = 128; s.toneColour = 0x00FF8040; }, 4,
         {128, 128, 128, 0}, kZero, {0x40 * 127 / 255, 0x80 * 127 / 255, 0xFF * 127 / 255, 0}},
        {"tone on a blend", [](Sprite& s) { s.toneLevel = 51; s.alphaMode = AlphaModeBlend; s.alpha = 100; }, 6,
         {20, 20, 20, 100}, all(155), kZero},
        {"colour key", [](Sprite& s) { s.colourKey = 0x00FF00FF; }, 1, kPlainSrc, kZero, kZero},
        {"key, blend and tone", [](Sprite& s) { s.colourKey = 0; s.alphaMode = AlphaModeBlend; s.alpha = 10; s.toneLevel = 0; }, 7,
         {0, 0, 0, 10}, all(245), kZero},
        {"zoomed", [](Sprite& s) { s.zoomX = 2.0f; }, 8, kPlainSrc, kZero, kZero},
        {"zoomed blend with alpha 255", [](Sprite& s) { s.zoomY = 0.5f; s.alphaMode = AlphaModeBlend; }, 14, all(255), kZero, kZero},
    };
    for (const Case& c : cases) {
        // The reset also drops the surfaces and the spies, so SetUp must run again before the next
        // sprite is made.
        ct::resetAll();
        SetUp();
        Sprite* s = base();
        c.set(*s);
        CMPdrawSprite(PageSurface, 1, nullptr);
        ASSERT_TRUE(gCall.has_value()) << c.what;
        EXPECT_EQ(gCall->slot, c.slot) << c.what;
        EXPECT_EQ(gCall->srcW, c.srcW) << c.what;
        EXPECT_EQ(gCall->dstW, c.dstW) << c.what;
        EXPECT_EQ(gCall->add, c.add) << c.what;
        // The key is handed over even to slots that do not test for it.
        EXPECT_EQ(gCall->key, s->colourKey) << c.what;
        EXPECT_EQ(gCall->record, s) << c.what;
        EXPECT_TRUE(gCall->params.empty()) << c.what;
        // The spy saw the sprite as the current record; after the draw it must be gone, or a later
        // reader could hold a sprite that no longer exists.
        EXPECT_EQ(gKernelTable.CurrentDrawRecord, nullptr) << c.what;
    }
}

bool same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(DrawSpriteTest, RectanglesOfPlainZoomedAndMirroredSprites) {
    struct Case {
        const char* what;
        float zx, zy;
        Rect src, dst;
    };
    // The scaled origin and size are truncated before use. At zoom 1.5 the origin 3 becomes 4.5,
    // then 4, so the top is 50 - 4 = 46 and the bottom 46 + 15 = 61. Mirrored sources run
    // backwards with an exclusive end: from 8 + 16 - 1 = 23 down to 7. The mirrored destination
    // ends at 100 + 2 - 1 = 101 and starts 16 earlier, at 85. Mirrored and doubled in y, it ends
    // at 50 + 6 - 1 = 55 and starts at 35.
    const Case cases[] = {
        {"unscaled: origin subtracted, size kept", 1.0f, 1.0f, {8, 4, 24, 14}, {98, 47, 114, 57}},
        {"zoom 2 x, 1.5 y", 2.0f, 1.5f, {8, 4, 24, 14}, {96, 46, 128, 61}},
        {"zoom 0.3 truncates toward zero", 0.3f, 0.3f, {8, 4, 24, 14}, {100, 50, 104, 53}},
        // Mirrored: read from the right edge, the origin measured from it.
        {"mirrored x", -1.0f, 1.0f, {23, 4, 7, 14}, {85, 47, 101, 57}},
        {"mirrored and doubled y", 1.0f, -2.0f, {8, 13, 24, 3}, {98, 35, 114, 55}},
    };
    for (const Case& c : cases) {
        gCall.reset();
        Sprite* s = base();
        s->zoomX = c.zx;
        s->zoomY = c.zy;
        CMPdrawSprite(PageSurface, 1, nullptr);
        ASSERT_TRUE(gCall.has_value()) << c.what;
        EXPECT_TRUE(same(gCall->srcRect, c.src)) << c.what << ": " << gCall->srcRect.left << "," << gCall->srcRect.top
                                                 << "," << gCall->srcRect.right << "," << gCall->srcRect.bottom;
        EXPECT_TRUE(same(gCall->dstRect, c.dst)) << c.what << ": " << gCall->dstRect.left << "," << gCall->dstRect.top
                                                 << "," << gCall->dstRect.right << "," << gCall->dstRect.bottom;
        // The compositor also remembers where it last drew, and that must equal the rectangle
        // given to the kernel.
        EXPECT_TRUE(same(gCompositor.LastDrawRect, c.dst)) << c.what;
    }
}

TEST_F(DrawSpriteTest, ClipsComeFromTheCallerTheTableAndTheSource) {
    // Entry 0 stands for no clip and is included in the count, so with a count of 2 index 1 is the
    // last one in use.
    gCompositor.ClipRectTable[1] = Rect{10, 20, 300, 400};
    gCompositor.ClipRectCount = 2;
    struct Case {
        const char* what;
        int clipIndex;
        const Rect* rect;
        Rect clip;
    };
    // Overlaps entry 1 without containing it. The cut takes the larger left and top, 50 and 60,
    // and the smaller right and bottom, 300 and 400, so both rectangles contribute.
    const Rect caller{50, 60, 700, 500};
    const Case cases[] = {
        {"index 0: the whole destination", 0, nullptr, {0, 0, 800, 600}},
        {"index 1 cuts the destination", 1, nullptr, {10, 20, 300, 400}},
        {"a caller's rectangle cut by the entry", 1, &caller, {50, 60, 300, 400}},
        {"an index beyond those in use counts as 0", 5, nullptr, {0, 0, 800, 600}},
        {"an index of 16 or more counts as 0", 16, nullptr, {0, 0, 800, 600}},
        {"a negative index counts as 0", -3, nullptr, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        gCall.reset();
        base()->clipIndex = c.clipIndex;
        CMPdrawSprite(PageSurface, 1, c.rect);
        ASSERT_TRUE(gCall.has_value()) << c.what;
        EXPECT_TRUE(same(gCall->dstClip, c.clip)) << c.what;
        // Surface 20 exists, so a source clip is passed whatever the destination clip turns out to
        // be.
        EXPECT_TRUE(gCall->srcClip) << c.what;
    }
    // A missing or impossible source surface is handed on without a clip: the kernel draws nothing.
    for (int source : {21, 1008, -1, 0x7FFFFFFF}) {
        gCall.reset();
        base()->source = source;
        CMPdrawSprite(PageSurface, 1, nullptr);
        ASSERT_TRUE(gCall.has_value()) << source;
        EXPECT_FALSE(gCall->srcClip) << source;
        // The number arrives unchanged, so refusing it is left to the kernel.
        EXPECT_EQ(gCall->src, source);
    }
}

TEST_F(DrawSpriteTest, EffectModesPassTheirRecordOrZeros) {
    EffectParamRecord* r = CEXTget(7);
    ASSERT_NE(r, nullptr);
    // The record is marked as belonging to sprite 1, the sprite that base() makes.
    r->spriteId = 1;
    // Each parameter gets a value of its own, so a shift by one place would show. Parameter 0 is
    // 100 and the trailing eighteen are 101 to 118.
    for (int k = 0; k < EffectParamCount; ++k) r->param[static_cast<size_t>(k)] = 100 + k;
    std::vector<int32_t> ones(18), zeros(18, 0);
    for (int k = 0; k < 18; ++k) ones[static_cast<size_t>(k)] = 101 + k;
    struct Case {
        const char* what;
        int effectMode, effectRecord;
        int slot;
        int32_t p0;
        const std::vector<int32_t>* params;
    };
    // The sprite stores the mode plus 1, with 0 meaning none, and effect slots begin at 32. A
    // stored 1 gives slot 32, a stored 4 slot 35 and a stored 48 slot 79. A record number that is
    // 0 or outside the table still draws, with zeros for parameters.
    const Case cases[] = {
        {"mode 0 (fill) with its record", 1, 7, 32, 100, &ones},
        {"mode 47, the last slot", 48, 7, 79, 100, &ones},
        {"record 0: zeros", 4, 0, 35, 0, &zeros},
        {"a record past the table: zeros", 4, 1502, 35, 0, &zeros},
        {"a negative record: zeros", 4, -9, 35, 0, &zeros},
    };
    for (const Case& c : cases) {
        gCall.reset();
        Sprite* s = base();
        s->effectMode = c.effectMode;
        s->effectRecord = c.effectRecord;
        s->zoomX = 3.0f;  // an effect mode ignores the plain slot bits
        CMPdrawSprite(PageSurface, 1, nullptr);
        ASSERT_TRUE(gCall.has_value()) << c.what;
        EXPECT_EQ(gCall->slot, c.slot) << c.what;
        EXPECT_EQ(gCall->param0, c.p0) << c.what;
        EXPECT_EQ(gCall->params, *c.params) << c.what;
    }
}

TEST_F(DrawSpriteTest, FieldsThatMustNotDraw) {
    struct Case {
        const char* what;
        void (*set)(Sprite&);
        int dst;
    };
    // A stored effect mode of 49 would select slot 80, one past the last. Position and size of
    // 0x7FFFFFF0 each would overflow a signed int when added. A zoom of 1e9 makes 16 pixels 1.6e10
    // wide, and converting such a float to int is undefined in C++, so the limit must be tested on
    // the float. NaN compares false with everything, so a test that merely rejects values above a
    // limit would let it through.
    const Case cases[] = {
        {"invisible", [](Sprite& s) { s.visible = 0; }, PageSurface},
        {"alpha 0", [](Sprite& s) { s.alpha = 0; }, PageSurface},
        {"add with a negative alpha", [](Sprite& s) { s.alphaMode = AlphaModeAdd; s.alpha = -5; }, PageSurface},
        {"subtract with alpha 0 is caught by alpha 0", [](Sprite& s) { s.alphaMode = AlphaModeSubtract; s.alpha = 0; }, PageSurface},
        {"effect mode past 47", [](Sprite& s) { s.effectMode = 49; }, PageSurface},
        {"negative effect mode", [](Sprite& s) { s.effectMode = -1; }, PageSurface},
        {"missing destination", [](Sprite&) {}, 30},
        {"destination outside the table", [](Sprite&) {}, 5000},
        {"negative destination", [](Sprite&) {}, -1001},
        {"position beyond 2^30", [](Sprite& s) { s.x = (1 << 30) + 10; }, PageSurface},
        {"size that would overflow", [](Sprite& s) { s.srcW = 0x7FFFFFF0; s.x = 0x7FFFFFF0; }, PageSurface},
        {"zoom that reaches beyond 2^30", [](Sprite& s) { s.zoomX = 1e9f; }, PageSurface},
        {"mirrored zoom that reaches beyond 2^30", [](Sprite& s) { s.zoomY = -3e8f; }, PageSurface},
        {"a NaN zoom", [](Sprite& s) { s.zoomX = std::numeric_limits<float>::quiet_NaN(); }, PageSurface},
        {"infinite zoom", [](Sprite& s) { s.zoomX = std::numeric_limits<float>::infinity(); }, PageSurface},
    };
    for (const Case& c : cases) {
        gCall.reset();
        Sprite* s = base();
        c.set(*s);
        CMPdrawSprite(c.dst, 1, nullptr);
        EXPECT_FALSE(gCall.has_value()) << c.what;
        // A refused draw must leave no current record behind either.
        EXPECT_EQ(gKernelTable.CurrentDrawRecord, nullptr) << c.what;
    }
    // Ids without a sprite.
    for (int id : {2, -1, 1501, 99999}) {
        // Sprite 1 is the only one made here, so 2 is a number without a sprite. gCall is still
        // empty from the last case above, so a draw for one of these ids would be noticed.
        CMPdrawSprite(PageSurface, id, nullptr);
        EXPECT_FALSE(gCall.has_value()) << id;
    }
}

}  // namespace
