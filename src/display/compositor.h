// The frame compositor: the draw list rebuilt every tick (dirty base sprites,
// those their group masks reach, the overlays), the base and overlay passes
// with the background keepers, the dirty-rectangle collection, the clip
// rectangle table and the shake offset of the present, and CMPdrawSprite,
// which turns one sprite into one kernel call.
#pragma once

#include <array>
#include <cstdint>

#include "display/surface.h"
#include "host/video.h"

constexpr int DrawListCapacity = 1500;   // ids 0..1499; the main context is never listed
constexpr int DirtyRectCapacity = 16;
constexpr int ClipRectCapacity = 16;
constexpr int OverlayBase = 0;           // Sprite::overlayMode values
constexpr int OverlaySprite = 2;
constexpr int OverlayKeeper = 3;         // background keeper of a followed sprite
constexpr uint32_t ForceOverlays = 0x80000000u;  // CMPdrawOverlays / CURdraw: base was drawn

// The compositor's words; the member initialisers are the start values.
struct CompositorState {
    // The draw list of this tick: sprite ids in drawing order, how many, and
    // how many of them are overlays.
    std::array<int32_t, DrawListCapacity> DrawList{};
    int32_t DrawListCount = 0;
    int32_t DrawListOverlayCount = 0;
    int32_t FullRedraw = 0;  // redraw every base sprite this tick; cleared after the present
    // A full redraw asked for the next tick (the shell clears FullRedraw after
    // each present); LAYbuildDrawList turns it into FullRedraw.
    int32_t FullRedrawNextTick = 0;
    int32_t OverlayMode = 0;         // 0: the overlay pass runs; else mode 2 is base, mode 3 hidden
    int32_t MovieWindowVisible = 0;  // non-zero: nothing is listed, drawn or presented
    // Rectangles the overlay and cursor passes drew this tick (at most 16 kept).
    std::array<HostRect, DirtyRectCapacity> DirtyRects{};
    int32_t DirtyRectCount = 0;
    Rect LastDrawRect{};  // the destination rectangle of the last CMPdrawSprite that got that far
    // Clip rectangles the sprites' clipIndex selects: entry 0 is the full
    // screen; entries are only appended (the count starts at 1).
    std::array<Rect, ClipRectCapacity> ClipRectTable{{{0, 0, 800, 600}}};
    int32_t ClipRectCount = 1;
    // Shake offset of the present (ScreenPos): the page is shown moved by (x, y).
    int32_t ShakeOffsetX = 0;
    int32_t ShakeOffsetY = 0;
    bool operator==(const CompositorState&) const = default;
};
extern CompositorState gCompositor;

// Gives sprite id the clip entry equal to rect (a new one while fewer than 16
// are in use); the index, or -1 when the table is full or the sprite missing.
int SPRsetClip(int id, const Rect& rect);

// Puts the draw-list and pass state back to its start (start-up, between runs):
// empty list, no requests, overlay pass on, clip table with entry 0 only, no shake.
void LAYresetFrame();
// Rebuilds the draw list from the dirty flags, group masks and overlay modes.
void LAYbuildDrawList();
// Sorts the draw list by priority, equal priorities by ascending id.
void LAYsortDrawList();
// Draws every listed sprite whose overlay mode bit (1 << mode) is in mask, and
// every listed mode-2 sprite while the overlay pass is off, in list order.
void CMPdrawModes(uint32_t mask);
// The base layer: 1 when the list held a base sprite (all of them drawn), else 0.
int32_t CMPdrawBase();
// The overlay pass with the keepers; 1 when it drew anything or was forced.
int32_t CMPdrawOverlays(uint32_t force);
// Clears the dirty flag of every listed sprite except the keepers.
void CMPclearDirty();
// Draws sprite id onto surface dst (raw index), clipped to rect or the whole
// destination and to the sprite's clip rectangle.
void CMPdrawSprite(int32_t dst, int32_t id, const Rect* rect);
// Appends a rectangle to DirtyRects while fewer than 16 are held.
void CMPaddDirtyRect(const Rect& rect);
