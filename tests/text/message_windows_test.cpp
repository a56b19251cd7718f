// Message windows at work: the preamble, TSet, window selection and release,
// message output with its per-glyph wait as per-frame traces (wait 0 and 40,
// the fast-forward key, skipping, replay), the operand kinds MsgOut reads and
// the bounds of the text it reads.
#include "text/message_windows.h"

#include <bit>
#include <cstring>

#include "script/replay_guard.h"
#include "text/text_fixture.h"

namespace texttest {
namespace {

// Exercises the message commands in two ways: compiled scripts stepped one frame at a time, and
// direct calls of MSGdefine, MSGopen, MSGout and MSGclose with the running thread's fields filled
// in by hand. A window needs three linked pieces: a surface, a display object showing it, and a
// record carrying that object's id. makeObject supplies the first two, and TSet or MSGdefine the
// third. MSGopen then ties the record to the running thread, and MSGout prints through that tie.
// Results are read back from the fake font's draw log, the printed text, the object's wait counter
// and the VM status. All of this is global state, so order within a test matters.
class MessageTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        buildFont(20, 10);
    }

    // The display object and its surface; the scripts define the window.
    void makeObject() {
        ASSERT_EQ(DXGLcreateSurf(kWindowSurface, 300, 80, SurfDib), 1);
        Sprite* s = SPRalloc(kWindowSprite);
        s->source = kWindowSurface;
        s->srcW = 300;
        s->srcH = 80;
        s->visible = 1;
    }

    void runText(const char* utf8, int frames) { run(cp932(utf8), frames); }

    static int32_t counter() { return SPRget(kWindowSprite)->waitCounter; }

    // Calls MSGout for the running thread until it stops asking to run again
    // at once; the status of the last call.
    static uint32_t outAll(const VmEntry* operand) {
        // Stands in for the VM's loop over one command. The status is cleared before each call so
        // that the bits tested belong to that call alone. Rerun without yield means another glyph
        // is ready at once; yield means the command waits for a later frame. The limit of 100
        // calls keeps a command that never finishes from hanging the test.
        uint32_t status = 0;
        for (int i = 0; i < 100; ++i) {
            gVm.VmStatus = 0;
            MSGout(operand);
            status = gVm.VmStatus;
            if (!(status & StatusRerun) || (status & StatusYield)) break;
        }
        return status;
    }

    // The main context as the running thread, selecting record 0 for window kWindowSprite.
    void mainThreadWithWindow() {
        // The order counts: the record must exist before MSGopen looks up its id, and the running
        // sprite must be set because MSGopen stores the chosen record's index in it.
        makeObject();
        MSGdefine({kWindowSprite, 0, 0, 0, 0, 1, 0, 0});
        gVm.RunningThread = MainContextId;
        gVm.RunningSprite = SPRget(MainContextId);
        gVm.RunningSprite->textPos = 0;
        MSGopen(kWindowSprite);
    }
};

// What one frame leaves behind. The glyph count is cumulative, as the draw log is not cleared
// between the frames of a trace.
struct Frame {
    size_t glyphs;
    int32_t counter;
    int32_t done;  // register 100, set by the command after the block
    // Lets whole traces be compared with one EXPECT_EQ.
    bool operator==(const Frame&) const = default;
    // GoogleTest finds this by argument-dependent lookup and prints the numbers of a mismatching
    // frame instead of its raw bytes.
    friend void PrintTo(const Frame& f, std::ostream* os) {
        *os << "{" << f.glyphs << ", " << f.counter << ", " << f.done << "}";
    }
};

TEST_F(MessageTest, PerGlyphWaitsAsFrameTraces) {
    struct Case {
        const char* what;
        int32_t speed;
        std::vector<Frame> frames;
    };
    // Each frame adds 16 to the counter, and the wait is tested before the addition. With a wait
    // of 40, the third frame finds 32, adds 16 and still waits at 48. The fourth finds 48, takes
    // off 40 and draws, then adds 16 to the remaining 8 for the next glyph, giving 24. With a wait
    // of 10, the third frame finds 22 and pays for two glyphs, 22 to 12 to 2.
    const Case cases[] = {
        {"no wait: the whole text in one frame", 0, {{3, 0, 1}, {3, 0, 1}}},
        {"a wait of 40 ms: the first glyph in the fourth frame",
         40,
         {{0, 16, 0}, {0, 32, 0}, {0, 48, 0}, {1, 24, 0}, {1, 40, 0}, {2, 16, 0}, {2, 32, 0}, {2, 48, 0}, {3, 8, 1}}},
        {"a wait of 10 ms: several glyphs a frame", 10, {{0, 16, 0}, {1, 22, 0}, {3, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeObject();
        // Set before the script starts, because opening the window copies the speed into the
        // record's glyphWait.
        gMessageText.TextSpeed[0] = c.speed;
        // Register 100 is set only once the text block has finished, so it dates the end of the
        // command. The idle loop keeps the script alive for the frames after that.
        startMain(compile(cp932(":start\nTSet 30, 0, 0, 0, 0, 1, 0, 0\n{30 あいう}\n@100 = 1\n:idle\nWait 1000\nJump \"idle\"\n")));
        std::vector<Frame> trace;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            ASSERT_EQ(VMframe(), 0);
            trace.push_back({draws().size(), counter(), REGget(100)});
        }
        EXPECT_EQ(trace, c.frames);
    }
}

TEST_F(MessageTest, TheCounterCarriesItsRemainderToTheNextMsgOut) {
    makeObject();
    gMessageText.TextSpeed[0] = 40;
    // The counter belongs to the window's display object, not to a command, so a value put here is
    // found by the first block and its remainder by the second.
    SPRget(kWindowSprite)->waitCounter = 30;
    runText("TSet 30, 0, 0, 0, 0, 1, 0, 0\n{30 あ}\n{30 い}\n@100 = 1\n", 1);
    // 30 -> 46 (wait), then あ: 6 left; い: 6 -> 22, waits.
    EXPECT_EQ(draws().size(), 0u);
    EXPECT_EQ(counter(), 46);
    frames(1);
    EXPECT_EQ(draws().size(), 1u);
    EXPECT_EQ(counter(), 22);
}

// Every case starts with the command already waiting in its first frame, then changes the input or
// the play mode and looks at what the second frame draws.
TEST_F(MessageTest, WaitsAreSkippedByTheFastForwardKeySkippingAndReplay) {
    struct Case {
        const char* what;
        uint32_t keyState, repeatSlow, playMode;
        bool replayThread;
        size_t expected;  // glyphs drawn in the second frame
    };
    // The key counts when a fast-forward bit such as 0x10 is in the slow repeat mask and bit 0 of
    // the key state is set; 0xCE differs from 0xCF in that bit alone. Replay needs both the mode
    // flag and the running thread being the replaying one.
    const Case cases[] = {
        {"no key", 0xCF, 0, 0, false, 0},
        {"a fast-forward key in the slow repeat mask", 0xCF, 0x10, 0, false, 3},
        {"the key while its state bit is clear", 0xCE, 0x10, 0, false, 0},
        {"another key", 0xCF, 0x1, 0, false, 0},
        {"skipping", 0xCF, 0, PlayModeSkipping, false, 3},
        {"replay on the replaying thread", 0xCF, 0, PlayModeReplay, true, 3},
        {"replay of another thread", 0xCF, 0, PlayModeReplay, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        makeObject();
        // Two frames add up to 32 at most, far below 1000, so any glyph in the second frame comes
        // from skipping the wait.
        gMessageText.TextSpeed[0] = 1000;
        gTextServices.MessageKeyState = c.keyState;
        runText("TSet 30, 0, 0, 0, 0, 1, 0, 0\n{30 あいう}\n", 1);
        ASSERT_EQ(draws().size(), 0u);
        gInput.ButtonMask.repeatSlow = c.repeatSlow;
        // Replay is switched on only after the first frame, since TSet does nothing for a
        // replaying thread and the window would never be defined.
        gPlayMode.PlayModeFlags = c.playMode;
        if (c.replayThread) gPlayMode.ReplayThread = SPRget(MainContextId);
        frames(1);
        EXPECT_EQ(draws().size(), c.expected);
    }
}

TEST_F(MessageTest, TheReplayingThreadOpensTheReplayWindowAndKeepsTheBacklogOffsets) {
    makeObject();
    // Id 30 takes record 0 and id 31 record 1, so the index chosen below tells which of the two
    // ids was used.
    MSGdefine({kWindowSprite, 0, 0, 0, 0, 1, 0, 0});
    MSGdefine({31, 0, 0, 0, 0, 1, 0, 0});
    gVm.RunningThread = MainContextId;
    gVm.RunningSprite = SPRget(MainContextId);
    gPlayMode.ReplayThread = gVm.RunningSprite;
    gPlayMode.PlayModeFlags = PlayModeReplay;
    gPlayMode.ReplayWindowId = kWindowSprite;
    // Values other than zero, so that a reset by opening or closing the window would show.
    gMessageText.BacklogViewOffset = {5, 6};
    // Asks for 31, but the replaying thread gets the window in ReplayWindowId, which is record 0.
    MSGopen(31);
    EXPECT_EQ(gVm.RunningSprite->windowIndex, 0);
    EXPECT_EQ(gTextServices.CurrentMsgWindowSprite, kWindowSprite);
    EXPECT_EQ(gMessageText.BacklogViewOffset, (std::array<int32_t, 2>{5, 6}));
    MSGclose();
    EXPECT_EQ(gTextServices.CurrentMsgWindow, NoMsgWindow);
    EXPECT_EQ(gMessageText.BacklogViewOffset, (std::array<int32_t, 2>{5, 6}));
}

TEST_F(MessageTest, WindowSelectionAndRelease) {
    makeObject();
    gVm.RunningThread = MainContextId;
    gVm.RunningSprite = SPRget(MainContextId);
    // Record 0 free: an unknown id (or id 0) selects nothing, so nothing
    // reaches the surface of sprite 0.
    ASSERT_EQ(DXGLcreateSurf(7, 50, 50, SurfDib), 1);
    SPRalloc(0)->source = 7;
    // A used record elsewhere in the table must not serve as the fallback; only record 0 does.
    gTextServices.MessageWindows[2].id = kWindowSprite;
    const VmEntry text{0, 0, KindInt, 200};
    // Three bytes, so the terminator is copied too; the text fits in one 4-byte register.
    std::memcpy(&gRegisters.Register[200], "AB", 3);
    // Free records have id 0, so a plain search for 0 would match one of them and wrongly select
    // it.
    for (int32_t id : {99, 0}) {
        MSGopen(id);
        EXPECT_EQ(gVm.RunningSprite->windowIndex, NoMsgWindow);
        EXPECT_EQ(gTextServices.CurrentMsgWindow, NoMsgWindow);
        EXPECT_EQ(outAll(&text), 0u);
        EXPECT_TRUE(draws().empty());
        EXPECT_EQ(gVm.RunningSprite->textPos, 0u);
    }

    // With record 0 defined, an unknown id falls back to it.
    gTextServices.MessageWindows[0].id = kWindowSprite;
    gTextServices.MessageWindows[2].id = 0;
    // ReadState picks the entry: 1 selects the second speed, hence the glyphWait of 35 below.
    gMessageText.TextSpeed = {25, 35};
    gTextServices.ReadState = 1;
    // Both flags are left over from earlier text on purpose; opening the window has to clear them.
    gTextServices.MessageWindows[0].waiting = gTextServices.MessageWindows[0].noWait = 1;
    MSGopen(99);
    EXPECT_EQ(gVm.RunningSprite->windowIndex, 0);
    EXPECT_EQ(gTextServices.CurrentMsgWindowSprite, kWindowSprite);
    EXPECT_EQ(gTextServices.MessageWindows[0].glyphWait, 35);
    EXPECT_EQ(gTextServices.MessageWindows[0].waiting, 0);
    EXPECT_EQ(gTextServices.MessageWindows[0].noWait, 0);
    // "}" ends the selection but the thread keeps its window.
    MSGclose();
    EXPECT_EQ(gTextServices.CurrentMsgWindow, NoMsgWindow);
    EXPECT_EQ(gTextServices.CurrentMsgWindowSprite, 0);
    // Opening set this to 35, which would make outAll stop at the first wait.
    gTextServices.MessageWindows[0].glyphWait = 0;
    outAll(&text);
    EXPECT_EQ(draws().size(), 2u);
    EXPECT_EQ(MSGprintedText(0), "AB");
}

TEST_F(MessageTest, TSetDefinesAndRedefinesRecords) {
    struct Case {
        int32_t activeType, fontIndex;
        int32_t font, pitch, linePitch;
    };
    // A negative index is resolved to a real font with the help of the active font type, while
    // defFont keeps the index as given. The line pitch is twice the pitch in each row, and from
    // index 39 on the rows expect no preset size, so both are 0.
    const Case cases[] = {
        {0, -1, 0, 3, 6},    {0, -2, 0, 3, 6},     {0, -3, 3, 4, 8},  {1, -5, 4, 4, 8},  {2, -6, 8, 5, 10},
        {0, 18, 18, 12, 24}, {0, 38, 38, 60, 120}, {0, 39, 39, 0, 0}, {0, 63, 63, 0, 0}, {0, 70, 70, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontIndex);
        // Emptying the table makes every case land in record 0.
        gTextServices.MessageWindows.fill(MessageWindow{});
        gFonts.ActiveFontType = c.activeType;
        MSGdefine({30, c.fontIndex, 3, 4, 22, 9, 0, static_cast<int32_t>(0x80000001u)});
        const MessageWindow& w = gTextServices.MessageWindows[0];
        EXPECT_EQ(w.id, 30);
        EXPECT_EQ(w.defFont, c.fontIndex);
        EXPECT_EQ(w.font, c.font);
        EXPECT_EQ(w.pitch, c.pitch);
        EXPECT_EQ(w.glyphW, c.pitch);
        EXPECT_EQ(w.linePitch, c.linePitch);
        EXPECT_EQ(w.glyphH, c.linePitch);
        EXPECT_EQ(w.tsetWord1, 3);
        EXPECT_EQ(w.tsetWord2, 4);
        EXPECT_EQ(w.choiceLineHeight, 22);
        EXPECT_EQ(w.flags, 0x80000001u);
        EXPECT_EQ(w.defStyle, (TextStyle{9, -1, 0, -1, -1, 0, 0}));
        EXPECT_EQ(w.style, w.defStyle);
    }
    // Overrides above 0 win over the preset; the rest of the record stays.
    MessageWindow& w = gTextServices.MessageWindows[0];
    // The pitch override of 26 replaces the preset 12 of font 18. The glyph height override of -4
    // is not above 0, so the preset 24 stands.
    w.defPitch = 26;
    w.defGlyphH = -4;
    w.penX = 77;
    w.glyphWait = 50;
    w.rubyFont = 5;
    MSGdefine({30, 18, 0, 0, 0, 2, 0, 0});
    EXPECT_EQ(w.pitch, 26);
    EXPECT_EQ(w.glyphH, 24);
    EXPECT_EQ(w.penX, 77);
    EXPECT_EQ(w.glyphWait, 50);
    EXPECT_EQ(w.rubyFont, 5);
    // A new id takes the first free record; the 33rd id finds none.
    gTextServices.MessageWindows[1].id = 31;
    // Records 0 and 1 are taken by ids 30 and 31, so ids 32 to 61 fill records 2 to 31 and the
    // table is full.
    for (int32_t id = 32; id < 32 + 30; ++id) MSGdefine({id, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(gTextServices.MessageWindows[2].id, 32);
    EXPECT_EQ(gTextServices.MessageWindows[31].id, 61);
    MSGdefine({99, 0, 0, 0, 0, 0, 0, 0});
    for (const MessageWindow& r : gTextServices.MessageWindows) EXPECT_NE(r.id, 99);
    // A known id is still updated in place when the table is full, as no free record is needed.
    MSGdefine({31, 0, 0, 0, 0, 7, 0, 0});
    EXPECT_EQ(gTextServices.MessageWindows[1].style.colour, 7);
}

TEST_F(MessageTest, TSetDoesNothingForTheReplayingThread) {
    gPlayMode.PlayModeFlags = PlayModeReplay;
    gPlayMode.ReplayThread = SPRget(MainContextId);
    runText("TSet 30, 0, 0, 0, 0, 1, 0, 0\n", 1);
    EXPECT_EQ(gTextServices.MessageWindows[0].id, 0);
    // ReplayThread is left pointing at the main context: without the mode flag it does not hold
    // TSet back.
    gPlayMode.PlayModeFlags = 0;
    runText("TSet 30, 0, 0, 0, 0, 1, 0, 0\n", 1);
    EXPECT_EQ(gTextServices.MessageWindows[0].id, 30);
}

TEST_F(MessageTest, ThePreambleEndsKeyHeldModesAndZeroesTheOffsets) {
    struct Case {
        const char* what;
        uint32_t before, after;
        uint32_t buttonsLeft;
        bool replayThread;
    };
    const uint32_t everything = 0xFFFFFFFFu;
    // The request mark is in both groups, so ending either held mode clears it. A request bit of
    // the other group survives, as the two single-mode cases show.
    const uint32_t autoBits = PlayModeAutoKeyHeld | PlayModeAutoRequest | PlayModeAutoRunning | PlayModeRequestMark;
    const uint32_t skipBits = PlayModeSkipKeyHeld | PlayModeSkipRequest | PlayModeSkipping | PlayModeRequestMark;
    const Case cases[] = {
        {"no held mode", PlayModeSkipRequest | PlayModeSkipping, PlayModeSkipRequest | PlayModeSkipping, everything, false},
        {"auto held", autoBits | PlayModeSkipRequest, PlayModeSkipRequest, ~0x2000u, false},
        {"skip held", skipBits | PlayModeAutoRequest, PlayModeAutoRequest, ~0x8000u, false},
        {"both", autoBits | skipBits, 0, ~0xA000u, false},
        {"the replaying thread keeps everything", autoBits, autoBits, everything, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entry 3 is the skip key's mask and entry 5 the auto key's. When a held mode ends, its
        // key is also removed from the button words: 0x8000 for skip, 0x2000 for auto and 0xA000
        // for both.
        gTextServices.MessageKeyMasks = {0, 0, 0, 0x8000, 0, 0x2000};
        gPlayMode.PlayModeFlags = c.before | (c.replayThread ? PlayModeReplay : 0);
        gVm.RunningSprite = SPRget(MainContextId);
        gPlayMode.ReplayThread = c.replayThread ? gVm.RunningSprite : nullptr;
        gInput.ButtonMask = {everything, everything, everything, everything, everything};
        gMessageText.BacklogViewOffset = {1, 2};
        gMessageText.BacklogIndent = {3, 4};
        TextCommandPreamble();
        // The replay flag was added by the test itself, so it is masked out before the comparison.
        EXPECT_EQ(gPlayMode.PlayModeFlags & ~PlayModeReplay, c.after);
        for (uint32_t word : {gInput.ButtonMask.pressed, gInput.ButtonMask.released, gInput.ButtonMask.held, gInput.ButtonMask.repeat,
                              gInput.ButtonMask.repeatSlow})
            EXPECT_EQ(word, c.buttonsLeft);
        const std::array<int32_t, 2> zero{};
        // Comparing two truth values covers both directions: zeroed for an ordinary thread,
        // untouched for the replaying one.
        EXPECT_EQ(gMessageText.BacklogViewOffset == zero, !c.replayThread);
        EXPECT_EQ(gMessageText.BacklogIndent == zero, !c.replayThread);
    }
}

TEST_F(MessageTest, TheReplayMarkIsThePageTheReplayMarks) {
    struct Case {
        uint32_t mode;
        bool replayThread;
        int32_t mark, count, expected;
    };
    // The mark must equal the page count, in replay, on the replaying thread. Equal values of -1
    // do not count as a mark.
    const Case cases[] = {
        {PlayModeReplay, true, 2, 2, 1}, {PlayModeReplay, true, 2, 3, 0}, {PlayModeReplay, true, -1, -1, 0},
        {PlayModeReplay, false, 2, 2, 0}, {0, true, 2, 2, 0},
    };
    for (const Case& c : cases) {
        gPlayMode.PlayModeFlags = c.mode;
        gVm.RunningSprite = SPRget(MainContextId);
        gPlayMode.ReplayThread = c.replayThread ? gVm.RunningSprite : nullptr;
        gPlayMode.ReplayMark = c.mark;
        gPlayMode.ReplayPageCount = c.count;
        EXPECT_EQ(MSGisReplayMark(), c.expected) << c.mark << " " << c.count << " " << c.replayThread;
    }
}

TEST_F(MessageTest, MsgOutReadsTextFromEveryOperandKind) {
    auto floatBits = [](float f) { return std::bit_cast<uint32_t>(f); };
    std::memcpy(&gRegisters.Register[200], "AB", 3);
    gRegisters.Register[5] = 200;
    // 200.9 tells truncation from rounding, which would give cell 201.
    gRegisters.Register[6] = static_cast<int32_t>(floatBits(200.9f));
    struct Case {
        const char* what;
        VmEntry operand;
        const char* expected;
    };
    // A number, or a register holding one, names a cell of the global registers. This holds for
    // local registers too, so local 3 with the value 200 leads to "AB". The text kinds name their
    // own cell directly: local text 10 is "CD". Cells outside the store and other kinds give empty
    // text.
    const Case cases[] = {
        {"an integer names the cell", {0, 0, KindInt, 200}, "AB"},
        {"a float is truncated", {0, 0, KindFloat, floatBits(200.7f)}, "AB"},
        {"a register holding the cell", {0, 0, KindGlobal, 5}, "AB"},
        {"a register holding it as a float", {0, 0, KindGlobalFloat, 6}, "AB"},
        {"a text register", {0, 0, KindGlobalText, 200}, "AB"},
        {"a local register holding the cell", {0, 0, KindLocal, 3}, "AB"},
        {"a local register holding it as a float", {0, 0, KindLocalFloat, 4}, "AB"},
        {"a local text register", {0, 0, KindLocalText, 10}, "CD"},
        {"a cell past the registers", {0, 0, KindInt, 5000}, ""},
        {"a negative cell", {0, 0, KindInt, static_cast<uint32_t>(-1)}, ""},
        {"a local cell past the thread's", {0, 0, KindLocalText, 64}, ""},
        {"another kind", {0, 0, KindPlaceholder, 200}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        std::memcpy(&gRegisters.Register[200], "AB", 3);
        gRegisters.Register[5] = 200;
        gRegisters.Register[6] = static_cast<int32_t>(floatBits(200.9f));
        mainThreadWithWindow();
        // Must follow the opening of the window, which sets the wait from the text speed.
        gTextServices.MessageWindows[0].glyphWait = 0;
        // Each thread owns a slice of LocalRegisterCount cells in one shared array, starting at
        // its id times that count.
        int32_t* local = &gVm.LocalRegister[static_cast<size_t>(MainContextId) * LocalRegisterCount];
        local[3] = 200;
        local[4] = static_cast<int32_t>(floatBits(200.2f));
        std::memcpy(&local[10], "CD", 3);
        outAll(&c.operand);
        EXPECT_EQ(MSGprintedText(0), c.expected);
        EXPECT_EQ(gVm.RunningSprite->textPos, 0u);
    }
}

TEST_F(MessageTest, TextIsReadNoFurtherThanItsStore) {
    struct Case {
        const char* what;
        VmEntry operand;
        const char* expected;
    };
    // Four characters fill the last cell completely, so nothing but the end of the store can stop
    // the reading.
    const Case cases[] = {
        {"the last register cell, without a terminator", {0, 0, KindInt, 4999}, "WXYZ"},
        {"the last local cell, without a terminator", {0, 0, KindLocalText, 63}, "wxyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mainThreadWithWindow();
        gTextServices.MessageWindows[0].glyphWait = 0;
        // The cases share one engine without a restart, so the first case's text would otherwise
        // still be in the log of record 0.
        MSGlogClear(0);
        std::memcpy(&gRegisters.Register[4999], "WXYZ", 4);
        std::memcpy(&gVm.LocalRegister[static_cast<size_t>(MainContextId) * LocalRegisterCount + 63], "wxyz", 4);
        outAll(&c.operand);
        EXPECT_EQ(MSGprintedText(0), c.expected);
    }
}

TEST_F(MessageTest, OneCallPrintsOneGlyphAndComesBackForTheNext) {
    mainThreadWithWindow();
    gTextServices.MessageWindows[0].glyphWait = 0;
    // The explicit length of 2 keeps the zero byte in the string. The Z behind it is a marker that
    // appears only if reading runs past the terminator.
    const std::string text = cp932("あ#x\\#B") + std::string("\0Z", 2);
    std::memcpy(&gRegisters.Register[300], text.data(), text.size());
    const VmEntry operand{0, 0, KindInt, 300};
    struct Step {
        std::u16string drawn;
        uint32_t status;
    };
    // The two-byte character counts as one glyph, "#x" draws x as no icon is set up here, and a
    // backslash makes the following "#" literal. B already returns 0 because the command sees the
    // terminator behind it, so no extra call is needed to finish.
    const Step steps[] = {{u"あ", StatusRerun}, {u"x", StatusRerun}, {u"#", StatusRerun}, {u"B", 0}};
    for (const Step& s : steps) {
        // Clearing the log for each step isolates the single glyph of that call.
        HOSTfontClearCalls();
        gVm.VmStatus = 0;
        MSGout(&operand);
        EXPECT_EQ(gVm.VmStatus, s.status);
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0].text, s.drawn);
    }
    // The finished command rewinds the position, so the thread's next text starts at its
    // beginning.
    EXPECT_EQ(gVm.RunningSprite->textPos, 0u);
    EXPECT_EQ(SPRget(kWindowSprite)->dirty, 1);
    // A pair byte right before the terminator is the last glyph.
    for (const char* tail : {"#", "\\", "\x82"}) {
        // Each tail normally takes the next byte along with it: "#" and the backslash as prefixes,
        // 0x82 as the first half of a two-byte character. Swallowing the terminator that way would
        // let Z be drawn.
        const std::string t = std::string("A") + tail + std::string("\0Z", 2);
        std::memcpy(&gRegisters.Register[300], t.data(), t.size());
        HOSTfontClearCalls();
        outAll(&operand);
        EXPECT_EQ(gVm.RunningSprite->textPos, 0u);
        for (const HostFontCall& call : draws()) EXPECT_EQ(call.text.find(u'Z'), std::u16string::npos);
    }
}

TEST_F(MessageTest, AWindowWithoutItsObjectOrSurfaceTakesNoText) {
    struct Case {
        const char* what;
        bool sprite, surface;
    };
    const Case cases[] = {{"no display object", false, true}, {"no source surface", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        mainThreadWithWindow();
        // A long wait makes the result telling: if the wait were handled before the check for
        // object and surface, the call would yield instead of returning 0.
        gTextServices.MessageWindows[0].glyphWait = 1000;
        // The piece is taken away after the window was opened, so the thread still has its record
        // selected and MSGout itself must notice the loss.
        if (!c.surface) DXGLreleaseSurf(kWindowSurface);
        if (!c.sprite) SPRfree(kWindowSprite);
        std::memcpy(&gRegisters.Register[200], "AB", 3);
        const VmEntry operand{0, 0, KindInt, 200};
        EXPECT_EQ(outAll(&operand), 0u);  // done at once: no wait, no glyph
        EXPECT_EQ(gVm.RunningSprite->textPos, 0u);
        EXPECT_TRUE(draws().empty());
    }
}

TEST_F(MessageTest, AnIconDrawnThroughTheMainContextsIdLeavesItsSliceRunning) {
    makeObject();
    gGlyphs.IconSheetSurface = 5;
    ASSERT_EQ(DXGLcreateSurf(5, 8, 8, SurfHeap), 1);
    // With -1 everywhere no icon has a cell; the lines below then give icon 0 a single 4 by 4 cell
    // at its first size.
    for (auto& icon : gGlyphs.IconCellIndex)
        for (auto& size : icon) size.fill(-1);
    // Ties the character x to icon 0 with a width of 2 columns, which the column check at the end
    // relies on.
    gGlyphs.IconGlyph[0] = IconGlyphRecord{{'x', 0, 0, 0}, 0, 2};
    gGlyphs.IconCellIndex[0][0][0] = 0;
    gGlyphs.IconCells[0][0][0] = IconCell{0, 0, 4, 4, 0, 0};
    runText("TSet 30, 0, 0, 0, 0, 1, 0, 0\n{30 #xA}\n@100 = 1\n", 1);
    // Register 100 is set within the same single frame, so drawing the icon did not end the main
    // script's turn.
    EXPECT_EQ(REGget(100), 1);
    // The icon is not part of the printed text, yet it moves the column: 2 for the icon and 1 for
    // A.
    EXPECT_EQ(MSGprintedText(0), "A");
    EXPECT_EQ(gTextServices.MessageWindows[0].column, 2 + 1);
}

}  // namespace
}  // namespace texttest
