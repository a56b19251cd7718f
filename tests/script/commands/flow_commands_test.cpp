// Flow control through compiled scripts run frame by frame on the headless
// backend: waits, loops, the structured blocks, calls and returns within and
// across files with their stack limits, forced and reserved jumps.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/debug.h"
#include "host/message_box.h"
#include "script/call_stacks.h"
#include "script/commands/flow_commands.h"
#include "script/compiler.h"
#include "script/script_fixture.h"
#include "script/shared/play_mode.h"

namespace {

// "DebugS n" records (frame, n); "DebugPrintf 0 0" yields, so the idle loop
// at the end of a fixture holds the thread.
constexpr const char* kIdle = ":idle\nDebugPrintf 0 0\nJump \"idle\"\n";

using Trace = std::vector<std::pair<int, int>>;

// Runs compiled scripts one frame at a time and keeps what they record as pairs of frame and
// value. Comparing the whole trace checks both the order of the commands and the frame in which
// each one ran.
class FlowTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        FLOWinit();
        FLOWreset();
        gVm.CurrentScriptPath[0] = '\0';
        // The list of shown boxes is not emptied here, so its present length is kept and newBoxes
        // returns only what was added after it.
        boxesBefore_ = HOSTshownBoxes().size();
        // Neither operand is read; setting the yield status is all that ends the thread's turn.
        on(CmdA, [](ArgCursor*) { gVm.VmStatus = StatusYield; });
        on(CmdB, [this](ArgCursor* c) {
            // Starts at -1, so an operand that was never filled in shows up as -1 in the trace.
            int32_t v = -1;
            VMargInt(c, &v);
            trace_.emplace_back(frame_, v);
        });
    }
    void TearDown() override {
        FLOWreset();
        ScriptTest::TearDown();
    }

    // A compile error is reported with its first message and line, but the expectation does not
    // stop the test, so the image is still returned.
    std::vector<uint8_t> compile(const std::string& source) {
        std::vector<uint8_t> image;
        std::vector<CompileError> errors;
        EXPECT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, &errors), 1)
            << (errors.empty() ? "" : errors[0].message + " line " + std::to_string(errors[0].line));
        return image;
    }
    void addScript(const std::string& base, const std::string& source) { writeCompiled(base, compile(source)); }
    // Loads the source as the main script; slots are emptied first, so each
    // start reads its files again.
    void start(const std::string& source) {
        SCRslotsReset();
        startMain(compile(source));
    }

    // Runs up to `frames` frames; the frame at which the program ended, or 0.
    int run(int frames) {
        // The counter is the member that the recording handler reads, so it has to be set before
        // VMframe runs. It starts at 1 on each call, which means that a second run numbers its
        // frames from 1 again.
        for (frame_ = 1; frame_ <= frames; ++frame_)
            if (VMframe() != 0) return frame_;
        return 0;
    }

    std::vector<std::string> newBoxes() const {
        std::vector<std::string> texts;
        const auto& all = HOSTshownBoxes();
        for (size_t i = boxesBefore_; i < all.size(); ++i) texts.push_back(all[i].text);
        return texts;
    }

    Trace trace_;
    int frame_ = 0;
    size_t boxesBefore_ = 0;
};

TEST_F(FlowTest, WaitCountsFramePeriods) {
    struct Row {
        const char* what;
        int n;
        int32_t counterBefore;
        bool replaying;
        Trace expected;
        int32_t counterAfter;
    };
    // With a positive count n the second value appears in frame 1 + n: "Wait 3" is reached in
    // frame 1, holds frames 1 to 3, and 2 is recorded in frame 4. The row with -1 starts from a
    // counter of 40 to show that it is cleared and not counted down.
    const Row rows[] = {
        {"1 yields once", 1, 0, false, {{1, 1}, {2, 2}}, 0},
        {"3 holds three frames", 3, 0, false, {{1, 1}, {4, 2}}, 0},
        {"0 continues at once", 0, 0, false, {{1, 1}, {1, 2}}, 0},
        {"-1 continues and clears", -1, 40, false, {{1, 1}, {1, 2}}, 0},
        {"replay does not wait", 3, 0, true, {{1, 1}, {1, 2}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        trace_.clear();
        start(":start\nDebugS 1\nWait " + std::to_string(row.n) + "\nDebugS 2\n" + kIdle);
        Sprite* main = SPRget(MainContextId);
        // Set after start, which is what puts the main script in place, and before the first frame
        // reads it.
        main->waitCounter = row.counterBefore;
        // Skipping the wait takes both the replay flag and the thread's own record as the
        // replaying one.
        gPlayMode.PlayModeFlags = row.replaying ? PlayModeReplay : 0;
        gPlayMode.ReplayThread = row.replaying ? main : nullptr;
        EXPECT_EQ(run(6), 0);
        EXPECT_EQ(trace_, row.expected);
        EXPECT_EQ(main->waitCounter, row.counterAfter);
        FLOWreset();
    }
}

// A loop of zero-length waits and jumps never yields by itself; the thread
// is cut after VmSliceCommandLimit commands, so every frame ends, the other
// threads still run in it, and the loop goes on in the next frame. A loop of
// nothing but expressions and a conditional jump runs as fused statements
// that call no handler: its commands count all the same, so a loop longer
// than the bound is cut too.
TEST_F(FlowTest, AThreadThatNeverYieldsIsCutSoItsFrameEnds) {
    struct Case {
        const char* what;
        const char* loop;  // the statements after the increment of @100
        bool onThread;     // the loop runs on sprite thread 3, else on the main script
    };
    const std::string other = ":other\nDebugS 7\nDebugPrintf 0 0\nJump \"other\"\n";
    // "DebugS 8" stands behind the loop, so an 8 in the trace would mean that all the rounds had
    // run without being cut.
    constexpr const char* kFusedLoop = "If @100 < 1000000, \"spin\"\nDebugS 8\n:done\nDebugPrintf 0 0\nJump \"done\"\n";
    const Case cases[] = {
        {"Wait 0 and Jump on the main script", "Wait 0\nJump \"spin\"\n", false},
        {"Wait -1 and Jump on a sprite thread", "Wait -1\nJump \"spin\"\n", true},
        // A million rounds are millions of commands, unless the bound cuts them.
        {"a fused If loop on the main script", kFusedLoop, false},
        {"a fused If loop on a sprite thread", kFusedLoop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace_.clear();
        // Frees the sprite threads of the previous case, which would otherwise go on running and
        // recording in this one. The main record has the id MainContextId and is left alone.
        for (int id = 0; id < MainContextId; ++id) SPRfree(id);
        const std::string spin = std::string(":spin\n@100 = @100 + 1\n") + c.loop;
        start(c.onThread ? ":start\nCMake 3\nCAnime 3, \"spin\"\nCMake 4\nCAnime 4, \"other\"\n" + std::string(kIdle) +
                               spin + other
                         : ":start\nCMake 4\nCAnime 4, \"other\"\n" + spin + other);
        gRegisters.Register[100] = 0;
        const size_t debugBefore = HOSTdebugStrings().size();
        EXPECT_EQ(run(2), 0);
        EXPECT_EQ(trace_, (Trace{{1, 7}, {2, 7}}));  // the thread after it ran in each frame
        // A round costs more than one command, so two frames give fewer rounds than twice the
        // limit. The lower bound allows for up to eight commands a round, which shows that the
        // loop used its whole share in both frames.
        EXPECT_GT(gRegisters.Register[100], 2 * static_cast<int32_t>(VmSliceCommandLimit / 8));
        EXPECT_LT(gRegisters.Register[100], 2 * static_cast<int32_t>(VmSliceCommandLimit));
        const auto debug = HOSTdebugStrings();
        ASSERT_GT(debug.size(), debugBefore);
        // The debug string names the thread that was cut: 3 for the sprite thread, 1500 for the
        // main context.
        EXPECT_NE(debug.back().find(std::string("thread ") + (c.onThread ? "3" : "1500") + " ran"), std::string::npos)
            << debug.back();
    }
    // A busy frame of a real scene is far below the bound and runs whole.
    trace_.clear();
    for (int id = 0; id < MainContextId; ++id) SPRfree(id);
    start(":start\n@1 = 0\n:round\n@1 = @1 + 1\nLoop 20000, \"round\"\nDebugS 9\n" + std::string(kIdle));
    EXPECT_EQ(run(1), 0);
    EXPECT_EQ(trace_, (Trace{{1, 9}}));
    EXPECT_EQ(gRegisters.Register[1], 20000);
}

// The replay flag alone does not skip a wait. Here another record is the replaying one, so "Wait
// 2", reached in frame 1, holds through frame 2 and the second value comes in frame 3.
TEST_F(FlowTest, WaitOfAnotherThreadThanTheReplayingOneStillWaits) {
    start(":start\nDebugS 1\nWait 2\nDebugS 2\n" + std::string(kIdle));
    Sprite other{};
    gPlayMode.PlayModeFlags = PlayModeReplay;
    gPlayMode.ReplayThread = &other;
    run(4);
    EXPECT_EQ(trace_, (Trace{{1, 1}, {3, 2}}));
}

TEST_F(FlowTest, LoopRunsItsBodyTheCountedTimes) {
    struct Row {
        const char* what;
        std::string source;
        std::vector<int> expected;  // the DebugS values in order
    };
    // The count is the total number of passes, the first included, so "Loop 3" records 1 three
    // times. "Loop 0" still records it once, because the body stands before the command that tests
    // the count. The leading "DebugS 0" keeps the labels away from offset 0, where, as the last
    // row shows, no count starts.
    const Row rows[] = {
        {"3", ":start\nDebugS 0\n:body\nDebugS 1\nLoop 3 \"body\"\nDebugS 2\n", {0, 1, 1, 1, 2}},
        {"1", ":start\nDebugS 0\n:body\nDebugS 1\nLoop 1 \"body\"\nDebugS 2\n", {0, 1, 2}},
        {"0", ":start\nDebugS 0\n:body\nDebugS 1\nLoop 0 \"body\"\nDebugS 2\n", {0, 1, 2}},
        {"a second label starts a new count",
         ":start\nDebugS 0\n:a\nDebugS 1\nLoop 2 \"a\"\n:b\nDebugS 2\nLoop 2 \"b\"\n", {0, 1, 1, 2, 2}},
        {"a label at offset 0 never starts a count", ":top\nDebugS 1\nLoop 3 \"top\"\nDebugS 2\n", {1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        trace_.clear();
        start(row.source + kIdle);
        EXPECT_EQ(run(2), 0);
        std::vector<int> values;
        for (const auto& [frame, v] : trace_) values.push_back(v);
        EXPECT_EQ(values, row.expected);
    }
}

// The label is looked up even when no jump is due. "Loop 0" shows the box and goes on to "DebugS
// 1"; "Loop 2" needs the jump, so it shows a second box and ends the program in frame 1.
TEST_F(FlowTest, LoopThatWouldJumpToAMissingLabelEndsTheProgram) {
    start(":start\nLoop 0 \"nowhere\"\nDebugS 1\nLoop 2 \"nowhere\"\nDebugS 2\n" + std::string(kIdle));
    EXPECT_EQ(run(2), 1);
    EXPECT_EQ(trace_, (Trace{{1, 1}}));  // the count that ran out showed its box and went on
    EXPECT_EQ(newBoxes(), (std::vector<std::string>{"Label label not found.\n", "Label label not found.\n"}));
}

// One fixture for every structured block: registers 10..17 choose the paths.
constexpr const char* kBlocks =
    ":start\n"
    "If2 @10\nDebugS 1\nElse\nDebugS 2\nEndIf\n"            // with Else
    "If2 @11\nDebugS 3\nEndIf\n"                             // without Else
    "Switch @12\nCase 1\nDebugS 11\nCase 2\nDebugS 12\nCase 3\nDebugS 13\nEndSwitch\nDebugS 20\n"
    "@20 = 0\n"
    "If2 @20 < @13\nDebugS 30\n@20 = @20 + 1\nContinue\nEndIf\n"  // a while loop
    "If2 @14\n"                                              // nested blocks
    "  Switch @15\n"
    "  Case 7\n    If2 @16\n      DebugS 41\n    Else\n      DebugS 42\n    EndIf\n"
    "  Case 8\n    DebugS 43\n"
    "  EndSwitch\n"
    "  DebugS 44\n"
    "EndIf\n"
    "Switch @17\nCase 1\nDebugS 50\nBreak\nEndSwitch\n"      // an explicit Break before EndSwitch
    "DebugS 51\nIf2 1\nDebugS 52\nEndIf\n"
    "DebugS 99\n";

TEST_F(FlowTest, StructuredBlocksFollowTheirMarkers) {
    struct Row {
        const char* what;
        std::array<int32_t, 8> regs;  // @10 .. @17
        std::vector<int> expected;
    };
    // The second row traced: @10 and @11 are true and give 1 and 3, @12 = 2 gives only 12, since a
    // case does not run on into the next, and 20 follows. @13 = 3 gives 30 three times. @14 = 1
    // opens the nested block, where @15 = 7 picks the first case and @16 = 0 its Else, giving 42
    // and then 44. @17 = 0 matches nothing, and 51, 52 and 99 always come last.
    const Row rows[] = {
        {"all false, no case matches", {0, 0, 0, 0, 0, 0, 0, 0}, {2, 20, 51, 52, 99}},
        {"true branches, second case, loop of 3, nested Else", {1, 1, 2, 3, 1, 7, 0, 0},
         {1, 3, 12, 20, 30, 30, 30, 42, 44, 51, 52, 99}},
        {"first case, nested If2 true", {0, 0, 1, 1, 1, 7, 1, 0}, {2, 11, 20, 30, 41, 44, 51, 52, 99}},
        {"last case, nested second case", {0, 0, 3, 0, 1, 8, 0, 0}, {2, 13, 20, 43, 44, 51, 52, 99}},
        {"nested switch without a match", {0, 0, 0, 0, 1, 9, 0, 0}, {2, 20, 44, 51, 52, 99}},
        {"a Break before EndSwitch leaves only its own block", {0, 0, 0, 0, 0, 0, 0, 1}, {2, 20, 50, 51, 52, 99}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        trace_.clear();
        gRegisters.Register.fill(0);
        // All registers are cleared first, so a path chosen by one row cannot carry over into the
        // next.
        for (size_t i = 0; i < row.regs.size(); ++i) gRegisters.Register[10 + i] = row.regs[i];
        start(std::string(kBlocks) + kIdle);
        EXPECT_EQ(run(2), 0);
        std::vector<int> values;
        for (const auto& [frame, v] : trace_) values.push_back(v);
        EXPECT_EQ(values, row.expected);
    }
}

TEST_F(FlowTest, ContinueAndBreakBeforeANestedBlockActOnTheirOwnBlock) {
    // The marker they carry is then the nested block's opening one, a level
    // deeper than they are: they still restart or leave their own block.
    struct Row {
        const char* what;
        const char* source;
        std::vector<int> expected;
    };
    // In the first row 60 comes three times, as @20 climbs from 0 to 3, and 61 is never reached.
    // In the fourth, Continue goes back to the Switch after @21 was set to 1, so the value is read
    // again and Case 1 runs: 90, 92, 93.
    const Row rows[] = {
        {"Continue restarts its loop",
         "@20 = 0\nIf2 @20 < 3\n@20 = @20 + 1\nDebugS 60\nContinue\nIf2 1\nDebugS 61\nEndIf\nEndIf\nDebugS 62\n",
         {60, 60, 60, 62}},
        {"Break leaves its If2", "If2 1\nDebugS 70\nBreak\nIf2 1\nDebugS 71\nEndIf\nDebugS 72\nEndIf\nDebugS 73\n",
         {70, 73}},
        {"Break leaves its Switch",
         "Switch 2\nCase 2\nDebugS 80\nBreak\nSwitch 1\nCase 1\nDebugS 81\nEndSwitch\nDebugS 82\n"
         "Case 3\nDebugS 83\nEndSwitch\nDebugS 84\n",
         {80, 84}},
        {"Continue before a nested Switch re-evaluates its Switch",
         "@21 = 0\nSwitch @21\nCase 0\n@21 = 1\nDebugS 90\nContinue\nSwitch 5\nCase 5\nDebugS 91\nEndSwitch\n"
         "Case 1\nDebugS 92\nEndSwitch\nDebugS 93\n",
         {90, 92, 93}},
        {"at the top level they do nothing", "Continue\nIf2 1\nDebugS 95\nEndIf\nBreak\nIf2 1\nDebugS 96\nEndIf\n",
         {95, 96}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        trace_.clear();
        gRegisters.Register.fill(0);
        start(":start\n" + std::string(row.source) + kIdle);
        EXPECT_EQ(run(2), 0);
        std::vector<int> values;
        for (const auto& [frame, v] : trace_) values.push_back(v);
        EXPECT_EQ(values, row.expected);
    }
}

TEST_F(FlowTest, BlockMarkersOutsideTheTableAreRefused) {
    // Hand-made groups with marker indices the script's table does not hold.
    GsxAssembler a;
    // A single marker is added, while the groups below carry the indices 7, -1 and 5. Each of them
    // has to be passed over for the recording group after them to be reached.
    a.marker(1, MarkIf2, 0);
    for (const char* name : {"Else", "Continue", "Break"}) a.integer(7).command(name, 1);
    a.integer(-1).integer(0).command("If2", 2);
    a.integer(5).integer(0).command("Switch", 2);
    a.integer(3).command(CmdB, 1);
    // Yields, so that the frame ends with the thread still alive and does not run past the last
    // group.
    a.integer(0).integer(0).command(CmdA, 2);
    startMain(a.build());
    EXPECT_EQ(VMframe(), 0);
    // The frame is 0 because VMframe is called directly and run never set the counter.
    EXPECT_EQ(trace_, (Trace{{0, 3}}));
}

TEST_F(FlowTest, CallsNestThirtyTwoDeep) {
    const std::string source =
        ":start\nCall \"down\"\nDebugS 999\n" + std::string(kIdle) +
        ":down\n@1 = @1 + 1\nIf @1 >= @2 \"bottom\"\nCall \"down\"\n:bottom\n@3 = @3 + 1\nReturn\n";
    struct Row {
        int32_t target;
        int endFrame;
        std::vector<std::string> boxes;
        int32_t returns, depthAfter;
    };
    // "down" calls itself until @1 reaches @2. With 32 the deepest call just fits, all 32 returns
    // are counted in @3 and the depth is back at 0. With 33 one more call is tried at depth 32: it
    // shows the box and ends the program, so nothing returns and the 32 frames stay.
    const Row rows[] = {
        {32, 0, {}, 32, 0},
        {33, 1, {"Call stack over.\n"}, 0, 32},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        trace_.clear();
        FLOWreset();
        // Moved forward for each row, so that newBoxes does not report the boxes of the rows
        // before.
        boxesBefore_ = HOSTshownBoxes().size();
        gRegisters.Register.fill(0);
        gRegisters.Register[2] = row.target;
        start(source);
        EXPECT_EQ(run(2), row.endFrame);
        EXPECT_EQ(newBoxes(), row.boxes);
        EXPECT_EQ(gRegisters.Register[3], row.returns);
        EXPECT_EQ(gCallStacks.CallStacks[CallStackShared].depth, row.depthAfter);
        // The one recorded value is the 999 after the outermost Call, reached only when every
        // level has returned.
        EXPECT_EQ(trace_.size(), row.endFrame ? 0u : 1u);
    }
}

// At depth 0 there is nothing to return to, so the box is shown and the program ends in its first
// frame, before "DebugS 1".
TEST_F(FlowTest, ReturnWithoutACallEndsTheProgram) {
    start(":start\nReturn\nDebugS 1\n" + std::string(kIdle));
    EXPECT_EQ(run(2), 1);
    EXPECT_EQ(newBoxes(), (std::vector<std::string>{"Call stack under.\n"}));
    EXPECT_TRUE(trace_.empty());
}

TEST_F(FlowTest, JumpsAndCallsAcrossFiles) {
    addScript("sub", ":entry\n@1 = 5\nReturn\n:final\nDebugS 77\n" + std::string(kIdle) + ":sub2\n@2 = @2100 + @2101\nReturn\n");
    // ExtCall comes back after setting @1 to 5. ExtCallSub first stores 3 and 4 in registers 2100
    // and 2101, which "sub2" adds up to 7. ExtJump pushes no frame, so the depth stays 0 and the
    // main context remains in "sub".
    start(":start\nExtCall \"sub\" \"entry\"\nDebugS @1\nExtCallSub \"sub\" \"sub2\" 2100 3 4\nDebugS @2\n"
          "ExtJump \"sub\" \"final\"\n");
    EXPECT_EQ(run(2), 0);
    EXPECT_EQ(trace_, (Trace{{1, 5}, {1, 7}, {1, 77}}));
    const Sprite* main = SPRget(MainContextId);
    EXPECT_STREQ(main->fileName, "sub");
    EXPECT_STREQ(gVm.CurrentScriptPath, "sub");
    EXPECT_EQ(gCallStacks.CallStacks[CallStackShared].depth, 0);
}

TEST_F(FlowTest, MissingTargetsEndTheProgramWithTheLoaderBox) {
    struct Row {
        const char* line;
        std::vector<std::string> boxes;
    };
    // Labels for On count from 0, so 1 selects the missing second one. A missing file ends the
    // program in both of the last rows, but only ExtCall shows a box for it.
    const Row rows[] = {
        {"Jump \"nowhere\"", {"Label label not found.\n"}},
        {"Call \"nowhere\"", {"Label label not found.\n"}},
        {"If 1 \"nowhere\"", {"Label label not found.\n"}},
        {"On 1 \"start\" \"nowhere\"", {"Label label not found.\n"}},
        {"ExtCall \"missing\" \"x\"", {"ExtLabel file not found.\n"}},
        {"ExtJump \"missing\" \"x\"", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        FLOWreset();
        boxesBefore_ = HOSTshownBoxes().size();
        start(":start\n" + std::string(row.line) + "\n" + kIdle);
        EXPECT_EQ(run(1), 1);
        EXPECT_EQ(newBoxes(), row.boxes);
    }
}

TEST_F(FlowTest, ConditionalJumps) {
    // An untaken If does not look up its label, so "nowhere" does no harm. "On 5" has no sixth
    // label and the next On selects an empty one, and both go on to the following line. The last
    // On jumps to "b", past "DebugS 1".
    start(":start\nIf 0 \"nowhere\"\nOn 5 \"a\"\nOn 1 \"a\" \"\"\nOn 1 \"a\" \"b\"\n:a\nDebugS 1\n:b\nDebugS 2\n" +
          std::string(kIdle));
    EXPECT_EQ(run(1), 0);
    EXPECT_EQ(trace_, (Trace{{1, 2}}));
}

TEST_F(FlowTest, LabelQueriesAndStackCommands) {
    addScript("sub", ":entry\nDebugS 5\nReturn\n:final\nDebugS 77\n" + std::string(kIdle));
    // After the two pushes the depth is 2. "CallPop -1" reports that depth and the top frame's
    // offset, @202. "CallPop 2" empties the stack and reports the lower frame, whose offset is 0,
    // and "CallPop 5" then has nothing left to drop. The last push makes Return continue at
    // "final" in the other file, which records 77.
    start(":start\n"
          "GetLabel \"there\" 300 201\nGetLabel \"nowhere\" 210 211\n"
          "GetExtLabel \"sub\" \"final\" 202\nGetExtLabel \"sub\" \"nowhere\" 203\n"
          "CallSub \"there\" 3000 7 8\n"
          "CallPop 0 220\n"
          "CallPush \"sub\" 0\nCallPush \"sub\", @202\n"
          "CallPop -1 221 230 222\n"  // reports the top frame, drops nothing
          "CallPop 2 223 240 224\n"   // drops both, reports the lower
          "CallPop 5 225\n"           // at depth 0
          "CallPush \"sub\", @202\nReturn\n"
          ":there\n@4 = 1\nReturn\n");
    EXPECT_EQ(run(1), 0);
    const auto at = [](int n) { return gRegisters.Register[static_cast<size_t>(n)]; };
    EXPECT_GT(at(201), 0);
    // A name is written as bytes with a closing NUL across consecutive registers, so it is read
    // back as text from the first of them.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&gRegisters.Register[300])), "system.gks");
    EXPECT_EQ(at(211), -1);
    EXPECT_EQ(at(210), 0);  // nothing written for a label not found
    EXPECT_GT(at(202), 0);
    EXPECT_EQ(at(203), -1);
    // CallSub stores its extra operands from register 3000 upward before the subroutine runs.
    EXPECT_EQ(at(3000), 7);
    EXPECT_EQ(at(3001), 8);
    EXPECT_EQ(at(4), 1);
    EXPECT_EQ(at(220), 0);
    EXPECT_EQ(at(221), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&gRegisters.Register[230])), "sub");  // as first given
    EXPECT_EQ(at(222), at(202));
    EXPECT_EQ(at(223), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&gRegisters.Register[240])), "sub");
    EXPECT_EQ(at(224), 0);
    EXPECT_EQ(at(225), 0);
    EXPECT_EQ(trace_, (Trace{{1, 77}}));  // the pushed frame returned into the other file
}

// Only the frame of the Call is on the stack when two are dropped. The depth stops at 0, and the
// frame reported is the lowest one, not one below the stack.
TEST_F(FlowTest, CallPopReportsFrameZeroWhenDroppingMoreThanTheDepth) {
    start(":start\nCall \"a\"\n" + std::string(kIdle) + ":a\nCallPop 2 100 110 102\n" + kIdle);
    EXPECT_EQ(run(1), 0);
    EXPECT_EQ(gRegisters.Register[100], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&gRegisters.Register[110])), "system.gks");
    EXPECT_EQ(gRegisters.Register[102], 16);  // the group after the Call
}

TEST_F(FlowTest, CallSubAtFullDepthIsRefusedWithoutWritingPastTheStack) {
    start(":start\nCallSub \"a\" 100 1\nDebugS 1\n" + std::string(kIdle) + ":a\nDebugS 2\n" + kIdle);
    // Set after start and without filling in any frames; only the depth matters, since nothing
    // returns here. Unlike Call, which ends the program with a box at this depth, CallSub skips
    // its jump without one and the next line runs.
    gCallStacks.CallStacks[CallStackShared].depth = CallStackDepthMax;
    EXPECT_EQ(run(1), 0);
    EXPECT_EQ(trace_, (Trace{{1, 1}}));
    EXPECT_EQ(gCallStacks.CallStacks[CallStackShared].depth, CallStackDepthMax);
    EXPECT_TRUE(newBoxes().empty());
}

TEST_F(FlowTest, FramesRestoredWithoutTheirNulAreReadWithinTheField) {
    const char* name = "abcdefghijklmnopqrstuvwxyz012345";  // 32 bytes
    addScript(name, ":entry\nDebugS 5\n" + std::string(kIdle));
    start(":start\nReturn\n");
    // Written by hand because a push cuts the name to 31 bytes and a NUL. The name fills all 32
    // bytes, so reading it has to stop at the field's end and not at a terminator; Return then
    // still finds the file by its full name.
    CallFrame& f = gCallStacks.CallStacks[CallStackShared].frames[0];
    std::memcpy(f.fileName, name, sizeof f.fileName);  // the whole field, no NUL
    f.offset = 0;
    gCallStacks.CallStacks[CallStackShared].depth = 1;
    EXPECT_EQ(STKframeName(f), name);
    EXPECT_EQ(run(1), 0);
    EXPECT_EQ(trace_, (Trace{{1, 5}}));
    EXPECT_EQ(gCallStacks.CallStacks[CallStackShared].depth, 0);
}

TEST_F(FlowTest, ForcedJumpsFireAtTheStartOfTheNextFrame) {
    addScript("sub", ":final\nDebugS 77\n" + std::string(kIdle));
    // Mode 1 defines a slot and mode 0 requests it. The request does not interrupt the script, so
    // 1 is still recorded in frame 1 and the jump to "final" comes with frame 2, which also clears
    // the request. The thread operand -1 stands for the calling thread, as the stored id shows.
    start(":start\nForceJump 1, 0, -1, \"sub\" \"final\" 4\nForceJump 1, 8, -1, \"sub\" \"final\" 4\nForceJump 0, -1\n"
          "ForceJump 0 0\nDebugS 1\n" + std::string(kIdle));
    EXPECT_EQ(run(2), 0);
    EXPECT_EQ(trace_, (Trace{{1, 1}, {2, 77}}));
    EXPECT_EQ(gVm.VmRequestWord, 0u);
    EXPECT_EQ(gCallStacks.ForceJumpSlots[0].thread, MainContextId);
    // Redefining with the mask omitted keeps the mask; mode 2 clears the slot.
    start(":start\nForceJump 1, 0, -1, \"other\"\nDebugS @0\nForceJump 2 1\n" + std::string(kIdle));
    // Given a mask by hand, so that the clearing done by mode 2 can be seen.
    gCallStacks.ForceJumpSlots[1].mask = 9;
    run(1);
    EXPECT_EQ(gCallStacks.ForceJumpSlots[0].mask, 4u);
    EXPECT_STREQ(gCallStacks.ForceJumpSlots[0].fileName, "other");
    EXPECT_STREQ(gCallStacks.ForceJumpSlots[0].label, "final");
    EXPECT_EQ(gCallStacks.ForceJumpSlots[1].mask, 0u);
}

// The label is not looked up when the slot is defined or requested but when the jump fires, so the
// program ends in frame 2 and not in frame 1.
TEST_F(FlowTest, ForcedJumpToAMissingLabelEndsTheProgram) {
    start(":start\nForceJump 1, 3, -1, \"system\" \"nowhere\" 0x100\nForceJump 0 3\n" + std::string(kIdle));
    EXPECT_EQ(run(2), 2);
    EXPECT_EQ(newBoxes(), (std::vector<std::string>{"Label label not found.\n"}));
}

TEST_F(FlowTest, ReservationsAreTakenAtTheNextWaitR) {
    addScript("sub", ":called\nDebugS 60\nReturn\n");
    // Type 1 jumps at the WaitR and type 2 calls, and both replace the wait: 2, 60 and 3 all fall
    // in frame 1, with 3 recorded once "called" has returned. The last reservation is cancelled by
    // type 0 before it is taken, so "WaitR 1" waits as usual and 4 comes in frame 2.
    start(":start\nReserveJump 1, -1, \"\" \"there\"\nWaitR 10\nDebugS 1\n" + std::string(kIdle) +
          ":there\nDebugS 2\nReserveJump 2, -1, \"sub\" \"called\"\nWaitR 10\nDebugS 3\n"
          "ReserveJump 1, -1, \"sub\" \"called\"\nReserveJump 0, -2\nWaitR 1\nDebugS 4\n" + kIdle);
    EXPECT_EQ(run(3), 0);
    EXPECT_EQ(trace_, (Trace{{1, 2}, {1, 60}, {1, 3}, {2, 4}}));
    for (const auto& r : gCallStacks.JumpReservations) EXPECT_EQ(r.type, 0);
}

// The reservation is for thread 7, so the main script neither takes nor removes it. The empty file
// name was replaced by the caller's own when it was stored.
TEST_F(FlowTest, ReservationOfAnotherThreadLeavesWaitRAPlainWait) {
    start(":start\nReserveJump 1 7 \"\" \"there\"\nWaitR 1\nDebugS 1\n" + std::string(kIdle) + ":there\nDebugS 2\n");
    EXPECT_EQ(run(2), 0);
    EXPECT_EQ(trace_, (Trace{{2, 1}}));
    EXPECT_EQ(gCallStacks.JumpReservations[0].thread, 7);
    EXPECT_STREQ(gCallStacks.JumpReservations[0].fileName, "system.gks");
}

TEST_F(FlowTest, ConnectMovesTheMainContext) {
    addScript("next", ":begin\nDebugS 8\n" + std::string(kIdle));
    // Connecting to a missing file leaves the script where it is, so 1 is recorded. The second
    // Connect goes to the start of "next" within the same frame, and "DebugS 2" is never reached.
    start(":start\nConnect \"missing\"\nDebugS 1\nConnect \"next\"\nDebugS 2\n" + std::string(kIdle));
    EXPECT_EQ(run(1), 0);
    EXPECT_EQ(trace_, (Trace{{1, 1}, {1, 8}}));
    EXPECT_STREQ(gVm.CurrentScriptPath, "next");
    EXPECT_STREQ(SPRget(MainContextId)->fileName, "next");
}

TEST_F(FlowTest, ThreadsHaveTheirOwnStacksThatFollowThemInTheList) {
    start(":start\n" + std::string(kIdle));
    const int slot = SPRget(MainContextId)->scriptSlot;
    // The threads take the list positions 0, 1 and 2, and a thread's position is the index of its
    // stack. The main context and ids that are not in the list use the shared stack.
    for (int id : {3, 4, 5}) startThread(id, slot, 0);
    EXPECT_EQ(STKindexOf(4), 1);
    EXPECT_EQ(STKindexOf(MainContextId), CallStackShared);
    EXPECT_EQ(STKindexOf(9), CallStackShared);
    // Pushed on the stack of thread 5. When thread 3 is removed, thread 5 moves from position 2 to
    // 1, and its frame has to move with it or it would return through another thread's calls; the
    // stack left at 2 is then empty.
    ASSERT_EQ(STKpush(2, "five.gks", 40), 1);
    VMthreadRemove(3);
    EXPECT_EQ(STKindexOf(5), 1);
    EXPECT_EQ(gCallStacks.CallStacks[1].depth, 1);
    EXPECT_EQ(STKframeName(gCallStacks.CallStacks[1].frames[0]), "five.gks");
    EXPECT_EQ(gCallStacks.CallStacks[2].depth, 0);
}

TEST_F(FlowTest, FramesAndThreadsCopyTheNamesOfTheirSlotCutToTheirFields) {
    struct Row {
        std::string given;               // the slot's name, as given
        // A frame keeps the name as given, with folder and extension, while the thread's file name
        // drops both. Each is cut to 31 bytes and a NUL.
        std::string frame, threadName;   // the frame a call pushes, the thread's file name
    };
    // The two-byte character tests the cut: after 30 letters it would end at byte 32 and be split,
    // so the name stops at 30, but after 29 letters it ends at byte 31 and fits.
    const std::string b30(30, 'b'), c29(29, 'c'), kana = "\x82\xa0";
    const Row rows[] = {
        {"short.gks", "short.gks", "short"},
        {std::string(40, 'a') + ".gks", std::string(31, 'a'), std::string(31, 'a')},
        {b30 + kana + ".gks", b30, b30},                 // the character across the field's end is left out
        {c29 + kana + ".gks", c29 + kana, c29 + kana},  // the character that ends at the field's end is kept
        {"dir\\again.gks", "dir\\again.gks", "again"},
    };
    Sprite* main = SPRget(MainContextId);
    // One slot renamed row after row: each name is copied, never an earlier one.
    const int slot = SCRslotAssign(0, "first.gks");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given);
        ASSERT_EQ(SCRslotAssign(slot, row.given.c_str()), slot);
        main->scriptSlot = slot;
        EXPECT_EQ(STKgivenName(main), row.given);
        // Emptied for each row, so that the frame just pushed is the one at index 0.
        STKclear(CallStackShared);
        ASSERT_EQ(STKpushGiven(CallStackShared, main, 24), 1);
        EXPECT_EQ(STKframeName(gCallStacks.CallStacks[CallStackShared].frames[0]), row.frame);
        EXPECT_EQ(gCallStacks.CallStacks[CallStackShared].frames[0].offset, 24u);
        SCRbaseNameToField(main->fileName, *SCRslotGet(slot));
        EXPECT_EQ(std::string(main->fileName), row.threadName);
    }
    // A thread without a slot pushes its own file name.
    main->scriptSlot = 0;
    std::strcpy(main->fileName, "own");
    STKclear(CallStackShared);
    ASSERT_EQ(STKpushGiven(CallStackShared, main, 8), 1);
    EXPECT_EQ(STKframeName(gCallStacks.CallStacks[CallStackShared].frames[0]), "own");
    STKclear(CallStackShared);
}

TEST_F(FlowTest, JumpThreadClearsTheRecordAndPointsItAtTheLabel) {
    addScript("sub", ":x\nDebugS 1\n:y\nDebugS 2\n" + std::string(kIdle));
    start(":start\n" + std::string(kIdle));
    Sprite* s = SPRalloc(12);
    // Given values other than 0, so that the clearing can be seen. The record keeps none of its
    // old state but ends up with the new offset and file name.
    s->x = 40;
    s->alpha = 255;
    const uint32_t pc = VMjumpThread(12, "sub", "y");
    EXPECT_EQ(pc, 24u);  // after the three entries of "DebugS 1"
    EXPECT_EQ(s->x, 0);
    EXPECT_EQ(s->alpha, 0);
    EXPECT_EQ(s->pc, 24u);
    EXPECT_STREQ(s->fileName, "sub");
    // A failed jump returns NoCodeOffset, and the existing record is left without a script slot.
    EXPECT_EQ(VMjumpThread(12, "missing", "y"), NoCodeOffset);
    EXPECT_EQ(s->scriptSlot, 0);
    EXPECT_EQ(VMjumpThread(77, "sub", "y"), NoCodeOffset);  // no such record
}

TEST_F(FlowTest, FileExistReportsTheResolver) {
    std::filesystem::create_directories(dir_.path() / "Dat");
    std::ofstream(dir_.path() / "Dat" / "data.bin") << "x";
    // The first operand is the register for the result. The last call names register 5000, past
    // the end of the register file, and the script has to go on all the same.
    start(":start\nFileExist 1, 0, \"Dat\", \"data.bin\"\nFileExist 2, 1, \"Dat\", \"data.bin\"\n"
          "FileExist 3, 0, \"Dat\", \"missing.bin\"\nFileExist 4, 1, \"Dat\", \"missing.bin\"\n"
          "FileExist 5000, 0, \"Dat\", \"data.bin\"\n" + std::string(kIdle));
    // Set to 9 beforehand, so that a 0 afterwards shows that the missing file was reported and the
    // register not merely left alone.
    gRegisters.Register[3] = gRegisters.Register[4] = 9;
    EXPECT_EQ(run(1), 0);
    EXPECT_EQ(gRegisters.Register[1], 1);
    EXPECT_NE(gRegisters.Register[2], 0);
    EXPECT_EQ(gRegisters.Register[3], 0);
    EXPECT_EQ(gRegisters.Register[4], 0);
    // The replaying thread reads its operands and does nothing.
    gRegisters.Register[1] = 7;
    start(":start\nFileExist 1, 0, \"Dat\", \"data.bin\"\n" + std::string(kIdle));
    gPlayMode.PlayModeFlags = PlayModeReplay;
    gPlayMode.ReplayThread = SPRget(MainContextId);
    EXPECT_EQ(run(1), 0);
    EXPECT_EQ(gRegisters.Register[1], 7);
}

}  // namespace
