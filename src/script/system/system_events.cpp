// The extended-command table and its event queue: the queue operations, the
// events that open, close and quit, and the per-frame drive of the open
// menus (hover, decide, cancel, keys, sounds and voices).
#include "script/system/system_events.h"

#include <algorithm>

#include "display/compositor.h"
#include "display/effect_params.h"
#include "display/sprite.h"
#include "platform/media/movie.h"
#include "platform/media/sound.h"
#include "platform/media/voices.h"
#include "platform/window/cursor.h"
#include "platform/window/input.h"
#include "platform/window/os_cursor.h"
#include "script/shared/global_data.h"
#include "script/shared/registers.h"
#include "script/system/saves.h"
#include "script/vm.h"
#include "text/shared/text_services.h"

// Keeps the menu table and the event queue in one global state and runs both once per call of
// EXCprocessEvents. That call first empties the queue, where events open and close menus or
// request the quit, and then drives the open menus from the lowest group up. A decide or cancel in
// a driven menu puts a new event into the queue, so it takes effect at the next call. Opening a
// menu stores the cursor, overlay and movie state it replaces, and closing puts that back, so
// nested menus have to close in the reverse order of their opening.
SystemEventsState gSystemEvents;

namespace {

// The area that openMenu keeps a menu's frame inside.
constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;
constexpr uint32_t kMenuSpriteDrawFlags = 0x7030301;
constexpr uint32_t kMenuColourKey = 0xFF00FF00;
// Masks over the repeat word of the input. Any one bit of a mask is enough, and the previous mask
// is tested first, so it wins when both are held.
constexpr uint32_t kPreviousKeys = 0x40000005, kNextKeys = 0x8000000A;
constexpr uint32_t kDecideButton = 0x10, kCancelButton = 0x20;
constexpr uint32_t kThumbnailRequest = 0x2000000;
// The move sound has a slot of its own, apart from the slot that the decide and cancel sounds
// share.
constexpr int32_t kMenuSoundSlot = 30, kMoveSoundSlot = 31, kMenuVoiceSlot = 7;

// ---- The queue -------------------------------------------------------------

auto& queue() { return gSystemEvents.EventQueue; }
// Returned by reference, so that the ++ and -- of the queue operations change the stored count.
int32_t& count() { return gSystemEvents.EventCount; }
// Byte 1 of an event is its group: 0x3F1 is code 0xF1 (241) for group 3. A negative group matches
// every event, which lets the same searches run over the whole queue.
bool belongs(uint32_t event, int32_t group) { return group < 0 || static_cast<int32_t>(event >> 8 & 0xFF) == group; }

// Position of the event the search stops at (-1 none): the first of the
// group when n < 0 (for op 18 only n = -1), else its n-th.
int32_t findEvent(int32_t group, int32_t n, bool onlyMinusOneIsFirst) {
    // With the flag set, an n of -2 or below finds nothing, because `seen` starts at 0 and only
    // grows. Without it, each negative n means the first event.
    const bool first = onlyMinusOneIsFirst ? n == -1 : n < 0;
    int32_t seen = 0;
    for (int32_t i = 0; i < count(); ++i) {
        if (!belongs(queue()[static_cast<size_t>(i)], group)) continue;
        // `seen` counts the matching events only. With queued groups 3, 5, 3, the search for n = 1
        // in group 3 returns position 2, and with a negative group it returns position 1.
        if (first || seen == n) return i;
        ++seen;
    }
    return -1;
}

int32_t groupCount(int32_t group) {
    // Each match adds 1, since the bool converts to 0 or 1; a negative group gives the length of
    // the queue.
    int32_t c = 0;
    for (int32_t i = 0; i < count(); ++i) c += belongs(queue()[static_cast<size_t>(i)], group);
    return c;
}

int32_t lastOfGroup(int32_t group) {
    // Scans from the back, so the first match is the group's last event; an empty queue starts at
    // -1 and skips the loop.
    for (int32_t i = count() - 1; i >= 0; --i)
        if (belongs(queue()[static_cast<size_t>(i)], group)) return i;
    return -1;
}

void removeAt(int32_t pos) {
    // Takes the -1 of a failed search, so callers need not test it first.
    if (pos < 0 || pos >= count()) return;
    // Closes the gap by moving the later events one place down. A forward copy is right for this
    // overlap because the destination lies before the source.
    std::copy(queue().begin() + pos + 1, queue().begin() + count(), queue().begin() + pos);
    // The freed cell is set to 0, which keeps the cells past the count at 0; the equality of
    // SystemEventsState compares those cells as well.
    queue()[static_cast<size_t>(--count())] = 0;
}

// Where a missed search falls back to with n past the queue: just after the
// group's last event, when there is one in the queue.
int32_t afterLast(int32_t group, int32_t n) {
    // n is compared with the length of the whole queue, not with the number of events in the
    // group. A smaller n that found nothing stays a miss.
    if (n < count()) return -1;
    const int32_t last = lastOfGroup(group);
    // The position returned holds an event of another group. With queued groups 3, 5 and n = 2 for
    // group 3 it is 1, the event of group 5; when the group's last event ends the queue there is
    // nothing behind it and the result is -1.
    return last >= 0 && last + 1 < count() ? last + 1 : -1;
}

void insertEvent(int32_t group, int32_t n, uint32_t event) {
    // The new event goes in front of the one found here, so n = 0 or a negative n puts it ahead of
    // the group's other events.
    int32_t pos = findEvent(group, n, false);
    if (pos < 0) {
        const int32_t last = lastOfGroup(group);
        // Two ways to miss. With queued groups 3, 5 and group 3, n = 2 reaches the queue's length
        // and gives position 1, right behind the group's event; n = 1 does not and gives position
        // 2, the end of the queue. A group with no events also goes to the end.
        pos = n >= count() && last >= 0 ? last + 1 : count();
    }
    if (pos >= ExcQueueSize) return;       // it would go past the queue's end
    if (count() == ExcQueueSize) --count();  // the last makes room
    // The later events move one place up, copied from the back because source and destination
    // overlap. The full-queue step above leaves at most 15 events, so the copy ends inside the
    // array.
    std::copy_backward(queue().begin() + pos, queue().begin() + count(), queue().begin() + count() + 1);
    queue()[static_cast<size_t>(pos)] = event;
    ++count();
}

void removeEvent(int32_t group, int32_t n) {
    int32_t pos = findEvent(group, n, false);
    // With n at or past the queue's length this can pick the event behind the group's last one,
    // which belongs to another group.
    if (pos < 0) pos = afterLast(group, n);
    removeAt(pos);
}

bool groupInRange(int32_t g) { return g >= 0 && g < ExcGroupCount; }
// No range check here: g has to come from groupInRange or from a loop over the groups.
ExcGroup& menu(int32_t g) { return gSystemEvents.ExtCommandTable[static_cast<size_t>(g)]; }
// Views the signed cell as unsigned, which C++ allows for the two forms of one integer type,
// because ExcDriven is the sign bit. The result is a reference, so setting a flag writes straight
// into entry 0.
uint32_t& flagsOf(int32_t g) { return reinterpret_cast<uint32_t&>(menu(g)[0][ExcFlags]); }

// ---- Menus -----------------------------------------------------------------

// Value v (0..63) of item k: the item's two entries read as one run.
int32_t itemValue(int32_t g, int32_t k, int32_t v) {
    // Entry 0 holds the menu's settings and entry 1 its frame, so item k starts at entry 2 + 2k.
    // Value 35 of item 1 is entry 2 + 2 + 1 = 5, cell 3. The last possible item, 6, ends in entry
    // 15, the last of the group.
    return menu(g)[static_cast<size_t>(2 + 2 * k + v / ExcValueCount)][static_cast<size_t>(v % ExcValueCount)];
}
// The count comes from a table cell that can hold any number. The clamp to 0..7 keeps itemValue
// within the group's entries and the hover bits within ExcHoverBits.
int32_t itemCount(int32_t g) { return std::clamp(menu(g)[0][ExcItemCount], 0, ExcItemMax); }
int32_t currentItem(int32_t g) {
    const int32_t n = itemCount(g);
    // Clamped on each read, so an index left over from a longer menu falls on the last item. With
    // no items the result is 0, which the caller must not take as a sign that item 0 exists.
    return n == 0 ? 0 : std::clamp(menu(g)[0][ExcCurrentItem], 0, n - 1);
}

// The sprite of a table id; null for ids outside the sprites (the main
// context included) or a free id.
Sprite* menuSprite(int32_t id) { return id >= 0 && id < SpriteCount - 1 ? SPRget(id) : nullptr; }
// Value 2 of an entry is the sprite id, for the frame as for the items.
int32_t frameId(int32_t g) { return menu(g)[1][2]; }
int32_t itemId(int32_t g, int32_t k) { return itemValue(g, k, 2); }

// Puts source, rectangle and origin from values base.. of an appearance.
struct Look {
    // The part of an entry that differs between the normal and the hover appearance; the sprite
    // id, value 2, is not in it because both appearances are shown by one sprite.
    int32_t source, effect, x, y, w, h, ox, oy;
};
// Reads the item's first entry and steps over value 2, the sprite id.
Look normalLook(int32_t g, int32_t k) {
    auto v = [&](int i) { return itemValue(g, k, i); };
    return {v(0), v(1), v(3), v(4), v(5), v(6), v(7), v(8)};
}
// The same layout 32 values further on, which is the item's second entry; value 34 is stepped over
// as value 2 is in the normal look.
Look hoverLook(int32_t g, int32_t k) {
    auto v = [&](int i) { return itemValue(g, k, i); };
    return {v(32), v(33), v(35), v(36), v(37), v(38), v(39), v(40)};
}

void putLook(Sprite& s, const Look& l) {
    // Compared before the fields are overwritten. driveMenu calls this for every item in every
    // frame, so marking the sprite dirty without a change would ask for a redraw each time.
    const bool changed = s.source != l.source || s.srcX != l.x || s.srcY != l.y || s.srcW != l.w || s.srcH != l.h ||
                         s.originX != l.ox || s.originY != l.oy;
    s.source = l.source;
    s.srcX = l.x, s.srcY = l.y, s.srcW = l.w, s.srcH = l.h;
    s.originX = l.ox, s.originY = l.oy;
    if (changed) s.dirty = 1;
    // Parameter 0 of the effect record is the look's effect, the same slot makeSprite fills. It is
    // sent on each call and is not part of the change test above.
    if (s.effectRecord) CEXTprm(static_cast<uint32_t>(s.effectRecord), 0, l.effect, 0);
}

// Allocates a menu sprite from an appearance; null when the id names none.
Sprite* makeSprite(int32_t id, const Look& look, int32_t x, int32_t y, int32_t z, int32_t priority) {
    // The last sprite id is kept out, as in menuSprite, because it stands for the main context.
    if (id < 0 || id >= SpriteCount - 1) return nullptr;
    Sprite* s = SPRalloc(id);
    if (!s) return nullptr;
    s->drawFlags = kMenuSpriteDrawFlags;
    s->groupOut = s->groupIn = 0xFFFFFFFFu;
    s->source = look.source;
    s->srcX = look.x, s->srcY = look.y, s->srcW = look.w, s->srcH = look.h;
    s->originX = look.ox, s->originY = look.oy;
    // An effect of 0 or above gets an effect record; a negative one means a plain sprite, drawn
    // with the menu colour key instead.
    if (look.effect >= 0) {
        s->effectMode = 3;
        s->effectRecord = static_cast<int32_t>(CEXTalloc(static_cast<uint32_t>(id)));
        // A record of 0 means that none was allocated. The sprite is still made, and putLook tests
        // the same field before it sends a parameter.
        if (s->effectRecord) {
            // Parameters 0 to 4 in order, the look's effect number first.
            const int32_t params[5] = {look.effect, 1, 0, 0, 0};
            for (int32_t k = 0; k < 5; ++k) CEXTprm(static_cast<uint32_t>(s->effectRecord), k, params[k], 0);
        }
    } else {
        s->colourKey = kMenuColourKey;
    }
    s->x = x, s->y = y, s->z = z, s->priority = priority;
    s->visible = 1;
    s->dirty = 1;
    return s;
}

// Negates through unsigned arithmetic, since plain negation of INT_MIN overflows; that one value
// comes back unchanged.
int32_t wrapNegate(int32_t v) { return static_cast<int32_t>(0u - static_cast<uint32_t>(v)); }

// A menu voice: 0 none; 100 and above group and selector; below, by the
// system-voice mode in global value 27.
void playVoice(int32_t v) {
    if (v == 0) return;
    // Splits a combined number: 305 plays group 3, selector 5.
    if (v >= 100) {
        SVOplay(kMenuVoiceSlot, v / 100, v % 100);
        return;
    }
    const int32_t mode = GBLvalGet(GvalSystemVoiceMode);
    // Outside mode 1 the voice number goes through as it is, sign included, with the mode as
    // selector. In mode 1 the sign picks the selector: 12 plays 12 with -1, and -12 plays 12 with
    // -3.
    if (mode != 1) SVOplay(kMenuVoiceSlot, v, mode);
    else if (v > 0) SVOplay(kMenuVoiceSlot, v, -1);
    else SVOplay(kMenuVoiceSlot, wrapNegate(v), -3);
}

// Must not run on a menu that is already open: the state saved below would then be the menu's own
// forced state, and closing could no longer bring back the earlier one. handleEvent tests ExcOpen
// for this reason.
void openMenu(int32_t g) {
    ExcGroup& m = menu(g);
    uint32_t& flags = flagsOf(g);
    const ExcEntry& frame = m[1];
    const Look frameLook{frame[0], frame[1], frame[3], frame[4], frame[5], frame[6], frame[7], frame[8]};
    // One position serves the frame and all items; the items spread out through their own origins,
    // which are subtracted when a sprite is placed.
    int32_t x = frame[9], y = frame[10];
    if (flags & ExcOpenUnderMouse) {
        // Places the menu so that its current item lies under the mouse. With origins of 0, a
        // mouse at x = 400 and an item 100 wide, x becomes 350 and the item covers 350 to 449.
        const int32_t k = currentItem(g);
        const Look item = normalLook(g, k);
        x = gInput.MousePos.x + item.ox - item.w / 2 - frameLook.ox;
        y = gInput.MousePos.y + item.oy - item.h / 2 - frameLook.oy;
    }
    // The frame's rectangle stays on the screen (its left and top edges win).
    x = std::max(std::min(x, kScreenWidth - frameLook.w + frameLook.ox), frameLook.ox);
    // A frame 200 high with origin 0, asked for at y = 500, is moved up to 400. For one 700 high
    // the lower limit is -100, and the outer max brings it back to 0, so its top stays visible.
    y = std::max(std::min(y, kScreenHeight - frameLook.h + frameLook.oy), frameLook.oy);
    // Values 11 and 12 of an entry are depth and priority, read alike for the frame and for each
    // item.
    makeSprite(frame[2], frameLook, x, y, frame[11], frame[12]);
    for (int32_t k = 0; k < itemCount(g); ++k)
        makeSprite(itemId(g, k), normalLook(g, k), x, y, itemValue(g, k, 11), itemValue(g, k, 12));
    // Paired with MOVIEpopState in closeMenu, so each opening needs exactly one closing.
    MOVIEpushState();
    // The old forced state has to be stored in the flags before the next line overwrites it. The
    // bit is cleared as well as set, since the flag word may still hold it from an earlier
    // opening.
    flags = gCursor.CursorVisibility.forced ? flags | ExcKeptForcedCursor : flags & ~ExcKeptForcedCursor;
    gCursor.CursorVisibility.forced = 1;
    INPupdateCursor(1);
    // Keeps the whole word, because afterwards it can no longer be told which of the two bits
    // added below were already set.
    m[0][ExcSavedCursorHide] = static_cast<int32_t>(gTextServices.CursorHide);
    gTextServices.CursorHide |= 0x808000u;
    // Runs after the sprites exist and the position is clamped, so the cursor goes to the middle
    // of the item where it really stands. An item whose sprite could not be made leaves the cursor
    // where it is.
    if (flags & ExcWarpOnOpen) {
        if (const Sprite* s = menuSprite(itemId(g, currentItem(g))))
            INPwarpCursor(s->x - s->originX + s->srcW / 2, s->y - s->originY + s->srcH / 2);
    }
    // The overlay mode is saved in a flag bit before it is switched on, in the same way as the
    // forced cursor above.
    flags = gCompositor.OverlayMode ? flags | ExcKeptOverlay : flags & ~ExcKeptOverlay;
    gCompositor.OverlayMode = 1;
    gCompositor.FullRedraw = 1;
    playVoice(m[0][ExcOpenVoice]);
    flags |= ExcOpen;
}

void closeMenu(int32_t g) {
    ExcGroup& m = menu(g);
    uint32_t& flags = flagsOf(g);
    // The id is looked up first, so an id outside the sprites or one already free is skipped. Ids
    // and item count are read from the table again, which means these entries must still be as
    // they were at the opening for every sprite to be found.
    if (menuSprite(frameId(g))) SPRfree(frameId(g));
    for (int32_t k = 0; k < itemCount(g); ++k)
        if (menuSprite(itemId(g, k))) SPRfree(itemId(g, k));
    MOVIEpopState();
    // Puts back what this menu found when it opened. If menu B was opened over menu A, B has
    // stored A's forced cursor as the earlier state, so closing A before B would leave the cursor
    // forced.
    gCursor.CursorVisibility.forced = (flags & ExcKeptForcedCursor) ? 1 : 0;
    INPupdateCursor(1);
    // Replaces the whole word, so changes made to it while the menu was open do not last.
    gTextServices.CursorHide = static_cast<uint32_t>(m[0][ExcSavedCursorHide]);
    gCompositor.OverlayMode = (flags & ExcKeptOverlay) ? 1 : 0;
    gCompositor.FullRedraw = 1;
    // Clears the open bit alone; the driven bit and the settings stay, and the menu can be opened
    // again without a new definition.
    flags &= ~ExcOpen;
}

// Close events for every open menu from group 15 down to g, right after the
// current event.
void queueCloses(int32_t g) {
    // Going down from group 15 suits menus opened in rising group order, since each gives back the
    // state of the one below it. For a quit event 0xFF alone in the queue with menus 3 and 5 open,
    // the queue becomes 0xFF, 0x500, 0x300. Menus below g stay open.
    for (int32_t h = ExcGroupCount - 1; h >= g; --h)
        if (flagsOf(h) & ExcOpen) insertEvent(g, 1, static_cast<uint32_t>(h) << 8 | ExcEventClose);
}

void handleEvent(uint32_t event, int32_t g) {
    // Byte 0 selects the action. The quit codes only request the quit and queue the closes; the
    // menus themselves are closed when the loop in EXCprocessEvents reaches those close events.
    switch (event & 0xFF) {
        case ExcEventOpen:
            // A second open event for an open menu is dropped, which protects the state saved at
            // the first opening.
            if (!(flagsOf(g) & ExcOpen)) openMenu(g);
            break;
        case ExcEventClose:
            // Closing a menu that is not open would pop a movie state and restore a cursor that it
            // never saved.
            if (flagsOf(g) & ExcOpen) closeMenu(g);
            break;
        case ExcEventQuitMenus:
            // The exit voice is the first value of the last entry of group 15, whichever group the
            // event names.
            gVoices.ExitVoiceId = menu(ExcGroupCount - 1)[ExcEntryCount - 1][0];
            REGset(RegQuitRequest, 1);
            queueCloses(g);
            break;
        case ExcEventThumbQuit:
            // Runs while the menus are still open, as the closes are only queued afterwards. Its
            // result is not used: the request bit is raised with or without a thumbnail.
            SAVcaptureThumb();
            gVm.VmRequestWord |= kThumbnailRequest;
            queueCloses(g);
            break;
        case ExcEventQuit:
            REGset(RegQuitRequest, 1);
            queueCloses(g);
            break;
        // An unknown code does nothing here, and the caller still takes it out of the queue.
        default: break;
    }
}

bool inside(const Sprite& s, int32_t mx, int32_t my) {
    // Computed in 64 bits, so that extreme positions and origins cannot overflow. Left and top
    // edges count as inside, right and bottom do not: with left = 100 and a width of 50 the sprite
    // covers 100 to 149.
    const int64_t left = int64_t{s.x} - s.originX, top = int64_t{s.y} - s.originY;
    return left <= mx && mx < left + s.srcW && top <= my && my < top + s.srcH;
}

void setShown(int32_t id, bool shown) {
    Sprite* s = menuSprite(id);
    // Returns early when nothing changes, so calling this in every frame does not mark the sprite
    // dirty each time.
    if (!s || (s->visible != 0) == shown) return;
    s->visible = shown ? 1 : 0;
    s->dirty = 1;
}

// One frame of an open, driven menu; the carries pass to the higher groups.
void driveMenu(int32_t g, bool& ignoreMouse, bool& hidden, int32_t& result) {
    ExcGroup& m = menu(g);
    uint32_t& flags = flagsOf(g);
    const int32_t items = itemCount(g);
    // Set anew in each frame, so the menu comes back by itself as soon as no lower menu hides it.
    setShown(frameId(g), !hidden);
    for (int32_t k = 0; k < items; ++k) setShown(itemId(g, k), !hidden);

    // The old hover bits are kept before they are cleared, for the move sound at the end.
    const uint32_t hoverBefore = flags & ExcHoverBits;
    flags &= ~ExcHoverBits;
    for (int32_t k = 0; k < items; ++k) {
        Sprite* s = menuSprite(itemId(g, k));
        // An item whose sprite is missing gets no hover bit and so cannot be chosen with the
        // decide button.
        if (!s) continue;
        // When a lower menu blocks the mouse, every item here falls to the normal look and no
        // hover bit is set, so a decide has no target.
        if (!ignoreMouse && inside(*s, gInput.MousePos.x, gInput.MousePos.y)) {
            putLook(*s, hoverLook(g, k));
            // Bit k stands for item k; at most seven items keep this inside the eight hover bits.
            flags |= 1u << k;
        } else {
            putLook(*s, normalLook(g, k));
        }
    }
    const uint32_t hover = flags & ExcHoverBits;
    // The lowest set bit wins where items overlap: hover bits 0110 give item 1, although items 1
    // and 2 both show the hover look.
    const int32_t under = hover ? std::countr_zero(hover) : -1;

    // The flag chooses whether the menu acts when a button goes down or when it is let go; the key
    // moves below use the repeat word in either case.
    const uint32_t buttons = (flags & ExcActOnPress) ? gInput.ButtonMask.pressed : gInput.ButtonMask.released;
    const auto queueOwn = [&](int32_t event) {
        // Goes in front of the group's waiting events. The queue has already been worked off in
        // this call, so the event is handled at the next one. The table value is queued whole, and
        // its byte 1 decides which group it acts on.
        insertEvent(g, 0, static_cast<uint32_t>(event));
        m[0][ExcLastEvent] = event;
    };
    // A decide away from all items is not used up here; the cancel and key tests below still get
    // their turn.
    if ((buttons & kDecideButton) && under >= 0) {
        if (flags & ExcDecideSound) PCMplay("SEok", kMenuSoundSlot, -1, 0, 100, 100);
        playVoice(m[0][static_cast<size_t>(ExcDecideEvent + 1 + 2 * under)]);
        // Event and voice stand in pairs from value 6 on: item 2 has its event in value 10 and its
        // voice in value 11.
        queueOwn(m[0][static_cast<size_t>(ExcDecideEvent + 2 * under)]);
    } else if (buttons & kCancelButton) {
        if (flags & ExcCancelSound) PCMplay("SEcancel", kMenuSoundSlot, -1, 0, 100, 100);
        playVoice(m[0][ExcCancelVoice]);
        queueOwn(m[0][ExcCancelEvent]);
    } else if (items > 0 && (gInput.ButtonMask.repeat & (kPreviousKeys | kNextKeys))) {
        // Starts from the item under the mouse, or from the menu's current item when there is
        // none. The move only warps the cursor: the hover look follows from the mouse position in
        // a later frame, and ExcCurrentItem is not changed.
        const int32_t from = under >= 0 ? under : currentItem(g);
        // Adding the count before taking 1 away keeps the left side of % from going negative. With
        // 5 items, previous from item 0 gives 4 and next from item 4 gives 0.
        const int32_t to = (gInput.ButtonMask.repeat & kPreviousKeys) ? (items + from - 1) % items : (from + 1) % items;
        if (const Sprite* s = menuSprite(itemId(g, to)))
            INPwarpCursor(s->x - s->originX + s->srcW / 2, s->y - s->originY + s->srcH / 2);
    }
    // Sounds when the set of hovered items changes to a non-empty one; moving off all items is
    // silent.
    if ((flags & ExcMoveSound) && hover != hoverBefore && hover)
        PCMplayLoaded("SEcmove", kMoveSoundSlot, -1, 0, 100, 100);
    // The carries are set after this menu has been handled, so they act on the higher groups only
    // and not on the menu that sets them.
    if (flags & ExcMouseBlocksHigher) ignoreMouse = true;
    if (flags & ExcHidesHigher) hidden = true;
    if (flags & ExcHoldScripts) result = 1;
}

}  // namespace

int32_t EXCtable(int32_t op, int32_t group, int32_t n, int32_t* value) {
    switch (op) {
        case 0:
            // Clears the open bits along with everything else; it does not go through closeMenu,
            // so no sprite is freed and no saved state is put back.
            gSystemEvents = {};
            return 0;
        case 2: {
            // A null pointer reads value 0 of the entry.
            const int32_t k = value ? *value : 0;
            if (!groupInRange(group) || n < 0 || n >= ExcEntryCount || k < 0 || k >= ExcValueCount) return 0;
            return menu(group)[static_cast<size_t>(n)][static_cast<size_t>(k)];
        }
        case 16:
            // As the scripts have always seen it: each removal shifts the
            // queue under the scan, so it skips the event after it.
            for (int32_t i = 0; i < count(); ++i)
                if (belongs(queue()[static_cast<size_t>(i)], group)) removeEvent(group, i);
            return 0;
        case 17: return groupCount(group);
        case 18: {
            // Here only n = -1 asks for the first event; a lower n finds nothing and falls to the
            // results below.
            const int32_t pos = findEvent(group, n, true);
            if (pos >= 0) return static_cast<int32_t>(queue()[static_cast<size_t>(pos)]);
            const int32_t last = lastOfGroup(group);
            // An n at or past the queue's length gives the group's last event.
            if (n >= count() && last >= 0) return static_cast<int32_t>(queue()[static_cast<size_t>(last)]);
            // A smaller n that finds nothing gives the number of events in the group instead of an
            // event, which is 0 for a group with none.
            return groupCount(group);
        }
        case 19:
            // Without a value there is no event to insert, and the queue stays as it is.
            if (value) insertEvent(group, n, static_cast<uint32_t>(*value));
            return 0;
        case 20: {
            int32_t pos = findEvent(group, n, false);
            // Uses the same fallback as removeEvent, so operations 20 and 21 with equal arguments
            // pick the same event.
            if (pos < 0) pos = afterLast(group, n);
            if (pos >= 0 && value) queue()[static_cast<size_t>(pos)] = static_cast<uint32_t>(*value);
            return 0;
        }
        case 21: removeEvent(group, n); return 0;
        default: return 0;
    }
}

int32_t EXCdefine(int32_t group, int32_t entry, const ExcEntry& values) {
    if (!groupInRange(group) || entry < 0 || entry >= ExcEntryCount) return 0;
    // Copies all 32 values. Entry 0 also holds run-time state (the open, hover and saved bits, the
    // saved cursor word and the last event), so defining it for an open menu replaces that too.
    menu(group)[static_cast<size_t>(entry)] = values;
    return 1;
}

// Works in two passes: the queue first, so that a menu opened by an event is already driven in the
// same call, then the menus. The result is 1 when at least one driven menu has ExcHoldScripts set,
// else 0.
int32_t EXCprocessEvents() {
    // Every event removes itself; each quit adds at most one close per group.
    for (int32_t guard = 0; count() > 0 && guard < 16 * ExcQueueSize; ++guard) {
        const uint32_t event = queue()[0];
        const auto g = static_cast<int32_t>(event >> 8 & 0xFF);
        // Byte 1 can name groups up to 255 while the table has 16. Such an event has to be removed
        // here, as the loop would otherwise meet it again at the front.
        if (!groupInRange(g)) {
            removeAt(0);  // no such menu
            continue;
        }
        handleEvent(event, g);
        // Removed only after handling, because queueCloses places its events relative to the
        // current one. It inserts at n = 1, never in front, so the handled event is still the
        // first of its group.
        removeAt(findEvent(g, -1, false));
    }
    int32_t result = 0;
    // The carries start clear in every call, so a menu that closes stops blocking or hiding the
    // others at once.
    bool ignoreMouse = false, hidden = false;
    // Starts at 1, so group 0 is never driven, though events can still open and close it. The
    // rising order matters, because each menu passes its carries to the groups after it. Both bits
    // are needed: an open menu without ExcDriven keeps its sprites but takes no input.
    for (int32_t g = 1; g < ExcGroupCount; ++g)
        if ((flagsOf(g) & (ExcDriven | ExcOpen)) == (ExcDriven | ExcOpen)) driveMenu(g, ignoreMouse, hidden, result);
    return result;
}

// Has the same effect as operation 0 of EXCtable.
void EXCreset() { gSystemEvents = {}; }
