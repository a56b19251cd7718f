// The sound layer on the headless device: creation failures, volume and pan
// mapping, one-shot and looping play heard sample by sample, writes into a
// playing buffer, the position step's counters and the loop resync.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/audio.h"
#include "host/backend.h"
#include "host/debug.h"
#include "host/files.h"
#include "platform/dsl.h"
#include "platform/dsl_wav.h"
#include "support/fresh_engine.h"
#include "support/temp_dir.h"

namespace {

// Drives the sound layer through its calls and judges it by the samples the headless device hands
// out. Typically a test writes a small WAV file into a temporary directory, loads it into a slot,
// starts the slot and pulls frames by hand, so playback advances by a known count and the expected
// samples can be computed. In a ramp file the value heard names the source frame it came from.
// Loop and counter fields in gDsl are set after a load and before the start, and the captured
// frames are cleared before a pull that is indexed from zero.
constexpr int32_t gWindow = 1;

class DslPlayTest : public EngineTest {
protected:
    // The program directory has to be set before a load, because the tests pass bare file names
    // that are looked up there.
    void SetUp() override {
        HOSTsetProgramDir(dir_.path().string());
        ASSERT_EQ(DSLcreate(gWindow, 0x800), 1);
        HOSTaudioClearCaptured();
    }
    void TearDown() override { DSLrelease(); }

    // Loads a 44.1 kHz 16-bit mono file whose frame i holds `scale` x i.
    void loadRamp(int32_t slot, int frames, int scale = 1) {
        // With scale 1 a captured sample equals its frame number, so a skipped, repeated or
        // misplaced frame shows up as a wrong value. The product has to stay within 16 bits.
        std::vector<int16_t> samples;
        for (int i = 0; i < frames; ++i) samples.push_back(static_cast<int16_t>(i * scale));
        wav::write(dir_.path() / "ramp.wav", wav::pcm(1, 44100, 16, wav::samples16(samples)));
        // A failed ASSERT returns from this helper only; the calling test carries on with an
        // unloaded slot.
        ASSERT_EQ(DSLloadTable(slot, "ramp.wav"), 1);
    }
    // Pulls `frames` frames; the left channel.
    static std::vector<int16_t> pullLeft(size_t frames) {
        // Clearing first makes index 0 the first frame of this pull rather than of an earlier one.
        HOSTaudioClearCaptured();
        HOSTaudioPullFrames(frames);
        std::vector<int16_t> left;
        // Captured frames are interleaved left and right, so frame i has its left sample at 2 * i.
        for (size_t i = 0; i < frames; ++i) left.push_back(HOSTaudioCaptured()[2 * i]);
        return left;
    }

    // The fixture's members outlive TearDown, so the layer is released before this directory
    // object is destroyed.
    TempDir dir_;
};

// Walks the creation steps one failure at a time, then the accepted flags. It does not use the
// fixture, whose SetUp would already have created the layer.
TEST(DslCreate, EachFailureWritesItsTextAndLeavesTheLayerSilent) {
    HOSTselectBackend(HostBackend::Headless);
    struct Case {
        int32_t window;
        uint32_t flag;
        bool fail;
        AudioCall call;
        const char* text;
    };
    // The rows with fail set make a device call fail; the others are refused for their arguments
    // alone. 0x3 has two bits set, while 0x100000 is a single bit and is still refused.
    const Case cases[] = {
        {0, 0x800, false, AudioCall::Open, "DSLcreate : Windows Handle error\n"},
        {gWindow, 0x800, true, AudioCall::Open, "DSLcreate : DirectSoundCreate error\n"},
        {gWindow, 0x800, true, AudioCall::GetCaps, "DSLcreate : GetCaps error\n"},
        {gWindow, 0x800, true, AudioCall::SetFormat, "DSLcreate : SetFormat play format error\n"},
        {gWindow, 0x3, false, AudioCall::Open, "DSLcreate : SetFormat play format error\n"},  // not one flag
        {gWindow, 0x100000, false, AudioCall::Open, "DSLcreate : SetFormat play format error\n"},
    };
    for (const Case& c : cases) {
        if (c.fail) HOSTaudioFailOnce(c.call);
        EXPECT_EQ(DSLcreate(c.window, c.flag), 0) << c.text;
        EXPECT_EQ(gDsl.SoundAvailable.load(), 0) << c.text;
        // Stops the test here if no text was written, since back() on an empty list is undefined.
        ASSERT_FALSE(HOSTdebugStrings().empty());
        EXPECT_EQ(HOSTdebugStrings().back(), c.text);
        // After a failed create the slot calls must report 0 as well.
        EXPECT_EQ(DSLplay(0, 0), 0);
        EXPECT_EQ(DSLsetVolume(0, 100), 0);
    }
    for (const uint32_t flag : {0x1u, 0x8u, 0x800u, 0x4000u, 0x80000u}) {
        EXPECT_EQ(DSLcreate(gWindow, flag), 1) << flag;
        EXPECT_EQ(DSLcreate(gWindow, flag), 1) << flag;  // a second create releases the first
        // One release is enough after two creates, and it takes the availability mark back to 0.
        DSLrelease();
        EXPECT_EQ(gDsl.SoundAvailable.load(), 0);
    }
}

TEST_F(DslPlayTest, VolumeAndPanMapOntoHundredthsOfADecibel) {
    loadRamp(0, 16);
    const uint32_t id = gDsl.SoundSlots[0].buffer;
    // In the second loop the volume field holds the expected pan.
    struct Case {
        int32_t given, volume;
    };
    // The input is clamped to 0..100 and mapped as (given - 100) * 100: 50 gives -5000, 1 gives
    // -9900, and 150 counts as 100 and gives 0.
    for (const Case c : {Case{100, 0}, Case{50, -5000}, Case{0, -10000}, Case{150, 0}, Case{-5, -10000}, Case{1, -9900}}) {
        ASSERT_EQ(DSLsetVolume(0, c.given), 1);
        // Starts at 1, which no row expects, so a getter that leaves it untouched fails the
        // comparison.
        int32_t volume = 1;
        HOSTaudioGetVolume(id, volume);
        EXPECT_EQ(volume, c.volume) << c.given;
    }
    // Pan is clamped to -100..100 and multiplied by 100, so 250 ends at 10000 and 0 stays centred.
    for (const Case c : {Case{-100, -10000}, Case{0, 0}, Case{100, 10000}, Case{250, 10000}, Case{-250, -10000}}) {
        ASSERT_EQ(DSLsetPan(0, c.given), 1);
        int32_t pan = 1;
        HOSTaudioGetPan(id, pan);
        EXPECT_EQ(pan, c.volume) << c.given;
    }
    EXPECT_EQ(DSLsetVolume(7, 50), 0);  // no buffer
    EXPECT_EQ(HOSTdebugStrings().back(), "DSLsetVolume : SetVolume  error\n");
    EXPECT_EQ(DSLsetPan(7, 50), 0);
    EXPECT_EQ(HOSTdebugStrings().back(), "DSLsetPan : SetPan  error\n");
}

TEST_F(DslPlayTest, VolumeAndPanAreHeardWithTheirGains) {
    // Every frame has the same value, so the one frame pulled below shows the gain and nothing
    // else.
    wav::write(dir_.path() / "flat.wav", wav::pcm(1, 44100, 16, wav::samples16(std::vector<int16_t>(32, 20000))));
    ASSERT_EQ(DSLloadTable(1, "flat.wav"), 1);
    struct Case {
        int32_t volume, pan;
        int16_t left, right;
    };
    // Pan leaves the near side at full level and lowers the far side: -50 puts the right channel
    // at -50 dB, about 63.2 and heard as 63, and 25 puts the left at about 1124.7, heard as 1125.
    const Case cases[] = {
        {100, 0, 20000, 20000},  {50, 0, 63, 63},  // -50 dB: 20000 x 10^-2.5
        {0, 0, 0, 0},            {100, -100, 20000, 0}, {100, 100, 0, 20000},
        {100, -50, 20000, 63},   {100, 25, 1125, 20000},  // -25 dB on the left: 20000 x 10^-1.25
    };
    for (const Case& c : cases) {
        ASSERT_EQ(DSLsetVolume(1, c.volume), 1);
        ASSERT_EQ(DSLsetPan(1, c.pan), 1);
        ASSERT_EQ(DSLplay(1, 1), 1);
        HOSTaudioClearCaptured();
        HOSTaudioPullFrames(1);
        EXPECT_EQ(HOSTaudioCaptured()[0], c.left) << c.volume << "/" << c.pan;
        EXPECT_EQ(HOSTaudioCaptured()[1], c.right) << c.volume << "/" << c.pan;
        DSLstop(1);
    }
}

// Follows a single pass over its end and separates three views of it: the position, the frame
// counter and the playing bit.
TEST_F(DslPlayTest, OneShotPlaysInOrderThenReportsItsEnd) {
    loadRamp(2, 100, 3);
    ASSERT_EQ(DSLplay(2, 0), 1);
    uint32_t status = 0;
    ASSERT_EQ(DSLcheckStatus(2, &status), 1);
    EXPECT_EQ(status, SoundSlotPlaying);
    auto out = pullLeft(50);
    EXPECT_EQ(DSLgetPosition(2), 50);
    // The counter moves when the step runs, so it is read only after this call.
    DSLpositionStep();
    EXPECT_EQ(gDsl.SoundSlots[2].frameCounter.load(), 50);
    // Pulls past the end on purpose: 50 frames finish the file and the last 10 must be silence.
    const auto rest = pullLeft(60);
    out.insert(out.end(), rest.begin(), rest.end());
    for (int k = 0; k < 110; ++k) EXPECT_EQ(out[k], k < 100 ? 3 * k : 0) << k;

    // Ended: no position, the counter stops, the playing bit stays until the check.
    EXPECT_EQ(DSLgetPosition(2), -1);
    DSLpositionStep();
    EXPECT_EQ(gDsl.SoundSlots[2].frameCounter.load(), 50);
    EXPECT_TRUE(gDsl.SoundSlots[2].flags.load() & SoundSlotPlaying);
    // The status check is what notices the end: it reports 0 and clears the playing bit.
    ASSERT_EQ(DSLcheckStatus(2, &status), 1);
    EXPECT_EQ(status, 0u);
    EXPECT_FALSE(gDsl.SoundSlots[2].flags.load() & SoundSlotPlaying);
    EXPECT_EQ(DSLcheckStatus(9, &status), 0);  // no buffer
}

TEST_F(DslPlayTest, StopSilencesAtOnceAndRewinds) {
    loadRamp(4, 1000);
    ASSERT_EQ(DSLplay(4, 1), 1);
    // Moves well away from frame 0, so the later 0, 1, 2 proves the rewind.
    pullLeft(100);
    ASSERT_EQ(DSLstop(4), 1);
    EXPECT_EQ(pullLeft(10), std::vector<int16_t>(10, 0));
    EXPECT_EQ(DSLgetPosition(4), -1);
    ASSERT_EQ(DSLplay(4, 1), 1);
    EXPECT_EQ(pullLeft(3), (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(DSLstop(4), 1);
    EXPECT_EQ(DSLstop(4), 1);  // stopping a stopped slot is fine
}

// Loop points in the slot replace the whole-buffer loop: the first pass starts at frame 0, and
// each jump goes from the loop end back to the loop start.
TEST_F(DslPlayTest, BufferLoopPointsWrapAtTheExactFrame) {
    loadRamp(6, 6000);
    gDsl.SoundSlots[6].bufferLoopStart = 1000;
    gDsl.SoundSlots[6].bufferLoopEnd = 5000;
    ASSERT_EQ(DSLplay(6, 1), 1);
    ASSERT_EQ(DSLplay(6, 1), 1);  // started again: one loop armed afresh
    EXPECT_NE(gDsl.SoundSlots[6].loopEvent, nullptr);
    // One pull covers the first pass of 5000 frames, a full loop of 4000 and 500 more, so both
    // jumps, at output frames 5000 and 9000, fall inside it.
    const auto out = pullLeft(5000 + 4000 + 500);
    for (int k = 0; k < 5000; ++k) ASSERT_EQ(out[k], k) << k;
    // The loop end is exclusive: output 4999 is frame 4999, and output 5000 is frame 1000 again.
    for (int k = 5000; k < 9500; ++k) ASSERT_EQ(out[k], 1000 + (k - 5000) % 4000) << k;
    // The counters restart from where the jump landed.
    DSLpositionStep();
    // The last 500 frames began at 1000, so the cursor stands at 1500 and not at the 9500 frames
    // heard.
    EXPECT_EQ(DSLgetPosition(6), 1500);
    EXPECT_EQ(gDsl.SoundSlots[6].frameCounter.load(), 1500);
    EXPECT_EQ(gDsl.SoundSlots[6].lastCursor.load(), 1500);

    ASSERT_EQ(DSLstop(6), 1);
    EXPECT_EQ(gDsl.SoundSlots[6].loopEvent, nullptr);
    EXPECT_EQ(pullLeft(4), std::vector<int16_t>(4, 0));

    // A loop start of 0 or less counts as 0.
    loadRamp(6, 20);
    gDsl.SoundSlots[6].bufferLoopStart = -5;
    gDsl.SoundSlots[6].bufferLoopEnd = 10;
    // The second argument is 0, yet the slot loops because a loop end is set; a single pass would
    // give 10..19 in the second half.
    ASSERT_EQ(DSLplay(6, 0), 1);
    const auto twice = pullLeft(20);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(twice[k], k % 10) << k;
    // Loading over a playing looping slot ends its loop first.
    loadRamp(6, 20);
    EXPECT_EQ(gDsl.SoundSlots[6].loopEvent, nullptr);
}

// Covers a slot built without a file: its format and size are filled in by hand, the buffer is
// made from them, and data is written while it plays.
TEST_F(DslPlayTest, WritesIntoAPlayingBufferAreHeardWhereTheyLand) {
    SoundSlot& s = gDsl.SoundSlots[8];
    s.format.formatTag = AudioFormatPcm;
    s.format.channels = 2;
    s.format.samplesPerSec = 44100;
    s.format.bitsPerSample = 16;
    s.format.blockAlign = 4;
    s.format.avgBytesPerSec = 4 * 44100;
    // 1000 stereo frames of 4 bytes; the writes below take their offsets and sizes in bytes.
    s.dataBytes = 4 * 1000;
    ASSERT_EQ(DSLcreateBuffer(8), 1);
    EXPECT_STREQ(s.name, "");
    ASSERT_EQ(DSLplay(8, 1), 1);
    pullLeft(100);
    const std::vector<int16_t> block(200, 7777);  // 100 frames
    // Lands on frames 400..499, ahead of the play position at 100, so it is heard on this pass.
    EXPECT_EQ(DSLwrite(8, 400 * 4, block.data(), 400), 400);
    EXPECT_EQ(DSLwrite(8, 950 * 4, block.data(), 400), 400);  // wraps: frames 950..999 and 0..49
    const auto out = pullLeft(1000);                         // frames 100..999, then 0..99
    for (int k = 0; k < 1000; ++k) {
        const int frame = (100 + k) % 1000;
        const bool written = (frame >= 400 && frame < 500) || frame >= 950 || frame < 50;
        ASSERT_EQ(out[k], written ? 7777 : 0) << "frame " << frame;
    }
    // One byte over the 4000 the buffer holds: the write is refused whole, not shortened.
    EXPECT_EQ(DSLwrite(8, 0, block.data(), 4001), 0);  // more than the buffer
    // The last valid offset is 3999, so an offset equal to the size already fails.
    EXPECT_EQ(DSLwrite(8, 4000, block.data(), 4), 0);  // offset past the end
    EXPECT_EQ(DSLwrite(9, 0, block.data(), 4), 0);     // no buffer
}

// The counter has its own loop, apart from the buffer's: at 800 it goes back to 200 while the
// buffer plays on to 2000.
TEST_F(DslPlayTest, PositionThreadFoldsTheCounter) {
    loadRamp(10, 2000);
    gDsl.SoundSlots[10].counterModulus = 1000;
    gDsl.SoundSlots[10].counterLoopStart = 200;
    gDsl.SoundSlots[10].counterLoopEnd = 800;
    ASSERT_EQ(DSLplay(10, 1), 1);
    // The step is called by hand after each 50 frames, so the counter can be checked at every
    // point.
    for (int t = 50; t <= 5000; t += 50) {  // the buffer wraps at 2000 frames on the way
        HOSTaudioPullFrames(50);
        DSLpositionStep();
        // From 800 on the count repeats every 600 frames: 1350 gives 200 + 550 = 750, and 1400
        // gives 200 again.
        const int expected = t < 800 ? t : 200 + (t - 800) % 600;
        ASSERT_EQ(gDsl.SoundSlots[10].frameCounter.load(), expected) << "after " << t << " frames";
    }
}

// A start with a loop end sets up a thread and an event besides the buffer, and a failure at
// either device call must undo them all.
TEST_F(DslPlayTest, FailedStartLeavesNoLoopThread) {
    loadRamp(12, 100);
    gDsl.SoundSlots[12].bufferLoopEnd = 50;
    struct Case {
        AudioCall call;
        const char* text;  // the last debugger text, or null
    };
    for (const Case c : {Case{AudioCall::Play, "DSLloadTable : play  error\n"}, Case{AudioCall::SetNotifications, nullptr}}) {
        HOSTaudioFailOnce(c.call);
        EXPECT_EQ(DSLplay(12, 1), 0);
        // A std::thread that is still joinable when destroyed or assigned over terminates the
        // program, so a failed start must leave it joined or never started.
        EXPECT_FALSE(gDsl.SoundSlots[12].loopThread.joinable());
        EXPECT_EQ(gDsl.SoundSlots[12].loopEvent, nullptr);
        EXPECT_FALSE(gDsl.SoundSlots[12].flags.load() & SoundSlotPlaying);
        if (c.text) {
            EXPECT_EQ(HOSTdebugStrings().back(), c.text);
        }
        EXPECT_EQ(pullLeft(2), std::vector<int16_t>(2, 0));
    }
    // The same slot must start normally after both failures, from its first frame.
    ASSERT_EQ(DSLplay(12, 1), 1);
    EXPECT_EQ(pullLeft(3), (std::vector<int16_t>{0, 1, 2}));
    // A loop end past the buffer cannot be set: the start fails and stops the slot.
    gDsl.SoundSlots[12].bufferLoopEnd = 101;
    // The slot is still playing from the start above, and its buffer has 100 frames, so 101 is one
    // too many.
    EXPECT_EQ(DSLplay(12, 1), 0);
    EXPECT_FALSE(gDsl.SoundSlots[12].loopThread.joinable());
}

}  // namespace
