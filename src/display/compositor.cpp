// The draw list, the base and overlay passes with the background keepers, the
// dirty-rectangle collection and CMPdrawSprite, the one routine that turns a
// sprite's display fields into a kernel call.
#include "display/compositor.h"

#include <algorithm>
#include <cmath>

#include "display/sprite.h"
#include "host/numeric.h"
#include "display/effect_params.h"
#include "display/kernel_table.h"

// Decides which sprites are drawn in a tick, in what order and by which kernel. LAYbuildDrawList
// collects ids into gCompositor, LAYsortDrawList orders them by priority, CMPdrawBase and
// CMPdrawOverlays draw from the list, and CMPclearDirty comes last because the dirty flags steer
// the steps before it. Sorting needs a freshly built list, as it looks records up without a null
// check. Both passes end in CMPdrawSprite, which leaves its rectangle in LastDrawRect for the
// overlay pass to collect. While the movie window is visible, these steps do no drawing.
CompositorState gCompositor;

namespace {

constexpr int64_t kCoordLimit = int64_t{1} << 30;  // rectangles beyond this are not drawn

// With a non-zero OverlayMode, overlay sprites join the base pass and CMPdrawOverlays does
// nothing; keepers are then not listed at all.
bool baseEligible(const Sprite& s) {
    return s.overlayMode == OverlayBase || (s.overlayMode == OverlaySprite && gCompositor.OverlayMode != 0);
}

// The range test comes first because shifting a 32-bit value by 32 or more is undefined. Mask 5
// admits modes 0 and 2.
bool modeInMask(int32_t mode, uint32_t mask) { return mode >= 0 && mode < 32 && ((mask >> mode) & 1u); }

// Sprite ids of the listed sprites of one overlay mode, with their records.
template <typename Fn>
void forListed(int32_t mode, Fn&& fn) {
    // Visits in draw-list order and hands out the live record, so the callback's changes stay in
    // the sprite.
    for (int32_t i = 0; i < gCompositor.DrawListCount; ++i) {
        const int32_t id = gCompositor.DrawList[static_cast<size_t>(i)];
        Sprite* s = SPRget(id);
        if (s && s->overlayMode == mode) fn(id, *s);
    }
}

bool inLimits(int64_t v) { return v >= -kCoordLimit && v <= kCoordLimit; }

// One axis of a zoomed or mirrored sprite: source and destination edges.
void zoomAxis(int32_t src, int32_t size, int32_t origin, int32_t pos, double zoom, int64_t& srcLo,
              int64_t& srcHi, int64_t& dstLo, int64_t& dstHi) {
    if (zoom >= 0.0) {
        srcLo = src;
        srcHi = int64_t{src} + size;
        // Origin and size are truncated separately, so the drawn size does not depend on the
        // position. With src 10, size 40, origin 20, pos 100 and zoom 2, the source is 10 to 50
        // and the destination 60 to 140.
        dstLo = int64_t{pos} - truncToInt(static_cast<double>(origin) * zoom);
        dstHi = dstLo + truncToInt(static_cast<double>(size) * zoom);
    } else {
        // Mirrored: the source is read from its right edge leftwards, and the
        // origin is measured from that edge.
        srcLo = int64_t{src} + size - 1;
        // The source edges run downwards while the destination still runs upwards. With src 10,
        // size 40, origin 20, pos 100 and zoom -1, the source goes from 49 to 9 and the
        // destination from 79 to 119.
        srcHi = srcLo - size;
        dstLo = int64_t{truncToInt((static_cast<double>(size) - origin) * zoom)} + pos - 1;
        dstHi = dstLo - truncToInt(static_cast<double>(size) * zoom);
    }
}

uint32_t toneOf(int64_t weight, int32_t tone) { return static_cast<uint32_t>(weight * tone / 255); }

}  // namespace

void LAYresetFrame() { gCompositor = {}; }

void LAYbuildDrawList() {
    gCompositor.DrawListCount = gCompositor.DrawListOverlayCount = 0;
    // Stands before the movie check, so a pending request becomes FullRedraw even in a tick that
    // lists nothing.
    if (gCompositor.FullRedrawNextTick) {
        gCompositor.FullRedraw = 1;
        gCompositor.FullRedrawNextTick = 0;
    }
    if (gCompositor.MovieWindowVisible) return;
    // The group bits must be complete before listing starts, because a sprite may depend on one
    // with a higher id. A dirty sprite with groupOut 2 brings in a clean one with groupIn 6. This
    // goes one step only: a sprite brought in that way does not add its own groupOut.
    uint32_t groups = 0;
    for (int32_t id = 0; id < DrawListCapacity; ++id) {
        const Sprite* s = gSprites.SpriteTable[static_cast<size_t>(id)];
        if (s && baseEligible(*s) && (s->dirty || gCompositor.FullRedraw)) groups |= s->groupOut;
    }
    for (int32_t id = 0; id < DrawListCapacity; ++id) {
        const Sprite* s = gSprites.SpriteTable[static_cast<size_t>(id)];
        if (!s) continue;
        // Overlay sprites and keepers are listed even when clean, since the overlay pass has to
        // look at all of them. They are counted apart so that CMPdrawBase can tell whether base
        // sprites are left.
        if (gCompositor.OverlayMode == 0 && (s->overlayMode == OverlaySprite || s->overlayMode == OverlayKeeper)) {
            gCompositor.DrawList[static_cast<size_t>(gCompositor.DrawListCount++)] = id;
            ++gCompositor.DrawListOverlayCount;
        } else if (baseEligible(*s) && (gCompositor.FullRedraw || s->dirty || (s->groupIn & groups))) {
            gCompositor.DrawList[static_cast<size_t>(gCompositor.DrawListCount++)] = id;
        }
    }
}

void LAYsortDrawList() {
    if (gCompositor.MovieWindowVisible) return;
    const int32_t n = gCompositor.DrawListCount;
    int32_t gap = 1;
    // Shell sort gaps 1, 4, 13, 40 and so on: 100 entries start at 40, and fewer than 6 are sorted
    // by plain insertion.
    if (n / 3 > 1)
        while (gap < n / 3) gap = 3 * gap + 1;
    // Entries are live sprites: the list was built this tick.
    auto after = [](int32_t w, int32_t v) {
        const int32_t pw = gSprites.SpriteTable[static_cast<size_t>(w)]->priority;
        const int32_t pv = gSprites.SpriteTable[static_cast<size_t>(v)]->priority;
        // The id settles equal priorities, which fixes the order although a shell sort is not
        // stable. Higher priorities end up later and so are drawn over lower ones.
        return pw > pv || (pw == pv && w > v);
    };
    for (; gap > 0; gap /= 3) {
        for (int32_t i = gap; i < n; ++i) {
            const int32_t v = gCompositor.DrawList[static_cast<size_t>(i)];
            int32_t j = i;
            while (j >= gap && after(gCompositor.DrawList[static_cast<size_t>(j - gap)], v)) {
                gCompositor.DrawList[static_cast<size_t>(j)] = gCompositor.DrawList[static_cast<size_t>(j - gap)];
                j -= gap;
            }
            gCompositor.DrawList[static_cast<size_t>(j)] = v;
        }
    }
}

void CMPdrawModes(uint32_t mask) {
    for (int32_t i = 0; i < gCompositor.DrawListCount; ++i) {
        const int32_t id = gCompositor.DrawList[static_cast<size_t>(i)];
        const Sprite* s = SPRget(id);
        if (!s) continue;
        // When OverlayMode is non-zero, overlay sprites are drawn whatever the mask says, at their
        // place among the base sprites.
        if (modeInMask(s->overlayMode, mask) || (s->overlayMode == OverlaySprite && gCompositor.OverlayMode != 0))
            CMPdrawSprite(s->target, id, nullptr);
    }
}

int32_t CMPdrawBase() {
    if (gCompositor.MovieWindowVisible) return 0;
    // A list of five entries that are all overlays leaves 0 for the base pass.
    if (gCompositor.DrawListCount - gCompositor.DrawListOverlayCount <= 0) return 0;
    CMPdrawModes(1u << OverlayBase);
    return 1;
}

void CMPaddDirtyRect(const Rect& r) {
    // Once the table is full, further rectangles are dropped.
    if (gCompositor.DirtyRectCount < 0 || gCompositor.DirtyRectCount >= DirtyRectCapacity) return;
    gCompositor.DirtyRects[static_cast<size_t>(gCompositor.DirtyRectCount++)] =
        HostRect{r.left, r.top, r.right, r.bottom};
}

int32_t CMPdrawOverlays(uint32_t force) {
    if (gCompositor.MovieWindowVisible || gCompositor.OverlayMode != 0) return 0;
    if (gCompositor.FullRedraw) force = 1;
    // One changed overlay sprite is enough to have every visible one redrawn; force has the same
    // effect and skips the restoring step.
    bool any = force != 0;
    if (!any) {
        forListed(OverlaySprite, [&](int32_t, Sprite& s) {
            if (s.dirty) any = true;
        });
        // A keeper drawn as it is puts the saved background back over the old
        // image of the sprite it follows.
        forListed(OverlayKeeper, [&](int32_t id, Sprite& s) {
            // The keeper still has its old position and flags here, which is why this runs before
            // the loop below refreshes them. Visible 1 with dirty 1 compares 0 with 1 and
            // restores; visible 1 with dirty 0 compares 1 with 1 and restores only if something
            // else has already changed.
            if (any || (s.dirty == 0 ? 1 : 0) != s.visible) {
                CMPdrawSprite(s.target, id, nullptr);
                CMPaddDirtyRect(gCompositor.LastDrawRect);
                any = true;
            }
        });
    }
    forListed(OverlayKeeper, [&](int32_t id, Sprite& k) {
        if (k.followSprite < 0 || k.followSprite > MainContextId) return;  // not a sprite id
        const Sprite* f = SPRget(k.followSprite);
        if (!f) return;
        k.x = f->x;
        k.y = f->y;
        // Uses the keeper's visibility from before, so it must stay ahead of the next assignment:
        // a keeper that was hidden turns dirty and captures as soon as its sprite is shown.
        k.dirty = (!k.visible || f->dirty) ? 1 : 0;
        k.visible = f->visible;
        if (!k.visible || !(k.dirty || gCompositor.FullRedraw || force)) return;
        // Capture: the page area where the followed sprite will appear goes
        // into the keeper's own buffer at its source position.
        const Sprite saved = k;
        k.source = PageSurface;
        // With x 300 and originX 20 the capture starts at page column 280, the left edge of the
        // unzoomed sprite.
        k.srcX = wrapSub(saved.x, saved.originX);
        k.srcY = wrapSub(saved.y, saved.originY);
        k.originX = k.originY = 0;
        k.x = saved.srcX;
        k.y = saved.srcY;
        k.zoomX = k.zoomY = 1.0f;
        k.alpha = 255;
        k.alphaMode = AlphaModePlain;
        k.toneLevel = 255;
        k.toneColour = 0;
        k.colourKey = NoColourKey;
        k.visible = 1;
        k.dirty = 1;
        // The destination is the saved source, the keeper's buffer, because k.source names the
        // page at this moment.
        CMPdrawSprite(saved.source, id, nullptr);
        k = saved;
    });
    // Starts only after every keeper has captured, so no overlay sprite drawn by this loop gets
    // into a saved background.
    forListed(OverlaySprite, [&](int32_t id, Sprite& s) {
        if (s.visible && (s.dirty || any)) {
            CMPdrawSprite(s.target, id, nullptr);
            CMPaddDirtyRect(gCompositor.LastDrawRect);
            any = true;
        }
    });
    return any ? 1 : 0;
}

void CMPclearDirty() {
    if (gCompositor.MovieWindowVisible) return;
    // Keepers keep their flag because the next CMPdrawOverlays reads it to decide on restoring the
    // background.
    for (int32_t i = 0; i < gCompositor.DrawListCount; ++i)
        if (Sprite* s = SPRget(gCompositor.DrawList[static_cast<size_t>(i)]); s && s->overlayMode != OverlayKeeper)
            s->dirty = 0;
}

int SPRsetClip(int id, const Rect& rect) {
    Sprite* s = SPRget(id);
    if (!s) return -1;
    // Entry 0 counts as used even when the count is 0, so new rectangles start at 1. CMPdrawSprite
    // falls back to entry 0 for an index out of range.
    const int used = std::clamp(gCompositor.ClipRectCount, 1, ClipRectCapacity);
    for (int i = 0; i < used; ++i) {
        const Rect& e = gCompositor.ClipRectTable[static_cast<size_t>(i)];
        // Equal rectangles share one entry, so setting the same clip again takes no further room.
        if (e.left == rect.left && e.top == rect.top && e.right == rect.right && e.bottom == rect.bottom) {
            s->clipIndex = i;
            return i;
        }
    }
    // With the table full, the sprite keeps the clip it had.
    if (used >= ClipRectCapacity) return -1;
    gCompositor.ClipRectTable[static_cast<size_t>(used)] = rect;
    gCompositor.ClipRectCount = used + 1;
    s->clipIndex = used;
    return used;
}

void CMPdrawSprite(int32_t dst, int32_t id, const Rect* rect) {
    Sprite* sp = SPRget(id);
    if (!sp || !sp->visible || sp->alpha == 0) return;
    const Surface* d = DXGLgetSurf(dst);
    if (!d) return;
    // An effect mode without a slot draws nothing.
    if (sp->effectMode != 0 && (sp->effectMode < 1 || sp->effectMode > EffectModeCount)) return;

    Rect dstClip = rect ? *rect : Rect{0, 0, d->width, d->height};
    const int32_t clipIndex = sp->clipIndex >= 0 && sp->clipIndex < gCompositor.ClipRectCount ? sp->clipIndex : 0;
    DXGLclipRect(nullptr, &dstClip, &gCompositor.ClipRectTable[static_cast<size_t>(clipIndex)]);
    const Surface* s = DXGLgetSurf(sp->source);
    // A missing source surface does not stop the draw; the kernel is then given a null source
    // clip.
    const Rect srcClip = s ? Rect{0, 0, s->width, s->height} : Rect{};

    const bool scaled = !(sp->zoomX == 1.0f && sp->zoomY == 1.0f);
    int64_t sl = 0, st = 0, sr = 0, sb = 0, dl = 0, dt = 0, dr = 0, db = 0;
    if (!scaled) {
        sl = sp->srcX;
        st = sp->srcY;
        sr = sl + sp->srcW;
        sb = st + sp->srcH;
        dl = int64_t{sp->x} - sp->originX;
        dt = int64_t{sp->y} - sp->originY;
        dr = dl + sp->srcW;
        db = dt + sp->srcH;
    } else {
        zoomAxis(sp->srcX, sp->srcW, sp->originX, sp->x, sp->zoomX, sl, sr, dl, dr);
        zoomAxis(sp->srcY, sp->srcH, sp->originY, sp->y, sp->zoomY, st, sb, dt, db);
    }
    // The edges are worked out in 64 bits and checked here, before the casts below narrow them to
    // 32.
    for (const int64_t v : {sl, st, sr, sb, dl, dt, dr, db})
        if (!inLimits(v)) return;
    const Rect srcRect{static_cast<int32_t>(sl), static_cast<int32_t>(st), static_cast<int32_t>(sr),
                       static_cast<int32_t>(sb)};
    const Rect dstRect{static_cast<int32_t>(dl), static_cast<int32_t>(dt), static_cast<int32_t>(dr),
                       static_cast<int32_t>(db)};

    uint32_t srcWeights[4] = {255, 255, 255, 0};
    uint32_t dstWeights[4] = {0, 0, 0, 0};
    uint32_t add[4] = {0, 0, 0, 0};
    // The slot number is put together from bits for scaling, alpha, tone and colour key, each
    // added where its case is found.
    int slot = scaled ? SlotScaled : 0;
    auto setWeights = [&](uint32_t source, uint32_t destination) {
        for (int i = 0; i < 4; ++i) {
            srcWeights[i] = source;
            dstWeights[i] = destination;
        }
        slot |= SlotAlpha;
    };
    const int32_t alpha = sp->alpha;
    switch (sp->alphaMode) {
        case AlphaModeBlend:
            // Alpha 100 weighs source and destination 100 to 155. Full alpha needs no weights when
            // unscaled, but a scaled sprite still takes the alpha slot with 255 and 0.
            if (alpha < 255) {
                setWeights(static_cast<uint32_t>(alpha), static_cast<uint32_t>(wrapSub(255, alpha)));
            } else if (scaled) {
                setWeights(255, 0);
            }
            break;
        case AlphaModeAdd:
            // Zero has already returned above, so this stops negative values.
            if (alpha <= 0) return;
            setWeights(static_cast<uint32_t>(alpha), 255);
            break;
        case AlphaModeSubtract:
            if (alpha <= 0) return;
            // The negative weight travels as its unsigned bit pattern: alpha 80 becomes
            // 0xFFFFFFB0.
            setWeights(static_cast<uint32_t>(wrapNeg(alpha)), 255);
            break;
        default: break;
    }
    if (const int32_t tone = sp->toneLevel; tone != 255) {
        // The cast back to signed keeps subtracting weights negative: -80 at tone 128 gives -40,
        // and 255 gives 128. The fourth weight is not toned.
        for (int i = 0; i < 3; ++i) srcWeights[i] = toneOf(static_cast<int32_t>(srcWeights[i]), tone);
        slot |= SlotTone;
        const int64_t rest = int64_t{255} - tone;
        const uint32_t c = sp->toneColour;
        // The tone colour fills what the source gives up: at tone 128 the rest is 127, so a colour
        // byte of 200 adds 99.
        add[0] = static_cast<uint32_t>(int64_t{c & 0xFF} * rest / 255);
        add[1] = static_cast<uint32_t>(int64_t{(c >> 8) & 0xFF} * rest / 255);
        add[2] = static_cast<uint32_t>(int64_t{(c >> 16) & 0xFF} * rest / 255);
    }
    if (sp->colourKey != NoColourKey) slot |= SlotKeyed;

    // Stored unclipped and before the clip test, so the caller finds this sprite's rectangle even
    // when nothing of it shows.
    gCompositor.LastDrawRect = dstRect;
    if (dstClip.right <= dstClip.left || dstClip.bottom <= dstClip.top) return;  // clipped away
    int32_t param0 = 0;
    const int32_t* params = nullptr;
    if (sp->effectMode != 0) {
        // Replaces the slot built above, with mode 1 using the first effect slot. Weights, added
        // colour and key still reach the kernel as arguments.
        slot = EffectSlotBase + sp->effectMode - 1;
        const int32_t* record = CEXTparams(sp->effectRecord);
        // The record's first number is passed by itself and the others by pointer.
        param0 = record[0];
        params = record + 1;
    }
    // Set only for the length of the call, so that a kernel can reach the sprite's other fields.
    gKernelTable.CurrentDrawRecord = sp;
    gKernelTable.BlendKernels[slot](dst, &dstRect, &dstClip, dstWeights, sp->source, &srcRect, s ? &srcClip : nullptr,
                                    srcWeights, param0, 0, 0, params, add, 0, sp->colourKey);
    gKernelTable.CurrentDrawRecord = nullptr;
}
