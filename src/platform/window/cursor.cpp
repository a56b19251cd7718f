// The software cursor pass: last tick's cursor images are taken off the page
// (their saved areas copied back), then the wait icon of the first message
// window whose click wait has started and the mouse cursor are drawn from the sheet.
#include "platform/window/cursor.h"

#include "platform/window/input.h"
#include "platform/window/os_cursor.h"

#include "display/compositor.h"
#include "display/sprite.h"
#include "host/numeric.h"
#include "platform/frame_clock.h"
#include "text/shared/text_services.h"

CursorState gCursor;

namespace {

bool sheetsExist() { return DXGLgetSurf(CursorSheetSurface) && DXGLgetSurf(CursorSaveSurface); }

// Saves the page under the frame's screen rectangle and draws the frame there.
void drawCursor(CursorRecord& r, const CursorFrame& f, int32_t x, int32_t y) {
    r.sheet = CursorSheetSurface;
    r.sheetRect = Rect{f.x, f.y, wrapAdd(f.x, f.w), wrapAdd(f.y, f.h)};
    r.saveSurface = CursorSaveSurface;  // 999 mirrors the sheet's layout
    r.saveRect = r.sheetRect;
    r.page = PageAlias;
    const int32_t left = wrapSub(x, f.hotX), top = wrapSub(y, f.hotY);
    r.screenRect = Rect{left, top, wrapAdd(left, f.w), wrapAdd(top, f.h)};
    DXGLblt(r.page, &r.screenRect, r.saveSurface, &r.saveRect, NoColourKey);
    DXGLblt(r.sheet, &r.sheetRect, r.page, &r.screenRect, CursorSheetKey);
    CMPaddDirtyRect(r.screenRect);
}

}  // namespace

int32_t CURanimate(int32_t shape, int32_t frames) {
    if (shape < 0 || shape >= CursorShapeCount) return 0;
    CursorAnimState& a = gCursor.CursorAnim[static_cast<size_t>(shape)];
    a.frame &= CursorFrameCount - 1;
    a.time = wrapAdd(a.time, frames);
    // One pass over the shape's frames at most: frames of no (or negative)
    // duration would otherwise never let the loop end.
    for (int step = 0; step < CursorFrameCount; ++step) {
        const CursorFrame& f = gCursor.CursorAnimTable[static_cast<size_t>(shape)][static_cast<size_t>(a.frame)];
        if (f.duration > a.time) break;
        a.time = wrapSub(a.time, f.duration);
        a.frame = wrapAdd(wrapAdd(a.frame, f.next), 1) & (CursorFrameCount - 1);
    }
    return a.frame;
}

int32_t CURdraw(uint32_t reset) {
    if (!gCompositor.MovieWindowVisible) {
        for (CursorRecord& r : gCursor.CursorRecords) {
            if (!r.saveSurface) continue;
            if (!reset) {
                DXGLblt(r.saveSurface, &r.saveRect, r.page, &r.screenRect, NoColourKey);
                CMPaddDirtyRect(r.screenRect);
            }
            r.saveSurface = 0;
        }
    }
    bool drawn = false;
    for (const MessageWindow& w : gTextServices.MessageWindows) {
        if (!w.clickWaitStarted) continue;
        if ((gTextServices.CursorHide & CursorHideWaitIcon) == 0 && gTextServices.MsgHideState == 0 && sheetsExist()) {
            const int64_t slot = int64_t{1} + w.waitIconKind;
            if (slot >= 0 && slot < CursorShapeCount) {
                const int32_t shape = gCursor.CursorShape[static_cast<size_t>(slot)];
                if (shape >= 0 && shape < CursorShapeCount) {
                    const int32_t frame = CURanimate(shape, gFrameClock.TickFrameCount);
                    drawCursor(gCursor.CursorRecords[CursorWaitIcon],
                               gCursor.CursorAnimTable[static_cast<size_t>(shape)][static_cast<size_t>(frame)],
                               w.waitIconX, w.waitIconY);
                    drawn = true;
                }
            }
        }
        break;  // only the first window that shows an icon is looked at
    }
    if (gOsCursor.OsCursor) {
        INPupdateCursor(0);
    } else if (!gCompositor.MovieWindowVisible) {
        const bool wanted = gCursor.CursorVisibility.forced ||
            (gCursor.CursorVisibility.shown && (gTextServices.CursorHide & CursorHideMouse) == 0 &&
             (gTextServices.MsgHideState & 0xFF) == 0);
        const int32_t shape = gCursor.CursorShape[0];
        if (wanted && sheetsExist() && shape >= 0 && shape < CursorShapeCount) {
            const int32_t frame = CURanimate(shape, gFrameClock.TickFrameCount);
            drawCursor(gCursor.CursorRecords[CursorMouse],
                       gCursor.CursorAnimTable[static_cast<size_t>(shape)][static_cast<size_t>(frame)],
                       gInput.MousePos.x, gInput.MousePos.y);
            drawn = true;
        }
    }
    if (!drawn) {
        // The last image is painted over by a full redraw; the shell clears
        // FullRedraw after this tick's present, so the request is kept.
        if (gCursor.CursorDrawnLastTick) gCompositor.FullRedraw = gCompositor.FullRedrawNextTick = 1;
        gCursor.CursorDrawnLastTick = 0;
        return 0;
    }
    gCursor.CursorDrawnLastTick = 1;
    return 1;
}

void CURreset() { gCursor = {}; }
