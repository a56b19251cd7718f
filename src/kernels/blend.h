// The plain sprite kernels on plain buffers: BLTblend (unscaled: colour key,
// tone, per-pixel alpha, blend, add and subtract) and BLTblendScaled
// (nearest-pixel zoom and mirroring). Every draw gives the bytes of drawing
// rows top to bottom and pixels left to right, each pixel read when it is
// reached, so a draw within one surface gives the same bytes on every
// instruction set.
#pragma once

#include "kernels/blit_info.h"

// Draws srcRect at dstRect's left and top, clipped by BLTclipUnscaled. Reads
// dst, src, dstRect (left, top), srcRect, the clips, addColour, colourKey and
// draw. 1 drawn or nothing to draw; 0 when a plane has no pixels.
int BLTblend(const BlitInfo& info);
// Stretches srcRect onto dstRect with 16.16 steps; a source edge running
// backwards mirrors. Every destination pixel is clipped by dstClip (when
// given) and the destination plane; samples outside the source plane are
// skipped. Reads dst, src, dstRect, srcRect, dstClip, addColour, colourKey and
// draw. 1 drawn or nothing to draw; 0 when a plane has no pixels.
int BLTblendScaled(const BlitInfo& info);
