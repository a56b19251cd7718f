// The kernel table and its slot map, the draw records, the adapters of the
// plain sprite slots over surface indices, and the list of effect slots whose
// kernels are not built yet.
#include "display/kernel_table.h"

#include "display/effect_slots.h"
#include "kernels/blend.h"
#include "kernels/cpu_simd.h"

namespace {

// Effect modes with a kernel of their own; until each is built its slot holds
// BLTunbuilt. Every other effect mode draws through BLTdraw.
constexpr int OwnKernelModes[] = {0, 1, 2, 3, 6, 7, 15, 17, 18, 19, 20, 21, 22, 23, 29, 34, 35};
constexpr int HalfSizeMode = 17;

// Later passes overwrite earlier ones, so their order matters. Mode 17 is also in OwnKernelModes,
// so its adapter has to be set after that loop or slot 32 + 17 = 49 would end up with BLTunbuilt.
// No slot is left null.
constexpr std::array<BlendKernelFn, KernelSlotCount> makeTable() {
    std::array<BlendKernelFn, KernelSlotCount> table{};
    for (int slot = 0; slot < KernelSlotCount; ++slot) table[slot] = &BLTdraw;
    for (int slot = SlotScaled; slot < 2 * SlotScaled; ++slot) table[slot] = &BLTdrawScaled;
    for (int mode : OwnKernelModes) table[EffectSlotBase + mode] = &BLTunbuilt;
    table[EffectSlotBase + HalfSizeMode] = &BLTfxHalf;
    return table;
}

BlitRect blitRectOf(const Rect& r) { return BlitRect{r.left, r.top, r.right, r.bottom}; }

// A non-null v must point to at least four values.
std::array<uint32_t, 4> fourOf(const uint32_t* v) {
    return v ? std::array<uint32_t, 4>{v[0], v[1], v[2], v[3]} : std::array<uint32_t, 4>{};
}

}  // namespace

// makeTable can be evaluated at compile time, so the table is complete before any run-time
// initialiser could index it.
const std::array<BlendKernelFn, KernelSlotCount> BlendKernelTable = makeTable();
KernelTableState gKernelTable;

BlitInfo BLTinfoOf(const Sprite& record, const Rect* dstRect, const Rect* dstClip, const uint32_t* dstWeights,
                   const Rect* srcRect, const Rect* srcClip, const uint32_t* srcWeights, int32_t param0,
                   const int32_t* params, const uint32_t* addColour, uint32_t colourKey) {
    BlitInfo info{};
    if (dstRect) info.dstRect = blitRectOf(*dstRect);
    if (srcRect) info.srcRect = blitRectOf(*srcRect);
    // The flag tells a missing clip from one that is merely an empty rectangle.
    if (dstClip) info.dstClip = blitRectOf(*dstClip), info.hasDstClip = true;
    if (srcClip) info.srcClip = blitRectOf(*srcClip), info.hasSrcClip = true;
    info.dstWeights = fourOf(dstWeights);
    info.srcWeights = fourOf(srcWeights);
    info.param0 = param0;
    // A non-null params must hold BlitParamCount values, because all of them are copied whichever
    // the kernel uses.
    if (params)
        for (int i = 0; i < BlitParamCount; ++i) info.params[static_cast<size_t>(i)] = params[i];
    info.addColour = fourOf(addColour);
    info.colourKey = colourKey;
    // Only bit 1 of drawFlags is passed on, as a bool: the plain record's 0x10003 has it set and
    // gives true.
    info.draw = BlitDraw{record.alpha, record.toneLevel, record.alphaMode, (record.drawFlags & 2u) != 0};
    return info;
}

BlitPlane BLTplaneOf(int n) {
    // The lookup guards the lock, so a number without an entry is never locked, and s is read only
    // when it is not null.
    const Surface* s = DXGLgetSurf(n);
    uint8_t* pixels = s ? DXGLlockSurf(n, 1) : nullptr;
    if (!pixels) return BlitPlane{};
    return BlitPlane{pixels, s->pitchBytes, s->width, s->height};
}

int BLTlockPlanes(int dstSurface, int srcSurface, BlitInfo& info) {
    // Both lookups come before either lock, so a missing destination is found while the source is
    // still unlocked.
    if (!DXGLgetSurf(srcSurface) || !DXGLgetSurf(dstSurface)) return 0;
    info.src = BLTplaneOf(srcSurface);
    info.dst = BLTplaneOf(dstSurface);
    return info.src.pixels && info.dst.pixels ? 1 : 0;
}

int BLTdraw(int dstSurface, const Rect* dstRect, const Rect* dstClip, const uint32_t* dstWeights, int srcSurface,
            const Rect* srcRect, const Rect* srcClip, const uint32_t* srcWeights, int32_t param0, int32_t, int32_t,
            const int32_t* params, const uint32_t* addColour, int32_t, uint32_t colourKey) {
    if (!gKernelTable.CurrentDrawRecord || !dstRect || !srcRect) return 0;
    BlitInfo info = BLTinfoOf(*gKernelTable.CurrentDrawRecord, dstRect, dstClip, dstWeights, srcRect, srcClip,
                              srcWeights, param0, params, addColour, colourKey);
    BlitRect s{}, d{};
    // Only the yes or no is used here; the rectangles returned in s and d are dropped, and
    // BLTblend is handed info.
    if (!BLTclipUnscaled(info, s, d)) return 1;
    if (!BLTlockPlanes(dstSurface, srcSurface, info)) return 0;
    return BLTblend(info);
}

int BLTdrawScaled(int dstSurface, const Rect* dstRect, const Rect* dstClip, const uint32_t* dstWeights,
                  int srcSurface, const Rect* srcRect, const Rect* srcClip, const uint32_t* srcWeights, int32_t param0,
                  int32_t, int32_t, const int32_t* params, const uint32_t* addColour, int32_t, uint32_t colourKey) {
    if (!gKernelTable.CurrentDrawRecord || !dstRect || !srcRect) return 0;
    // This emptiness test looks at the destination alone and before any clip; the clips travel on
    // in info to BLTblendScaled.
    if (dstRect->right <= dstRect->left || dstRect->bottom <= dstRect->top) return 1;
    BlitInfo info = BLTinfoOf(*gKernelTable.CurrentDrawRecord, dstRect, dstClip, dstWeights, srcRect, srcClip,
                              srcWeights, param0, params, addColour, colourKey);
    if (!BLTlockPlanes(dstSurface, srcSurface, info)) return 0;
    return BLTblendScaled(info);
}

// A fresh state brings back the member initialisers, so CurrentDrawRecord is null again and the
// drawing adapters return 0 until a caller sets it.
void BLTreset() { gKernelTable = {}; }

// Unlike BLTreset, this leaves CurrentDrawRecord and DefaultDrawRecord as they are.
int BLTinitTable() {
    gKernelTable.BlendKernels = BlendKernelTable.data();
    BLTsetIsa(BLTbestIsa());
    return BLTcheckMMX();
}

// Having the full kernel signature lets callers index any slot without a null test; the 0 is the
// same answer the adapters give for a null draw record.
int BLTunbuilt(int, const Rect*, const Rect*, const uint32_t*, int, const Rect*, const Rect*, const uint32_t*, int32_t,
               int32_t, int32_t, const int32_t*, const uint32_t*, int32_t, uint32_t) {
    return 0;
}

std::vector<int> BLTunbuiltModes() {
    std::vector<int> modes;
    // Reads the constant table rather than the BlendKernels pointer, so re-pointing that would not
    // change the list. Of the 17 modes in OwnKernelModes, 16 are returned, since mode 17 has its
    // adapter.
    for (int mode = 0; mode < EffectModeCount; ++mode)
        if (BlendKernelTable[EffectSlotBase + mode] == &BLTunbuilt) modes.push_back(mode);
    return modes;
}
