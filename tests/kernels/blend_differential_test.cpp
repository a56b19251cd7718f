// Every fast path against the scalar reference, byte for byte: random surfaces
// (heap and padded-pitch kinds), random rectangles and clips, all 32 variants,
// all row tails, unscaled and scaled.
#include <gtest/gtest.h>

#include <random>

#include "kernel_support.h"

namespace {

using namespace kt;

class BlendDifferential : public SurfaceFixture {
protected:
    std::mt19937 rng{20240611};

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Pixels with many alpha 0 and 255 runs (the whole-vector shortcuts), random
    // colours and a share of pixels equal to the key.
    void fillRandom(int n, uint32_t key) {
        Surface* s = DXGLgetSurf(n);
        for (int y = 0; y < s->height; ++y) {
            for (int x = 0; x < s->width; ++x) {
                uint32_t v = rng();
                switch (pick(0, 7)) {
                    case 0: v &= 0x00FFFFFFu; break;
                    case 1: v |= 0xFF000000u; break;
                    case 2: v = key; break;
                    default: break;
                }
                setPixel(n, x, y, v);
            }
        }
        if (pick(0, 3) == 0) {  // a long opaque or clear run across a row
            const uint32_t a = pick(0, 1) ? 0xFF000000u : 0;
            for (int x = 0; x < s->width; ++x) setPixel(n, x, 0, (pixel(n, x, 0) & 0x00FFFFFFu) | a);
        }
    }

    Rect randomRect(int w, int h) {
        const int l = pick(-6, w + 2), t = pick(-6, h + 2);
        return Rect{l, t, l + pick(-2, w + 8), t + pick(-2, h + 8)};
    }

    // A record and add colour that give the variant v.
    Sprite recordFor(int v, uint32_t add[4]) {
        const int mode = (v >> 2) & 3;
        const bool perPixel = v & 2, toned = v & 16;
        Sprite rec = record(mode, mode == 1 ? pick(0, 254) : pick(0, 255), toned ? pick(0, 254) : 255,
                            perPixel ? UseAlpha : IgnoreAlpha);
        for (int i = 0; i < 4; ++i)
            add[i] = toned ? static_cast<uint32_t>(pick(0, 3) == 0 ? pick(-40000, 40000) : pick(-300, 300)) : 0;
        return rec;
    }

    template <class Draw>
    void compareIsas(int trials, Draw drawOnce) {
        const std::vector<KernelIsa> isas = availableIsas();
        ASSERT_GT(isas.size(), 1u) << "no fast path to compare";
        for (int trial = 0; trial < trials; ++trial) {
            const int v = trial % 32;
            const uint32_t key = pick(0, 1) ? NoColourKey : rng();
            const uint32_t kindDst = pick(0, 1) ? SurfHeap : 0x40000000u;  // padded pitch
            makeFilled(1, pick(1, 40), pick(1, 6), 0, pick(0, 1) ? SurfHeap : 0x40000000u);
            makeFilled(2, pick(1, 40), pick(1, 6), 0, kindDst);
            fillRandom(1, key);
            fillRandom(2, key);
            const std::vector<uint32_t> before = dump(2);
            uint32_t add[4];
            Sprite rec = recordFor(v, add);
            const uint32_t useKey = (v & 1) ? key : NoColourKey;
            const Rect srcRect = randomRect(DXGLgetSurf(1)->width, DXGLgetSurf(1)->height);
            const Rect dstRect = randomRect(DXGLgetSurf(2)->width, DXGLgetSurf(2)->height);
            const Rect clip = randomRect(DXGLgetSurf(2)->width, DXGLgetSurf(2)->height);
            const uint32_t choice = rng();  // the same draw for every instruction set
            std::vector<uint32_t> expected;
            for (KernelIsa isa : isas) {
                ASSERT_EQ(BLTsetIsa(isa), 1);
                for (size_t i = 0; i < before.size(); ++i)
                    setPixel(2, static_cast<int>(i) % DXGLgetSurf(2)->width, static_cast<int>(i) / DXGLgetSurf(2)->width,
                             before[i]);
                drawOnce(rec, dstRect, clip, srcRect, add, useKey, choice);
                if (isa == KernelIsa::Reference) expected = dump(2);
                else {
                    const std::vector<uint32_t> got = dump(2);
                    size_t at = 0;
                    while (at < got.size() && got[at] == expected[at]) ++at;
                    ASSERT_EQ(at, got.size()) << isaName(isa) << " variant " << v << " trial " << trial << std::hex
                                              << ": first difference at " << at << " got " << got[at] << " expected "
                                              << expected[at] << " was " << before[at] << std::dec << " src " << srcRect.left << ","
                                              << srcRect.top << "," << srcRect.right << "," << srcRect.bottom << " dst "
                                              << dstRect.left << "," << dstRect.top << "," << dstRect.right << ","
                                              << dstRect.bottom << " clip " << clip.left << "," << clip.top << ","
                                              << clip.right << "," << clip.bottom << " sizes " << DXGLgetSurf(1)->width
                                              << "x" << DXGLgetSurf(1)->height << " " << DXGLgetSurf(2)->width << "x"
                                              << DXGLgetSurf(2)->height;
                }
            }
        }
    }
};

TEST_F(BlendDifferential, UnscaledFastPathsEqualTheReference) {
    compareIsas(1600, [](Sprite& rec, Rect dstRect, Rect clip, Rect srcRect, uint32_t* add, uint32_t key,
                         uint32_t choice) {
        const Rect srcClip{0, 0, DXGLgetSurf(1)->width, DXGLgetSurf(1)->height};
        const bool clips = (choice & 3) != 0;
        draw(rec, 2, dstRect, clips ? &clip : nullptr, 1, srcRect, clips ? &srcClip : nullptr, add, key);
    });
}

TEST_F(BlendDifferential, ScaledFastPathsEqualTheReference) {
    compareIsas(1600, [](Sprite& rec, Rect dstRect, Rect clip, Rect srcRect, uint32_t* add, uint32_t key,
                         uint32_t choice) {
        if (choice & 1) std::swap(srcRect.left, srcRect.right);  // mirrored
        if (choice & 2) std::swap(srcRect.top, srcRect.bottom);
        dstRect.right = dstRect.left + 1 + static_cast<int>(choice >> 8) % 90;  // zoom below 0.1 to above 10
        drawScaled(rec, 2, dstRect, (choice & 0x70) ? &clip : nullptr, 1, srcRect, add, key);
    });
}

}  // namespace
