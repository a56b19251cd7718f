// A compiled "system.gks" in the program folder, started as the shell starts
// it and run frame by frame: its handlers run in order across frames, with a
// sprite thread started from another script.
#include "script_fixture.h"

namespace {

using EngineRunTest = ScriptTest;

TEST_F(EngineRunTest, SystemScriptRunsInOrderAcrossFrames) {
    std::vector<std::string> trace;
    // CmdA: log and yield. CmdB: wait one frame the first time. CmdC: start
    // sprite 3 at label "anim" of "other.gks". CmdD: jump to label "loop".
    on(CmdA, [&](ArgCursor* c) {
        int32_t v = 0;
        VMargInt(c, &v);
        trace.push_back(std::to_string(gVm.RunningThread) + ":" + std::to_string(v));
        gVm.VmStatus = StatusYield;
    });
    bool waited = false;
    on(CmdB, [&](ArgCursor*) {
        if (!waited) gVm.VmStatus = StatusWait;
        waited = true;
    });
    on(CmdC, [&](ArgCursor* c) {
        char file[32] = "", label[32] = "";
        VMargStr(VMargStr(c, file), label);
        int slot = 0;
        const uint32_t at = LBLfindExt(&slot, -1, file, label, 1);
        ASSERT_NE(at, NoCodeOffset);
        Sprite* s = SPRalloc(3);
        s->scriptSlot = slot;
        s->pc = at;
        std::snprintf(s->fileName, sizeof s->fileName, "%s", file);
        VMthreadAdd(3);
    });
    on(CmdD, [&](ArgCursor* c) {
        char label[32] = "";
        VMargStr(c, label);
        gVm.VmPc = LBLfind(gVm.CurrentScriptSlot, label, 1);
        gVm.VmStatus = StatusJump;
    });

    GsxAssembler system;
    system.label("main").integer(1).command(CmdA, 1);
    system.command(CmdB, 0);
    system.string("other.gks").string("anim").command(CmdC, 2);
    system.label("loop").integer(2).command(CmdA, 1);
    system.string("loop").command(CmdD, 1);
    GsxAssembler other;
    other.integer(0).command(CmdA, 1);
    other.label("anim").integer(7).command(CmdA, 1);
    other.integer(8).command(CmdA, 1);
    other.string("anim").command(CmdD, 1);
    writeCompiled("system", system.build());
    writeCompiled("other", other.build());

    SCRsystemTerm();
    SCRsystemInit();
    ASSERT_EQ(VMstartMain("system.gks"), 1);
    for (int frame = 0; frame < 5; ++frame) ASSERT_EQ(VMframe(), 0) << frame;
    SCRsystemTerm();
    EXPECT_EQ(trace, (std::vector<std::string>{"1500:1",                    // frame 1
                                               /* frame 2: the wait */
                                               "1500:2", "3:7",             // frame 3
                                               "1500:2", "3:8",             // frame 4
                                               "1500:2", "3:7"}));          // frame 5
    SCRsystemInit();
}

}  // namespace
