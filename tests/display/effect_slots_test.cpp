// The effect slots' adapters over surface indices: the half-size slot on both
// roads of the text scale word, with the answers for missing surfaces, for a
// call that clips away before any surface is looked up, and for a missing
// draw record.
#include "display/effect_slots.h"

#include <gtest/gtest.h>

#include <vector>

#include "surface_support.h"
#include "text/shared/text_services.h"

namespace {

using namespace st;

class EffectSlots : public SurfaceFixture {
protected:
    // The half-size slot as the compositor calls it.
    static int half(int dst, int src, const Rect& dstRect, const Rect& srcRect, const Rect* dstClip,
                    const Rect* srcClip, uint32_t key = NoColourKey) {
        const uint32_t add[4] = {}, weights[4] = {};
        const int32_t params[18] = {};
        return gKernelTable.BlendKernels[EffectSlotBase + 17](dst, &dstRect, dstClip, weights, src, &srcRect, srcClip,
                                                              weights, 0, 0, 0, params, add, 0, key);
    }
    Sprite record_ = [] {
        Sprite s{};
        s.alpha = 255;
        s.toneLevel = 255;
        s.drawFlags = 0x10003;
        return s;
    }();
};

TEST_F(EffectSlots, HalfSizeSlotFollowsTheTextScaleWord) {
    // A 4 x 2 source: two blocks, a dark one and a light one.
    makeFilled(1, 4, 2, 0x00000000);
    for (int y = 0; y < 2; ++y) setPixel(1, 2, y, 0x00404040), setPixel(1, 3, y, 0x00808080);
    gKernelTable.CurrentDrawRecord = &record_;
    const Rect src{0, 0, 4, 2}, at{1, 0, 0, 0}, page{0, 0, 4, 2};
    // Reducing: the blocks averaged, opaque.
    makeFilled(2, 4, 2, 0x11111111);
    EXPECT_EQ(half(2, 1, at, src, &page, &page), 1);
    EXPECT_EQ(dump(2), (std::vector<uint32_t>{0x11111111, 0xFF000000, 0xFF606060, 0x11111111,  //
                                              0x11111111, 0x11111111, 0x11111111, 0x11111111}));
    // Copying: the top-left quarter as it stands.
    gTextServices.TextScaleMode = 1;
    makeFilled(2, 4, 2, 0x11111111);
    EXPECT_EQ(half(2, 1, at, src, &page, &page), 1);
    EXPECT_EQ(dump(2), (std::vector<uint32_t>{0x11111111, 0x00000000, 0x00000000, 0x11111111,  //
                                              0x11111111, 0x11111111, 0x11111111, 0x11111111}));
}

TEST_F(EffectSlots, HalfSizeSlotAnswers) {
    makeFilled(1, 4, 4, 0xFF123456);
    makeFilled(2, 4, 4, 0x11111111);
    const Rect r{0, 0, 4, 4}, away{10, 10, 14, 14};
    struct Case {
        const char* what;
        int textScale, dst, src;
        const Rect* srcRect;
        int result;
    };
    const Case cases[] = {
        {"reducing, missing source: nothing drawn", 0, 2, 7, &r, 1},
        {"reducing, missing destination", 0, 9, 1, &r, 1},
        {"copying, missing source", 1, 2, 7, &r, 0},
        {"copying, missing destination", 1, 9, 1, &r, 0},
        {"reducing, clipped away before the lookup", 0, 9, 7, &away, 1},
        {"copying, clipped away before the lookup", 1, 9, 7, &away, 1},
    };
    gKernelTable.CurrentDrawRecord = &record_;
    for (const Case& c : cases) {
        gTextServices.TextScaleMode = c.textScale;
        EXPECT_EQ(half(c.dst, c.src, r, *c.srcRect, &r, &r), c.result) << c.what;
    }
    EXPECT_EQ(dump(2), std::vector<uint32_t>(16, 0x11111111u));
    gKernelTable.CurrentDrawRecord = nullptr;
    EXPECT_EQ(half(2, 1, r, r, &r, &r), 0);
    EXPECT_EQ(dump(2), std::vector<uint32_t>(16, 0x11111111u));
}

}  // namespace
