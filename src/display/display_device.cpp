// The display device: the primary surface 1000 stands for the host screen
// (a present changes it and hands the host exactly the changed areas), the DIB
// pages 1001 and 1002, the bridge 1003, the mode table, the present with the
// shake offset and black margins, and the backup and restore of every surface
// around a display-mode change.
#include "display/display_device.h"


#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/compositor.h"
#include "display/picture_load.h"
#include "display/surface.h"

DisplayDeviceState gDisplay;
DisplayDeviceHooks DisplayHooks{};

namespace {

void addMode(int32_t width, int32_t height, int32_t bits) {
    if (width <= 0 || height <= 0) return;
    if (gDisplay.DisplayModeCount < 0) gDisplay.DisplayModeCount = 0;
    if (gDisplay.DisplayModeCount >= DisplayModeCapacity) return;
    gDisplay.DisplayModes[static_cast<size_t>(gDisplay.DisplayModeCount++)] = DisplayMode{width, height, 60, bits};
}

// The host shows every mode through a logical page of the screen size: the
// 800x600 page at 32 bits exists whatever the desktop lists, and the desktop
// mode itself.
void enumerateModes() {
    gDisplay.DisplayModeCount = -1;
    addMode(800, 600, 32);
    if (gDisplay.DesktopWidth != 800 || gDisplay.DesktopHeight != 600)
        addMode(gDisplay.DesktopWidth, gDisplay.DesktopHeight, 32);
}

int32_t setMode(int32_t width, int32_t height, int32_t bits) {
    for (const int32_t depth : {bits, 32, 24, 16, 15}) {
        const int32_t found = DXGLfindMode(width, height, depth);
        if (found >= 0) {
            gDisplay.DisplayDev.width = width;
            gDisplay.DisplayDev.height = height;
            gDisplay.DisplayDev.bits = bits;
            gDisplay.DisplayDev.modeIndex = found;
            return 1;
        }
    }
    return 0;
}

int32_t createPages(int32_t width, int32_t height) {
    DXGLreleaseSurf(BridgeSurface);
    DXGLreleaseSurf(BackPageSurface);
    DXGLreleaseSurf(PageSurface);
    if (!DXGLcreateSurf(PageSurface, width, height, SurfDib)) return 0;
    if (!DXGLcreateSurf(BackPageSurface, width, height, SurfDib)) return 0;
    if (gDisplay.DisplayDev.bridge && !DXGLcreateSurf(0x40000000u | BridgeSurface, width, height, SurfDirectDraw))
        return 0;
    return 1;
}

int32_t createPrimary(int32_t width, int32_t height) {
    // A flip chain would be tried only when the plain primary or the pages
    // fail; on the host that means no screen at all, so there is no second try.
    if (!HOSTvideoOpen(width, height)) return 0;
    if (!DXGLcreateSurf(PrimarySurface, width, height, SurfDirectDraw)) return 0;
    DXGLfillRect(PrimarySurface, nullptr, 0);
    gDisplay.DisplayDev.bridge = 1;
    return createPages(width, height);
}

void releaseAll() {
    for (int n = 0; n < DisplayShadowFirst; ++n) {
        // During a re-initialisation the records and backups of 0..999 stay;
        // their DirectDraw storage already went with the backup.
        if (!gDisplay.DisplayDev.reinit) DXGLreleaseSurf(n);
    }
    DXGLreleaseSurf(BridgeSurface);
    DXGLreleaseSurf(BackPageSurface);
    DXGLreleaseSurf(PageSurface);
    DXGLreleaseSurf(PrimarySurface);
    HOSTvideoClose();
    gDisplay.DisplayDev.created = 0;
}

// Copies rectangle `from` of surface src onto surface dst at `to` (same size,
// both inside their surfaces), as a plain DirectDraw Blt does.
void copyArea(int dst, const Rect& to, int src, const Rect& from) {
    const Surface* d = DXGLgetSurf(dst);
    const Surface* s = DXGLgetSurf(src);
    uint8_t* dp = DXGLlockSurf(dst, 1);
    const uint8_t* sp = DXGLlockSurf(src, 1);
    if (d && s && dp && sp) {
        const size_t bytes = static_cast<size_t>(from.right - from.left) * 4;
        for (int32_t y = 0; y < from.bottom - from.top; ++y)
            std::memcpy(dp + static_cast<ptrdiff_t>(to.top + y) * d->pitchBytes + static_cast<ptrdiff_t>(to.left) * 4,
                        sp + static_cast<ptrdiff_t>(from.top + y) * s->pitchBytes + static_cast<ptrdiff_t>(from.left) * 4,
                        bytes);
    }
    DXGLlockSurf(dst, 0);
    DXGLlockSurf(src, 0);
}

int32_t lost() {
    gDisplay.SurfaceLostFlag = 1;
    return 0;
}

Rect clampRect(int64_t l, int64_t t, int64_t r, int64_t b, int32_t w, int32_t h) {
    auto c = [](int64_t v, int32_t hi) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, hi)); };
    return Rect{c(l, w), c(t, h), c(r, w), c(b, h)};
}

bool isEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

int32_t DXGLfindMode(int32_t width, int32_t height, int32_t bits) {
    for (int32_t i = 0; i < gDisplay.DisplayModeCount; ++i) {
        const DisplayMode& m = gDisplay.DisplayModes[static_cast<size_t>(i)];
        if (m.width == width && m.height == height && m.bits == bits) return i;
    }
    return -2;
}

int32_t DXGLinit(int32_t window, int32_t width, int32_t height, int32_t bits, uint32_t deviceFlags) {
    releaseAll();
    const int32_t reinit = gDisplay.DisplayDev.reinit, backedUp = gDisplay.DisplayDev.backedUp;
    gDisplay.DisplayDev = DisplayDevice{};
    gDisplay.DisplayDev.reinit = reinit;
    gDisplay.DisplayDev.backedUp = backedUp;
    gDisplay.DisplayDev.window = window;
    gDisplay.DisplayDev.flags = deviceFlags & ~DeviceFlipChain;
    gDisplay.lastInit = DisplayInitArgs{window, width, height, bits, deviceFlags};
    if (width <= 0 || height <= 0) return 0;
    gDisplay.DisplayDev.created = 1;
    enumerateModes();
    if (!setMode(width, height, bits)) return 0;
    return createPrimary(width, height);
}

void DXGLrelease() {
    gDisplay.DisplayDev.reinit = 0;
    releaseAll();
}

int32_t DXGLbackupAll() {
    if (gDisplay.DisplayDev.backedUp) return 0;
    // The loader thread stays paused until everything is restored: a queued
    // load served meanwhile would write into blocks the backup frees.
    DXGLpauseLoader(1);
    for (int n = 0; n < DisplayShadowFirst; ++n) DXGLbackupSurf(n);
    for (int k = 0; k < DisplayShadowCount; ++k) {
        const int n = DisplayShadowFirst + k;
        Surface& shadow = gDisplay.shadows[static_cast<size_t>(k)];
        std::free(shadow.backup);
        shadow = Surface{};
        const bool kept = n == PageSurface || n >= PageAlias;
        if (!kept || !DXGLgetSurf(n)) continue;
        Surface* live = DXGLgetSurf(n);
        DXGLbackupSurf(n);
        shadow = *live;
        shadow.ddSurface = nullptr;  // the shadow owns nothing but its block
        shadow.bitmap = nullptr;
        shadow.cells = nullptr;
        shadow.cellFlags = 0;
        live->backup = nullptr;
    }
    gDisplay.DisplayDev.backedUp = 1;
    return 1;
}

int32_t DXGLreinit(int32_t window, int32_t width, int32_t height, int32_t bits, uint32_t deviceFlags) {
    if (!gDisplay.DisplayDev.backedUp) return 0;
    gDisplay.DisplayDev.reinit = 1;
    const int32_t ok = DXGLinit(window, width, height, bits, deviceFlags);
    if (DisplayHooks.restoreCamera) DisplayHooks.restoreCamera();
    gDisplay.DisplayDev.reinit = 0;
    return ok;
}

int32_t DXGLrestoreAll() {
    if (!gDisplay.DisplayDev.backedUp) return 0;
    for (int n = 0; n < DisplayShadowFirst; ++n) DXGLrestoreSurf(n);
    for (int k = 0; k < DisplayShadowCount; ++k) {
        Surface& shadow = gDisplay.shadows[static_cast<size_t>(k)];
        if (!shadow.backup) continue;
        Surface* live = DXGLgetSurf(DisplayShadowFirst + k);
        // A block of another size would be read past its end: it is dropped.
        if (live && live->width == shadow.width && live->height == shadow.height &&
            live->bytesPerPixel == shadow.bytesPerPixel && !live->backup) {
            live->backup = shadow.backup;
            shadow.backup = nullptr;
            DXGLrestoreSurf(DisplayShadowFirst + k);
        } else {
            std::free(shadow.backup);
            shadow.backup = nullptr;
        }
        shadow = Surface{};
    }
    gDisplay.DisplayDev.backedUp = 0;
    DXGLpauseLoader(0);
    return 1;
}

int32_t DXGLreset(int32_t window, int32_t width, int32_t height, int32_t bits, uint32_t deviceFlags) {
    DXGLbackupAll();
    DXGLreinit(window, width, height, bits, deviceFlags);
    DXGLrestoreAll();
    return 1;
}

int32_t DXGLpresent(int32_t pageIndex, const HostRect* rects, int32_t count) {
    if (gCompositor.MovieWindowVisible) return 0;
    const int page = PageSurface + pageIndex;
    if (pageIndex < 0 || pageIndex > 1 || !DXGLisSurf(PrimarySurface) || !DXGLisSurf(page) || !HOSTvideoIsOpen())
        return lost();
    DXGLlockSurf(PrimarySurface, 0);
    DXGLlockSurf(page, 0);
    const Surface* p = DXGLgetSurf(page);
    const int32_t w = p->width, h = p->height;
    Rect bound{};
    if (rects) {
        if (count <= 0) return 1;  // no rectangle: nothing to show
        bound = Rect{rects[0].left, rects[0].top, rects[0].right, rects[0].bottom};
        for (int32_t i = 1; i < count; ++i) {
            bound.left = std::min(bound.left, rects[i].left);
            bound.top = std::min(bound.top, rects[i].top);
            bound.right = std::max(bound.right, rects[i].right);
            bound.bottom = std::max(bound.bottom, rects[i].bottom);
        }
    }
    const Rect* u = rects ? &bound : nullptr;
    const int64_t dx = gCompositor.ShakeOffsetX, dy = gCompositor.ShakeOffsetY;
    // S on the page, D on the screen; both cut to the page so that any offset
    // leaves them inside it.
    Rect s = clampRect(dx < 0 ? -dx : 0, dy < 0 ? -dy : 0, dx >= 0 ? w - dx : w, dy >= 0 ? h - dy : h, w, h);
    Rect d = clampRect(int64_t{s.left} + dx, int64_t{s.top} + dy, int64_t{s.right} + dx, int64_t{s.bottom} + dy, w, h);
    std::vector<HostRect> changed;
    if (!isEmpty(s) && !isEmpty(d)) {
        if (u && (!DXGLclipRect(&d, &s, u) || !DXGLclipRect(&s, &d, u))) return 1;
        // Through the bridge: the whole page first, then S onto D.
        if (!DXGLisSurf(BridgeSurface)) return lost();
        DXGLlockSurf(BridgeSurface, 0);
        PixelView dc{};
        if (!DXGLgetDC(BridgeSurface, &dc)) return lost();
        const Surface* pg = DXGLgetSurf(page);
        for (int32_t y = 0; y < std::min(h, dc.height); ++y)
            std::memcpy(dc.pixels + static_cast<ptrdiff_t>(y) * dc.pitchBytes,
                        pg->pixels + static_cast<ptrdiff_t>(y) * pg->pitchBytes,
                        static_cast<size_t>(std::min(w, dc.width)) * 4);
        DXGLreleaseDC(BridgeSurface, &dc);
        HOSTvideoWaitVBlank();
        ++gDisplay.VerticalBlankWaits;
        copyArea(PrimarySurface, d, BridgeSurface, s);
        changed.push_back(HostRect{d.left, d.top, d.right, d.bottom});
    }
    // Black margins where the shifted page leaves the screen uncovered. An
    // empty strip skips only itself.
    std::vector<Rect> strips;
    const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const int64_t rowTop = dy > 0 ? dy : 0, rowBottom = dy >= 0 ? h : h + dy;
    const int64_t colLeft = dx > 0 ? dx : 0, colRight = dx >= 0 ? w : w + dx;
    if (dx != 0) strips.push_back(dx > 0 ? clampRect(0, rowTop, ax, rowBottom, w, h)
                                         : clampRect(w - ax, rowTop, w, rowBottom, w, h));
    if (dy != 0) strips.push_back(dy > 0 ? clampRect(colLeft, 0, colRight, ay, w, h)
                                         : clampRect(colLeft, h - ay, colRight, h, w, h));
    if (dx != 0 && dy != 0)
        strips.push_back(clampRect(dx > 0 ? 0 : w - ax, dy > 0 ? 0 : h - ay, dx > 0 ? ax : w, dy > 0 ? ay : h, w, h));
    for (Rect strip : strips) {
        if (isEmpty(strip)) continue;
        if (u && !DXGLclipRect(nullptr, &strip, u)) continue;
        DXGLfillRect(PrimarySurface, &strip, 0);
        changed.push_back(HostRect{strip.left, strip.top, strip.right, strip.bottom});
    }
    const Surface* primary = DXGLgetSurf(PrimarySurface);
    const uint8_t* pixels = DXGLlockSurf(PrimarySurface, 1);
    const bool shown = pixels && HOSTvideoPresentRects(reinterpret_cast<const uint32_t*>(pixels),
                                                       primary->pitchBytes / 4, changed);
    DXGLlockSurf(PrimarySurface, 0);
    return shown ? 1 : lost();
}

int32_t DXGLgetVidMem() { return 0; }
int32_t DXGLhookA() { return 1; }
int32_t DXGLhookB() {
    DXGLhookA();
    DXGLhookA();
    return 1;
}

void DXGLresetDevice() {
    for (Surface& shadow : gDisplay.shadows) std::free(shadow.backup);
    gDisplay = {};
}
