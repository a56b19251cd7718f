// Sprite copy, work registers and screen command handlers.
#include "display/commands/screen_commands.h"

#include <algorithm>
#include <cstring>

#include "display/compositor.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "host/numeric.h"
#include "platform/frame_clock.h"
#include "platform/window/input.h"
#include "script/replay_guard.h"
#include "script/shared/registers.h"
#include "script/shared/value_op.h"
#include "script/vm.h"
#include "text/shared/text_services.h"

// Handlers take their arguments from the cursor in order, and many then return if the replay guard
// is set, so the arguments are consumed but the effect is left out. They change sprite records,
// registers, the VM's local registers and the compositor's screen-wide words, and leave the
// drawing to compositor and surface calls. SPRpixelAtMouse is the hit test behind MChkChr, and
// PartsBuilt blits its tiles straight to a surface.
ScreenCommandState gScreenCommands;

namespace {

constexpr int ScriptSpriteCount = 1500;
constexpr int CopiedWords = 34;
// The copied field set: words 0..22 and 28..38 of the record.
constexpr size_t FirstRunBytes = 23 * 4;
constexpr size_t SecondRunOffset = 28 * 4;
constexpr size_t SecondRunBytes = 11 * 4;
// 23 + 11 = 34. CCopy works by these byte runs and CCopyReg by the word count, so the check keeps
// the two in step.
static_assert(FirstRunBytes / 4 + SecondRunBytes / 4 == CopiedWords);

// The fallback is the result whenever VMargInt writes nothing.
int32_t argInt(ArgCursor* cursor, int32_t fallback = 0) {
    int32_t value = fallback;
    VMargInt(cursor, &value);
    return value;
}

// Maps a packed index of 0 to 33 to a byte offset in the record: 22 gives 88, 23 jumps over words
// 23 to 27 to 112, and 33 gives 152.
int32_t copiedWord(const Sprite& s, int i) {
    const size_t offset = i < 23 ? static_cast<size_t>(i) * 4 : SecondRunOffset + static_cast<size_t>(i - 23) * 4;
    int32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(&s) + offset, 4);
    return word;
}

// The register op shared by CWrk and CLWrk.
void registerOp(int32_t& cell, int32_t value, int32_t op) {
    // When VALapply returns false, the value is taken as a register number and the cell is stored
    // there; a negative value stores nothing.
    if (!VALapply(cell, value, op, Divide35::Unsigned) && value >= 0) REGset(value, cell);
}

}  // namespace

void SCRNreset() { gScreenCommands = {}; }

// Works back from the screen: it finds the rectangle the sprite covers, maps the mouse through the
// zoom to one source pixel and reads that pixel. The first test that fails returns 0.
uint32_t SPRpixelAtMouse(int id) {
    // DrawingPage is an alias; adding the current page index gives the id of the real page record.
    if (id == DrawingPage) id = DrawingPage + gSurfaces.CurrentPageIndex;
    const Sprite* s = SPRget(id);
    if (!s) return 0;
    const Surface* src = DXGLgetSurf(s->source);
    if (!src) return 0;
    const int32_t mx = gInput.OPinput.mouseX, my = gInput.OPinput.mouseY;
    if (mx < 0 || mx > 799 || my < 0 || my > 599) return 0;
    const double zx = s->zoomX, zy = s->zoomY;
    // The scaled origin lies on the sprite's position. With x = 100, originX = 10, srcW = 40 and
    // zoomX = 2, ox is 20, left is 80 and right is 100 - (10 - 40) * 2 = 160.
    const int32_t ox = truncToInt(s->originX * zx), oy = truncToInt(s->originY * zy);
    const int64_t left = int64_t{s->x} - ox, top = int64_t{s->y} - oy;
    const int64_t right = int64_t{s->x} - truncToInt((static_cast<double>(s->originX) - s->srcW) * zx);
    const int64_t bottom = int64_t{s->y} - truncToInt((static_cast<double>(s->originY) - s->srcH) * zy);
    // Right and bottom edges are outside. A zoom of 0 makes the rectangle empty, so it returns
    // here before the divisions below.
    if (mx < left || mx >= right || my < top || my >= bottom) return 0;
    // In the example above, mouse x 100 gives (100 - 100 + 20) / 2 = 10, the origin column, to
    // which srcX is added.
    const int64_t sx = int64_t{truncToInt((static_cast<double>(mx) - s->x + ox) / zx)} + s->srcX;
    const int64_t sy = int64_t{truncToInt((static_cast<double>(my) - s->y + oy) / zy)} + s->srcY;
    // A source rectangle reaching past the surface reads nothing there.
    if (sx < 0 || sy < 0 || sx >= src->width || sy >= src->height) return 0;
    const uint8_t* pixels = DXGLlockSurf(s->source, 1);
    if (!pixels) return 0;
    const uint8_t* p = pixels + sy * src->pitchBytes + sx * src->bytesPerPixel;
    // Stays 0 for other pixel sizes. The 24-bit case sets the top byte to 0xFF so that the pixel
    // passes the alpha test at the end.
    uint32_t pixel = 0;
    if (src->bytesPerPixel == 4)
        pixel = static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    else if (src->bytesPerPixel == 3)
        pixel = 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    else if (src->bytesPerPixel == 2)
        pixel = static_cast<uint32_t>(p[0]) | p[1] << 8;
    const bool ignoreAlpha = (s->drawFlags & 2u) != 0;
    // Subtracting the key makes a pixel equal to it return 0, a miss; other pixels return the
    // difference, not their colour.
    if (ignoreAlpha) return s->colourKey == NoColourKey ? pixel : pixel - s->colourKey;
    return (pixel >> 24) != 0 ? pixel : 0;
}

void cmd::CCopy(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor, -1);
    const int32_t src = argInt(cursor, -1);
    Sprite* d = SPRget(dst);
    const Sprite* s = SPRget(src);
    // A sprite copied onto itself is refused, as memcpy must not get overlapping ranges.
    if (!d || !s || d == s) return;
    auto* to = reinterpret_cast<uint8_t*>(d);
    const auto* from = reinterpret_cast<const uint8_t*>(s);
    // Words 23 to 27, between the two runs, stay the destination's own.
    std::memcpy(to, from, FirstRunBytes);
    std::memcpy(to + SecondRunOffset, from + SecondRunOffset, SecondRunBytes);
}

void cmd::CCopyReg(ArgCursor* cursor) {
    const int32_t reg = argInt(cursor, -1);
    const int32_t id = argInt(cursor, -1);
    const Sprite* s = SPRget(id);
    if (!s) return;
    // Fills reg to reg + 33 without gaps, so record word 28 lands in reg + 23.
    for (int i = 0; i < CopiedWords; ++i) REGset(wrapAdd(reg, i), copiedWord(*s, i));
}

void cmd::CWrk(ArgCursor* cursor) {
    int32_t id = argInt(cursor, -1);
    const int32_t n = argInt(cursor, -1);
    const int32_t value = argInt(cursor);
    const int32_t op = argInt(cursor);
    if (SCRreplayGuard()) return;
    // A negative id means the running thread's own sprite.
    if (id < 0) id = gVm.RunningThread;
    Sprite* s = id <= MainContextId ? SPRget(id) : nullptr;
    if (!s || n < 0 || n > 3) return;
    registerOp(s->work[static_cast<size_t>(n)], value, op);
}

void cmd::CLWrk(ArgCursor* cursor) {
    int32_t id = argInt(cursor, -1);
    const int32_t n = argInt(cursor, -1);
    const int32_t value = argInt(cursor);
    const int32_t op = argInt(cursor);
    if (SCRreplayGuard()) return;
    if (id < 0) id = gVm.RunningThread;
    // Checked after the substitution, since RunningThread itself must also be in range before it
    // is used in the index.
    if (id < 0 || id > MainContextId || n < 0 || n >= LocalRegisterCount) return;
    // The table is flat, with LocalRegisterCount cells in a row for each thread.
    registerOp(gVm.LocalRegister[static_cast<size_t>(id) * LocalRegisterCount + static_cast<size_t>(n)], value, op);
}

void cmd::CAdjMsg(ArgCursor* cursor) {
    const int32_t id = argInt(cursor, -1);
    const int32_t x = argInt(cursor);
    const int32_t y = argInt(cursor);
    if (SCRreplayGuard()) return;
    Sprite* s = SPRget(id);
    if (!s) return;
    const int32_t k = gTextServices.TextScaleMode != 0 ? 1 : 2;
    s->srcX = wrapAdd(wrapMul(wrapSub(s->srcX, x), k), x);
    // Scales the source position about (x, y): with k = 2, srcX 30 and x 10 give (30 - 10) * 2 +
    // 10 = 50, while k = 1 leaves it alone. Width and height double in both cases.
    s->srcY = wrapAdd(wrapMul(wrapSub(s->srcY, y), k), y);
    s->srcW = wrapMul(s->srcW, 2);
    s->srcH = wrapMul(s->srcH, 2);
}

void cmd::Write(ArgCursor* cursor) {
    const int32_t surf = argInt(cursor);
    const int32_t id = argInt(cursor, -1);
    if (SCRreplayGuard()) return;
    CMPdrawSprite(surf, id, nullptr);
}

void cmd::DispOff(ArgCursor*) {
    if (SCRreplayGuard()) return;
    // Stops at 1499, so the main context's record keeps its visibility.
    for (int id = 0; id < ScriptSpriteCount; ++id)
        if (Sprite* s = SPRget(id)) {
            s->visible = 0;
            s->dirty = 1;
        }
    DXGLfillRect(PageSurface, nullptr, 0);
}

void cmd::ScreenPos(ArgCursor* cursor) {
    const int32_t x = argInt(cursor);
    const int32_t y = argInt(cursor);
    if (SCRreplayGuard()) return;
    gCompositor.ShakeOffsetX = x;
    gCompositor.ShakeOffsetY = y;
}

void cmd::ScreenClip(ArgCursor* cursor) {
    Rect rect{};
    rect.left = argInt(cursor);
    rect.top = argInt(cursor);
    rect.right = argInt(cursor);
    rect.bottom = argInt(cursor);
    if (SCRreplayGuard()) return;
    gScreenCommands.ScreenClipRect = rect;
}

void cmd::MChkChr(ArgCursor* cursor) {
    const int32_t reg = argInt(cursor, -1);
    const int32_t id = argInt(cursor, -1);
    if (SCRreplayGuard()) return;
    // The bits are stored unchanged, so an opaque pixel reads as a negative number; scripts should
    // compare with 0.
    REGset(reg, static_cast<int32_t>(SPRpixelAtMouse(id)));
}

void cmd::RedrawWait(ArgCursor*) {
    if (SCRreplayGuard()) return;
    // Waits only while nothing has been presented; otherwise the command passes at once.
    if (gFrameClock.PresentedFlag == 0) gVm.VmStatus |= StatusWait;
}

void cmd::OvlCtrl(ArgCursor* cursor) {
    const int32_t on = argInt(cursor);
    // The argument is inverted: 0 gives mode 1, and other values give 0.
    gCompositor.OverlayMode = on == 0 ? 1 : 0;
    gCompositor.FullRedraw = 1;
}

void cmd::RedrawAll(ArgCursor*) { gCompositor.FullRedraw = 1; }

void cmd::ForceNoDraw(ArgCursor* cursor) { gCompositor.MovieWindowVisible = argInt(cursor); }

// Builds a frame from a 4 by 4 scheme of tiles, where mask bit 15 is the top left and bit 0 the
// bottom right. The present tiles lie side by side in the source from (sx, sy), in that order, and
// absent ones take no room there.
void cmd::PartsBuilt(ArgCursor* cursor) {
    int32_t v[11] = {};
    for (int32_t& value : v) value = argInt(cursor);
    const int32_t dst = v[0], dx = v[1], dy = v[2], src = v[3], sx = v[4], sy = v[5], tw = v[6], th = v[7];
    const auto mask = static_cast<uint32_t>(v[8]) & 0xFFFFu;
    const Surface* d = DXGLgetSurf(DXGLresolveAlias(dst));
    if (!d || !DXGLgetSurf(DXGLresolveAlias(src))) return;
    // More repeats than the destination has pixels only draw off it; the
    // bound also ends the loops for any count a script gives.
    const int32_t cols = std::clamp(v[9], -2, d->width), rows = std::clamp(v[10], -2, d->height);
    auto present = [&](int t) { return (mask >> (15 - t)) & 1u; };
    // Mask 0x9000 has tiles 0 and 3, so slot(3) is 1 and tile 3 is read at sx + tw.
    auto slot = [&](int t) {  // how many present tiles come before tile t
        int k = 0;
        for (int i = 0; i < t; ++i) k += static_cast<int>(present(i));
        return k;
    };
    int32_t y = dy;
    for (int32_t r = 0; r <= rows + 2; ++r) {
        const int g = r == 0 ? 0 : r == 1 ? 4 : r < rows + 2 ? 8 : 12;
        // A row with none of its four bits set is skipped without moving y, so it takes no height.
        if (!((mask >> (12 - g)) & 0xFu)) continue;
        int32_t x = dx;
        // The third tile repeats cols times: cols = 3 draws tiles 0, 1, 2, 2, 2, 3 of the row, and
        // cols = 0 draws 0, 1, 3. At -2, the lower clamp, only the first column is left.
        for (int32_t c = 0; c <= cols + 2; ++c) {
            const int t = g + (c == 0 ? 0 : c == 1 ? 1 : c < cols + 2 ? 2 : 3);
            // An absent tile does not move x, so its neighbours close up.
            if (!present(t)) continue;
            const int32_t left = wrapAdd(sx, wrapMul(slot(t), tw));
            const Rect from{left, sy, wrapAdd(left, tw), wrapAdd(sy, th)};
            const Rect to{x, y, wrapAdd(x, tw), wrapAdd(y, th)};
            DXGLbltRaw(src, &from, dst, &to, NoColourKey);
            x = wrapAdd(x, tw);
        }
        y = wrapAdd(y, th);
    }
}
