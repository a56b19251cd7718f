// Surfaces: the SurfaceTable of 1008 32-bit pixel surfaces (script surfaces,
// the screen, the pages and the bridge), their cell tables, locks, fills, the
// two plain blits and the backup and restore around a display-mode change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int SurfaceCount = 1008;               // indices 0..1007
constexpr int PrimarySurface = 1000;              // the screen
constexpr int PageSurface = 1001;                 // the drawing page
constexpr int BackPageSurface = 1002;
constexpr int BridgeSurface = 1003;               // page -> primary in windowed mode
constexpr int PageAlias = 1004;                   // alias of 1001
constexpr int BackPageAlias = 1005;               // alias of 1002

// The most pixel bytes a script, a save or a picture may ask of one surface:
// far above any picture of an 800x600 game, far below what would exhaust the
// memory in a few calls.
constexpr int64_t SurfaceMaxBytes = 64 * 1024 * 1024;

// Storage kind and state bits of Surface::flags (and of the kind argument).
constexpr uint32_t SurfHeap = 0x80000000u;        // plain heap buffer
constexpr uint32_t SurfDirectDraw = 0x40000000u;  // kind request only, never kept
constexpr uint32_t SurfDib = 0x20000000u;         // top-down 32-bit DIB section (default)
constexpr uint32_t SurfVideoMemory = 0x4000u;     // index bit 31 asked for video memory
constexpr uint32_t SurfSystemMemory = 0x800u;     // index bit 30 asked for system memory
constexpr uint32_t SurfLoadQueued = 0x10000u;
constexpr uint32_t SurfLoadDone = 0x20000u;
constexpr uint32_t SurfLoadFailed = 0x40000u;
constexpr uint32_t CellsOwned = 0x80000000u;      // Surface::cellFlags: the table is ours

struct Rect {
    int32_t left, top, right, bottom;  // right and bottom exclusive
    bool operator==(const Rect&) const = default;
};

// A sub-rectangle of a surface with the origin a sprite takes from it. A table
// ends at the first cell whose w or h is 0.
struct Cell {
    int32_t x, y, w, h, originX, originY;
    bool operator==(const Cell&) const = default;
};

// What stands behind the DirectDraw and DIB kinds here: a 64-byte aligned,
// zeroed heap block of pixels, reached only through a lock (the DirectDraw
// kind) or owned by the surface's bitmap field (the DIB kind). Opaque outside
// surface.cpp.
struct LockableBlock;
struct BitmapBlock;

// A view of a locked pixel area, handed out as a device context.
struct PixelView {
    uint8_t* pixels;
    int32_t width, height, pitchBytes;
};

struct Surface {
    LockableBlock* ddSurface;   // DirectDraw kind only
    uint32_t flags;             // storage kind, memory requests, load state
    uint32_t modeBits;          // free bits for the scripts
    uint32_t reserved0[4];
    int32_t width, height;
    int32_t pitchPixels;
    int32_t rows;
    int32_t bitsPerPixel;       // 32
    int32_t bytesPerPixel;      // 4
    int32_t pitchBytes;
    int32_t sizeBytes;          // pitch x height
    uint32_t reserved1;
    uint32_t colourKey;         // 0x00FFFFFF none
    uint32_t cellFlags;         // CellsOwned
    Cell* cells;                // cell table or null
    uint32_t reserved2;
    uint8_t* pixels;            // top row; DirectDraw kind: only while locked
    Rect lockRect;              // kept zero
    // The original shares one field between the DIB handle and the backup block;
    // here they are two, so a handle is never taken for a block.
    BitmapBlock* bitmap;        // DIB kind: the bitmap that owns the pixels
    uint8_t* backup;            // during a display-mode change: the saved rows
    bool operator==(const Surface&) const = default;
};

// The surface table: 1008 entries, null = no surface (the table owns the
// records), and the page index: the drawing page is surface 1001 +
// CurrentPageIndex (always 0 here); the page aliases resolve with it.
struct SurfaceTableState {
    std::array<Surface*, SurfaceCount> SurfaceTable{};
    int32_t CurrentPageIndex = 0;
    bool operator==(const SurfaceTableState&) const = default;
};
extern SurfaceTableState gSurfaces;

// The build-step bookkeeping of kept surfaces belongs to the save code; it
// installs these to hear of creations and releases (it checks DisplaySwitching
// itself). Either may stay null.
struct SurfaceStepHooks {
    void (*created)(int index, int32_t width, int32_t height, uint32_t flags);
    void (*released)(int index);
};
extern SurfaceStepHooks SurfaceHooks;

// The record of surface n, or null (no entry, or n outside 0..1007).
Surface* DXGLgetSurf(int n);
// Resolves the page aliases 1001, 1002, 1004 and 1005; other indices unchanged.
int DXGLresolveAlias(int n);
// Releases surface n and allocates a zero-filled record for it; 1 on success.
int DXGLallocSurf(int n);
// 1 when surface n exists and has its pixel storage (see the kinds), else 0.
int DXGLisSurf(int n);
// Creates surface index & 0xFFFFFF of the given size and kind; 1 on success.
int DXGLcreateSurf(uint32_t index, int32_t width, int32_t height, uint32_t kind);
// Releases surface n with all it owns; 0 when there was none, else 1.
int DXGLreleaseSurf(int n);
// Releases every surface and puts the page index back (between in-process runs).
void DXGLresetSurfaces();
// Attaches a cell table (copied into an owned block when copy != 0); 1 on success.
int DXGLsetCells(int n, const Cell* cells, int copy);
// Drops the cell table of surface n (freeing it when owned).
void DXGLfreeCells(int n);
// Number of cells before the end mark of surface n's table (0 without one).
int DXGLcellCount(int n);
// Copies cell k of surface surf (the sprite's source when negative) into the sprite.
int DXGLapplyCell(int spriteId, int k, int surf);
// The pixel pointer; a DirectDraw surface is locked (lock 1) or unlocked (lock 0).
uint8_t* DXGLlockSurf(int n, int lock);
// A device context of a DirectDraw surface (unlocked first); 1 on success.
int DXGLgetDC(int n, PixelView* out);
// Gives a device context back; 1 on success.
int DXGLreleaseDC(int n, PixelView* dc);
// Fills rect (null = whole surface) of surface n with colour; 1 on success.
int DXGLfillRect(int n, const Rect* rect, uint32_t colour);
// Cuts b to c (null = page 1001) moving the same edges of a (may be null);
// non-zero when b is still non-empty.
int DXGLclipRect(Rect* a, Rect* b, const Rect* c);
// Plain copy through kernel slot 0 (slot 1 with a key), both rectangles cut
// to their surfaces first; the kernel's result.
int DXGLblt(int src, const Rect* srcRect, int dst, const Rect* dstRect, uint32_t key);
// The same without the pre-cut and without clip rectangles.
int DXGLbltRaw(int src, const Rect* srcRect, int dst, const Rect* dstRect, uint32_t key);
// Saves one surface's pixels before a display-mode change; 1 on success.
int DXGLbackupSurf(int n);
// Re-creates a backed-up surface and puts its pixels back; 1 on success.
int DXGLrestoreSurf(int n);
// 1 when the n bytes at a and b are equal (n = 0 counts as equal).
int MEMequal(const void* a, const void* b, size_t n);
