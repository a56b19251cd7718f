// The compositing arithmetic of the paint-over picture loads: the per-pixel
// rules (including the zero-coverage and zero-weight cases) and the clipping
// of a picture placed partly or wholly outside the buffers.
#include "display/picture_composite.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "host/bytes.h"

namespace {

// view() points into bytes, so what the compositor writes is read back through at(), and a view is
// good only while its Buffer lives. at() and set() check no bounds; callers stay inside width and
// height.
struct Buffer {
    Buffer(int w, int h, uint32_t fill) : width(w), height(h), bytes(static_cast<size_t>(w * h * 4)) {
        for (int i = 0; i < w * h; ++i) storeU32(&bytes[static_cast<size_t>(i) * 4], fill);
    }
    PicPixels view() { return {bytes.data(), width, height, width * 4}; }
    uint32_t at(int x, int y) const { return loadU32(&bytes[static_cast<size_t>(y * width + x) * 4]); }
    void set(int x, int y, uint32_t v) { storeU32(&bytes[static_cast<size_t>(y * width + x) * 4], v); }
    int width, height;
    std::vector<uint8_t> bytes;  // exactly the pixels, so a stray access shows under the sanitizer
};

}  // namespace

TEST(PictureComposite, BlendOverRule) {
    struct Case { const char* name; uint32_t d, s, expected; };
    // The expected words can be worked in whole numbers, each division dropping its remainder. For
    // partial over partial, alphas 100 and 50 give 100 + 50 - 100 * 50 / 255 = 131 (0x83); w_s =
    // 50 * 255 / 131 = 97 and w_d = 100 * (255 - 50) / 131 = 156; a channel is then (10 * 97 + 200
    // * 156) / 255 = 126 (0x7E). The weights need not add up to 255: in the last case they are 254
    // and 0, so each channel ends one below the source's.
    const Case cases[] = {
        {"opaque source replaces", 0x80102030, 0xFF405060, 0xFF405060},
        {"both clear: out 0, colours stay", 0x00112233, 0x00445566, 0x00112233},
        {"clear source: w_s 0, nothing changes", 0x80112233, 0x00445566, 0x80112233},
        {"clear destination: w_d 0, source colour, its alpha", 0x00102030, 0x80405060, 0x80405060},
        {"half over opaque: both weights", 0xFF00FF00, 0x80FF00FF, 0xFF807F80},
        {"partial over partial", 0x64C8C8C8, 0x320A0A0A, 0x837E7E7E},
        {"faint source over opaque", 0xFF102030, 0x01FFFFFF, 0xFF102030},
        {"w_d rounds to 0", 0x01102030, 0xFE405060, 0xFF3F4F5F},
    };
    for (const Case& c : cases) EXPECT_EQ(PICblendOver(c.d, c.s), c.expected) << c.name;
}

TEST(PictureComposite, BlendPairRule) {
    struct Case {
        const char* name;
        uint32_t colour, mask, picColour, picMask, colourAfter, maskAfter;
    };
    // Coverage is the low byte of a mask word; the top byte of both surface words stays, 0x11 and
    // 0x77 in the first case. The last case repeats the numbers of "partial over partial" above,
    // so 100 and 50 give 131 again, now in three mask bytes.
    const Case cases[] = {
        // Full coverage: the picture's colours, the mask's bytes 0 to 2 become 255.
        {"full coverage", 0x11223344, 0x77000000, 0x99AABBCC, 0x000000FF, 0x11AABBCC, 0x77FFFFFF},
        {"no coverage anywhere", 0x11223344, 0x00FF0000, 0x99AABBCC, 0x00000000, 0x11223344, 0x00FF0000},
        // Picture coverage 0 leaves out equal to m: the mask keeps its bytes.
        {"clear picture mask", 0x11223344, 0x00126464, 0x99AABBCC, 0x00000000, 0x11223344, 0x00126464},
        // Empty surface mask: w_d 0, the picture's colours scaled by w_s 255.
        {"clear surface mask", 0x11223344, 0x00000000, 0x99AABBCC, 0x00000080, 0x11AABBCC, 0x00808080},
        {"both partial", 0x00C8C8C8, 0x00000064, 0x000A0A0A, 0x00000032, 0x007E7E7E, 0x00838383},
    };
    for (const Case& c : cases) {
        uint32_t colour = c.colour, mask = c.mask;
        PICblendPair(colour, mask, c.picColour, c.picMask);
        EXPECT_EQ(colour, c.colourAfter) << c.name;
        EXPECT_EQ(mask, c.maskAfter) << c.name;
    }
}

TEST(PictureComposite, PaintIsClippedToSurfaceAndPicture) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case { int x, y; };
    // {-1, -1} leaves the picture's pixels 5 and 6 at the surface's top left; {3, 2} leaves one
    // pixel in the far corner. {4, 0}, {0, 3} and {-3, 0} lie just outside an edge, where the call
    // still returns 1 and paints nothing.
    const Case cases[] = {{0, 0}, {-1, -1}, {3, 2}, {2, -1}, {4, 0}, {0, 3}, {-3, 0}, {kMax, kMax}, {kMin, kMin}, {kMin, 0}};
    for (const Case& c : cases) {
        Buffer surface(4, 3, 0x00000000);
        Buffer picture(3, 2, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) picture.set(x, y, 0xFF000000u | static_cast<uint32_t>(y * 3 + x + 1));
        EXPECT_EQ(PICcompositeAdd(surface.view(), picture.view(), c.x, c.y), 1);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // Worked in 64 bits because x - kMin does not fit an int and would overflow in the
                // test itself.
                const int64_t px = static_cast<int64_t>(x) - c.x, py = static_cast<int64_t>(y) - c.y;
                const bool covered = px >= 0 && px < 3 && py >= 0 && py < 2;
                const uint32_t want = covered ? picture.at(static_cast<int>(px), static_cast<int>(py)) : 0;
                EXPECT_EQ(surface.at(x, y), want) << "at (" << c.x << "," << c.y << ") pixel " << x << "," << y;
            }
    }
    Buffer surface(2, 2, 0);
    EXPECT_EQ(PICcompositeAdd(surface.view(), PicPixels{nullptr, 2, 2, 8}, 0, 0), 0);
    EXPECT_EQ(PICcompositeAdd(surface.view(), PicPixels{surface.bytes.data(), 0, 2, 8}, 0, 0), 0);
}

TEST(PictureComposite, PairIsClippedToBothSurfacesAndBothPictures) {
    // The colour picture is larger than the mask picture, and the mask surface
    // smaller than the colour surface: only pixels inside all four change.
    struct Case { int x, y; int maskSurfW, maskSurfH, maskPicW, maskPicH; };
    // Each case has another limit: the 2 x 2 mask surface, then the 1 x 2 mask picture (only
    // pixels 1,1 and 1,2 change), then the one-row mask surface together with the left edge, and
    // last the surfaces' far corner, pixel 3,3.
    const Case cases[] = {{0, 0, 2, 2, 3, 3}, {1, 1, 4, 4, 1, 2}, {-1, 0, 4, 1, 4, 4}, {3, 3, 4, 4, 4, 4}};
    for (const Case& c : cases) {
        Buffer colourSurf(4, 4, 0x00101010), maskSurf(c.maskSurfW, c.maskSurfH, 0);
        Buffer colourPic(3, 3, 0x00F0F0F0), maskPic(c.maskPicW, c.maskPicH, 0xFF);
        EXPECT_EQ(PICcompositeAddPair(colourSurf.view(), maskSurf.view(), colourPic.view(), maskPic.view(), c.x, c.y), 1);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const int px = x - c.x, py = y - c.y;
                const bool covered = px >= 0 && py >= 0 && px < 3 && py < 3 && px < c.maskPicW && py < c.maskPicH &&
                                     x < c.maskSurfW && y < c.maskSurfH;
                EXPECT_EQ(colourSurf.at(x, y), covered ? 0x00F0F0F0u : 0x00101010u)
                    << "case " << c.x << "," << c.y << " pixel " << x << "," << y;
                // The mask surface can be smaller than the 4 x 4 loop, and at() would read outside
                // its bytes.
                if (x < c.maskSurfW && y < c.maskSurfH) {
                    EXPECT_EQ(maskSurf.at(x, y), covered ? 0x00FFFFFFu : 0u);
                }
            }
    }
}
