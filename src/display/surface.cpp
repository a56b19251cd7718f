// Surfaces: the table, creation and release per storage kind, cell tables,
// locks, fills, clipping, the plain blits and backup and restore. On Linux every
// kind is a 64-byte aligned, zeroed heap block; the DirectDraw and DIB kinds wrap
// theirs in a small stand-in object so the kinds keep their own rules.
#include "display/surface.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "display/sprite.h"
#include "host/numeric.h"
#include "display/kernel_table.h"

// Keeps a table of pixel surfaces in three storage kinds and does the work that depends on the
// kind: allocating, locking, filling, saving and freeing. Creation releases the old entry, builds
// a record with its storage and then calls the created hook; release frees the record and then
// calls the released hook. Heap and DIB surfaces have a standing pixel pointer while they have
// storage, a DirectDraw surface only between lock and unlock. Plain blits pass through a kernel of
// gKernelTable. Backup moves the pixels of the two non-heap kinds out and frees their storage, and
// restore rebuilds it without calling either hook.
SurfaceTableState gSurfaces;
SurfaceStepHooks SurfaceHooks{};

struct LockableBlock {
    uint8_t* block;
    int32_t width, height, pitchBytes;
    uint32_t sourceKey;  // the colour key set on the DirectDraw side
    int locked;
};

struct BitmapBlock {
    uint8_t* block;
};

namespace {

constexpr int32_t MaxSurfaceBytes = 0x7FFFFFFF;

// std::aligned_alloc wants a size that is a multiple of the alignment, so 100 bytes become 128.
// Zero bytes become 64, which leaves null to mean failure alone.
uint8_t* allocPixels(size_t bytes) {
    const size_t rounded = (bytes + 63u) & ~size_t{63};
    void* block = std::aligned_alloc(64, rounded == 0 ? 64 : rounded);
    if (block) std::memset(block, 0, rounded == 0 ? 64 : rounded);
    return static_cast<uint8_t*>(block);
}

enum class Kind { Heap, Dib, DirectDraw };

// The heap bit wins over the DIB bit, and DirectDraw is the absence of both. A record with zero
// flags therefore counts as DirectDraw.
Kind kindOf(const Surface& s) {
    if (s.flags & SurfHeap) return Kind::Heap;
    if (s.flags & SurfDib) return Kind::Dib;
    return Kind::DirectDraw;
}

LockableBlock* newLockableBlock(int32_t width, int32_t height) {
    // The offscreen pitch is padded to 64 bytes, so code that steps rows by
    // width x 4 instead of the pitch shows at once.
    const int64_t pitch = (static_cast<int64_t>(width) * 4 + 63) & ~int64_t{63};
    // Worked out in 64 bits before the narrowing below: a width of 100 gives 400 bytes, padded to
    // 448. Refusing larger products lets createRecord store pitch x height in an int32_t.
    if (pitch * height > MaxSurfaceBytes) return nullptr;
    auto* lockable = new (std::nothrow) LockableBlock{};
    if (!lockable) return nullptr;
    lockable->block = allocPixels(static_cast<size_t>(pitch * height));
    if (!lockable->block) {
        delete lockable;
        return nullptr;
    }
    lockable->width = width;
    lockable->height = height;
    lockable->pitchBytes = static_cast<int32_t>(pitch);
    lockable->sourceKey = NoColourKey;
    return lockable;
}

void freeLockableBlock(LockableBlock* lockable) {
    if (!lockable) return;
    std::free(lockable->block);
    delete lockable;
}

// Frees everything a record owns and the record; the entry is cleared.
void destroyRecord(int n) {
    Surface* s = gSurfaces.SurfaceTable[static_cast<size_t>(n)];
    if (!s) return;
    switch (kindOf(*s)) {
        case Kind::Heap: std::free(s->pixels); break;
        // For this kind pixels is the same pointer as bitmap->block, so only the block is freed.
        // The bitmap is null after a backup.
        case Kind::Dib:
            if (s->bitmap) std::free(s->bitmap->block);
            delete s->bitmap;
            break;
        case Kind::DirectDraw: freeLockableBlock(s->ddSurface); break;
    }
    if (s->cellFlags & CellsOwned) delete[] s->cells;
    std::free(s->backup);
    delete s;
    gSurfaces.SurfaceTable[static_cast<size_t>(n)] = nullptr;
}

// Creation without the release notice and the build-step notice; flags already
// hold the storage kind.
int createRecord(int n, int32_t width, int32_t height, uint32_t flags) {
    // The old record goes first, so each failure below leaves the entry null. DXGLrestoreSurf must
    // therefore take what it wants to keep out of the record before it calls this.
    destroyRecord(n);
    auto* s = new (std::nothrow) Surface{};
    if (!s) return 0;
    s->flags = flags;
    s->width = width;
    s->height = height;
    s->pitchPixels = width;
    s->rows = height;
    s->bitsPerPixel = 32;
    s->bytesPerPixel = 4;
    s->pitchBytes = width * 4;
    s->sizeBytes = s->pitchBytes * height;
    s->colourKey = NoColourKey;
    const size_t bytes = static_cast<size_t>(s->sizeBytes);
    switch (kindOf(*s)) {
        case Kind::Heap:
            s->pixels = allocPixels(bytes);
            if (!s->pixels) {
                delete s;
                return 0;
            }
            break;
        case Kind::Dib: {
            auto* bitmap = new (std::nothrow) BitmapBlock{allocPixels(bytes)};
            // A nothrow new that fails skips its initialiser, so with a null bitmap no pixel block
            // was allocated. With a null block only the wrapper is left to delete.
            if (!bitmap || !bitmap->block) {
                delete bitmap;
                delete s;
                return 0;
            }
            s->bitmap = bitmap;
            s->pixels = bitmap->block;
            break;
        }
        case Kind::DirectDraw: {
            LockableBlock* lockable = newLockableBlock(width, height);
            if (!lockable) {
                delete s;
                return 0;
            }
            s->ddSurface = lockable;
            // Replaces the tight width x 4 from above with the padded pitch. Code that steps
            // through rows must use pitchBytes, as pitchPixels stays at the plain width.
            s->pitchBytes = lockable->pitchBytes;
            s->sizeBytes = lockable->pitchBytes * height;
            break;
        }
    }
    gSurfaces.SurfaceTable[static_cast<size_t>(n)] = s;
    return 1;
}

// The two pitches may differ: only rowBytes of each row are copied, so padding is neither read nor
// written.
void copyRows(uint8_t* dst, int32_t dstPitch, const uint8_t* src, int32_t srcPitch, int32_t rowBytes,
              int32_t rows) {
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(dst + static_cast<ptrdiff_t>(y) * dstPitch, src + static_cast<ptrdiff_t>(y) * srcPitch,
                    static_cast<size_t>(rowBytes));
}

// The table must contain a cell whose w or h is 0, since nothing else stops the scan.
int countCells(const Cell* cells) {
    int count = 0;
    while (cells[count].w != 0 && cells[count].h != 0) ++count;
    return count;
}

Rect boundsOf(const Surface& s) { return Rect{0, 0, s.width, s.height}; }

}  // namespace

Surface* DXGLgetSurf(int n) {
    if (n < 0 || n >= SurfaceCount) return nullptr;
    return gSurfaces.SurfaceTable[static_cast<size_t>(n)];
}

// With CurrentPageIndex 0, 1001 and 1002 resolve to themselves; with 1 they swap. 1004 and 1005
// name the fixed surfaces 1001 and 1002 whatever the page index is.
int DXGLresolveAlias(int n) {
    switch (n) {
        case PageSurface: return PageSurface + gSurfaces.CurrentPageIndex;
        case BackPageSurface: return gSurfaces.CurrentPageIndex != 0 ? PageSurface : BackPageSurface;
        case PageAlias: return PageSurface;
        case BackPageAlias: return BackPageSurface;
        default: return n;
    }
}

// The new record has no pixels and zero flags, so it counts as DirectDraw without a block, and
// DXGLisSurf returns 0 for it until storage is attached.
int DXGLallocSurf(int n) {
    if (n < 0 || n >= SurfaceCount) return 0;
    DXGLreleaseSurf(n);
    auto* s = new (std::nothrow) Surface{};
    if (!s) return 0;
    gSurfaces.SurfaceTable[static_cast<size_t>(n)] = s;
    return 1;
}

int DXGLisSurf(int n) {
    const Surface* s = DXGLgetSurf(n);
    if (!s) return 0;
    switch (kindOf(*s)) {
        case Kind::Heap: return s->pixels != nullptr;
        case Kind::Dib: return s->pixels != nullptr && s->bitmap != nullptr;
        case Kind::DirectDraw: return s->ddSurface != nullptr;
    }
    return 0;
}

int DXGLcreateSurf(uint32_t index, int32_t width, int32_t height, uint32_t kind) {
    // The top two bits of index are memory requests, read below. Masking drops them and keeps n
    // non-negative: 0x800003E8 gives surface 1000.
    const int n = static_cast<int>(index & 0xFFFFFFu);
    if (n >= SurfaceCount) return 0;
    if (width <= 0 || height <= 0) return 0;
    // The limit itself is allowed: 4096 x 4096 x 4 is exactly 64 MiB and passes, one more row does
    // not.
    if (static_cast<int64_t>(width) * 4 * height > SurfaceMaxBytes) return 0;
    // The DirectDraw bit is dropped because kindOf recognises that kind by the lack of the other
    // two. A request that names no kind gets the DIB bit instead.
    uint32_t flags = kind & ~SurfDirectDraw;
    if (!(kind & (SurfHeap | SurfDib | SurfDirectDraw))) flags |= SurfDib;
    if (index & 0x80000000u) flags |= SurfVideoMemory;
    if (index & 0x40000000u) flags |= SurfSystemMemory;
    // Comes after the argument checks, so a refused request leaves the old surface alone. Going
    // through the release function makes the released hook run before the created one; the step
    // recorder relies on that order, as its release hook empties the list that its creation hook
    // appends to.
    DXGLreleaseSurf(n);
    if (!createRecord(n, width, height, flags)) return 0;
    if (SurfaceHooks.created) SurfaceHooks.created(n, width, height, flags);
    return 1;
}

int DXGLreleaseSurf(int n) {
    Surface* s = DXGLgetSurf(n);
    if (!s) return 0;
    if (kindOf(*s) == Kind::DirectDraw) DXGLlockSurf(n, 0);
    destroyRecord(n);
    if (SurfaceHooks.released) SurfaceHooks.released(n);
    return 1;
}

void DXGLresetSurfaces() {
    for (int n = 0; n < SurfaceCount; ++n) DXGLreleaseSurf(n);
    gSurfaces = {};
}

int DXGLsetCells(int n, const Cell* cells, int copy) {
    Surface* s = DXGLgetSurf(n);
    if (!s || !cells) return 0;
    if (copy) {
        const int count = countCells(cells);
        if (count == 0) return 0;
        // The extra cell is zero-initialised and serves as the end mark, which the count does not
        // include.
        auto* owned = new (std::nothrow) Cell[static_cast<size_t>(count) + 1]{};
        if (!owned) return 0;
        std::memcpy(owned, cells, sizeof(Cell) * static_cast<size_t>(count));
        // Done only after the copy exists, so cells may point at the surface's own table, and a
        // failed allocation leaves the old table attached.
        DXGLfreeCells(n);
        s->cells = owned;
        s->cellFlags |= CellsOwned;
    } else {
        // Without copy the caller still owns the table and must keep it alive for as long as it is
        // attached.
        DXGLfreeCells(n);
        s->cells = const_cast<Cell*>(cells);  // borrowed: never written or freed here
    }
    return 1;
}

void DXGLfreeCells(int n) {
    Surface* s = DXGLgetSurf(n);
    if (!s) return;
    if (s->cellFlags & CellsOwned) delete[] s->cells;
    s->cellFlags &= ~CellsOwned;
    s->cells = nullptr;
}

int DXGLcellCount(int n) {
    const Surface* s = DXGLgetSurf(n);
    return s && s->cells ? countCells(s->cells) : 0;
}

int DXGLapplyCell(int spriteId, int k, int surf) {
    Sprite* sprite = SPRget(spriteId);
    if (!sprite) return 0;
    const int index = surf < 0 ? sprite->source : surf;
    const Surface* s = DXGLgetSurf(index);
    if (!s || !s->cells) return 0;
    if (k < 0 || k >= countCells(s->cells)) return 0;  // the table's end bounds the index
    const Cell& c = s->cells[k];
    // An unchanged cell returns success without setting dirty, so applying the same cell
    // repeatedly does not mark the sprite again.
    if (sprite->srcX == c.x && sprite->srcY == c.y && sprite->srcW == c.w && sprite->srcH == c.h &&
        sprite->originX == c.originX && sprite->originY == c.originY)
        return 1;
    sprite->srcX = c.x;
    sprite->srcY = c.y;
    sprite->srcW = c.w;
    sprite->srcH = c.h;
    sprite->originX = c.originX;
    sprite->originY = c.originY;
    if (sprite->visible) sprite->dirty = 1;
    return 1;
}

// Locks do not nest: a second lock returns the same pointer, and one unlock ends them all. The
// heap and DIB kinds ignore the lock argument and return their standing pointer.
uint8_t* DXGLlockSurf(int n, int lock) {
    Surface* s = DXGLgetSurf(n);
    if (!s) return nullptr;
    if (kindOf(*s) != Kind::DirectDraw) return s->pixels;
    s->lockRect = Rect{};
    LockableBlock* lockable = s->ddSurface;
    if (lock == 1) {
        if (!lockable) return nullptr;
        if (!lockable->locked) {
            lockable->locked = 1;
            s->pixels = lockable->block;
        }
    } else {
        if (lockable) lockable->locked = 0;
        s->pixels = nullptr;
    }
    return s->pixels;
}

int DXGLgetDC(int n, PixelView* out) {
    n = DXGLresolveAlias(n);
    Surface* s = DXGLgetSurf(n);
    if (!s || !out || kindOf(*s) != Kind::DirectDraw || !s->ddSurface) return 0;
    // Unlocking clears s->pixels, so the area is then reached through the view, which points
    // straight into the block. The view becomes invalid once the surface is released or backed up.
    DXGLlockSurf(n, 0);
    const LockableBlock* lockable = s->ddSurface;
    *out = PixelView{lockable->block, lockable->width, lockable->height, lockable->pitchBytes};
    return 1;
}

int DXGLreleaseDC(int n, PixelView* dc) {
    n = DXGLresolveAlias(n);
    const Surface* s = DXGLgetSurf(n);
    if (!s || !dc || kindOf(*s) != Kind::DirectDraw || !s->ddSurface) return 0;
    *dc = PixelView{};
    return 1;
}

int DXGLfillRect(int n, const Rect* rect, uint32_t colour) {
    n = DXGLresolveAlias(n);
    if (!DXGLisSurf(n)) return 0;
    Surface* s = gSurfaces.SurfaceTable[static_cast<size_t>(n)];
    Rect r = rect ? *rect : boundsOf(*s);
    const Rect bounds = boundsOf(*s);
    // A rectangle wholly outside the surface counts as success with nothing to fill. On a 100 x 50
    // surface, {-10, 0, 20, 10} is cut to {0, 0, 20, 10}.
    if (!DXGLclipRect(nullptr, &r, &bounds)) return 1;
    uint8_t* base = nullptr;
    int32_t pitch = s->pitchBytes;
    if (kindOf(*s) == Kind::DirectDraw) {
        base = s->ddSurface->block;  // a colour-fill Blt needs no lock
        pitch = s->ddSurface->pitchBytes;
    } else {
        if (s->bytesPerPixel != 4) return 1;
        base = s->pixels;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * pitch) + r.left;
        for (int32_t x = 0; x < r.right - r.left; ++x) row[x] = colour;
    }
    return 1;
}

// Edges of a move by the same number of pixels as those of b, with no scaling. With b {-10, 0, 50,
// 20}, c {0, 0, 40, 40} and a {100, 100, 160, 120}, b becomes {0, 0, 40, 20} and a becomes {110,
// 100, 150, 120}. If c is null and page 1001 does not exist, the bounds are empty and the result
// is 0.
int DXGLclipRect(Rect* a, Rect* b, const Rect* c) {
    Rect page{};
    if (!c) {
        if (const Surface* p = DXGLgetSurf(PageSurface)) page = boundsOf(*p);
        c = &page;
    }
    if (b->left < c->left) {
        if (a) a->left = wrapAdd(a->left, wrapSub(c->left, b->left));
        b->left = c->left;
    }
    if (b->top < c->top) {
        if (a) a->top = wrapAdd(a->top, wrapSub(c->top, b->top));
        b->top = c->top;
    }
    if (b->right > c->right) {
        if (a) a->right = wrapSub(a->right, wrapSub(b->right, c->right));
        b->right = c->right;
    }
    if (b->bottom > c->bottom) {
        if (a) a->bottom = wrapSub(a->bottom, wrapSub(b->bottom, c->bottom));
        b->bottom = c->bottom;
    }
    return b->right > b->left && b->bottom > b->top;
}

namespace {

int plainBlt(int src, const Rect* srcRect, int dst, const Rect* dstRect, uint32_t key, bool withClips) {
    src = DXGLresolveAlias(src);
    dst = DXGLresolveAlias(dst);
    if (!srcRect || !dstRect) return 0;
    const Surface* s = DXGLgetSurf(src);
    const Surface* d = DXGLgetSurf(dst);
    Rect srcBounds{}, dstBounds{};
    if (withClips) {
        if (!s || !d) return 0;
        srcBounds = boundsOf(*s);
        dstBounds = boundsOf(*d);
        // The cuts are made on copies and only decide whether anything is left to draw. The kernel
        // below still gets the uncut rectangles, with the surface bounds as its clip rectangles.
        Rect sr = *srcRect, dr = *dstRect;
        if (!DXGLclipRect(&dr, &sr, &srcBounds)) return 0;
        if (!DXGLclipRect(&sr, &dr, &dstBounds)) return 0;
    }
    // The default draw record is global, so its settings are written again for each blit: no tone,
    // full alpha, plain mode. CurrentDrawRecord still points at it afterwards.
    gKernelTable.DefaultDrawRecord.drawFlags = 0x10003;
    gKernelTable.DefaultDrawRecord.toneLevel = 255;
    gKernelTable.DefaultDrawRecord.alpha = 255;
    gKernelTable.DefaultDrawRecord.alphaMode = AlphaModePlain;
    gKernelTable.DefaultDrawRecord.toneColour = 0;
    gKernelTable.CurrentDrawRecord = &gKernelTable.DefaultDrawRecord;
    static const uint32_t noAdd[4] = {0, 0, 0, 0};
    // 0x00FFFFFF stands for no key, so that colour cannot itself be used as one.
    const int slot = key != NoColourKey ? 1 : 0;
    return gKernelTable.BlendKernels[slot](dst, dstRect, withClips ? &dstBounds : nullptr, nullptr, src, srcRect,
                                           withClips ? &srcBounds : nullptr, nullptr, 0, 0, 0, nullptr, noAdd, 0, key);
}

}  // namespace

int DXGLblt(int src, const Rect* srcRect, int dst, const Rect* dstRect, uint32_t key) {
    return plainBlt(src, srcRect, dst, dstRect, key, true);
}

int DXGLbltRaw(int src, const Rect* srcRect, int dst, const Rect* dstRect, uint32_t key) {
    return plainBlt(src, srcRect, dst, dstRect, key, false);
}

int DXGLbackupSurf(int n) {
    if (!DXGLisSurf(n)) return 0;
    Surface* s = gSurfaces.SurfaceTable[static_cast<size_t>(n)];
    const Kind kind = kindOf(*s);
    if (kind == Kind::Heap) return 1;
    // Backup rows are packed without padding; a DirectDraw row 100 pixels wide takes 400 bytes
    // here against 448 in its block.
    const int32_t rowBytes = s->width * s->bytesPerPixel;
    std::free(s->backup);
    s->backup = allocPixels(static_cast<size_t>(rowBytes) * static_cast<size_t>(s->height));
    if (!s->backup) return 0;
    if (kind == Kind::DirectDraw) {
        const uint8_t* pixels = DXGLlockSurf(n, 1);
        if (pixels) copyRows(s->backup, rowBytes, pixels, s->pitchBytes, rowBytes, s->height);
        DXGLlockSurf(n, 0);
        // The record stays in the table without storage, so DXGLisSurf returns 0 and a second
        // backup call stops before it could free the saved rows.
        freeLockableBlock(s->ddSurface);
        s->ddSurface = nullptr;
    } else {
        copyRows(s->backup, rowBytes, s->pixels, s->pitchBytes, rowBytes, s->height);
        std::free(s->bitmap->block);
        delete s->bitmap;
        s->bitmap = nullptr;
        s->pixels = nullptr;  // the rows went with the bitmap: nothing may draw into them
    }
    return 1;
}

int DXGLrestoreSurf(int n) {
    Surface* s = DXGLgetSurf(n);
    if (!s) return 0;
    if (kindOf(*s) == Kind::Heap) return 1;
    if (!s->backup) return 0;
    // A copy is needed because createRecord deletes the record that s points to.
    const Surface saved = *s;
    const bool directDraw = kindOf(saved) == Kind::DirectDraw;
    // Only a DirectDraw surface that still has its block takes the rows in place.
    if (!directDraw || !saved.ddSurface) {
        // Re-create the record; what it owns is handed over rather than freed.
        s->pixels = nullptr;
        s->backup = nullptr;
        s->cells = nullptr;
        s->cellFlags = 0;
        s->ddSurface = nullptr;
        if (!createRecord(n, saved.width, saved.height, saved.flags)) {
            // The old record is already deleted, so a copy goes back into the table. It still owns
            // the backup and the cells, which lets a later call try again.
            auto* back = new (std::nothrow) Surface(saved);
            if (!back) {
                std::free(saved.backup);
                if (saved.cellFlags & CellsOwned) delete[] saved.cells;
                return 0;
            }
            back->ddSurface = nullptr;
            back->pixels = nullptr;
            gSurfaces.SurfaceTable[static_cast<size_t>(n)] = back;
            return 0;
        }
        s = gSurfaces.SurfaceTable[static_cast<size_t>(n)];
        s->cells = saved.cells;
        s->cellFlags = saved.cellFlags;
    } else {
        // The backup now belongs to saved and is freed at the end; leaving it here too would free
        // it twice.
        s->backup = nullptr;
    }
    const int32_t rowBytes = saved.width * saved.bytesPerPixel;
    if (directDraw) {
        uint8_t* pixels = DXGLlockSurf(n, 1);
        if (pixels) copyRows(pixels, s->pitchBytes, saved.backup, rowBytes, rowBytes, saved.height);
        DXGLlockSurf(n, 0);
        if (saved.colourKey != NoColourKey) {
            s->colourKey = saved.colourKey;
            s->ddSurface->sourceKey = saved.colourKey;
        }
    } else {
        copyRows(s->pixels, s->pitchBytes, saved.backup, rowBytes, rowBytes, saved.height);
    }
    std::free(saved.backup);
    return 1;
}

// The order of the tests matters: zero bytes are equal even with null pointers, while for a larger
// n a null on either side, or on both, gives 0.
int MEMequal(const void* a, const void* b, size_t n) {
    if (n == 0) return 1;
    if (!a || !b) return 0;
    return std::memcmp(a, b, n) == 0;
}
