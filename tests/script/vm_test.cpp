// The interpreter and scheduler: status handling, the slice rule, the thread
// list walk, argument readers and result pushes.
#include <bit>
#include <cstring>

#include "script_fixture.h"

// GCC 12 at -O3 reports a false -Wrestrict inside libstdc++'s operator+ of a
// literal and a temporary string ("s" + std::to_string(i)), inlined here.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace {

using VmTest = ScriptTest;

// Calls are kept in the order they happen. Handlers hold the Log by reference, so a Log has to
// outlive the last frame run with them.
struct Log {
    std::vector<std::string> calls;
};

// A handler that logs its name and first integer argument and then applies
// the next scripted status (0 when the script is used up).
std::function<void(ArgCursor*)> logging(Log& log, std::string name, std::vector<uint32_t> statuses = {}) {
    // The remaining statuses sit behind a shared pointer because a std::function may be copied;
    // every copy then uses up the same list instead of starting its own from the front.
    auto left = std::make_shared<std::vector<uint32_t>>(std::move(statuses));
    return [&log, name, left](ArgCursor* c) {
        // An omitted argument leaves this default in place, so such a call is logged as "A-1" and
        // not confused with a real 0.
        int32_t v = -1;
        VMargInt(c, &v);
        log.calls.push_back(name + std::to_string(v));
        // With the list used up VmStatus is not written at all, and the script runs on into its
        // next group.
        if (!left->empty()) {
            gVm.VmStatus = left->front();
            left->erase(left->begin());
        }
    };
}

// Frame one logs A1 and the wait puts the pc back at the group's operand, not at the command.
// Register 5 then changes from 1 to 2, so frame two logs A2, which proves that the operand is read
// again. A has no status left by then, so the same slice goes on to B0, whose yield keeps the last
// group from running.
TEST_F(VmTest, WaitReevaluatesItsOperandsInTheNextFrame) {
    Log log;
    on(CmdA, logging(log, "A", {StatusWait}));
    on(CmdB, logging(log, "B", {StatusYield, StatusYield}));
    GsxAssembler a;
    a.global(5).command(CmdA, 1).integer(0).command(CmdB, 1).integer(1).command(CmdB, 1);
    gRegisters.Register[5] = 1;
    startMain(a.build());
    EXPECT_EQ(VMframe(), 0);
    EXPECT_EQ(SPRget(MainContextId)->pc, 0u);  // the group's first operand
    gRegisters.Register[5] = 2;
    EXPECT_EQ(VMframe(), 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A1", "A2", "B0"}));
}

// Two scripted reruns give three A7 calls: the first one and two repeats. All of them and B8 fall
// into a single VMframe call, which sets rerun apart from wait.
TEST_F(VmTest, RerunRepeatsTheGroupInTheSameSlice) {
    Log log;
    on(CmdA, logging(log, "A", {StatusRerun, StatusRerun}));
    on(CmdB, logging(log, "B", {StatusYield}));
    GsxAssembler a;
    a.integer(7).command(CmdA, 1).integer(8).command(CmdB, 1);
    startMain(a.build());
    EXPECT_EQ(VMframe(), 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A7", "A7", "A7", "B8"}));
}

TEST_F(VmTest, JumpWithYieldStartsTheNextSliceAtTheTarget) {
    Log log;
    GsxAssembler a;
    a.integer(1).command(CmdA, 1);                   // jumps to "there" and yields
    a.integer(2).command(CmdB, 1);                   // skipped
    a.label("there").integer(3).command(CmdB, 1);
    // The image is built once, when all labels and commands are in place; the handler below looks
    // the label up at run time through the script slot.
    const std::vector<uint8_t> image = a.build();
    on(CmdA, [&](ArgCursor* c) {
        logging(log, "A")(c);
        // A handler names its jump target by writing VmPc before it sets StatusJump. Added to the
        // jump, StatusYield stores the target as the thread's pc and leaves running it to the next
        // frame.
        gVm.VmPc = LBLfind(gVm.CurrentScriptSlot, "there", 1);
        gVm.VmStatus = StatusJump | StatusYield;
    });
    on(CmdB, logging(log, "B", {StatusYield}));
    startMain(image);
    // The script's first label is its entry, so start at the code start.
    SPRget(MainContextId)->pc = 0;
    EXPECT_EQ(VMframe(), 0);
    // Each operand and each command takes 8 bytes, so the two groups before "there" fill 4 * 8 =
    // 32 bytes.
    EXPECT_EQ(SPRget(MainContextId)->pc, 32u);
    EXPECT_EQ(VMframe(), 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A1", "B3"}));
}

TEST_F(VmTest, JumpWithoutTargetRestartsItsOwnGroup) {
    int calls = 0;
    // VmPc is left alone here, so the jump goes back to the start of the running group. Calls 1
    // and 2 jump and call 3 yields; without that yield the slice would never end.
    on(CmdA, [&](ArgCursor*) { gVm.VmStatus = ++calls < 3 ? StatusJump : StatusYield; });
    GsxAssembler a;
    a.integer(0).command(CmdA, 1);
    startMain(a.build());
    EXPECT_EQ(VMframe(), 0);
    EXPECT_EQ(calls, 3);
}

// Which status bits end the slice: 0x01, 0x40 and 0x80 do; the other stop
// bits only return from VMrun, and the scheduler runs the thread again.
TEST_F(VmTest, SliceEndsOnlyOnYieldThreadEndOrFatal) {
    // frameResult is what VMframe returns when the main context stops with this status: 1 for a
    // thread end or a fatal status, otherwise 0. nextRanThisFrame tells whether the second group
    // ran before the frame was over.
    struct Case {
        uint32_t status;
        int frameResult;
        bool nextRanThisFrame;
    } cases[] = {
        {StatusYield, 0, false}, {StatusThreadEnded, 1, false}, {StatusFatal, 1, false},
        {0x04, 0, true},         {0x08, 0, true},               {0x10, 0, true},
        {0x20, 0, true},         {0x02, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.status);
        // Each case needs a fresh engine, since the one before may have ended the main context or
        // left it at a later pc.
        restart();
        Log log;
        on(CmdA, logging(log, "A", {k.status}));
        on(CmdB, logging(log, "B", {StatusYield}));
        GsxAssembler a;
        a.integer(1).command(CmdA, 1).integer(2).command(CmdB, 1);
        startMain(a.build());
        EXPECT_EQ(VMframe(), k.frameResult);
        // Exactly two calls mean A once and B once. A slice that ended at A leaves one call, and a
        // repeated A would give three.
        EXPECT_EQ(log.calls.size() == 2, k.nextRanThisFrame);
    }
}

// Ending thread 11 takes it out of the list while the scheduler is walking that list. The threads
// behind it move up one place, so a walk that simply stepped on would pass over thread 12.
TEST_F(VmTest, ThreadThatEndsItselfDoesNotMakeTheNextOneSkip) {
    Log log;
    GsxAssembler a;
    a.label("main").integer(0).command(CmdB, 1);
    // Taken between the groups, this offset lets the four threads start at the CmdA group while
    // the main context runs only the CmdB group.
    const uint32_t sprite = a.here();
    a.global(0).command(CmdA, 1);  // logs the thread id kept in the local cell copy
    const std::vector<uint8_t> image = a.build();
    on(CmdB, [](ArgCursor*) { gVm.VmStatus = StatusYield; });
    on(CmdA, [&](ArgCursor*) {
        log.calls.push_back("T" + std::to_string(gVm.RunningThread));
        if (gVm.RunningThread == 11) {
            // The thread leaves the list here, and the status below then ends its slice, so no
            // further code runs for a thread that is already gone.
            SPRanimStop(gVm.RunningThread);
            gVm.VmStatus = StatusThreadEnded;
        } else {
            gVm.VmStatus = StatusYield;
        }
    });
    startMain(image);
    const int slot = gVm.CurrentScriptSlot;
    startThread(10, slot, sprite);
    startThread(11, slot, sprite);
    startThread(12, slot, sprite);
    startThread(13, slot, sprite);
    // A thread end reported by an ordinary thread does not end the program; the same status from
    // the main context makes VMframe return 1.
    EXPECT_EQ(VMframe(), 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"T10", "T11", "T12", "T13"}));
    EXPECT_EQ(gVm.ActiveThreadCount, 3);
    // Positions count from 0. With 11 removed the list is 10, 12, 13, which puts 12 at 1; the
    // count of 3 leaves out the main context.
    EXPECT_EQ(VMthreadPosition(12), 1);
}

TEST_F(VmTest, ThreadStartedByAHandlerRunsInTheSameFrame) {
    Log log;
    GsxAssembler a;
    a.integer(0).command(CmdA, 1);
    const uint32_t sprite = a.here();
    a.integer(5).command(CmdB, 1);
    const std::vector<uint8_t> image = a.build();
    on(CmdA, [&](ArgCursor*) {
        // The new thread joins the list during the main context's slice, before the walk reaches
        // the other threads. It therefore gets its first slice in this frame, not in the next.
        startThread(20, gVm.CurrentScriptSlot, sprite);
        gVm.VmStatus = StatusYield;
    });
    on(CmdB, [&](ArgCursor*) {
        log.calls.push_back("T" + std::to_string(gVm.RunningThread));
        gVm.VmStatus = StatusYield;
    });
    startMain(image);
    SPRget(MainContextId)->pc = 0;
    EXPECT_EQ(VMframe(), 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"T20"}));
}

// The flag is tested between groups: the handler that clears it still finishes, and the group
// after it does not start. The test checks this once on VMrun directly and once through VMframe.
TEST_F(VmTest, ClearedEngineRunningFlagEndsTheSliceFatally) {
    Log log;
    on(CmdA, [&](ArgCursor*) { gWindow.EngineRunning = 0; });
    on(CmdB, logging(log, "B", {StatusYield}));
    GsxAssembler a;
    a.integer(1).command(CmdA, 1).integer(2).command(CmdB, 1);
    startMain(a.build());
    uint32_t status = 0;
    // VMrun is given only a pc and takes the code from the current script slot, so a direct call
    // has to select the main context's slot first.
    gVm.CurrentScriptSlot = SPRget(MainContextId)->scriptSlot;
    const uint32_t pc = VMrun(0, &status);
    EXPECT_EQ(status, StatusFatal);
    // The first group is one operand and one command, 2 * 8 = 16 bytes, so 16 is where the CmdB
    // group begins.
    EXPECT_EQ(pc, 16u);  // stopped before the next group
    EXPECT_TRUE(log.calls.empty());
    // The flag has to be set again, or the second pass would stop before its first group and show
    // nothing about a handler clearing it.
    gWindow.EngineRunning = 1;
    SPRget(MainContextId)->pc = 0;
    on(CmdA, [&](ArgCursor*) { gWindow.EngineRunning = 0; });
    EXPECT_EQ(VMframe(), 1);
    EXPECT_TRUE(log.calls.empty());
}

// A fatal status ends the whole frame, whichever thread reports it: thread 31 is next in the list
// but gets no slice, and VMframe returns 1 as it does for the main context.
TEST_F(VmTest, FatalStatusOfAThreadStopsTheFrame) {
    Log log;
    GsxAssembler a;
    a.integer(0).command(CmdB, 1);
    const uint32_t sprite = a.here();
    a.integer(0).command(CmdA, 1);
    const std::vector<uint8_t> image = a.build();
    on(CmdB, [](ArgCursor*) { gVm.VmStatus = StatusYield; });
    on(CmdA, [&](ArgCursor*) {
        log.calls.push_back("T" + std::to_string(gVm.RunningThread));
        gVm.VmStatus = gVm.RunningThread == 30 ? StatusFatal : StatusYield;
    });
    startMain(image);
    SPRget(MainContextId)->pc = 0;
    startThread(30, gVm.CurrentScriptSlot, sprite);
    startThread(31, gVm.CurrentScriptSlot, sprite);
    EXPECT_EQ(VMframe(), 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"T30"}));
}

TEST_F(VmTest, RunningOffTheEndOfTheCodeIsFatal) {
    // The handler sets no status, so after the only group execution goes on to pc 16, the end of
    // the code.
    on(CmdA, [](ArgCursor*) {});
    GsxAssembler a;
    a.integer(1).command(CmdA, 1);
    startMain(a.build());
    EXPECT_EQ(VMframe(), 1);

    // A pc outside the code or inside an instruction ends the thread too.
    for (uint32_t pc : {16u, 4u, 0xFFFFFFF8u, NoCodeOffset}) {
        // Starting from 0 makes sure that the fatal status comes from this call. 16 is just past
        // the code and 4 lies inside the first operand. 0xFFFFFFF8 is a multiple of 8 to which
        // adding 8 wraps round to 0 in 32 bits, so a bounds check on the sum alone would let it
        // pass.
        uint32_t status = 0;
        gVm.CurrentScriptSlot = SPRget(MainContextId)->scriptSlot;
        VMrun(pc, &status);
        EXPECT_EQ(status, StatusFatal) << pc;
    }
}

// Nothing is left to drive the program once the main context ends, so its thread end yields the
// frame result 1, unlike that of an ordinary thread.
TEST_F(VmTest, MainContextThatEndsItselfEndsTheProgram) {
    on(CmdA, [](ArgCursor*) { gVm.VmStatus = StatusThreadEnded; });
    GsxAssembler a;
    a.integer(1).command(CmdA, 1);
    startMain(a.build());
    EXPECT_EQ(VMframe(), 1);
}

TEST_F(VmTest, PendingLoadAndForcedJumpHooksRunFirst) {
    std::vector<std::string> order;
    // The hooks are lambdas without captures and cannot reach the local vector. They go through
    // the handler table instead, under the negative keys -1 and -2, which stay clear of the
    // command numbers.
    VmPendingLoadHook = [] { testHandlers()[-1](nullptr); };
    testHandlers()[-1] = [&](ArgCursor*) { order.push_back("load"); };
    VmForceJumpHook = [] {
        testHandlers()[-2](nullptr);
        return 0;
    };
    testHandlers()[-2] = [&](ArgCursor*) { order.push_back("force"); };
    on(CmdA, [&](ArgCursor*) {
        order.push_back("run");
        // Jumping back to 0 with a yield gives the second frame the same group to run.
        gVm.VmPc = 0;
        gVm.VmStatus = StatusJump | StatusYield;
    });
    GsxAssembler a;
    a.integer(1).command(CmdA, 1);
    startMain(a.build());
    gVm.VmRequestWord = RequestLoadPending | 3;
    EXPECT_EQ(VMframe(), 0);
    // Without the pending bit the load hook is skipped, while the forced jump hook runs in both
    // frames; hence "load" appears only once in the expected order.
    gVm.VmRequestWord = 0;
    EXPECT_EQ(VMframe(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"load", "force", "run", "force", "run"}));
    // A nonzero result from the forced jump hook makes VMframe return 1.
    VmForceJumpHook = [] { return 1; };
    EXPECT_EQ(VMframe(), 1);
    // The hooks are global and would otherwise stay in place for the tests that follow.
    VmPendingLoadHook = nullptr;
    VmForceJumpHook = nullptr;
}

// Argument readers: every operand kind through VMargInt and VMargStr.
TEST_F(VmTest, ArgumentReadersOverEveryOperandKind) {
    // Float operands and float registers hold the bit pattern of the float in an integer cell, not
    // a converted number.
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    gRegisters.Register[40] = 123;
    gRegisters.Register[41] = static_cast<int32_t>(bits(-7.9f));
    // The three letters and their NUL fill one 4-byte cell, so the text can be read back from cell
    // 100 alone.
    std::memcpy(&gRegisters.Register[100], "reg", 4);
    gRegisters.Register[42] = 100;  // names cell 100
    GsxAssembler a;
    a.integer(-5)
        .operand(KindFloat, bits(2.75f))
        .global(40)
        .operand(KindGlobalFloat, 41)
        .local(3)
        .operand(KindLocalFloat, 4)
        .string("lit")
        .command(CmdA, 7);
    // For a text argument a number is the index of the register cell where the text starts. The
    // literal 100, global 42, local 5 and 100.5 cut to 100 all lead to "reg"; a string operand
    // supplies its own text.
    a.integer(100).global(42).local(5).string("x").operand(KindFloat, bits(100.5f)).command(CmdB, 5);
    std::vector<int32_t> ints;
    std::vector<std::string> texts;
    on(CmdA, [&](ArgCursor* c) {
        for (int i = 0; i < 7; ++i) {
            // A reader leaves its target alone when the operand has no integer value, so the
            // string operand, the last of the seven, shows up as 999.
            int32_t v = 999;
            VMargInt(c, &v);
            ints.push_back(v);
        }
        // The string gave no value but was still consumed, so the cursor stands behind all seven
        // operands.
        EXPECT_EQ(c->next, 7);
    });
    on(CmdB, [&](ArgCursor* c) {
        for (int i = 0; i < 5; ++i) {
            char buffer[16] = "default";
            VMargStr(c, buffer);
            texts.emplace_back(buffer);
        }
        gVm.VmStatus = StatusYield;
    });
    startMain(a.build());
    // Each thread owns 64 consecutive local cells, so local n of thread t is cell t * 64 + n.
    gVm.LocalRegister[MainContextId * 64 + 3] = 33;
    gVm.LocalRegister[MainContextId * 64 + 4] = static_cast<int32_t>(bits(9.99f));
    gVm.LocalRegister[MainContextId * 64 + 5] = 100;
    EXPECT_EQ(VMframe(), 0);
    // Floats are cut toward zero: 2.75 gives 2, 9.99 gives 9, and -7.9 gives -7 rather than -8.
    EXPECT_EQ(ints, (std::vector<int32_t>{-5, 2, 123, -7, 33, 9, 999}));
    EXPECT_EQ(texts, (std::vector<std::string>{"reg", "reg", "reg", "x", "reg"}));
}

TEST_F(VmTest, OmittedArgumentsKeepTheirDefaultsAndTheCursor) {
    GsxAssembler a;
    a.integer(4).command(CmdA, 1);
    on(CmdA, [](ArgCursor* c) {
        int32_t x = 10, y = 20, z = 30;
        // Each call returns the cursor, so nested calls read from the inside out: x takes the only
        // argument, then y and z find none.
        VMargInt(VMargInt(VMargInt(c, &x), &y), &z);
        EXPECT_EQ(x, 4);
        EXPECT_EQ(y, 20);
        EXPECT_EQ(z, 30);
        // Reads past the end do not advance the cursor; next stays at the number of arguments
        // present.
        EXPECT_EQ(c->next, 1);
        char text[8] = "keep";
        VMargStr(c, text);
        EXPECT_STREQ(text, "keep");
        // The fields start with four different values so that a write by VMargRaw would show.
        VmEntry raw{1, 2, 3, 4};
        VMargRaw(c, &raw);
        EXPECT_EQ(raw.kind, 3);
        gVm.VmStatus = StatusYield;
    });
    startMain(a.build());
    EXPECT_EQ(VMframe(), 0);
}

TEST_F(VmTest, RegisterIndicesAndRegisterTextStayInsideTheirTables) {
    // The last two cells hold text without a NUL: reading stops at the end.
    std::memcpy(&gRegisters.Register[RegisterCount - 2], "abcdefgh", 8);
    // Global 0 holds a cell index, so as a text argument it leads to the same two cells as the
    // literal RegisterCount - 2.
    gRegisters.Register[0] = RegisterCount - 2;
    GsxAssembler a;
    // RegisterCount and 64 are the first indices past the global table and past a thread's own
    // locals. The other two would be negative as signed numbers and could slip under a check of
    // the upper bound only.
    a.global(RegisterCount).global(0xFFFFFFF0u).local(64).local(0x80000000u).command(CmdA, 4);
    a.integer(RegisterCount - 2).global(0).integer(RegisterCount).integer(-1).command(CmdB, 4);
    on(CmdA, [](ArgCursor* c) {
        for (int i = 0; i < 4; ++i) {
            // A default other than 0 shows that an index outside the table is read as the value 0;
            // it is not treated as an omitted argument.
            int32_t v = 5;
            VMargInt(c, &v);
            EXPECT_EQ(v, 0) << i;
        }
    });
    std::vector<std::string> texts;
    on(CmdB, [&](ArgCursor* c) {
        for (int i = 0; i < 4; ++i) {
            char buffer[32] = "none";
            VMargStr(c, buffer);
            texts.emplace_back(buffer);
        }
        gVm.VmStatus = StatusYield;
    });
    startMain(a.build());
    EXPECT_EQ(VMframe(), 0);
    // The two cells hold 4 + 4 = 8 characters and the read ends with the table. A cell index
    // outside the table, RegisterCount or -1, leaves the buffer's default.
    EXPECT_EQ(texts, (std::vector<std::string>{"abcdefgh", "abcdefgh", "none", "none"}));
}

TEST_F(VmTest, TextArgumentsAreCutToTheBufferWithoutSplittingACharacter) {
    GsxAssembler a;
    // The literal is split after \x9f because a hex escape takes in every hex digit that follows,
    // and "cd" would become part of it.
    a.string("ab\x88\x9f" "cd").string("abcdef").command(CmdA, 2);
    on(CmdA, [](ArgCursor* c) {
        // Four bytes leave room for three and the NUL. After "ab" only one byte is free, half of
        // the next character, so the text ends there; the plain "abcdef" fills all three.
        char small[4];
        VMargStr(c, small);
        EXPECT_STREQ(small, "ab");  // the double-byte character would not fit whole
        char three[4];
        VMargStr(c, three);
        EXPECT_STREQ(three, "abc");
        gVm.VmStatus = StatusYield;
    });
    startMain(a.build());
    EXPECT_EQ(VMframe(), 0);
}

TEST_F(VmTest, LeftOperandsJoinTheArgumentsAndResultsOverwriteTheFirst) {
    // Record 5 ("[") has one left operand and one result.
    const auto saved = CommandTable[5].exec;
    // The record's own function is swapped for the test trampoline, which leads to the handler set
    // with on(5, ...). The table is global, so the saved function has to go back before the test
    // ends.
    CommandTable[5].exec = testTrampoline<5>;
    int count = -1;
    on(5, [&](ArgCursor* c) {
        count = c->count;
        int32_t x = 0, y = 0;
        VMargInt(VMargInt(c, &x), &y);
        // x is the left operand 3 and y the written argument 4, which gives 3 * 10 + 4 = 34;
        // operands in the wrong order would give 43.
        VMpushInt(c, x * 10 + y);
    });
    int32_t seen = 0;
    on(CmdB, [&](ArgCursor* c) {
        VMargInt(c, &seen);
        // The pushed result took the place of the operand 3 and is CmdB's only argument. A
        // command's arguments are already off the stack count while its handler runs, so nothing
        // may remain.
        EXPECT_EQ(gVm.ValueStack.count, 0);
        gVm.VmStatus = StatusYield;
    });
    GsxAssembler a;
    // The command is written with one argument, the 4. The 3 before it is picked up as the left
    // operand, and so the handler sees a count of 2.
    a.integer(3).integer(4).command(5, 1).command(CmdB, 1);
    startMain(a.build());
    EXPECT_EQ(VMframe(), 0);
    CommandTable[5].exec = saved;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(seen, 34);
}

TEST_F(VmTest, PushesUseTheOperandLayoutAndAFullStackDropsThem) {
    ArgCursor cursor{0, 0, 0, 0};
    VMpushGlobalRef(&cursor, 12);
    VMpushLocalRef(&cursor, 13);
    // A pushed reference has the same kind and value as an operand written in the script, so the
    // argument readers need no separate case for results.
    EXPECT_EQ(gVm.ValueStack.entries[0].kind, KindGlobal);
    EXPECT_EQ(gVm.ValueStack.entries[0].value, 12u);
    EXPECT_EQ(gVm.ValueStack.entries[1].kind, KindLocal);
    EXPECT_EQ(gVm.ValueStack.entries[1].value, 13u);
    // Setting the count stands in for filling the stack. The push that follows must be dropped, as
    // there is no entry left to write to.
    gVm.ValueStack.count = ValueStackSize;
    VMpushInt(&cursor, 1);
    EXPECT_EQ(gVm.ValueStack.count, ValueStackSize);
    // The stack belongs to the global VM state, so it is emptied again by hand.
    gVm.ValueStack.count = 0;
}

TEST_F(VmTest, StartMainPointsAtTheFirstLabelAndNamesTheThread) {
    GsxAssembler a;
    a.integer(0).command(CmdA, 1);
    a.label("entry").integer(0).command(CmdA, 1);
    a.label("other");
    startMain(a.build());
    const Sprite* main = SPRget(MainContextId);
    // The main context starts at the first label, here behind one group of 2 * 8 = 16 bytes; the
    // later label "other" plays no part.
    EXPECT_EQ(main->pc, 16u);
    EXPECT_STREQ(main->fileName, "system");
    EXPECT_EQ(main->scriptSlot, gVm.CurrentScriptSlot);
    EXPECT_EQ(main->textPos, 0u);
    EXPECT_EQ(VMstartMain("missing.gks"), 0);

    GsxAssembler none;
    none.integer(0).command(CmdA, 1);
    // A script without labels starts at the beginning of its code.
    startMain(none.build(), "nolabel");
    EXPECT_EQ(SPRget(MainContextId)->pc, 0u);
}

TEST_F(VmTest, LongScriptNamesAreCutToTheThreadField) {
    // 30 ASCII bytes and a double-byte character that would end at byte 32.
    const std::string base = std::string(30, 'n') + "\x82\xa0";
    GsxAssembler a;
    a.integer(0).command(CmdA, 1);
    writeCompiled(base, a.build());
    ASSERT_EQ(VMstartMain((base + ".gks").c_str()), 1);
    // The name is 32 bytes long and leaves no room for its NUL. The two-byte character is dropped
    // whole, so 30 bytes remain rather than 31 with half a character at the end.
    EXPECT_EQ(std::string(SPRget(MainContextId)->fileName), std::string(30, 'n'));
}

TEST_F(VmTest, SystemInitAndTermOwnTheMainContext) {
    const Sprite* main = SPRget(MainContextId);
    ASSERT_NE(main, nullptr);
    // Until a script is started the main context exists but has no place in any code.
    EXPECT_EQ(main->pc, NoCodeOffset);
    EXPECT_EQ(gScriptSlots.GlobalDefines.capacity, 8192);
    EXPECT_EQ(gScriptSlots.GlobalDefines.bucketCount, 4096);
    EXPECT_EQ(gScriptSlots.GlobalDefines.count, 0);
    SCRsystemTerm();
    EXPECT_EQ(SPRget(MainContextId), nullptr);
    // Without a main context there is nothing to run, and VMframe reports the end of the program
    // instead of reading a missing thread.
    EXPECT_EQ(VMframe(), 1);
    // The system is set up again so that the main context exists when the test is left, as it did
    // on entry.
    SCRsystemInit();
}

// A handler that leaves fewer results than its record promises must not let
// the next command read below the stack.
TEST_F(VmTest, MissingResultsNeverDriveTheStackBelowItsBase) {
    // Record 5 ("[") promises one result; this handler reads its two operands
    // and pushes none.
    const auto saved = CommandTable[5].exec;
    CommandTable[5].exec = testTrampoline<5>;
    on(5, [](ArgCursor* c) {
        int32_t x = 0, y = 0;
        VMargInt(VMargInt(c, &x), &y);
    });
    // The start value is not the expected one, so the final check also proves that CmdB's handler
    // ran.
    int32_t count = -1;
    on(CmdB, [&](ArgCursor* c) {
        int32_t v = 0;
        VMargInt(c, &v);
        count = gVm.ValueStack.count;
        gVm.VmStatus = StatusYield;
    });
    GsxAssembler a;
    // Command 5 uses up both integers and leaves nothing, so CmdB asks for one argument from an
    // empty stack. Simply subtracting would make the count 0 - 1 = -1.
    a.integer(1).integer(2).command(5, 1).command(CmdB, 1);
    startMain(a.build());
    EXPECT_EQ(VMframe(), 0);
    CommandTable[5].exec = saved;
    EXPECT_EQ(count, 0);
}

}  // namespace
