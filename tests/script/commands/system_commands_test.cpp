// The system commands as scripts call them: message boxes by style and
// answer, the quit question, the system settings and the scripts' tables,
// the extended-command edits and the window menu.
#include "script/commands/system_commands.h"

#include <gtest/gtest.h>

#include "host/backend.h"
#include "host/clock.h"
#include "host/events.h"
#include "host/message_box.h"
#include "platform/commands/app_info_commands.h"
#include "platform/frame_clock.h"
#include "platform/media/sound.h"
#include "script/system/system_events.h"
#include "support/fresh_engine.h"
#include "support/handler_call.h"
#include "text/shared/text_services.h"

namespace {

using namespace handler_call;

// Calls the system command handlers directly with argument lists, without compiling a script, and
// checks the global state they change: registers, VM status, frame clock, sound, text settings,
// script tables and system events. Message boxes are scripted: a test queues the answer first, the
// call shows the box and takes that answer, and the box is then read from the host's list of shown
// boxes. The globals keep their values between calls, so the loops reset what the next case
// depends on.
class SystemCommands : public EngineTest {
protected:
    // Turns replay off after each test, so a test that ends while it is on does not leave it on.
    void TearDown() override { replaying(false); }
    // Needs a box to have been shown already, since back() on an empty list is undefined.
    static const ShownBox& lastBox() { return HOSTshownBoxes().back(); }
};

TEST_F(SystemCommands, MessageBoxesByStyleAndTheirAnswers) {
    struct Case {
        int32_t style;
        BoxButtons buttons;
        BoxIcon icon;
        int defaultButton;
        BoxAnswer answer;
        int32_t result;
    };
    // The style is read byte by byte: 0x10303 has 3 in the low byte for Yes/No, 3 in the next for
    // the exclamation icon and 1 in the third for the second button as default. Values outside the
    // known ones fall back, as 0x30504 does to a plain Ok box without icon whose first button is
    // the default.
    const Case cases[] = {
        {0x10303, BoxButtons::YesNo, BoxIcon::Exclamation, 1, BoxAnswer::Yes, 0x3000000},
        {0x0, BoxButtons::Ok, BoxIcon::None, 0, BoxAnswer::Ok, 0x1000000},
        {0x201, BoxButtons::OkCancel, BoxIcon::Information, 0, BoxAnswer::Cancel, 0x2000000},
        {0x20402, BoxButtons::YesNoCancel, BoxIcon::Information, 2, BoxAnswer::No, 0x4000000},
        {0x30504, BoxButtons::Ok, BoxIcon::None, 0, BoxAnswer::Ok, 0x1000000},
    };
    for (const Case& c : cases) {
        HOSTqueueBoxAnswer(c.answer);
        // No answer gives -1, so a result that was not written can't pass for one.
        gRegisters.Register[9] = -1;
        call(cmd::MsgBox, {num(c.style), text("Hello", 3000), num(9)});
        const ShownBox& box = lastBox();
        EXPECT_EQ(box.buttons, c.buttons) << std::hex << c.style;
        EXPECT_EQ(box.icon, c.icon) << std::hex << c.style;
        EXPECT_EQ(box.defaultButton, c.defaultButton) << std::hex << c.style;
        EXPECT_EQ(box.caption, "Velmora");
        EXPECT_EQ(box.text, "Hello");
        EXPECT_EQ(gRegisters.Register[9], c.result) << std::hex << c.style;
    }
    // Unanswered, a box gives its default button.
    call(cmd::MsgBox, {num(0x10300), text("x", 3000), num(9)});
    EXPECT_EQ(gRegisters.Register[9], 0x4000000);
}

TEST_F(SystemCommands, MessageBoxTextsUndoTheirEscapesAndAreCutOnACharacter) {
    struct Case {
        std::string in, out;
    };
    // The text has to be walked by characters. In the fourth row the bytes are 95 5C 5C 6E: taken
    // singly, the two 5C would become one backslash and leave an "n", but the first belongs to the
    // character before it, so the second starts the line break.
    const Case cases[] = {
        {"a\\nb\\Nc", "a\nb\nc"},
        {"back\\\\slash", "back\\slash"},
        {"drop\\xped", "dropxped"},
        {"\x95\x5C\\n", "\x95\x5C\n"},  // a second byte 0x5C is part of its character
        {"end\\", "end\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(SYSboxText(c.in), c.out) << c.in;
    // 1022 bytes and a two-byte character make 1024. The cut ends the text there: the "t" of
    // "tail" would fit in the last byte but is not pulled forward.
    const std::string longText = std::string(1022, 'a') + "\x82\xA0" + "tail";
    EXPECT_EQ(SYSboxText(longText), std::string(1022, 'a'));  // the double-byte character would pass 1023
    EXPECT_EQ(SYSboxText(std::string(3000, 'b')).size(), 1023u);
}

TEST_F(SystemCommands, GameEndAsksThenWaitsForTheTickToEndTheProgram) {
    struct Case {
        int32_t ask;
        int32_t quitBefore;
        const char* answer;
        int32_t quitAfter;
        bool waits, asked;
    };
    // A request of 0 may be raised to 1, with or without a question. A request already at 1 is not
    // asked about again but still waits, and 2 is left alone without waiting.
    const Case cases[] = {
        {0, 0, nullptr, 1, true, false},
        {1, 0, "ok", 1, true, true},
        {1, 0, "cancel", 0, false, true},
        {1, 1, nullptr, 1, true, false},
        {1, 2, nullptr, 2, false, false},
    };
    for (const Case& c : cases) {
        gRegisters.Register[RegQuitRequest] = c.quitBefore;
        // A case that waits leaves StatusWait behind, which the next case would otherwise report
        // as its own.
        gVm.VmStatus = 0;
        // The last tick is set far from the clock's 500, so the check after a cancelled box can
        // see that it was moved up to the present.
        gFrameClock.LastTickTime = 1;
        HOSTclockSet(500);
        // An answer is queued just for the cases that show a box; an unused one would be left for
        // a later box.
        if (c.answer) HOSTqueueBoxAnswer(std::string(c.answer) == "ok" ? BoxAnswer::Ok : BoxAnswer::Cancel);
        const size_t boxes = HOSTshownBoxes().size();
        call(cmd::GameEnd, {num(c.ask)});
        EXPECT_EQ(gRegisters.Register[RegQuitRequest], c.quitAfter) << c.ask << c.quitBefore;
        EXPECT_EQ(gVm.VmStatus == StatusWait, c.waits) << c.ask << c.quitBefore;
        EXPECT_EQ(HOSTshownBoxes().size() - boxes, c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(lastBox().text, GameEndQuestion);
            EXPECT_EQ(lastBox().buttons, BoxButtons::OkCancel);
            EXPECT_EQ(lastBox().icon, BoxIcon::Exclamation);
        }
        if (c.answer && std::string(c.answer) == "cancel") {
            EXPECT_EQ(gFrameClock.LastTickTime, HOSTticks()) << "the time in the box is not lateness";
        }
    }
    HOSTclockSet(0);
}

TEST_F(SystemCommands, FrameCapVolumesAndTextSettings) {
    struct Cap {
        int32_t value, cap;
    };
    // 1, 2 and 3 give 4, 8 and 16 frames; 0, -1 and 255 give 1, and 7 gives 8.
    for (const Cap c : {Cap{0, 1}, Cap{-1, 1}, Cap{255, 1}, Cap{1, 4}, Cap{2, 8}, Cap{3, 16}, Cap{7, 8}}) {
        call(cmd::CfgCtrl, {num(0xFF00), num(1), num(c.value)});
        EXPECT_EQ(gFrameClock.MaxFramesPerTick, c.cap) << c.value;
    }
    struct Volume {
        int32_t step, percent;
    };
    for (const Volume v : {Volume{0, 0}, Volume{1, 33}, Volume{50, 90}, Volume{100, 100}})
        EXPECT_EQ(SYSvolumePercent(v.step), v.percent) << v.step;
    call(cmd::CfgCtrl, {num(0xFF00), num(32), num(50)});
    call(cmd::CfgCtrl, {num(0xFF00), num(33), num(0)});
    call(cmd::CfgCtrl, {num(0xFF00), num(34), num(100)});
    // Codes 32, 33 and 34 each set a pair of volumes, from the last pair to the first, as
    // percentages: step 50 becomes 90 in entries 4 and 5. Registers 1 to 3 keep the steps
    // themselves, as the next check shows.
    EXPECT_EQ(gSound.MasterVolumes, (std::array<int32_t, 6>{100, 100, 0, 0, 90, 90}));
    EXPECT_EQ((std::array{gRegisters.Register[1], gRegisters.Register[2], gRegisters.Register[3]}), (std::array{50, 0, 100}));
    for (const int32_t bad : {101, -1, 1 << 30}) call(cmd::CfgCtrl, {num(0xFF00), num(32), num(bad)});
    EXPECT_EQ(gSound.MasterVolumes[4], 90) << "steps outside 0..100 change nothing";
    EXPECT_EQ(gRegisters.Register[1], 50);
    call(cmd::CfgCtrl, {num(0xFF00), num(16), num(2)});
    EXPECT_EQ(gTextServices.GlobalValue31Copy, 2);
    // The stored flag is the opposite of the argument: 0 turns smoothing off and so sets
    // TextSmoothOff to 1.
    call(cmd::CfgCtrl, {num(0xFF00), num(17), num(0)});
    EXPECT_EQ(gTextServices.TextSmoothOff, 1);
    // The eight values go to registers 15 to 22; the check looks at both ends of that range.
    call(cmd::CfgCtrl, {num(0xFF00), num(18), num(1), num(2), num(3), num(4), num(5), num(6), num(7), num(8)});
    EXPECT_EQ((std::array{gRegisters.Register[15], gRegisters.Register[22]}), (std::array{1, 8}));
    call(cmd::CfgCtrl, {num(0xFF00), num(48), num(0x10000)});
    EXPECT_EQ(gRegisters.Register[RegExitActions], 0x10000);
    call(cmd::CfgCtrl, {num(0xFE00), num(40), num(16)});
    EXPECT_EQ(static_cast<uint32_t>(gRegisters.Register[40]), 0x00FFFFFFu) << "no font found a face";
    // These settings are globals, so they are put back for the tests that follow.
    gTextServices.GlobalValue31Copy = 0;
    gTextServices.TextSmoothOff = 0;
}

TEST_F(SystemCommands, TheScriptsTablesAreKeptAndReadInsideTheirBounds) {
    call(cmd::CfgCtrl, {num(1), num(3), num(10), num(11)});
    call(cmd::CfgCtrl, {num(3), num(0), num(-5)});
    call(cmd::CfgCtrl, {num(2), num(2), text("first", 3000), text(std::string(300, 'x'), 3100)});
    call(cmd::CfgCtrl, {num(1), num(4), num(99)});  // no table 4
    struct Read {
        int32_t op, reg, table, i, want;
    };
    // Code 17 reads what code 1 stored and code 19 what code 3 stored. Entry 2 of table 3 was not
    // given and reads 0; register 5000, tables 4 and -1 and entry 16 lie outside and leave the
    // cleared register 100 at 0.
    for (const Read r : {Read{17, 100, 3, 1, 11}, Read{17, 100, 3, 2, 0}, Read{19, 100, 0, 0, -5},
                         Read{17, 5000, 3, 0, 0}, Read{17, 100, 4, 0, 0}, Read{17, 100, 3, 16, 0},
                         Read{19, 100, -1, 0, 0}}) {
        gRegisters.Register[100] = 0;
        call(cmd::CfgCtrl, {num(r.op), num(r.reg), num(r.table), num(r.i)});
        EXPECT_EQ(gRegisters.Register[100], r.want) << r.op << " " << r.reg << " " << r.table << " " << r.i;
    }
    call(cmd::CfgCtrl, {num(18), num(200), num(2), num(0)});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&gRegisters.Register[200])), "first");
    // The text of 300 characters is cut to 255.
    EXPECT_EQ(std::strlen(gSystemCommands.CfgTables[2].s[1].data()), 255u);
    EXPECT_EQ(gSystemCommands.CfgTables[2].s[2][0], '\0') << "an omitted text is empty";
}

TEST_F(SystemCommands, ExtendedCommandEditsGiveTheirResultToARegister) {
    call(cmd::ExCmdCtrl, {num(10), num(1), num(4), num(2), num(7), num(8), num(9)});
    // The first argument is the register for the result. Entry 1 of the stored 7, 8, 9 is 8, as
    // entries count from 0.
    call(cmd::ExCmdCtrl, {num(11), num(2), num(4), num(2), num(1)});
    EXPECT_EQ(gRegisters.Register[11], 8);
    call(cmd::ExCmdCtrl, {num(12), num(1), num(16), num(0), num(1)});  // no group 16: refused
    call(cmd::ExCmdCtrl, {num(12), num(2), num(4), num(2), num(32)});
    EXPECT_EQ(gRegisters.Register[12], 0);
    call(cmd::ExCmdCtrl, {num(-1), num(19), num(3), num(0), num(0x301)});
    call(cmd::ExCmdCtrl, {num(13), num(19), num(3), num(0), num(0x300)});
    call(cmd::ExCmdCtrl, {num(13), num(17), num(3)});
    EXPECT_EQ(gRegisters.Register[13], 2);
    // Index -1 reads the event added last: 0x301 went in first, then 0x300.
    call(cmd::ExCmdCtrl, {num(14), num(18), num(3), num(-1)});
    EXPECT_EQ(gRegisters.Register[14], 0x300);
    call(cmd::ExCmdCtrl, {num(5000), num(17), num(3)});  // outside the registers: nothing written
    replaying(true);
    call(cmd::ExCmdCtrl, {num(15), num(0)});
    replaying(false);
    EXPECT_EQ(gSystemEvents.EventCount, 2) << "a replayed page edits nothing";
    call(cmd::ExCmdCtrl, {num(15), num(0)});
    // Comparing the whole state shows that the clear also removes the values stored in group 4,
    // not just the two events.
    EXPECT_EQ(gSystemEvents, SystemEventsState{});
}

TEST_F(SystemCommands, TheWindowMenusCloseItemIsTheCloseCommand) {
    struct Case {
        int32_t target, item, sub, query;
        bool closes;
    };
    // The first row is the one that closes; each other row changes a single argument of it, so
    // each argument is shown to matter.
    for (const Case c : {Case{-1, 6, -1, 0, true}, Case{-1, 3, -1, 0, false}, Case{0, 6, -1, 0, false},
                         Case{-1, 6, 0, 0, false}, Case{-1, 6, -1, 1, false}}) {
        // A close command left from an earlier case would be counted for this one.
        HOSTclearEvents();
        call(cmd::WinMenu, {num(c.target), num(c.item), num(c.sub), num(-1), num(c.query)});
        HostEvent e;
        const bool posted = HOSTtakeEvent(e);
        // The event is looked at only if one was taken; otherwise its fields mean nothing.
        EXPECT_EQ(posted && e.kind == HostEventKind::CloseCommand, c.closes) << c.item << " " << c.sub;
    }
}

}  // namespace
