// The half-size effect on plain buffers: the source rectangle drawn at half
// its width and height at the destination rectangle's left and top. Reducing,
// each destination pixel is the mean of a 2 by 2 source block taken opaque,
// keyed pixels replaced by the destination pixel; this is how text drawn at
// double size is smoothed. Copying (text drawn at normal size), the top-left
// quarter of the source is drawn unreduced by BLTblend.
#pragma once

#include "kernels/blit_info.h"

// Which way the half-size effect draws; the text layer's scale word decides.
enum class HalfRoad { Reduce, CopyQuarter };

// Whether the call leaves anything to draw on that road: the rectangles of
// both roads halved and clipped as that road clips them. Reducing, srcClip is
// applied in source coordinates (whole 2 by 2 blocks inside it), then
// dstClip, then each plane's bounds that has pixels, so the reduction never
// reads or writes outside its planes.
bool BLThalfVisible(const BlitInfo& info, HalfRoad road);
// Draws on that road. Reads dst, src, dstRect (left and top), srcRect, the
// clips and colourKey; copying also addColour and draw. Reducing: 1, also when
// a plane has no pixels (nothing is drawn then); copying: BLTblend's result.
int BLTblendHalf(const BlitInfo& info, HalfRoad road);
