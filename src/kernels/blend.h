// The plain sprite kernels: BLTdraw (unscaled: colour key, tone, alpha, add and
// subtract) and BLTdrawScaled (nearest-pixel zoom and mirroring), both with the
// BlendKernelFn call of kernel_table.h.
#pragma once

#include "kernels/kernel_table.h"

// Unscaled draw of srcRect at dstRect's top-left; 1 drawn or nothing to draw,
// 0 when a surface is missing or yields no pixels.
int BLTdraw(int dstSurface, const Rect* dstRect, const Rect* dstClip, const uint32_t* dstWeights,
            int srcSurface, const Rect* srcRect, const Rect* srcClip, const uint32_t* srcWeights,
            int32_t param0, int32_t spare10, int32_t spare11, const int32_t* params,
            const uint32_t* addColour, int32_t spare14, uint32_t colourKey);
// srcRect stretched onto dstRect (a backwards source edge mirrors); same results.
int BLTdrawScaled(int dstSurface, const Rect* dstRect, const Rect* dstClip,
                  const uint32_t* dstWeights, int srcSurface, const Rect* srcRect,
                  const Rect* srcClip, const uint32_t* srcWeights, int32_t param0,
                  int32_t spare10, int32_t spare11, const int32_t* params,
                  const uint32_t* addColour, int32_t spare14, uint32_t colourKey);
