// Surfaces: creation rules and refusals, the kinds, cells, locks, fills,
// clipping, aliases, the plain blits and backup and restore per kind.
#include <gtest/gtest.h>

#include "surface_support.h"

namespace {

using namespace st;

// Drives the surface table by index: surfaces are created, written through locks, filled, clipped,
// blitted, backed up and released, and the results are compared pixel by pixel. The three kinds
// (heap, DIB and DirectDraw) share one interface but differ in when their pixels can be reached
// and in what survives a restore, so several tests run the same steps on more than one kind. The
// pixel helpers lock a surface and leave it locked, which is why some tests unlock it before the
// next step.
class Surfaces : public SurfaceFixture {};

TEST_F(Surfaces, CreationRefusesBadSizesAndIndices) {
    struct Case { const char* what; uint32_t index; int32_t w, h; int result; };
    // Pixels take 4 bytes. A width of 0x20000000 makes a row of 2^31 bytes, one more than int32_t
    // holds, and 65536 x 65536 is 2^32 pixels, which wraps to 0 in 32 bits. 4096 x 4096 is exactly
    // 64 MiB and passes, while one more row is refused. 23000 x 23000 needs 2,116,000,000 bytes,
    // which still fits in int32_t, so there the size limit has to refuse it and not an overflow
    // check.
    const Case cases[] = {
        {"ordinary", 5, 8, 8, 1},
        {"zero width", 5, 0, 8, 0},
        {"negative height", 5, 8, -1, 0},
        {"bytes overflow", 5, 0x20000000, 1, 0},
        {"product overflows", 5, 65536, 65536, 0},
        {"a long row", 5, 40000, 1, 1},
        {"64 MiB of pixels", 5, 4096, 4096, 1},
        {"beyond 64 MiB", 5, 4096, 4097, 0},
        {"2 GB", 5, 23000, 23000, 0},
        {"index 1008", 1008, 8, 8, 0},
        {"index 1007", 1007, 8, 8, 1},
        {"memory bits above the index", 0x80000000u | 6, 8, 8, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(DXGLcreateSurf(c.index, c.w, c.h, 0), c.result) << c.what;
    // The top bits of the index are split off as memory flags: 0x80000000 | 6 creates surface 6 in
    // video memory. Kind 0 turns into SurfDib.
    EXPECT_EQ(DXGLgetSurf(6)->flags, SurfDib | SurfVideoMemory);
    ASSERT_EQ(DXGLcreateSurf(0x40000000u | 7, 3, 2, SurfHeap | 0x100), 1);
    const Surface* s = DXGLgetSurf(7);
    EXPECT_EQ(s->flags, SurfHeap | 0x100 | SurfSystemMemory);
    // A heap row has no padding here: 3 pixels of 4 bytes make a pitch of 12, and two rows make 24
    // bytes.
    EXPECT_EQ(s->pitchBytes, 12);
    EXPECT_EQ(s->sizeBytes, 24);
    EXPECT_EQ(s->colourKey, NoColourKey);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s->pixels) % 64, 0u);
    EXPECT_EQ(dump(7), std::vector<uint32_t>(6, 0u));  // heap pixels start zeroed
    EXPECT_EQ(DXGLgetSurf(1008), nullptr);
    EXPECT_EQ(DXGLallocSurf(1008), 0);
}

TEST_F(Surfaces, KindsAndLocks) {
    ASSERT_EQ(DXGLcreateSurf(1, 5, 3, SurfDirectDraw), 1);
    Surface* dd = DXGLgetSurf(1);
    // A DirectDraw surface is stored with none of the three kind bits set, so code that tests for
    // SurfDirectDraw in the flags does not find it.
    EXPECT_EQ(dd->flags & (SurfHeap | SurfDib | SurfDirectDraw), 0u);
    EXPECT_EQ(dd->pixels, nullptr);
    EXPECT_EQ(DXGLisSurf(1), 1);
    // The pitch may exceed 5 * 4 = 20 bytes, so rows must be stepped by pitchBytes and not by the
    // width.
    EXPECT_GE(dd->pitchBytes, 20);
    uint8_t* p = DXGLlockSurf(1, 1);
    ASSERT_NE(p, nullptr);
    // A second lock returns the same address, and a single call with 0 undoes both. The pixels
    // pointer is null again afterwards, so an address taken under the lock must not be kept.
    EXPECT_EQ(DXGLlockSurf(1, 1), p);  // locks are not counted
    EXPECT_EQ(DXGLlockSurf(1, 0), nullptr);
    EXPECT_EQ(dd->pixels, nullptr);
    PixelView dc{};
    EXPECT_EQ(DXGLgetDC(1, &dc), 1);
    EXPECT_EQ(dc.pixels, p);
    EXPECT_EQ(DXGLreleaseDC(1, &dc), 1);

    ASSERT_EQ(DXGLcreateSurf(2, 5, 3, 0), 1);
    EXPECT_EQ(DXGLgetSurf(2)->flags, SurfDib);
    EXPECT_NE(DXGLgetSurf(2)->pixels, nullptr);
    EXPECT_EQ(DXGLlockSurf(2, 0), DXGLgetSurf(2)->pixels);  // heap and DIB just return it
    EXPECT_EQ(DXGLgetDC(2, &dc), 0);
    EXPECT_EQ(DXGLallocSurf(3), 1);
    EXPECT_EQ(DXGLisSurf(3), 0);  // a bare record has no pixels
    EXPECT_EQ(DXGLreleaseSurf(3), 1);
    EXPECT_EQ(DXGLreleaseSurf(3), 0);
}

TEST_F(Surfaces, RecreatingReleasesTheOldSurfaceAndTellsTheHooks) {
    static std::vector<int> events;
    events.clear();
    // Creation records the index and release records its negative, so {4, -4, 4} below shows that
    // the old surface is released before the new one is announced.
    SurfaceHooks = SurfaceStepHooks{[](int n, int32_t, int32_t, uint32_t) { events.push_back(n); },
                                    [](int n) { events.push_back(-n); }};
    const Cell cells[] = {{0, 0, 2, 2, 0, 0}, {}};
    ASSERT_EQ(DXGLcreateSurf(4, 4, 4, SurfHeap), 1);
    ASSERT_EQ(DXGLsetCells(4, cells, 1), 1);
    ASSERT_EQ(DXGLcreateSurf(4, 2, 2, SurfHeap), 1);  // the owned table goes too (the leak check sees it)
    EXPECT_EQ(DXGLgetSurf(4)->cells, nullptr);
    EXPECT_EQ(events, (std::vector<int>{4, -4, 4}));
    SurfaceHooks = SurfaceStepHooks{};
}

TEST_F(Surfaces, CellTables) {
    ASSERT_EQ(DXGLcreateSurf(1, 8, 8, SurfHeap), 1);
    // The first cell with a zero width or height ends the table. The third entry has height 0, so
    // the count is 2 although a usable cell follows it.
    const Cell table[] = {{1, 2, 3, 4, 5, 6}, {7, 0, 1, 1, 0, 0}, {0, 0, 9, 0, 0, 0}, {5, 5, 5, 5, 0, 0}, {}};
    EXPECT_EQ(DXGLsetCells(1, table, 1), 1);
    EXPECT_EQ(DXGLcellCount(1), 2);
    // A table whose very first cell is an end marker is refused before the current table is
    // touched.
    const Cell badFirst[] = {{0, 0, 0, 4, 0, 0}, {}};
    EXPECT_EQ(DXGLsetCells(1, badFirst, 1), 0);
    EXPECT_EQ(DXGLcellCount(1), 2);  // the old table stays
    EXPECT_EQ(DXGLsetCells(1, nullptr, 0), 0);
    EXPECT_EQ(DXGLsetCells(9, table, 1), 0);

    Sprite* sprite = SPRalloc(3);
    ASSERT_NE(sprite, nullptr);
    sprite->source = 1;
    sprite->visible = 1;
    EXPECT_EQ(DXGLapplyCell(3, 0, -1), 1);
    EXPECT_EQ(sprite->dirty, 1);
    EXPECT_EQ(sprite->srcW, 3);
    EXPECT_EQ(sprite->originY, 6);
    sprite->dirty = 0;
    // Applying a cell whose values the sprite already has still succeeds but leaves dirty at 0, so
    // a repeated frame causes no redraw.
    EXPECT_EQ(DXGLapplyCell(3, 0, 1), 1);
    EXPECT_EQ(sprite->dirty, 0);  // unchanged: not dirty again
    EXPECT_EQ(DXGLapplyCell(3, 2, 1), 0);  // past the end of the table
    EXPECT_EQ(DXGLapplyCell(3, -1, 1), 0);
    EXPECT_EQ(DXGLapplyCell(3, 1, 1), 1);
    EXPECT_EQ(sprite->srcX, 7);
    EXPECT_EQ(DXGLapplyCell(1499, 0, 1), 0);  // no such sprite
    DXGLfreeCells(1);
    EXPECT_EQ(DXGLapplyCell(3, 0, 1), 0);
    SPRfree(3);
}

TEST_F(Surfaces, FillClipsAndResolvesAliases) {
    makeFilled(PageSurface, 4, 3, 0, SurfDib);
    // Clipped to the 4 x 3 page, this leaves columns 0 and 1 of rows 1 and 2. Right and bottom are
    // exclusive.
    const Rect r{-2, 1, 2, 9};
    EXPECT_EQ(DXGLfillRect(PageAlias, &r, 0x11223344), 1);
    EXPECT_EQ(dump(PageSurface), (std::vector<uint32_t>{0, 0, 0, 0, 0x11223344, 0x11223344, 0, 0, 0x11223344,
                                                         0x11223344, 0, 0}));
    makeFilled(1, 3, 2, 0, SurfDirectDraw);
    // Filling the pixels left the surface locked; this unlocks it, so the fill has to reach the
    // pixels by itself.
    DXGLlockSurf(1, 0);
    EXPECT_EQ(DXGLfillRect(1, nullptr, 0xABCDEF01), 1);
    EXPECT_EQ(dump(1), std::vector<uint32_t>(6, 0xABCDEF01u));
    EXPECT_EQ(DXGLfillRect(BackPageAlias, nullptr, 1), 0);  // 1002 does not exist
    EXPECT_EQ(DXGLresolveAlias(PageSurface), PageSurface);
    EXPECT_EQ(DXGLresolveAlias(BackPageSurface), BackPageSurface);
    EXPECT_EQ(DXGLresolveAlias(BackPageAlias), BackPageSurface);
    EXPECT_EQ(DXGLresolveAlias(12), 12);
}

TEST_F(Surfaces, ClipRectMovesTheMatchingEdges) {
    // Each edge of a moves by as many pixels as the same edge of b. Clipping b to c moves its left
    // by +5, its right by -3 and its bottom by -5, so a goes from 10..20 to 15..17 across and from
    // 10..20 to 10..15 down. Nothing is scaled, although b is twice as wide as a.
    Rect a{10, 10, 20, 20}, b{-5, 2, 15, 30};
    const Rect c{0, 0, 12, 25};
    EXPECT_NE(DXGLclipRect(&a, &b, &c), 0);
    EXPECT_EQ((std::vector<int32_t>{a.left, a.top, a.right, a.bottom}), (std::vector<int32_t>{15, 10, 17, 15}));
    EXPECT_EQ((std::vector<int32_t>{b.left, b.top, b.right, b.bottom}), (std::vector<int32_t>{0, 2, 12, 25}));
    Rect outside{30, 0, 40, 5};
    EXPECT_EQ(DXGLclipRect(nullptr, &outside, &c), 0);
    makeFilled(PageSurface, 8, 6, 0, SurfDib);
    Rect page{-1, -1, 100, 100};
    EXPECT_NE(DXGLclipRect(nullptr, &page, nullptr), 0);  // null: the drawing page's bounds
    EXPECT_EQ(page.right, 8);
    EXPECT_EQ(page.bottom, 6);
}

TEST_F(Surfaces, PlainBlits) {
    makeFilled(1, 3, 3, 0xFF000001);
    setPixel(1, 1, 1, 0x0000FF00);
    makeFilled(2, 4, 4, 0x55555555, SurfDirectDraw);
    const Rect src{0, 0, 3, 3};
    // Only the top left 2 x 2 pixels of this 3 x 3 target lie on the 4 x 4 surface, so source
    // pixel (1,1) lands on (3,3), the last one visible.
    const Rect partly{2, 2, 5, 5};
    EXPECT_EQ(DXGLblt(1, &src, 2, &partly, NoColourKey), 1);
    // After the blit the current draw record is the default one again.
    EXPECT_EQ(gKernelTable.CurrentDrawRecord, &gKernelTable.DefaultDrawRecord);
    EXPECT_EQ(pixel(2, 1, 1), 0x55555555u);
    EXPECT_EQ(pixel(2, 2, 2), 0xFF000001u);
    EXPECT_EQ(pixel(2, 3, 3), 0x0000FF00u);  // the visible part only
    // The left edge equals the surface width, so nothing is visible and the blit returns 0.
    const Rect outside{4, 0, 7, 3};
    EXPECT_EQ(DXGLblt(1, &src, 2, &outside, NoColourKey), 0);
    EXPECT_EQ(DXGLblt(1, &src, 9, &partly, NoColourKey), 0);
    makeFilled(2, 4, 4, 0x55555555, SurfDirectDraw);
    const Rect at0{0, 0, 3, 3};
    EXPECT_EQ(DXGLblt(1, &src, 2, &at0, 0x0000FF00), 1);
    EXPECT_EQ(pixel(2, 1, 1), 0x55555555u);  // the keyed pixel is skipped
    EXPECT_EQ(pixel(2, 2, 2), 0xFF000001u);
    // The raw blit has no pre-check and no clips, and still stays inside the surfaces.
    EXPECT_EQ(DXGLbltRaw(1, &src, 2, &partly, NoColourKey), 1);
    EXPECT_EQ(pixel(2, 3, 3), 0x0000FF00u);
    EXPECT_EQ(DXGLbltRaw(1, &src, 9, &partly, NoColourKey), 0);
    // Blits resolve the page aliases.
    makeFilled(PageSurface, 3, 3, 0, SurfDib);
    EXPECT_EQ(DXGLblt(1, &src, PageAlias, &at0, NoColourKey), 1);
    EXPECT_EQ(dump(PageSurface), dump(1));
}

TEST_F(Surfaces, BackupAndRestorePerKind) {
    const Cell cells[] = {{0, 0, 1, 1, 0, 0}, {}};
    struct Case { const char* what; uint32_t kind; };
    for (const Case& c : {Case{"heap", SurfHeap}, Case{"dib", SurfDib}, Case{"directdraw", SurfDirectDraw}}) {
        makeFilled(1, 5, 3, 0, c.kind);
        // Each pixel gets its own value, so a row or column put back in the wrong place shows up
        // in the comparison.
        for (int i = 0; i < 15; ++i) setPixel(1, i % 5, i / 5, 0xA0000000u + static_cast<uint32_t>(i));
        const std::vector<uint32_t> pixels = dump(1);
        DXGLlockSurf(1, 0);
        ASSERT_EQ(DXGLsetCells(1, cells, 1), 1);
        Surface* s = DXGLgetSurf(1);
        s->colourKey = 0x00FF00FF;
        s->modeBits = 7;
        // Heap pixels stay in memory, so a restore with no backup succeeds for them. The other two
        // kinds have nothing to restore from and return 0.
        EXPECT_EQ(DXGLrestoreSurf(1), c.kind == SurfHeap ? 1 : 0) << c.what << ": nothing backed up";
        EXPECT_EQ(DXGLbackupSurf(1), 1) << c.what;
        if (c.kind != SurfHeap) {
            EXPECT_EQ(DXGLisSurf(1), 0) << c.what << ": its rows are gone until restored";
        }
        EXPECT_EQ(DXGLrestoreSurf(1), 1) << c.what;
        s = DXGLgetSurf(1);
        EXPECT_EQ(DXGLisSurf(1), 1) << c.what;
        EXPECT_EQ(dump(1), pixels) << c.what;
        EXPECT_EQ(DXGLcellCount(1), 1) << c.what;
        EXPECT_EQ(s->backup, nullptr) << c.what;
        // What comes back besides pixels and cells depends on the kind: heap keeps colourKey and
        // modeBits, DirectDraw keeps only colourKey, and a DIB gets NoColourKey and 0.
        const bool keyKept = c.kind != SurfDib;
        EXPECT_EQ(s->colourKey, keyKept ? 0x00FF00FFu : NoColourKey) << c.what;
        EXPECT_EQ(s->modeBits, c.kind == SurfHeap ? 7u : 0u) << c.what;
    }
    EXPECT_EQ(DXGLbackupSurf(9), 0);
    EXPECT_EQ(DXGLrestoreSurf(9), 0);
}

TEST(SurfaceMemory, MemEqual) {
    const char a[] = "abcd", b[] = "abce";
    EXPECT_EQ(MEMequal(a, b, 3), 1);
    EXPECT_EQ(MEMequal(a, b, 4), 0);
    // A length of 0 compares equal even with null pointers.
    EXPECT_EQ(MEMequal(nullptr, nullptr, 0), 1);
}

}  // namespace
