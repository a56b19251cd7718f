// The half-size effect on plain buffers: the 2 by 2 mean with keyed pixels
// replaced by the destination, worked out by hand; which blocks are reduced
// and where they go, as a table of rectangles and clips; the copying road;
// and the fast rows against the reference, byte for byte.
#include "kernels/effect_half.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "kernel_support.h"

namespace {

using namespace kt;

// The alpha byte 0x11 differs from the 255 of a reduced block without keyed pixels, so a stray
// write shows up.
constexpr uint32_t Untouched = 0x11111111;

// The defaults describe a plain opaque draw without a key. The record points into the planes'
// pixels, so the planes must outlive it.
BlitInfo halfCall(Plane& dst, BlitRect dstRect, const BlitRect* dstClip, Plane& src, BlitRect srcRect,
                  const BlitRect* srcClip, uint32_t key = BlitNoKey, BlitDraw draw = drawOf(0, 255, 255, IgnoreAlpha)) {
    return call(draw, dst.view(), dstRect, dstClip, src.view(), srcRect, srcClip, {}, key);
}

// The fixture restores the best loops even when an ASSERT leaves a test early, which the tests
// that switch instruction sets rely on.
class EffectHalf : public IsaFixture {};

// Source pixels count as opaque, both in the key test and in the sum, while a keyed pixel is
// replaced by the destination with its own alpha. With two keyed pixels, red is (255 + 0 + 2 * 16)
// >> 2 = 71 (0x47) and alpha is (255 + 255 + 2 * 64) >> 2 = 159 (0x9F).
TEST_F(EffectHalf, EachPixelIsTheMeanOfItsBlockWithKeyedPixelsReplacedByTheDestination) {
    struct Case {
        const char* what;
        std::array<uint32_t, 4> block;  // top left, top right, bottom left, bottom right
        uint32_t key, d, result;
    };
    // The truncating case sums red 10 + 20 + 30 + 41 = 101, and 101 >> 2 = 25 (0x19).
    const Case cases[] = {
        {"blues 0, 1, 1, 1 give 0; the alpha is 255", {0x00000000, 0x00000001, 0x00000001, 0x00000001}, BlitNoKey,
         Untouched, 0xFF000000},
        {"the mean truncates", {0x000A0000, 0x00140000, 0x001E0000, 0x00290000}, BlitNoKey, Untouched, 0xFF190000},
        {"the source alpha never reaches the output", {0x000A0000, 0x80140000, 0x201E0000, 0xFF290000}, BlitNoKey,
         Untouched, 0xFF190000},
        {"two keyed pixels: (S1 + S2 + 2D) >> 2, whatever their alpha byte",
         {0x00FF0000, 0x7700FF00, 0xFF00FF00, 0x12000080}, 0xFF00FF00, 0x40102030, 0x9F471038},
        {"three keyed pixels: (S + 3D) >> 2", {0xFF00FF00, 0x000000FF, 0xFF00FF00, 0xFF00FF00}, 0xFF00FF00, 0x00000001,
         0x3F000040},
        {"every pixel keyed: the destination stays", {0xFF00FF00, 0x0000FF00, 0xFF00FF00, 0x0000FF00}, 0xFF00FF00,
         0x12345678, 0x12345678},
        {"a key whose top byte is not 255 never matches", {0x0000FF00, 0x0000FF00, 0x0000FF00, 0x0000FF00},
         0x0000FF00, Untouched, 0xFF00FF00},
    };
    for (KernelIsa isa : availableIsas()) {
        ASSERT_EQ(BLTsetIsa(isa), 1);
        for (const Case& c : cases) {
            // The block repeated across a row long enough for every fast path.
            constexpr int Blocks = 19;
            // Nineteen output pixels are no multiple of 4 or 8, the pixels in an SSE2 or AVX2
            // register, so the leftover pixels at the end of the row are checked too. The
            // destination starts as c.d because keyed pixels read it.
            Plane src(2 * Blocks, 2), dst(Blocks, 1, c.d);
            for (int x = 0; x < Blocks; ++x) {
                src.at(2 * x, 0) = c.block[0], src.at(2 * x + 1, 0) = c.block[1];
                src.at(2 * x, 1) = c.block[2], src.at(2 * x + 1, 1) = c.block[3];
            }
            const BlitRect whole{0, 0, 2 * Blocks, 2};
            // The destination's right and bottom edges stay 0: only its corner is used, and the
            // size comes from the source.
            const BlitInfo info = halfCall(dst, {0, 0, 0, 0}, nullptr, src, whole, &whole, c.key);
            EXPECT_EQ(BLTblendHalf(info, HalfRoad::Reduce), 1);
            EXPECT_EQ(dst.dump(), std::vector<uint32_t>(Blocks, c.result)) << std::hex << isaName(isa) << " " << c.what;
        }
    }
}

// A source whose pixel (x, y) has blue 4x and green 4y, so a reduced pixel
// tells its block: blue 4sx + 2 and green 4sy + 2.
Plane coordinateSource(int w, int h) {
    // Steps of 4 keep the mean exact: the block at sx = 2 has blues 8, 12, 8, 12, which sum to 40
    // and give 10 = 4 * 2 + 2. Coordinates must stay below 64 for 4x and 4y to fit in a byte.
    Plane p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.at(x, y) = static_cast<uint32_t>(4 * x) | static_cast<uint32_t>(4 * y) << 8;
    return p;
}
uint32_t blockAt(int sx, int sy) {
    // The reduction writes alpha 255, although the source pixels have alpha 0.
    return 0xFF000000u | static_cast<uint32_t>(4 * sx + 2) | static_cast<uint32_t>(4 * sy + 2) << 8;
}

// Blocks are counted from the source rectangle's own corner, and a clip never shifts that grid.
// With leftCut starting at column 3, the block at columns 2 and 3 is dropped and the first one
// kept is at 4, drawn at destination column 2. From a left edge of -3 the blocks start at -3, -1
// and 1, so the first whole one in the plane is at 1.
TEST_F(EffectHalf, WhichBlocksAreReducedAndWhereTheyGo) {
    struct Case {
        const char* what;
        BlitRect srcRect, dstRect;
        const BlitRect *srcClip, *dstClip;
        BlitRect drawn;  // the destination pixels written (empty: none)
        int sx, sy;      // the block of the first of them
    };
    // dstCut moves the start by whole output pixels, each worth two source pixels: drawing at
    // {1,0} and cutting at {3,2} skips two blocks on both axes, so the first block is at 4, 4.
    const BlitRect bounds{0, 0, 16, 16}, leftCut{3, 0, 16, 16}, rightCut{0, 0, 7, 16}, dstCut{3, 2, 20, 4},
        tiny{0, 0, 1, 16};
    const Case cases[] = {
        {"half the size at the destination's corner", {2, 4, 10, 12}, {5, 1, 0, 0}, &bounds, &bounds, {5, 1, 9, 5},
         2, 4},
        {"an odd width leaves the last column out", {0, 0, 5, 4}, {0, 0, 0, 0}, &bounds, &bounds, {0, 0, 2, 2}, 0, 0},
        {"a width of 1 draws nothing", {0, 0, 1, 8}, {0, 0, 0, 0}, &bounds, &bounds, {}, 0, 0},
        {"a backwards source draws nothing", {8, 0, 0, 8}, {0, 0, 0, 0}, &bounds, &bounds, {}, 0, 0},
        {"the destination clip moves the blocks", {0, 0, 16, 16}, {1, 0, 0, 0}, &bounds, &dstCut, {3, 2, 9, 4}, 4, 4},
        {"the source clip keeps whole blocks inside it", {0, 0, 16, 8}, {0, 0, 0, 0}, &leftCut, nullptr, {2, 0, 8, 4},
         4, 0},
        {"a source clip ending inside a block drops the block", {0, 0, 16, 8}, {0, 0, 0, 0}, &rightCut, nullptr,
         {0, 0, 3, 4}, 0, 0},
        {"a source clip too narrow for a block draws nothing", {0, 0, 16, 8}, {0, 0, 0, 0}, &tiny, nullptr, {}, 0, 0},
        {"a source rectangle left of the plane starts at its first whole block", {-3, 0, 9, 4}, {0, 0, 0, 0}, nullptr,
         nullptr, {2, 0, 6, 2}, 1, 0},
        {"a source rectangle past the plane ends at its last whole block", {9, 12, 21, 16}, {0, 0, 0, 0}, nullptr,
         nullptr, {0, 0, 3, 2}, 9, 12},
        {"the destination plane cuts the output", {0, 0, 16, 16}, {16, 17, 0, 0}, nullptr, nullptr, {16, 17, 20, 20},
         0, 0},
        {"without clips, in the planes", {4, 4, 8, 8}, {0, 0, 0, 0}, nullptr, nullptr, {0, 0, 2, 2}, 4, 4},
    };
    Plane src = coordinateSource(16, 16);
    for (const Case& c : cases) {
        Plane dst(20, 20, Untouched);
        // The visibility answer must agree with the pixels drawn, whereas BLTblendHalf returns 1
        // even when nothing is left to draw.
        EXPECT_EQ(BLThalfVisible(halfCall(dst, c.dstRect, c.dstClip, src, c.srcRect, c.srcClip), HalfRoad::Reduce),
                  c.drawn.right > c.drawn.left)
            << c.what;
        EXPECT_EQ(BLTblendHalf(halfCall(dst, c.dstRect, c.dstClip, src, c.srcRect, c.srcClip), HalfRoad::Reduce), 1)
            << c.what;
        // The whole destination is compared, so a pixel written outside the drawn rectangle fails
        // as surely as a wrong block inside it.
        for (int y = 0; y < dst.h; ++y)
            for (int x = 0; x < dst.w; ++x) {
                const bool drawn = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
                // One step in the destination is two steps in the source, counted from the first
                // visible block.
                const uint32_t expected =
                    drawn ? blockAt(c.sx + 2 * (x - c.drawn.left), c.sy + 2 * (y - c.drawn.top)) : Untouched;
                ASSERT_EQ(dst.at(x, y), expected) << c.what << " at " << x << "," << y;
            }
    }
}

// Each call loses one plane after the record is built. Success is the expected answer here, unlike
// on the copying road, which returns 0 without a source.
TEST_F(EffectHalf, WithoutPixelsTheReductionDrawsNothingAndSucceeds) {
    Plane src = coordinateSource(8, 8), dst(8, 8, Untouched);
    const BlitRect r{0, 0, 8, 8};
    BlitInfo noSource = halfCall(dst, r, &r, src, r, &r);
    noSource.src = BlitPlane{};
    BlitInfo noDestination = halfCall(dst, r, &r, src, r, &r);
    noDestination.dst = BlitPlane{};
    EXPECT_EQ(BLTblendHalf(noSource, HalfRoad::Reduce), 1);
    EXPECT_EQ(BLTblendHalf(noDestination, HalfRoad::Reduce), 1);
    EXPECT_EQ(dst.dump(), std::vector<uint32_t>(64, Untouched));
}

// Text drawn at normal size: the top-left quarter, unreduced, as the generic
// draw draws it (its key test on the whole pixel, the sprite's alpha mode).
TEST_F(EffectHalf, CopyingRoadDrawsTheTopLeftQuarterUnreduced) {
    Plane src = coordinateSource(8, 8);
    src.at(1, 0) = 0x00ABCDEF;  // keyed as stored (the reduction, comparing opaque pixels, never would)
    Plane dst(8, 8, Untouched);
    // The quarter is 4 by 4 pixels, so from the corner {1,2} it covers columns 1 to 4 and rows 2
    // to 5.
    const BlitRect whole{0, 0, 8, 8}, at{1, 2, 0, 0};
    EXPECT_TRUE(BLThalfVisible(halfCall(dst, at, &whole, src, whole, &whole), HalfRoad::CopyQuarter));
    EXPECT_EQ(BLTblendHalf(halfCall(dst, at, &whole, src, whole, &whole, 0x00ABCDEF), HalfRoad::CopyQuarter), 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool quarter = x >= 1 && x < 5 && y >= 2 && y < 6;
            // The copy keeps the stored pixels, alpha byte 0 included, where the reduction would
            // give 255.
            uint32_t expected = quarter ? src.at(x - 1, y - 2) : Untouched;
            // Source pixel (1, 0) holds the key and lands at (1 + 1, 2 + 0), so the destination
            // shows through there.
            if (x == 2 && y == 2) expected = Untouched;
            EXPECT_EQ(dst.at(x, y), expected) << x << "," << y;
        }
    // The sprite's alpha mode applies here (it does not when reducing).
    Plane added(1, 1, 0x01010101);
    // The quarter of a 2 by 2 source is a single pixel, and mode 2 adds it to the destination: 1 +
    // 2 = 3 in each lane.
    Plane one(2, 2, 0x02020202);
    const BlitRect two{0, 0, 2, 2};
    EXPECT_EQ(BLTblendHalf(halfCall(added, {0, 0, 0, 0}, nullptr, one, two, nullptr, BlitNoKey,
                                    drawOf(2, 255, 255, IgnoreAlpha)),
                           HalfRoad::CopyQuarter),
              1);
    EXPECT_EQ(added.at(0, 0), 0x03030303u);
    // Clipped away, or a plane missing: the generic draw's answers.
    const BlitRect away{6, 6, 8, 8};
    // At corner {0,0} the quarter ends at column and row 4, before the clip begins at 6, so
    // nothing is visible.
    EXPECT_FALSE(BLThalfVisible(halfCall(dst, {0, 0, 0, 0}, &away, src, whole, &whole), HalfRoad::CopyQuarter));
    BlitInfo noSource = halfCall(dst, at, &whole, src, whole, &whole);
    noSource.src = BlitPlane{};
    EXPECT_EQ(BLTblendHalf(noSource, HalfRoad::CopyQuarter), 0);
}

// Random reductions, between two buffers and within one, on every
// instruction set against the reference.
TEST_F(EffectHalf, FastRowsEqualTheReference) {
    const std::vector<KernelIsa> isas = availableIsas();
    // With the reference alone, the comparison below would pass without testing anything.
    ASSERT_GT(isas.size(), 1u) << "no fast path to compare";
    std::mt19937 rng(4204);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 1500; ++trial) {
        // Every third trial reads and writes the same buffer. The rectangles may overlap there, so
        // a fast row that reads pixels in another order than the reference can give a different
        // result.
        const bool oneBuffer = trial % 3 == 0;
        // No key, a key that can never match (its top byte is not 255), or an opaque one that often does.
        const int keyKind = pick(0, 3);
        // The mask 0xFE030303 clears the lowest bit of the top byte, so that byte can never be
        // 255. The opaque keys use only the values 0 to 3 in each colour lane, 64 colours in all,
        // so that random pixels meet them.
        const uint32_t key = keyKind == 0   ? BlitNoKey
                             : keyKind == 1 ? (static_cast<uint32_t>(rng()) & 0xFE030303u)
                                            : (0xFF000000u | (static_cast<uint32_t>(rng()) & 0x030303u));
        // About half the planes get 1 to 5 padding pixels per row, which catches code that takes
        // the width for the pitch.
        Plane dst(pick(1, 70), pick(1, 12), 0, pick(0, 1) * pick(1, 5));
        Plane src(pick(2, 90), pick(2, 12), 0, pick(0, 1) * pick(1, 5));
        // About a third of the pixels are limited to lane values 0 to 3, the range the keys are
        // drawn from; the rest use the full range.
        for (Plane* p : {&dst, &src})
            for (uint32_t& v : p->pixels) v = pick(0, 2) == 0 ? (static_cast<uint32_t>(rng()) & 0x03030303u) : rng();
        const Plane& from = oneBuffer ? dst : src;
        const int sl = pick(-4, from.w), st = pick(-3, from.h);
        // Sizes from -1 up to past the plane give backwards, empty, odd and overhanging
        // rectangles.
        const BlitRect srcRect{sl, st, sl + pick(-1, from.w + 6), st + pick(-1, from.h + 4)};
        const BlitRect dstRect{pick(-6, dst.w), pick(-3, dst.h), 0, 0};
        const BlitRect dstClip{pick(-2, 3), pick(-2, 3), dst.w - pick(-2, 3), dst.h - pick(-2, 3)};
        const BlitRect srcClip{0, 0, from.w, from.h};
        // The snapshot is taken once per trial, so each instruction set starts from the same
        // pixels. In one-buffer trials it restores the source as well.
        const std::vector<uint32_t> dstBefore = dst.pixels;
        std::vector<uint32_t> expected;
        for (KernelIsa isa : isas) {
            ASSERT_EQ(BLTsetIsa(isa), 1);
            dst.pixels = dstBefore;
            BlitInfo info = halfCall(dst, dstRect, &dstClip, oneBuffer ? dst : src, srcRect, &srcClip, key);
            EXPECT_EQ(BLTblendHalf(info, HalfRoad::Reduce), 1);
            // availableIsas lists the reference first, so expected is filled before any fast
            // result is compared with it.
            if (isa == KernelIsa::Reference) {
                expected = dst.pixels;
                continue;
            }
            std::ostringstream what;
            what << isaName(isa) << " trial " << trial << " src " << srcRect.left << "," << srcRect.top << ","
                 << srcRect.right << "," << srcRect.bottom << " at " << dstRect.left << "," << dstRect.top
                 << (oneBuffer ? " one buffer" : "");
            // Comparing pixels instead of dump() includes the padding, so a fast row that writes
            // past the width is caught.
            ASSERT_EQ(dst.pixels, expected) << what.str();
        }
    }
}

}  // namespace
