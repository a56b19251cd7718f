// Compiled scripts for the display command tests: the source is compiled,
// started as the main script and run frame by frame. Until the flow-control
// commands land, "Wait" and "Jump" are played by small stand-ins kept to the
// length of a test.
#pragma once

#include <string>
#include <vector>

#include "platform/frame_clock.h"
#include "script/compiler.h"
#include "script/script_fixture.h"

constexpr int CmdJump = 101;
constexpr int CmdWait = 115;

// Wait n: holds the running thread for n frames, counted in its wait counter.
inline void testWait(ArgCursor* cursor) {
    int32_t n = 0;
    VMargInt(cursor, &n);
    Sprite* s = gVm.RunningSprite;
    if (!s || n < 0) return;
    s->waitCounter = s->waitCounter <= 0 ? n * FramePeriodMs : s->waitCounter - FramePeriodMs;
    if (s->waitCounter > 0) gVm.VmStatus = StatusWait;
}

// Jump label: to the label of the running script.
inline void testJump(ArgCursor* cursor) {
    char label[64] = "";
    VMargStr(cursor, label);
    gVm.VmPc = LBLfind(gVm.CurrentScriptSlot, label, 1);
    gVm.VmStatus = StatusJump;
}

class DisplayScriptTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        savedWait_ = CommandTable[CmdWait].exec;
        savedJump_ = CommandTable[CmdJump].exec;
        CommandTable[CmdWait].exec = testWait;
        CommandTable[CmdJump].exec = testJump;
    }
    void TearDown() override {
        CommandTable[CmdWait].exec = savedWait_;
        CommandTable[CmdJump].exec = savedJump_;
        ScriptTest::TearDown();
    }

    static std::vector<uint8_t> compile(const std::string& source) {
        std::vector<uint8_t> image;
        std::vector<CompileError> errors;
        const int ok = SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, &errors);
        EXPECT_EQ(ok, 1) << (errors.empty() ? "" : errors[0].message + " line " + std::to_string(errors[0].line));
        return image;
    }

    // Compiles `source` (a final endless wait is added) and runs `frames` frames.
    void run(const std::string& source, int frames = 1) {
        startMain(compile(":start\n" + source + "\n:idle_end\nWait 1000\nJump \"idle_end\"\n"));
        for (int i = 0; i < frames; ++i) ASSERT_EQ(VMframe(), 0) << "frame " << i;
    }
    // Runs more frames of what is running.
    void frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_EQ(VMframe(), 0);
    }

private:
    CommandExecFn savedWait_ = nullptr;
    CommandExecFn savedJump_ = nullptr;
};
