// Every fast path against the scalar reference, byte for byte, on plain
// buffers: random sizes and padded pitches, random rectangles and clips, all
// 32 variants, all row tails, unscaled and scaled; and draws within one
// buffer whose source and destination overlap, where the pixel order decides
// which source pixels are read already drawn.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "kernel_support.h"

namespace {

using namespace kt;

class BlendDifferential : public IsaFixture {
protected:
    std::mt19937 rng{20240611};

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Pixels with many alpha 0 and 255 runs (the whole-vector shortcuts), random
    // colours and a share of pixels equal to the key.
    void fillRandom(Plane& p, uint32_t key) {
        for (uint32_t& v : p.pixels) {
            v = rng();
            switch (pick(0, 7)) {
                case 0: v &= 0x00FFFFFFu; break;
                case 1: v |= 0xFF000000u; break;
                case 2: v = key; break;
                default: break;
            }
        }
        if (pick(0, 3) == 0) {  // a long opaque or clear run across a row
            const uint32_t a = pick(0, 1) ? 0xFF000000u : 0;
            for (int x = 0; x < p.w; ++x) p.at(x, 0) = (p.at(x, 0) & 0x00FFFFFFu) | a;
        }
    }

    BlitRect randomRect(int w, int h) {
        const int l = pick(-6, w + 2), t = pick(-6, h + 2);
        return BlitRect{l, t, l + pick(-2, w + 8), t + pick(-2, h + 8)};
    }

    // Draw settings and an add colour that give the variant v.
    BlitDraw drawFor(int v, std::array<uint32_t, 4>& add) {
        const int mode = (v >> 2) & 3;
        const bool perPixel = v & 2, toned = v & 16;
        for (uint32_t& a : add)
            a = toned ? static_cast<uint32_t>(pick(0, 3) == 0 ? pick(-40000, 40000) : pick(-300, 300)) : 0;
        return drawOf(mode, mode == 1 ? pick(0, 254) : pick(0, 255), toned ? pick(0, 254) : 255,
                      perPixel ? UseAlpha : IgnoreAlpha);
    }

    // One trial: the kernel run from the same planes on every instruction set,
    // each result compared with the reference's. With one buffer, src and dst
    // are the same plane.
    template <class Kernel>
    void compareOne(Plane& dst, Plane* src, BlitInfo info, Kernel kernel, const std::string& what) {
        const std::vector<uint32_t> dstBefore = dst.pixels;
        const std::vector<uint32_t> srcBefore = src ? src->pixels : std::vector<uint32_t>{};
        std::vector<uint32_t> expected;
        for (KernelIsa isa : availableIsas()) {
            ASSERT_EQ(BLTsetIsa(isa), 1);
            dst.pixels = dstBefore;
            if (src) src->pixels = srcBefore;
            info.dst = dst.view();
            info.src = src ? src->view() : dst.view();
            EXPECT_EQ(kernel(info), 1);
            if (isa == KernelIsa::Reference) {
                expected = dst.pixels;
                continue;
            }
            size_t at = 0;
            while (at < expected.size() && dst.pixels[at] == expected[at]) ++at;
            ASSERT_EQ(at, expected.size()) << isaName(isa) << " " << what << std::hex << ": first difference at "
                                           << std::dec << at << std::hex << " got " << dst.pixels[at] << " expected "
                                           << expected[at] << " was " << dstBefore[at];
        }
    }

    static std::string describe(int trial, int variant, const BlitInfo& info, const Plane& dst) {
        std::ostringstream out;
        const auto rect = [&](const BlitRect& r) {
            out << r.left << "," << r.top << "," << r.right << "," << r.bottom << " ";
        };
        out << "trial " << trial << " variant " << variant << " alpha " << info.draw.alpha << " tone "
            << info.draw.toneLevel << " src ";
        rect(info.srcRect);
        out << "dst ";
        rect(info.dstRect);
        out << "clip ";
        rect(info.dstClip);
        out << "plane " << dst.w << "x" << dst.h << " pitch " << dst.pitch;
        return out.str();
    }

    // Random draws between two buffers, or within one buffer with the
    // destination a few pixels off the source in each direction.
    template <class Kernel, class Rects>
    void compareIsas(int trials, bool oneBuffer, Kernel kernel, Rects shapeRects) {
        ASSERT_GT(availableIsas().size(), 1u) << "no fast path to compare";
        for (int trial = 0; trial < trials; ++trial) {
            const int v = trial % 32;
            const uint32_t key = pick(0, 1) ? BlitNoKey : rng();
            Plane dst(pick(1, 40), pick(1, 6), 0, pick(0, 1) * pick(1, 9));
            Plane src(pick(1, 40), pick(1, 6), 0, pick(0, 1) * pick(1, 9));
            fillRandom(dst, key);
            fillRandom(src, key);
            std::array<uint32_t, 4> add{};
            const BlitDraw draw = drawFor(v, add);
            const Plane& from = oneBuffer ? dst : src;
            BlitRect srcRect = randomRect(from.w, from.h);
            BlitRect dstRect = randomRect(dst.w, dst.h);
            if (oneBuffer) {
                const int dx = pick(-10, 10), dy = pick(0, 3) == 0 ? pick(-2, 2) : 0;
                dstRect = BlitRect{srcRect.left + dx, srcRect.top + dy, srcRect.right + dx, srcRect.bottom + dy};
            }
            const BlitRect clip = randomRect(dst.w, dst.h);
            const BlitRect srcBounds{0, 0, from.w, from.h};
            BlitInfo info = call(draw, BlitPlane{}, dstRect, nullptr, BlitPlane{}, srcRect, nullptr, add,
                                 (v & 1) ? key : BlitNoKey);
            shapeRects(info, clip, srcBounds, static_cast<uint32_t>(rng()));
            compareOne(dst, oneBuffer ? nullptr : &src, info, kernel, describe(trial, v, info, dst));
            if (HasFatalFailure()) return;
        }
    }
};

// The unscaled kernel's rectangles: with the compositor's clips or none.
void unscaledRects(BlitInfo& info, const BlitRect& clip, const BlitRect& srcBounds, uint32_t choice) {
    if ((choice & 3) != 0) {
        info.dstClip = clip, info.hasDstClip = true;
        info.srcClip = srcBounds, info.hasSrcClip = true;
    }
}

// The scaled kernel's rectangles: mirrored either way, zoom below 0.1 to above
// 10, with or without a clip.
void scaledRects(BlitInfo& info, const BlitRect& clip, const BlitRect&, uint32_t choice) {
    if (choice & 1) std::swap(info.srcRect.left, info.srcRect.right);
    if (choice & 2) std::swap(info.srcRect.top, info.srcRect.bottom);
    info.dstRect.right = info.dstRect.left + 1 + static_cast<int>(choice >> 8) % 90;
    if (choice & 0x70) info.dstClip = clip, info.hasDstClip = true;
}

// Same-buffer scaled draws: a destination of about the source's size (zoom
// near 1, so the rectangles meet), sometimes mirrored.
void scaledOverlapRects(BlitInfo& info, const BlitRect& clip, const BlitRect&, uint32_t choice) {
    if (choice & 1) std::swap(info.srcRect.left, info.srcRect.right);
    const int w = info.srcRect.right - info.srcRect.left;
    const int grow = static_cast<int>((choice >> 8) % 5) - 1;
    info.dstRect.right = info.dstRect.left + (w < 0 ? -w : w) + grow;
    if (info.dstRect.right <= info.dstRect.left) info.dstRect.right = info.dstRect.left + 2;
    if (choice & 0x70) info.dstClip = clip, info.hasDstClip = true;
}

TEST_F(BlendDifferential, UnscaledFastPathsEqualTheReference) {
    compareIsas(1600, false, BLTblend, unscaledRects);
}

TEST_F(BlendDifferential, ScaledFastPathsEqualTheReference) {
    compareIsas(1600, false, BLTblendScaled, scaledRects);
}

TEST_F(BlendDifferential, UnscaledDrawsWithinOneBufferEqualTheReference) {
    compareIsas(1600, true, BLTblend, unscaledRects);
}

TEST_F(BlendDifferential, ScaledDrawsWithinOneBufferEqualTheReference) {
    compareIsas(1600, true, BLTblendScaled, scaledOverlapRects);
}

// A one-column scroll to the right within one row repeats the first pixel on
// every instruction set (each pixel is read after its left neighbour was
// written); one to the left moves the row cleanly.
TEST_F(BlendDifferential, OneColumnScrollWithinOneRow) {
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        for (bool keyed : {false, true}) {
            Plane row(20, 1);
            for (int x = 0; x < 20; ++x) row.at(x, 0) = 0xFF000000u + static_cast<uint32_t>(x);
            const BlitDraw plain = drawOf(0, 255, 255, IgnoreAlpha);
            const uint32_t key = keyed ? 0x12345678u : BlitNoKey;
            EXPECT_EQ(BLTblend(call(plain, row.view(), BlitRect{1, 0, 0, 0}, nullptr, row.view(),
                                    BlitRect{0, 0, 19, 1}, nullptr, {}, key)),
                      1);
            EXPECT_EQ(row.dump(), std::vector<uint32_t>(20, 0xFF000000u)) << isaName(isa) << " keyed " << keyed;
            for (int x = 0; x < 20; ++x) row.at(x, 0) = 0xFF000000u + static_cast<uint32_t>(x);
            EXPECT_EQ(BLTblend(call(plain, row.view(), BlitRect{0, 0, 0, 0}, nullptr, row.view(),
                                    BlitRect{1, 0, 20, 1}, nullptr, {}, key)),
                      1);
            for (int x = 0; x < 19; ++x) EXPECT_EQ(row.at(x, 0), 0xFF000001u + static_cast<uint32_t>(x)) << isaName(isa);
        }
    }
}

}  // namespace
