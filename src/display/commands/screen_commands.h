// The remaining sprite and screen commands: copying a sprite's display fields
// to a sprite or to registers, the work and local registers, drawing a sprite
// now, the pixel hit test under the mouse, the compositor's screen-wide
// switches, the shake offset, the wait for a present and the tiled frame builder.
#pragma once

#include <cstdint>

#include "display/surface.h"

struct ArgCursor;

// The screen commands' words: the screen rectangle ScreenClip stores (no
// drawing uses it), the whole screen at start.
struct ScreenCommandState {
    Rect ScreenClipRect{0, 0, 800, 600};
    bool operator==(const ScreenCommandState&) const = default;
};
extern ScreenCommandState gScreenCommands;

// The pixel of sprite id's source under the mouse (0 outside the sprite, on a
// transparent pixel, or when the sprite or its source is missing).
uint32_t SPRpixelAtMouse(int id);
// Back to the start values (between in-process runs).
void SCRNreset();

namespace cmd {
void CCopy(ArgCursor* cursor);
void CCopyReg(ArgCursor* cursor);
void CWrk(ArgCursor* cursor);
void CLWrk(ArgCursor* cursor);
void CAdjMsg(ArgCursor* cursor);
void Write(ArgCursor* cursor);
void DispOff(ArgCursor* cursor);
void ScreenPos(ArgCursor* cursor);
void ScreenClip(ArgCursor* cursor);
void MChkChr(ArgCursor* cursor);
void RedrawWait(ArgCursor* cursor);
void OvlCtrl(ArgCursor* cursor);
void RedrawAll(ArgCursor* cursor);
void ForceNoDraw(ArgCursor* cursor);
void PartsBuilt(ArgCursor* cursor);
}  // namespace cmd
