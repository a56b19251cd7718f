// Sprite records and their allocator. A Sprite is both a display object and a
// script thread; ids 0-1499 are the scripts' sprites and 1500 is the main
// script context. The record's 248-byte layout is also stored in saves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int SpriteCount = 1501;      // ids 0..1500
constexpr int MainContextId = 1500;    // the main script context
constexpr int DrawingPage = 1001;      // default target surface
constexpr uint32_t NoColourKey = 0x00FFFFFF;

// Sprite alphaMode values; any other value draws as AlphaModePlain.
constexpr int32_t AlphaModePlain = 0;     // alpha ignored: opaque, or per-pixel alpha
constexpr int32_t AlphaModeBlend = 1;     // source x alpha + destination x (255 - alpha)
constexpr int32_t AlphaModeAdd = 2;       // destination + source x alpha
constexpr int32_t AlphaModeSubtract = 3;  // destination - source x alpha

struct Sprite {
    // Display part.
    int32_t target;           // 0: surface the sprite is drawn onto
    uint32_t groupOut;        // 4
    uint32_t groupIn;         // 8
    int32_t source;           // 12: source surface index
    uint32_t drawFlags;       // 16: bit 1 ignores the source's per-pixel alpha
    uint32_t reserved20;      // 20
    int32_t x;                // 24
    int32_t y;                // 28
    int32_t z;                // 32
    int32_t priority;         // 36: drawing order, lower first
    float posScale;           // 40
    int32_t srcX;             // 44
    int32_t srcY;             // 48
    int32_t srcW;             // 52
    int32_t srcH;             // 56
    int32_t originX;          // 60
    int32_t originY;          // 64
    float zoomX;              // 68: negative mirrors
    float zoomY;              // 72
    float zoomZ;              // 76
    uint32_t reserved80[3];   // 80..88
    int32_t visible;          // 92
    int32_t dirty;            // 96
    int32_t effectMode;       // 100: effect mode + 1, 0 none
    int32_t effectRecord;     // 104: 1-based EffectParamRecord, 0 none
    int32_t clipIndex;        // 108: ClipRectTable index
    int32_t toneLevel;        // 112: 255 = no tone
    int32_t alpha;            // 116: 0 never drawn, 255/256 opaque
    int32_t alphaMode;        // 120: AlphaMode*
    uint32_t toneColour;      // 124: 0x00RRGGBB
    uint32_t colourKey;       // 128: 0x00FFFFFF none
    int32_t work[4];          // 132..144: the scripts' work registers
    uint32_t reserved148[2];  // 148, 152
    // Script-thread part.
    char fileName[32];        // 156: script file the thread runs; empty = none
    int32_t scriptSlot;       // 188
    uint32_t pc;              // 192: byte offset of the current instruction
    uint32_t reserved196;     // 196
    uint32_t textPos;         // 200: 1 + the offset an unfinished MsgOut reached in its text, 0 none
    int32_t windowIndex;      // 204: the message window (0..31) "{" selected for the thread
    int32_t waitCounter;      // 208: milliseconds still to wait
    uint32_t loopOffset;      // 212
    int32_t loopCounter;      // 216
    // Visibility stack and overlay part.
    int32_t visDepth;         // 220: 0..3
    int32_t visStack[3];      // 224..232
    uint32_t reserved236;     // 236
    int32_t overlayMode;      // 240: 0 base, 2 overlay, 3 background keeper
    int32_t followSprite;     // 244
    bool operator==(const Sprite&) const = default;
};
static_assert(sizeof(Sprite) == 248, "Sprite is a stored 248-byte record");
static_assert(offsetof(Sprite, fileName) == 156 && offsetof(Sprite, visDepth) == 220 &&
              offsetof(Sprite, followSprite) == 244);

// The sprite table: 1501 entries indexed by id; null means free. The table
// owns the records. Every entry is free at start.
struct SpriteTableState {
    std::array<Sprite*, SpriteCount> SpriteTable{};
    bool operator==(const SpriteTableState&) const = default;
};
extern SpriteTableState gSprites;

// What the sprite records ask of the interpreter above them: a thread that
// stops leaves the active-thread list (VMthreadRemove). The interpreter fills
// it in as soon as it is part of the program; a null entry does nothing.
struct SpriteThreadHooks {
    void (*threadStopped)(int id);
};
extern SpriteThreadHooks SpriteHooks;

// The record of a live id, or null for a free id or one outside 0..1500.
Sprite* SPRget(int id);
// Frees what the id holds, then allocates a zero-filled record with the
// defaults; null (the id stays free) for an id outside 0..1500.
Sprite* SPRalloc(int id);
// Stops the id's thread and frees its record; always returns null.
Sprite* SPRfree(int id);
// Borrowing an id for the length of one call: SPRsetAside takes the id's
// record out of the table (the id is free meanwhile) and returns it, untouched;
// SPRputBack frees whatever the borrower left at the id and puts the record
// back. The record itself, its thread and the thread list are left alone.
Sprite* SPRsetAside(int id);
void SPRputBack(int id, Sprite* record);
// Frees every record (between in-process runs).
void SPRreset();
// Ends the id's script thread (id -1: of every sprite 0..1499): clears file
// name, slot and pc and takes the id off the active-thread list, whose later
// entries move down. Does nothing for a free id.
void SPRanimStop(int id);
