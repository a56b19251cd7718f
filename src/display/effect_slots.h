// The adapters of the effect slots that have kernels of their own: each turns
// the fifteen-argument call into the plain-buffer record of
// kernels/blit_info.h (the draw settings of CurrentDrawRecord, what the
// kernel reads beyond the call resolved here), decides whether anything is
// left to draw before the surfaces are looked up, locks them and runs its
// kernel. A null CurrentDrawRecord draws nothing and returns 0.
#pragma once

#include "display/kernel_table.h"

// Effect mode 17, the half-size effect: while TextScaleMode is 0 the source
// rectangle reduced 2:1 (a missing surface then draws nothing and returns
// 1); otherwise its top-left quarter drawn unreduced as BLTdraw draws it.
int BLTfxHalf(int dstSurface, const Rect* dstRect, const Rect* dstClip, const uint32_t* dstWeights, int srcSurface,
              const Rect* srcRect, const Rect* srcClip, const uint32_t* srcWeights, int32_t param0, int32_t spare10,
              int32_t spare11, const int32_t* params, const uint32_t* addColour, int32_t spare14, uint32_t colourKey);
