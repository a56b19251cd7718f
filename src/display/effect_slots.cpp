// The effect slots' adapters over surface indices.
#include "display/effect_slots.h"

#include "kernels/effect_half.h"
#include "text/shared/text_services.h"

// Draws the half-size effect for one call: the arguments and the current draw record are packed
// into a BlitInfo, TextScaleMode picks the road, and visibility is tested before a surface is
// locked.
int BLTfxHalf(int dstSurface, const Rect* dstRect, const Rect* dstClip, const uint32_t* dstWeights, int srcSurface,
              const Rect* srcRect, const Rect* srcClip, const uint32_t* srcWeights, int32_t param0, int32_t, int32_t,
              const int32_t* params, const uint32_t* addColour, int32_t, uint32_t colourKey) {
    if (!gKernelTable.CurrentDrawRecord || !dstRect || !srcRect) return 0;
    BlitInfo info = BLTinfoOf(*gKernelTable.CurrentDrawRecord, dstRect, dstClip, dstWeights, srcRect, srcClip,
                              srcWeights, param0, params, addColour, colourKey);
    const HalfRoad road = gTextServices.TextScaleMode != 0 ? HalfRoad::CopyQuarter : HalfRoad::Reduce;
    if (!BLThalfVisible(info, road)) return 1;
    // A failed lock is reported by road: 1 for Reduce, 0 for CopyQuarter.
    if (!BLTlockPlanes(dstSurface, srcSurface, info)) return road == HalfRoad::Reduce ? 1 : 0;
    return BLTblendHalf(info, road);
}
