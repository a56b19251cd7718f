// The blend kernel table: 80 slots sharing one fifteen-argument call over
// surface indices, the draw record that steers a kernel, the record of the
// plain blits, and the adapters of the plain sprite slots, which turn a call
// into the plain-buffer record of kernels/blit_info.h (the effect slots'
// adapters are in display/effect_slots).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/sprite.h"
#include "display/surface.h"
#include "kernels/blit_info.h"

using BlendKernelFn = int (*)(int dstSurface, const Rect* dstRect, const Rect* dstClip,
                              const uint32_t* dstWeights, int srcSurface, const Rect* srcRect,
                              const Rect* srcClip, const uint32_t* srcWeights, int32_t param0,
                              int32_t spare10, int32_t spare11, const int32_t* params,
                              const uint32_t* addColour, int32_t spare14, uint32_t colourKey);

constexpr int KernelSlotCount = 80;
constexpr int EffectSlotBase = 32;    // slot of effect mode m is 32 + m
constexpr int EffectModeCount = 48;
constexpr int SlotKeyed = 1;          // slot bits chosen by the compositor
constexpr int SlotAlpha = 6;
constexpr int SlotTone = 4;
constexpr int SlotScaled = 8;
static_assert(NoColourKey == BlitNoKey);

// The 80 kernels, filled statically.
extern const std::array<BlendKernelFn, KernelSlotCount> BlendKernelTable;
// The plain blits' record as it starts: opaque, no tone, no colour key.
constexpr Sprite plainDrawRecord() {
    Sprite s{};
    s.target = DrawingPage;
    s.drawFlags = 0x10003;
    s.toneLevel = 255;
    s.alpha = 255;
    s.colourKey = NoColourKey;
    s.posScale = s.zoomX = s.zoomY = s.zoomZ = 1.0f;
    return s;
}

// The kernel table's words; the member initialisers are the start values.
struct KernelTableState {
    // What every caller indexes: starts at BlendKernelTable, re-pointed there by BLTinitTable.
    const BlendKernelFn* BlendKernels = BlendKernelTable.data();
    // The sprite whose alpha, toneLevel, alphaMode and drawFlags bit 1 steer
    // the kernel being run; a plain pointer set by the caller before every
    // call. A kernel finding it null draws nothing and returns 0.
    Sprite* CurrentDrawRecord = nullptr;
    Sprite DefaultDrawRecord = plainDrawRecord();  // the record of the plain blits (DXGLblt, DXGLbltRaw)
    bool operator==(const KernelTableState&) const = default;
};
extern KernelTableState gKernelTable;

// Slots 0..7, 16..31 and the effect modes without a kernel of their own: the
// unscaled draw. The rectangles are clipped first, so a call that clips away
// returns 1 even for a missing surface; then both surfaces are looked up (0
// when either has no entry) and locked, source first, and BLTblend draws.
int BLTdraw(int dstSurface, const Rect* dstRect, const Rect* dstClip, const uint32_t* dstWeights,
            int srcSurface, const Rect* srcRect, const Rect* srcClip, const uint32_t* srcWeights,
            int32_t param0, int32_t spare10, int32_t spare11, const int32_t* params,
            const uint32_t* addColour, int32_t spare14, uint32_t colourKey);
// Slots 8..15: an empty dstRect returns 1, a missing surface 0; then the
// surfaces are locked and BLTblendScaled draws.
int BLTdrawScaled(int dstSurface, const Rect* dstRect, const Rect* dstClip,
                  const uint32_t* dstWeights, int srcSurface, const Rect* srcRect,
                  const Rect* srcClip, const uint32_t* srcWeights, int32_t param0,
                  int32_t spare10, int32_t spare11, const int32_t* params,
                  const uint32_t* addColour, int32_t spare14, uint32_t colourKey);

// The plain-buffer record of a kernel call: the arguments (null weights,
// parameters and add colour as zeros) and the draw settings of record; the
// planes are left empty for the caller to fill.
BlitInfo BLTinfoOf(const Sprite& record, const Rect* dstRect, const Rect* dstClip, const uint32_t* dstWeights,
                   const Rect* srcRect, const Rect* srcClip, const uint32_t* srcWeights, int32_t param0,
                   const int32_t* params, const uint32_t* addColour, uint32_t colourKey);
// Surface n looked up and locked as a plane; an empty plane when it has no
// entry or yields no pixels.
BlitPlane BLTplaneOf(int n);
// Both surfaces looked up (0 when either has no entry), then locked into
// info's planes, source first (0 when either yields no pixels).
int BLTlockPlanes(int dstSurface, int srcSurface, BlitInfo& info);

// Re-points BlendKernels and picks the best pixel loops; returns BLTcheckMMX().
int BLTinitTable();
// The table's words back to their start (between in-process runs).
void BLTreset();

// The kernel of every effect slot not built yet: draws nothing, returns 0.
int BLTunbuilt(int, const Rect*, const Rect*, const uint32_t*, int, const Rect*, const Rect*,
               const uint32_t*, int32_t, int32_t, int32_t, const int32_t*, const uint32_t*, int32_t,
               uint32_t);
// The effect modes (0..47) whose slot still holds BLTunbuilt, ascending.
std::vector<int> BLTunbuiltModes();
