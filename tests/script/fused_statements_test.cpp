// Fused statements against the same groups run one by one: each script runs
// once as loaded (its statements fused) and once with every command handler
// wrapped in a forwarder (so no statement may be fused and every group calls
// its handler), and both runs must leave the same registers, local cells,
// value stack (its entries above the count too), interpreter words, call
// stacks and the count of commands run toward the runaway bound.
#include <array>
#include <cstring>

#include "script/call_stacks.h"
#include "script/compiler.h"
#include "script/fused_statements.h"
#include "script/commands/flow_commands.h"
#include "script_fixture.h"

namespace {

std::array<CommandExecFn, CommandCount + 1> Forwarded{};

// A handler that is not the table's own, doing what the table's own does.
void forward(ArgCursor* cursor) { Forwarded[cursor->kind](cursor); }

struct RunState {
    std::vector<int32_t> registers, locals;
    std::array<VmEntry, ValueStackSize> stack;
    int32_t count;
    uint32_t pc, vmPc, nextGroupPc, status;
    // What calls and returns leave.
    std::array<CallStackRecord, CallStackCount> callStacks;
    int32_t callStackIndex, scriptSlot, runningSlot;
    uint32_t commands;  // counted toward the runaway bound
    std::string path, fileName;
};

class FusedStatementsTest : public ScriptTest {
protected:
    // Runs one frame of the main context from its entry, the registers,
    // locals and stack cleared first (the stack to a pattern, so that
    // entries left above the count are compared too).
    RunState run(const std::vector<uint8_t>& image, bool oneByOne) {
        SCRslotsReset();
        gRegisters.Register.fill(0);
        gVm.LocalRegister.fill(0);
        for (size_t i = 0; i < gVm.ValueStack.entries.size(); ++i) gVm.ValueStack.entries[i] = VmEntry{0, 0, 0x8000, static_cast<uint32_t>(i)};
        gVm.ValueStack.count = 0;
        writeCompiled("system", image);
        Sprite* main = SPRget(MainContextId);
        main->waitCounter = main->loopCounter = 0;
        main->loopOffset = 0;
        cmd::ClrRet(nullptr);
        for (CallStackRecord& stack : gCallStacks.CallStacks) std::memset(stack.frames.data(), 0, sizeof stack.frames);
        gVm.CallStackIndex = 0;
        gVm.CurrentScriptPath[0] = '\0';
        EXPECT_EQ(VMstartMain("system.gks"), 1);
        if (oneByOne) {
            for (int i = 0; i < CommandCount; ++i) {
                Forwarded[static_cast<size_t>(i)] = CommandTable[static_cast<size_t>(i)].exec;
                if (CommandTable[static_cast<size_t>(i)].exec) CommandTable[static_cast<size_t>(i)].exec = forward;
            }
        }
        uint32_t status = 0;
        gVm.RunningThread = MainContextId;
        gVm.RunningSprite = SPRget(MainContextId);
        gVm.CurrentScriptSlot = gVm.RunningSprite->scriptSlot;
        gVm.SliceCommands = 0;
        const uint32_t pc = VMrun(gVm.RunningSprite->pc, &status);
        if (oneByOne)
            for (int i = 0; i < CommandCount; ++i) CommandTable[static_cast<size_t>(i)].exec = Forwarded[static_cast<size_t>(i)];
        RunState s;
        s.registers.assign(gRegisters.Register.begin(), gRegisters.Register.end());
        s.locals.assign(gVm.LocalRegister.begin() + MainContextId * LocalRegisterCount,
                        gVm.LocalRegister.begin() + (MainContextId + 1) * LocalRegisterCount);
        s.stack = gVm.ValueStack.entries;
        s.count = gVm.ValueStack.count;
        s.pc = pc;
        s.vmPc = gVm.VmPc;
        s.nextGroupPc = gVm.NextGroupPc;
        s.status = status;
        s.callStacks = gCallStacks.CallStacks;
        s.callStackIndex = gVm.CallStackIndex;
        s.commands = gVm.SliceCommands;
        s.scriptSlot = gVm.RunningSprite->scriptSlot;
        s.runningSlot = gVm.CurrentScriptSlot;
        s.path = gVm.CurrentScriptPath;
        s.fileName = gVm.RunningSprite->fileName;
        return s;
    }

    void expectSame(const std::vector<uint8_t>& image, const std::string& name) {
        // The installed table's operators may run in place (else both runs
        // would go one by one and compare nothing).
        ASSERT_NE(SCRfusedCommands() & SCRstatementEndBit(), 0u);
        const RunState fused = run(image, false);
        const RunState single = run(image, true);
        EXPECT_EQ(fused.registers, single.registers) << name;
        EXPECT_EQ(fused.locals, single.locals) << name;
        EXPECT_EQ(std::memcmp(fused.stack.data(), single.stack.data(), sizeof fused.stack), 0) << name;
        EXPECT_EQ(fused.count, single.count) << name;
        EXPECT_EQ(fused.pc, single.pc) << name;
        EXPECT_EQ(fused.vmPc, single.vmPc) << name;
        EXPECT_EQ(fused.nextGroupPc, single.nextGroupPc) << name;
        EXPECT_EQ(fused.status, single.status) << name;
        EXPECT_EQ(std::memcmp(fused.callStacks.data(), single.callStacks.data(), sizeof fused.callStacks), 0) << name;
        EXPECT_EQ(fused.callStackIndex, single.callStackIndex) << name;
        EXPECT_EQ(fused.commands, single.commands) << name;
        EXPECT_EQ(fused.scriptSlot, single.scriptSlot) << name;
        EXPECT_EQ(fused.runningSlot, single.runningSlot) << name;
        EXPECT_EQ(fused.path, single.path) << name;
        EXPECT_EQ(fused.fileName, single.fileName) << name;
    }

    std::vector<uint8_t> compile(const std::string& source) {
        std::vector<uint8_t> image;
        std::vector<CompileError> errors;
        EXPECT_EQ(SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, &errors), 1)
            << source;
        return image;
    }
};

TEST_F(FusedStatementsTest, CompiledStatementsLeaveWhatTheirGroupsLeave) {
    // Each source ends in a wait, which yields with its operand on the stack.
    const std::pair<const char*, const char*> cases[] = {
        {"arithmetic", "@1 = 7\n@2 = -2\n@3 = @1 * @2 + @1 / @2 - @1 % @2\n@4 = @1 << 33\n@5 = @2 >> 1\n"},
        {"comparisons and logic", "@1 = 3\n@2 = @1 < 4 == 1 != 0\n@3 = !@1 && @1 || ~@1 ^ 5 & 6 | 8\n@4 = -@1\n"},
        {"division traps", "@1 = -2147483648\n@2 = -1\n@3 = @1 / @2\n@4 = @1 % @2\n@5 = @2 / @6\n@7 = @2 % @6\n"},
        {"chained and computed cells", "@105 = 200\n@201 = 55\n@9 = @(@105 + 1)\n@(@105) = @8 = 77\n@11 = @105[3]\n"},
        {"cells outside the file", "@4999 = 1\n@(@4999 + 4999) = 2\n@3 = @(@4999 + 5000)\n@(0 - 1) = 4\n"},
        {"local cells", "@@1 = 5\n@@2 = @@1 * 3\n@@(@@1 + 100) = 9\n@3 = @@2 + @@63\n"},
        {"built-ins", "@1 = 12\n@2 = %BitMask(@1, 4)\n@3 = %BitSHR(0 - @1, 28)\n@4 = %BitSHL(@1, 2)\n"},
        {"if and jump", "@1 = 0\n:l\n@1 = @1 + 1\nIf @1 < 5, \"l\"\nJump \"m\"\n@2 = 1\n:m\n@3 = @1\n"},
        {"register commands", "@5 = 3\nRegSet 5, 1, @5, @5 + 1\nRegCopy 20, 5, 3\nRegCopy 6, 5, 4\nRegCalc 30, @5, 16\n"
                              "RegCalc 31, 4, 50397202\n@40 = 9\nRegCalc 40, 2, 19\nRegCalc 41, 0, 19\n"},
        {"register commands on singles", "@1 = 5\nRegCalc 2, @1, 268435456\nRegCalc 2, 3, 269549584\n"},
        {"calls and returns", "@1 = 0\n:l\nCallSub \"s\", 10, @1, 7\n@1 = @1 + 1\nIf @1 < 3, \"l\"\nJump \"e\"\n"
                              ":s\n@12 = @12 + @10 * @11\nReturn\n:e\n"},
        // The values are read one by one between the stores.
        {"call values", "@9 = 4\n@10 = 7\n:l\nCallSub \"s\", 10, @9, @10, @10 + 1\n@1 = @1 + 1\nIf @1 < 2, \"l\"\n"
                        "CallSub \"s\", 4990, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12\nCallSub \"s\", 0 - 2, 5, 6, 7\n"
                        "Jump \"e\"\n:s\n@20 = @20 + @10 + @11 + @12\nReturn\n:e\n"},
        {"calls without a base or values", "CallSub \"s\"\nCallSub \"s\"\nCallSub \"s\", 30\nCallSub \"s\", 30\n"
                                           "Jump \"e\"\n:s\n@21 = @21 + 1\nReturn\n:e\n"},
        // At 32 frames the call is refused and the thread goes on after it.
        {"calls on a full stack", ":l\n@1 = @1 + 1\nIf @1 > 40, \"e\"\nCallSub \"l\"\n@2 = @2 + 1\n:e\n@3 = @3 + 1\n"},
        {"calls and returns across files", "ExtCall \"other\", \"l\"\n@3 = @3 + @4\nExtCallSub \"other\", \"l\", 2100, 5\n"
                                           "CallSub \"s\"\nJump \"e\"\n:s\nExtCall \"other\", \"l\"\nReturn\n:e\n"},
        {"return without a call", "@1 = 1\nReturn\n@2 = 1\n"},
    };
    writeCompiled("other", compile(":l\n@4 = @4 + 1\nReturn\n"));
    for (const auto& [name, source] : cases) expectSame(compile(std::string(source) + "Wait 1\n"), name);
}

TEST_F(FusedStatementsTest, HandMadeGroupsLeaveWhatTheyLeaveOneByOne) {
    // A jump into the middle of a statement: the "=" there takes two
    // arguments from a stack that holds none, so it reads the entries that
    // the statements run before left above the count.
    GsxAssembler jumps;
    jumps.label("start").global(1).integer(5).command("=", 1).command(3, 0);
    jumps.global(2).global(3).integer(7).integer(8).command("+", 1).command("+", 1).command("=", 1).command(3, 0);
    jumps.string("m").command("Jump", 1);
    jumps.global(4).integer(9).command("=", 1).command(3, 0);
    jumps.global(5).global(6).integer(9).command("+", 1);
    jumps.label("m").command("=", 1).command(3, 0);
    jumps.integer(1).command("Wait", 1);
    expectSame(jumps.build(), "jump into a statement");

    // A call into another file from a statement that leaves an entry below
    // the call's arguments: the entry stays on the stack, under the wait's.
    writeCompiled("other", compile(":l\nWait 1\n"));
    GsxAssembler across;
    across.label("start").integer(9).string("other").string("l").command("ExtCall", 2);
    across.integer(1).command("Wait", 1);
    expectSame(across.build(), "call into another file with an entry left below");
    const RunState called = run(across.build(), false);
    EXPECT_EQ(called.count, 1);
    EXPECT_EQ(called.stack[0].value, 9u);
    EXPECT_EQ(called.status, StatusWait);

    // Register commands and an If not taken, with and without the statement
    // end after them: the group after one without it follows at once.
    GsxAssembler ends;
    ends.label("start").integer(40).integer(7).integer(8).command("RegSet", 3).command(3, 0);
    ends.integer(42).integer(40).integer(2).command("RegCopy", 3);
    ends.global(70).integer(5).command("=", 1).command(3, 0);
    ends.integer(50).integer(41).integer(16).command("RegCalc", 3).command(3, 0);
    ends.integer(0).string("start").command("If", 2).command(3, 0);
    ends.global(60).string("start").command("If", 2);
    ends.global(61).integer(6).command("=", 1).command(3, 0);
    ends.integer(1).command("Wait", 1);
    expectSame(ends.build(), "statement ends after commands run in place");

    // Nearly full stacks: the statement fits once and no longer once more
    // entries are left below it (its pushes would then be dropped).
    for (int below : {250, 253, 254, 256}) {
        GsxAssembler full;
        full.label("start");
        for (int i = 0; i < below; ++i) full.integer(i);
        full.command("DebugS", 0);
        full.global(1).global(1).integer(1).command("+", 1).command("=", 1);
        full.integer(1).command("Wait", 1);
        on(CmdB, [](ArgCursor*) {});
        expectSame(full.build(), "entries below: " + std::to_string(below));
    }
}

}  // namespace
