// The extended-command table: the queue operations as a table, the window's
// close request, the events that open, close and quit, and the menus driven
// with the mouse and keys.
#include "script/system/system_events.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "display/compositor.h"
#include "display/sprite.h"
#include "host/backend.h"
#include "support/fresh_engine.h"
#include "host/events.h"
#include "host/window.h"
#include "platform/media/voices.h"
#include "platform/window/cursor.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "script/shared/registers.h"
#include "script/vm.h"
#include "text/shared/text_services.h"

namespace {

// Drives menus through an event queue: events go into gSystemEvents.EventQueue, EXCprocessEvents
// takes them, and open menus react to gInput. An event is a group in the upper bits and a code in
// the low byte; for a menu's group, code 1 opens it and code 0 closes it. Menus are described
// beforehand with EXCdefine and read back with EXCtable, which also edits the queue. What a menu's
// input queues is handled by the following EXCprocessEvents, so a decide or cancel event can be
// inspected between two calls. Results are read from sprites, registers and other engine globals.
constexpr uint32_t E(uint32_t group, uint32_t code) { return group << 8 | code; }

class SystemEvents : public EngineTest {
protected:
    // The queue holds 16 events, so no more may be passed. The array is cleared first because
    // setting the count alone would leave old events behind it.
    static void setQueue(const std::vector<uint32_t>& events) {
        gSystemEvents.EventQueue = {};
        for (size_t i = 0; i < events.size(); ++i) gSystemEvents.EventQueue[i] = events[i];
        gSystemEvents.EventCount = static_cast<int32_t>(events.size());
    }
    static std::vector<uint32_t> queue() {
        return {gSystemEvents.EventQueue.begin(), gSystemEvents.EventQueue.begin() + gSystemEvents.EventCount};
    }
    // A menu of `items` items 40 x 20 each, stacked below each other from
    // (100, 100), whose frame is sprite 10 and items sprites 11 up.
    static void defineMenu(int32_t g, uint32_t flags, int32_t items) {
        // Entry 0 is the head, entry 1 the frame, and item k takes entry 2 + 2k for its normal
        // look and 3 + 2k for its hover look. With 16 entries to a group that allows 7 items, the
        // last using 14 and 15.
        ExcEntry head{};
        head[ExcFlags] = static_cast<int32_t>(flags);
        head[ExcItemCount] = items;
        // Cancelling queues the menu's own close event. The decide events belong to group 7, for
        // which no menu is defined here, so they can be seen in the queue apart from the events
        // that open and close.
        head[ExcCancelEvent] = static_cast<int32_t>(E(g, 0));
        for (int32_t i = 0; i < items; ++i) head[static_cast<size_t>(ExcDecideEvent + 2 * i)] = 0x700 + i;
        ASSERT_EQ(EXCdefine(g, 0, head), 1);
        ExcEntry frame{};
        frame[0] = 5, frame[1] = -1, frame[2] = 10 * g;
        frame[5] = 200, frame[6] = 200;
        frame[9] = 100, frame[10] = 100, frame[11] = 3, frame[12] = 7;
        ASSERT_EQ(EXCdefine(g, 1, frame), 1);
        for (int32_t k = 0; k < items; ++k) {
            ExcEntry normal{}, hover{};
            normal[0] = 6, normal[1] = -1, normal[2] = 10 * g + 1 + k;
            normal[3] = 0, normal[4] = 20 * k, normal[5] = 40, normal[6] = 20;
            normal[8] = -20 * k;  // drawn 20 * k below the frame's top
            normal[11] = 4, normal[12] = 8;
            // The hover look leaves its sprite id at 0, because it is applied to the sprite of the
            // normal look; source 7 and x 40 tell the two apart.
            hover[0] = 7, hover[1] = -1, hover[3] = 40, hover[4] = 20 * k, hover[5] = 40, hover[6] = 20, hover[8] = -20 * k;
            ASSERT_EQ(EXCdefine(g, 2 + 2 * k, normal), 1);
            ASSERT_EQ(EXCdefine(g, 3 + 2 * k, hover), 1);
        }
    }
    // Opens menu 1 with its frame asked to stand at (x, y).
    static void menuAt(int32_t x, int32_t y) {
        // The frame is read back first so that only its position changes; defineMenu must have run
        // before. Operation 2 takes the value's index through the pointer, and the loop counts on
        // it leaving k as it was.
        int32_t k = 0;
        ExcEntry frame{};
        for (k = 0; k < ExcValueCount; ++k) frame[static_cast<size_t>(k)] = EXCtable(2, 1, 1, &k);
        frame[9] = x, frame[10] = y;
        EXCdefine(1, 1, frame);
        setQueue({E(1, 1)});
        EXCprocessEvents();
    }
    static int32_t lastWarpY() { return HOSTwindowState().pointerY; }
    static int32_t flags(int32_t g) {
        int32_t k = 0;
        return EXCtable(2, g, 0, &k);
    }
};

TEST_F(SystemEvents, QueueOperations) {
    const uint32_t A1 = E(1, 1), B2 = E(2, 1), C1 = E(1, 0), X = E(3, 1);
    struct Case {
        const char* what;
        std::vector<uint32_t> before;
        int32_t op, group, n, value;
        int32_t result;
        std::vector<uint32_t> after;
    };
    std::vector<uint32_t> full;
    for (uint32_t i = 0; i < 16; ++i) full.push_back(E(4, i));
    std::vector<uint32_t> fullWithXFirst = {X};
    fullWithXFirst.insert(fullWithXFirst.end(), full.begin(), full.end() - 1);
    // Operation 16 removes a group, 17 counts, 18 finds, 19 inserts, 20 replaces and 21 removes
    // one; group -1 stands for all. When n is at or beyond the event count, a find falls back to
    // the group's last event, and the edits act on the position after it. Removing all from A1,
    // B2, C1, X takes A1, the rest moves up, and position 1 is now C1, which goes next; B2 and X
    // are left.
    const Case cases[] = {
        {"count of a group", {A1, B2, C1}, 17, 1, 0, 0, 2, {A1, B2, C1}},
        {"count of all", {A1, B2, C1}, 17, -1, 0, 0, 3, {A1, B2, C1}},
        {"first of a group", {A1, B2, C1}, 18, 1, -1, 0, static_cast<int32_t>(A1), {A1, B2, C1}},
        {"n-th of a group", {A1, B2, C1}, 18, 1, 1, 0, static_cast<int32_t>(C1), {A1, B2, C1}},
        {"past the queue: the group's last", {A1, B2, C1}, 18, 1, 5, 0, static_cast<int32_t>(C1), {A1, B2, C1}},
        {"missed inside the queue: the count", {A1, B2, C1}, 18, 1, 2, 0, 2, {A1, B2, C1}},
        {"only -1 is the first for a find", {A1, B2, C1}, 18, 1, -2, 0, 2, {A1, B2, C1}},
        {"no event of the group", {A1, B2, C1}, 18, 3, 9, 0, 0, {A1, B2, C1}},
        {"insert before the found event", {A1, B2, C1}, 19, 2, 0, static_cast<int32_t>(X), 0, {A1, X, B2, C1}},
        {"insert at the front", {A1, B2, C1}, 19, -1, -1, static_cast<int32_t>(X), 0, {X, A1, B2, C1}},
        {"insert after the group's last", {A1, B2, C1}, 19, 2, 7, static_cast<int32_t>(X), 0, {A1, B2, X, C1}},
        {"insert without the group: at the end", {A1, B2, C1}, 19, 3, 0, static_cast<int32_t>(X), 0, {A1, B2, C1, X}},
        {"insert into an empty queue", {}, 19, 1, 0, static_cast<int32_t>(X), 0, {X}},
        {"a full queue drops its last", full, 19, -1, -1, static_cast<int32_t>(X), 0, fullWithXFirst},
        {"an insert at position 16 is dropped", full, 19, 3, 0, static_cast<int32_t>(X), 0, full},
        {"replace the found event", {A1, B2, C1}, 20, 1, 1, static_cast<int32_t>(X), 0, {A1, B2, X}},
        {"replace after the group's last", {A1, B2, C1}, 20, 2, 5, static_cast<int32_t>(X), 0, {A1, B2, X}},
        {"nothing after the group's last", {A1, B2, C1}, 20, 1, 5, static_cast<int32_t>(X), 0, {A1, B2, C1}},
        {"remove the found event", {A1, B2, C1}, 21, 1, 1, 0, 0, {A1, B2}},
        {"remove the first of all", {A1, B2, C1}, 21, -1, -1, 0, 0, {B2, C1}},
        {"remove after the group's last", {A1, B2, C1}, 21, 2, 3, 0, 0, {A1, B2}},
        {"remove a missing one inside the queue", {A1, B2, C1}, 21, 2, 1, 0, 0, {A1, B2, C1}},
        // The group's removal skips the event after each one it removes.
        {"remove a group", {A1, E(1, 2), C1, B2}, 16, 1, 0, 0, 0, {E(1, 2), B2}},
        {"remove all", {A1, B2, C1, X}, 16, -1, 0, 0, 0, {B2, X}},
        {"another operation", {A1}, 5, 1, 0, 0, 0, {A1}},
    };
    for (const Case& c : cases) {
        setQueue(c.before);
        int32_t value = c.value;
        EXPECT_EQ(EXCtable(c.op, c.group, c.n, &value), c.result) << c.what;
        EXPECT_EQ(queue(), c.after) << c.what;
    }
}

TEST_F(SystemEvents, TableValuesOutsideTheTableReadAsZero) {
    ExcEntry values{};
    values[31] = 9;
    EXPECT_EQ(EXCdefine(15, 15, values), 1);
    int32_t k = 31;
    EXPECT_EQ(EXCtable(2, 15, 15, &k), 9);
    for (const auto& [g, e, v] : {std::tuple{16, 0, 0}, std::tuple{-1, 0, 0}, std::tuple{0, 16, 0},
                                  std::tuple{0, -1, 0}, std::tuple{0, 0, 32}, std::tuple{0, 0, -1}}) {
        int32_t kk = v;
        EXPECT_EQ(EXCtable(2, g, e, &kk), 0) << g << " " << e << " " << v;
        // The index v plays no part in EXCdefine, so the two cases with group 0 and entry 0 do
        // succeed.
        EXPECT_EQ(EXCdefine(g, e, values), g >= 0 && g < 16 && e >= 0 && e < 16 ? 1 : 0);
    }
    EXPECT_EQ(EXCtable(0, 0, 0, nullptr), 0);
    EXPECT_EQ(gSystemEvents, SystemEventsState{});
}

TEST_F(SystemEvents, CloseOpensMenuOneAndClosingAgainWhileItIsOpenQuits) {
    WNDexcTable = EXCtable;
    defineMenu(1, ExcDriven, 2);
    defineMenu(3, ExcDriven, 1);
    WNDproc({HostEventKind::CloseCommand});
    EXPECT_EQ(queue(), (std::vector<uint32_t>{0x101}));
    EXPECT_EQ(EXCprocessEvents(), 0);
    EXPECT_TRUE(flags(1) & ExcOpen);
    ASSERT_NE(SPRget(10), nullptr);  // the frame and the two items
    EXPECT_NE(SPRget(11), nullptr);
    EXPECT_NE(SPRget(12), nullptr);
    EXPECT_EQ(REGget(RegQuitRequest), 0);
    setQueue({E(3, 1)});
    EXCprocessEvents();
    ASSERT_TRUE(flags(3) & ExcOpen);

    WNDproc({HostEventKind::CloseCommand});
    // 0x1F1 is group 1, code 241, a quit event. It follows 0x101, and both are handled in one
    // pass.
    EXPECT_EQ(queue(), (std::vector<uint32_t>{0x101, 0x1F1}));
    EXPECT_EQ(EXCprocessEvents(), 0);
    EXPECT_EQ(REGget(RegQuitRequest), 1);
    EXPECT_FALSE(flags(1) & ExcOpen);  // every open menu was closed
    EXPECT_FALSE(flags(3) & ExcOpen);
    EXPECT_EQ(SPRget(10), nullptr);
    EXPECT_EQ(SPRget(30), nullptr);
    EXPECT_TRUE(queue().empty());
    // With the quit asked for, the close command queues nothing.
    WNDproc({HostEventKind::CloseCommand});
    EXPECT_TRUE(queue().empty());
}

TEST_F(SystemEvents, OpeningKeepsAndClosingRestoresTheCursorAndOverlayState) {
    defineMenu(2, ExcDriven | ExcWarpOnOpen, 2);
    // Bit 0 is set before the menu opens. Opening adds 0x808000 to it, giving 0x808001, and
    // closing must take away just those added bits.
    gTextServices.CursorHide = 0x1;
    gCompositor.OverlayMode = 0;
    gCursor.CursorVisibility.forced = 0;
    setQueue({E(2, 1)});
    EXCprocessEvents();
    const Sprite* frame = SPRget(20);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ((std::array{frame->x, frame->y, frame->z, frame->priority, frame->source}), (std::array{100, 100, 3, 7, 5}));
    EXPECT_EQ(frame->colourKey, 0xFF00FF00u);  // without an effect
    EXPECT_EQ(frame->drawFlags, 0x7030301u);
    EXPECT_EQ(gTextServices.CursorHide, 0x808001u);
    EXPECT_EQ(gCompositor.OverlayMode, 1);
    EXPECT_EQ(gCursor.CursorVisibility.forced, 1);
    setQueue({E(2, 0)});
    EXCprocessEvents();
    EXPECT_EQ(gTextServices.CursorHide, 0x1u);
    EXPECT_EQ(gCompositor.OverlayMode, 0);
    EXPECT_EQ(gCursor.CursorVisibility.forced, 0);
    EXPECT_EQ(SPRget(20), nullptr);
}

TEST_F(SystemEvents, TheFrameStaysOnTheScreen) {
    defineMenu(1, ExcDriven, 0);
    struct Case {
        int32_t x, y, wantX, wantY;
    };
    // The frame is 200 by 200 and the screen 800 by 600: x 700 is moved back to 600, y 500 to 400,
    // and negative positions to 0.
    for (const Case c : {Case{100, 100, 100, 100}, Case{700, 500, 600, 400}, Case{-50, -9, 0, 0}}) {
        menuAt(c.x, c.y);
        const Sprite* s = SPRget(10);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->x, c.wantX) << c.x;
        EXPECT_EQ(s->y, c.wantY) << c.y;
        setQueue({E(1, 0)});
        EXCprocessEvents();
    }
}

TEST_F(SystemEvents, HoverDecideCancelAndKeysDriveAnOpenMenu) {
    defineMenu(1, ExcDriven | ExcHoldScripts, 3);
    setQueue({E(1, 1)});
    EXPECT_EQ(EXCprocessEvents(), 1);  // the menu holds the scripts
    // Items lie at y 100..119, 120..139 and 140..159.
    gInput.MousePos = {110, 125};
    EXPECT_EQ(EXCprocessEvents(), 1);
    EXPECT_EQ(flags(1) & ExcHoverBits, 0x2);
    EXPECT_EQ(SPRget(12)->source, 7);  // the hover look
    EXPECT_EQ(SPRget(11)->source, 6);
    // This menu lacks ExcActOnPress, so it acts when the button is released.
    gInput.ButtonMask.released = 0x10;  // decide
    EXCprocessEvents();
    EXPECT_EQ(queue(), (std::vector<uint32_t>{0x701}));
    int32_t k = ExcLastEvent;
    EXPECT_EQ(EXCtable(2, 1, 0, &k), 0x701);
    gInput.ButtonMask.released = 0x20;  // cancel
    setQueue({});
    EXCprocessEvents();
    EXPECT_EQ(queue(), (std::vector<uint32_t>{E(1, 0)}));
    // Cleared so that the pass handling the cancel event sees no second release.
    gInput.ButtonMask.released = 0;
    EXPECT_EQ(EXCprocessEvents(), 0) << "the cancel event closed it";
    EXPECT_EQ(SPRget(11), nullptr);
}

TEST_F(SystemEvents, OverlappingItemsAreBothHoveredAndDecideTakesTheLower) {
    defineMenu(1, ExcDriven | ExcActOnPress, 2);
    ExcEntry second{};
    // Entry 4 is the normal look of the second item. Its offset stays 0 in place of -20, which
    // moves it up by one item height, while its sprite id 12 is kept.
    second[0] = 6, second[1] = -1, second[2] = 12, second[5] = 40, second[6] = 20;  // over the first item
    EXCdefine(1, 4, second);
    setQueue({E(1, 1)});
    EXCprocessEvents();
    gInput.MousePos = {105, 105};
    gInput.ButtonMask.pressed = 0x10;
    EXCprocessEvents();
    EXPECT_EQ(flags(1) & ExcHoverBits, 0x3);
    EXPECT_EQ(queue(), (std::vector<uint32_t>{0x700}));
}

TEST_F(SystemEvents, KeysMoveThePointerToTheNextOrPreviousItem) {
    // The chosen item is seen through the pointer position in the host window's state, so a window
    // is created first.
    ASSERT_TRUE(HOSTwindowCreate("menu", "menu"));
    defineMenu(1, ExcDriven, 3);
    setQueue({E(1, 1)});
    EXCprocessEvents();
    struct Case {
        MousePoint mouse;
        uint32_t repeat;
        int32_t wantY;  // the centre of the chosen item
    };
    // The centres are 110, 130 and 150. 0x8 goes to the next item and 0x4 to the previous one,
    // both wrapping: from 105 back to 150, from 145 on to 110. With the pointer on no item, 0x2
    // goes to 130.
    for (const Case c : {Case{{110, 105}, 0x8, 130}, Case{{110, 105}, 0x4, 150}, Case{{0, 0}, 0x2, 130},
                         Case{{110, 145}, 0x8, 110}}) {
        gInput.MousePos = c.mouse;
        gInput.ButtonMask.repeat = c.repeat;
        EXCprocessEvents();
        EXPECT_EQ(lastWarpY(), c.wantY) << c.repeat;
    }
    HOSTwindowDestroy();
}

TEST_F(SystemEvents, AMenuWithoutItemsSkipsKeysAndBadSpriteIdsAllocateNothing) {
    defineMenu(1, ExcDriven, 0);
    ExcEntry head{};
    head[ExcFlags] = static_cast<int32_t>(ExcDriven);
    head[ExcItemCount] = 99;  // clamped to 7
    head[ExcCurrentItem] = 50;
    EXCdefine(2, 0, head);
    ExcEntry frame{};
    frame[1] = -1, frame[2] = 1500;  // the main context is never a menu sprite
    EXCdefine(2, 1, frame);
    ExcEntry item{};
    // Id -3 and the main context's id are both refused as menu sprites, yet the menu still counts
    // as open.
    item[1] = -1, item[2] = -3;
    for (int e = 2; e < 16; e += 2) EXCdefine(2, e, item);
    setQueue({E(1, 1), E(2, 1), E(16, 1), E(200, 0)});
    gInput.ButtonMask.repeat = 0x8;
    EXPECT_EQ(EXCprocessEvents(), 0);
    EXPECT_TRUE(queue().empty()) << "groups of 16 and above are dropped";
    EXPECT_TRUE(flags(2) & ExcOpen);
    EXPECT_EQ(SPRget(MainContextId), nullptr);
    EXCprocessEvents();  // driving it touches no sprite
}

TEST_F(SystemEvents, QuitEventsSetTheQuitRequestAndTheExitVoice) {
    ExcEntry voice{};
    // Value 0 of entry 15 in group 15 is the exit voice that code 241 uses.
    voice[0] = 42;
    EXCdefine(15, 15, voice);
    struct Case {
        uint32_t event;
        int32_t exitVoice;
        uint32_t request;
    };
    // Codes 241 and 255 ask for the quit, and of these 241 alone sets a voice. 242 raises a VM
    // request instead, and 7 does none of these.
    for (const Case c : {Case{E(1, 241), 42, 0}, Case{E(1, 255), 0, 0}, Case{E(1, 242), 0, 0x2000000},
                         Case{E(1, 7), 0, 0}}) {
        // All three are cleared for each case, since the outcome of the event before could
        // otherwise pass for this one's.
        gRegisters.Register.fill(0);
        gVoices.ExitVoiceId = 0;
        gVm.VmRequestWord = 0;
        setQueue({c.event});
        EXCprocessEvents();
        EXPECT_EQ(gVoices.ExitVoiceId, c.exitVoice) << c.event;
        EXPECT_EQ(gVm.VmRequestWord, c.request) << c.event;
        EXPECT_EQ(REGget(RegQuitRequest), (c.event & 0xFF) == 7 || (c.event & 0xFF) == 242 ? 0 : 1) << c.event;
        EXPECT_TRUE(queue().empty());
    }
}

}  // namespace
