// The mixer through the host audio service on the headless device: output
// checked sample by sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "host/audio.h"
#include "host/audio_mixer.h"
#include "host/backend.h"
#include "host/clock.h"
#include "support/fresh_engine.h"

namespace {

// Plays small buffers through the host audio service and compares the captured 16-bit stereo
// output with values worked out by hand. A test makes a buffer from known samples, starts it,
// pulls an exact number of frames and reads what was captured, so time moves only as far as the
// test asks. Buffer offsets and cursors are in bytes while pulls and loop points are in frames,
// hence the factors of 2 for mono 16-bit sound. The device is opened before a test and closed
// after it, and a buffer left playing would be added into later pulls.
AudioFormat pcm(uint16_t channels, uint32_t rate, uint16_t bits) { return HOSTaudioPcmFormat(channels, rate, bits); }

class AudioMixerTest : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_EQ(HOSTaudioOpen(), AudioOk);
        // Drops any output captured so far, so that index 0 is the first sample mixed in the test.
        HOSTaudioClearCaptured();
    }
    void TearDown() override { HOSTaudioClose(); }

    // A buffer holding the given bytes.
    uint32_t make(const AudioFormat& f, const std::vector<uint8_t>& bytes) {
        uint32_t id = 0;
        EXPECT_EQ(HOSTaudioCreateBuffer(f, static_cast<uint32_t>(bytes.size()), id), AudioOk);
        AudioLock lock;
        // With the flag true the byte count of 0 is accepted and the lock covers the whole buffer
        // from offset 0, so it all lies in the first region. With the flag false a count of 0 is
        // refused, as the lock test shows.
        EXPECT_EQ(HOSTaudioLock(id, 0, 0, true, lock), AudioOk);
        std::memcpy(lock.first, bytes.data(), bytes.size());
        EXPECT_EQ(HOSTaudioUnlock(id, lock, lock.firstBytes, 0), AudioOk);
        return id;
    }
    uint32_t makeMono16(const std::vector<int16_t>& samples, uint32_t rate = 44100) {
        std::vector<uint8_t> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        return make(pcm(1, rate, 16), bytes);
    }
    // Pulls `frames` frames and returns the left channel (mono sources: both are equal).
    std::vector<int16_t> pullLeft(size_t frames) {
        HOSTaudioClearCaptured();
        HOSTaudioPullFrames(frames);
        std::vector<int16_t> left;
        // The captured samples are interleaved left, right, so frame i has its left sample at 2 *
        // i.
        for (size_t i = 0; i < frames; ++i) left.push_back(HOSTaudioCaptured()[2 * i]);
        return left;
    }
    std::pair<int16_t, int16_t> pullOne() {
        HOSTaudioClearCaptured();
        HOSTaudioPullFrames(1);
        return {HOSTaudioCaptured()[0], HOSTaudioCaptured()[1]};
    }
};

// Sample i has the value i * scale, so an output value tells which source frame it came from.
std::vector<int16_t> ramp(int n, int scale = 1) {
    std::vector<int16_t> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<int16_t>(i * scale));
    return v;
}

TEST_F(AudioMixerTest, VolumeAndPanFollowTheAttenuationLaw) {
    struct Case {
        int32_t volume, pan;
        double left, right;
    };
    // Volume and pan are in hundredths of a decibel, and the factor is 10^(value / 2000): -600
    // gives 0.501187 and -2000 gives 0.1. A positive pan weakens the left side and a negative one
    // the right. Both factors multiply, so volume -2000 with pan 2000 gives 0.1 * 0.1 = 0.01 on
    // the left. At -10000 the output is zero.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},          {-600, 0, 0.501187, 0.501187}, {-2000, 0, 0.1, 0.1},
        {-10000, 0, 0.0, 0.0},     {0, -10000, 1.0, 0.0},         {0, -2000, 1.0, 0.1},
        {0, 2000, 0.1, 1.0},       {0, 10000, 0.0, 1.0},          {-2000, 2000, 0.01, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        const uint32_t id = makeMono16(std::vector<int16_t>(64, 20000));
        ASSERT_EQ(HOSTaudioSetVolume(id, c.volume), AudioOk);
        ASSERT_EQ(HOSTaudioSetPan(id, c.pan), AudioOk);
        ASSERT_EQ(HOSTaudioPlay(id, true), AudioOk);
        const auto [l, r] = pullOne();
        EXPECT_EQ(l, std::lround(20000 * c.left));
        EXPECT_EQ(r, std::lround(20000 * c.right));
        // The buffer loops, so it must go before the next case or its sound would be added to that
        // case's frame.
        HOSTaudioReleaseBuffer(id);
    }
    EXPECT_EQ(HOSTaudioSetVolume(1, 0), AudioErrInvalidParam);  // no such buffer
}

TEST_F(AudioMixerTest, OutOfRangeVolumePanAndFormatsAreRefused) {
    const uint32_t id = makeMono16({1, 2});
    EXPECT_EQ(HOSTaudioSetVolume(id, 1), AudioErrInvalidParam);
    EXPECT_EQ(HOSTaudioSetVolume(id, -10001), AudioErrInvalidParam);
    EXPECT_EQ(HOSTaudioSetPan(id, 10001), AudioErrInvalidParam);

    struct Case {
        const char* what;
        AudioFormat format;
        uint32_t bytes;
    };
    // Stereo 16-bit frames are 4 bytes long, so a block align of 2 contradicts the other fields.
    AudioFormat badAlign = pcm(2, 44100, 16);
    badAlign.blockAlign = 2;
    AudioFormat threePlain = pcm(3, 44100, 16);
    AudioFormat floating = pcm(1, 44100, 16);
    floating.formatTag = 3;
    // The tag and extension size are set but the sub-format is not, so nothing says that the data
    // is PCM.
    AudioFormat extNoSub = pcm(6, 44100, 16);
    extNoSub.formatTag = AudioFormatExtensible;
    extNoSub.extSize = 22;
    // In the "no whole frame" case the buffer has 3 bytes while one stereo frame needs 4.
    const Case cases[] = {
        {"24-bit", pcm(1, 44100, 24), 30},     {"bad block align", badAlign, 40},
        {"3 plain channels", threePlain, 60},  {"float tag", floating, 40},
        {"rate 0", pcm(1, 0, 16), 40},          {"no whole frame", pcm(2, 44100, 16), 3},
        {"extensible, no PCM sub-format", extNoSub, 120},
    };
    for (const Case& c : cases) {
        uint32_t out = 0;
        EXPECT_NE(HOSTaudioCreateBuffer(c.format, c.bytes, out), AudioOk) << c.what;
        EXPECT_EQ(out, 0u) << c.what;
    }
}

TEST_F(AudioMixerTest, OneShotPlaysInOrderThenEndsAtTheStart) {
    const uint32_t id = makeMono16({5, -6, 7, -8, 9});
    ASSERT_EQ(HOSTaudioPlay(id, false), AudioOk);
    EXPECT_EQ(pullLeft(8), (std::vector<int16_t>{5, -6, 7, -8, 9, 0, 0, 0}));
    // Starts at a value other than 0, so the 0 checked below must have come from the call.
    uint32_t status = 99;
    ASSERT_EQ(HOSTaudioGetStatus(id, status), AudioOk);
    EXPECT_EQ(status, 0u);
    AudioPosition p;
    ASSERT_EQ(HOSTaudioGetPosition(id, p), AudioOk);
    EXPECT_EQ(p.play, 0u);
}

TEST_F(AudioMixerTest, LoopingBufferWrapsAndStopSilencesAtOnce) {
    const uint32_t id = makeMono16(ramp(10, 100));
    ASSERT_EQ(HOSTaudioPlay(id, true), AudioOk);
    // 25 frames make two passes of the 10-frame buffer and 5 frames of a third, which leaves the
    // cursor at frame 5, or byte 10.
    const auto out = pullLeft(25);
    for (int k = 0; k < 25; ++k) EXPECT_EQ(out[k], (k % 10) * 100) << k;
    ASSERT_EQ(HOSTaudioStop(id), AudioOk);
    EXPECT_EQ(pullLeft(4), std::vector<int16_t>(4, 0));
    AudioPosition p;
    ASSERT_EQ(HOSTaudioGetPosition(id, p), AudioOk);
    EXPECT_EQ(p.play, 5u * 2);  // stop keeps the cursor
    ASSERT_EQ(HOSTaudioPlay(id, true), AudioOk);
    // Playing again goes on from the kept cursor, so frames 5 and 6 come next.
    EXPECT_EQ(pullLeft(2), (std::vector<int16_t>{500, 600}));
}

TEST_F(AudioMixerTest, LoopPointsJumpAtTheExactFrame) {
    const uint32_t id = makeMono16(ramp(20, 10));
    // The end is exclusive: frames 5 to 11 repeat, 7 frames per round, after frames 0 to 4 have
    // played once.
    ASSERT_EQ(HOSTaudioSetLoopPoints(id, 5, 12), AudioOk);
    ASSERT_EQ(HOSTaudioPlay(id, false), AudioOk);  // loop points apply to one-shot play too
    const auto out = pullLeft(12 + 7 * 3);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(out[k], k * 10) << k;
    for (int k = 12; k < 33; ++k) EXPECT_EQ(out[k], (5 + (k - 12) % 7) * 10) << k;
    AudioPosition p;
    ASSERT_EQ(HOSTaudioGetPosition(id, p), AudioOk);
    // The jumps come after output frames 12, 19, 26 and 33. The pull is 33 frames long, so the
    // fourth jump has already happened and the cursor is back at frame 5.
    EXPECT_EQ(p.loops, 4u);  // the last pull ended on the jump
    EXPECT_EQ(p.play, 5u * 2);

    // A cursor placed past the loop end plays on to the end of the buffer.
    ASSERT_EQ(HOSTaudioSetPosition(id, 15 * 2), AudioOk);
    EXPECT_EQ(pullLeft(6), (std::vector<int16_t>{150, 160, 170, 180, 190, 0}));

    // Refused are a start that is not before the end, and below it an end of 21 in a buffer of 20
    // frames.
    EXPECT_EQ(HOSTaudioSetLoopPoints(id, 20, 12), AudioErrInvalidParam);
    EXPECT_EQ(HOSTaudioSetLoopPoints(id, 0, 21), AudioErrInvalidParam);
}

TEST_F(AudioMixerTest, EightNotificationsFireOncePerPassAtTheirPositions) {
    const uint32_t id = makeMono16(std::vector<int16_t>(64, 1));
    AudioEvent event;
    std::vector<AudioNotify> notes;
    // Places a notification on the last frame of each chunk of 8: frames 7, 15 and so on to 63,
    // which are bytes 14, 30 and so on to 126.
    for (unsigned i = 0; i < 8; ++i) notes.push_back({((i + 1) * 8 - 1) * 2, &event, i});
    ASSERT_EQ(HOSTaudioSetNotifications(id, notes), AudioOk);
    ASSERT_EQ(HOSTaudioPlay(id, true), AudioOk);
    std::vector<std::pair<int, int>> fired;  // (output frame, chunk)
    for (int frame = 0; frame < 128; ++frame) {
        // One frame is pulled at a time so that a notification can be tied to the exact output
        // frame that fired it.
        HOSTaudioPullFrames(1);
        // waitFor(0) does not block. It returns the number of a signalled bit and takes it off, or
        // -1 when none is left, so the loop empties the event before the next frame.
        for (int bit; (bit = event.waitFor(0)) >= 0;) fired.emplace_back(frame, bit);
    }
    std::vector<std::pair<int, int>> expected;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 8; ++i) expected.emplace_back(pass * 64 + (i + 1) * 8 - 1, i);
    EXPECT_EQ(fired, expected);

    // An empty list removes the notifications. They point at the local event, which is gone by the
    // time TearDown runs, so they must not stay attached.
    ASSERT_EQ(HOSTaudioSetNotifications(id, {}), AudioOk);
    HOSTaudioPullFrames(64);
    EXPECT_EQ(event.waitFor(0), -1);
    // The buffer is 64 * 2 = 128 bytes long, so 128 is the first offset past its end.
    const AudioNotify outside = {128, &event, 0};
    EXPECT_EQ(HOSTaudioSetNotifications(id, {&outside, 1}), AudioErrInvalidParam);
}

TEST_F(AudioMixerTest, LockWrapsAtTheEndAndChecksItsRange) {
    const uint32_t id = makeMono16(std::vector<int16_t>(8, 0));
    AudioLock lock;
    // The buffer has 16 bytes. From offset 12 only 4 remain, so the other 4 of the 8 requested
    // come from the start as the second region.
    ASSERT_EQ(HOSTaudioLock(id, 12, 8, false, lock), AudioOk);
    ASSERT_EQ(lock.firstBytes, 4u);
    ASSERT_EQ(lock.secondBytes, 4u);
    const int16_t tail[] = {60, 70}, head[] = {-1, -2};
    std::memcpy(lock.first, tail, 4);
    std::memcpy(lock.second, head, 4);
    AudioLock again;
    EXPECT_EQ(HOSTaudioLock(id, 0, 2, false, again), AudioErrBusy);
    // The byte counts given to unlock decide what reaches the buffer. With 2 for the second region
    // the -1 is kept and the -2 is dropped, so sample 1 still plays as 0.
    ASSERT_EQ(HOSTaudioUnlock(id, lock, 4, 2), AudioOk);  // only the first half of the second region
    ASSERT_EQ(HOSTaudioPlay(id, false), AudioOk);
    EXPECT_EQ(pullLeft(8), (std::vector<int16_t>{-1, 0, 0, 0, 0, 0, 60, 70}));

    struct Range {
        uint32_t offset, bytes;
    };
    // An offset equal to the buffer size, a length above it and a length of 0 are each refused.
    for (const Range r : {Range{16, 2}, Range{0, 17}, Range{4, 0}}) {
        EXPECT_EQ(HOSTaudioLock(id, r.offset, r.bytes, false, lock), AudioErrInvalidParam)
            << r.offset << "+" << r.bytes;
    }
}

TEST_F(AudioMixerTest, EightBitSamplesAreCentredAndScaled) {
    const uint32_t id = make(pcm(1, 44100, 8), {0x00, 0x80, 0xFF, 0x81});
    ASSERT_EQ(HOSTaudioPlay(id, false), AudioOk);
    // 8-bit samples are unsigned with 0x80 as silence, and the output is (value - 128) * 256. So
    // 0xFF gives 127 * 256 = 32512 and never quite reaches 32767.
    EXPECT_EQ(pullLeft(4), (std::vector<int16_t>{-32768, 0, 32512, 256}));
}

TEST_F(AudioMixerTest, StereoKeepsItsSidesAndTheSumSaturates) {
    std::vector<uint8_t> bytes(8);
    // Two frames of left and right. Played twice at once, the first sums to 60000 and -60000 and
    // is clamped to the 16-bit limits, where wrapping would flip the sign. The second just doubles
    // to 200 and -200.
    const int16_t frames[] = {30000, -30000, 100, -100};
    std::memcpy(bytes.data(), frames, 8);
    const uint32_t a = make(pcm(2, 44100, 16), bytes);
    const uint32_t b = make(pcm(2, 44100, 16), bytes);
    ASSERT_EQ(HOSTaudioPlay(a, false), AudioOk);
    ASSERT_EQ(HOSTaudioPlay(b, false), AudioOk);
    HOSTaudioClearCaptured();
    HOSTaudioPullFrames(2);
    EXPECT_EQ(HOSTaudioCaptured(), (std::vector<int16_t>{32767, -32768, 200, -200}));
}

TEST_F(AudioMixerTest, LowerRatesAreResampledSmoothly) {
    // A 22.05 kHz ramp: whole source frames come out exactly, the frames between
    // them on the line (the cubic reproduces straight lines).
    const uint32_t id = makeMono16(ramp(40, 100), 22050);
    ASSERT_EQ(HOSTaudioPlay(id, false), AudioOk);
    const auto out = pullLeft(84);
    // At half the output rate each output frame advances half a source frame, so a slope of 100
    // becomes 50. The frames near both ends are left out because the cubic needs neighbours there
    // that lie outside the ramp.
    for (int k = 2; k < 76; ++k) EXPECT_EQ(out[k], k * 50) << k;
    EXPECT_EQ(out[80], 0);  // 40 source frames last 80 output frames

    // 11.025 kHz: four output frames per source frame.
    const uint32_t slow = makeMono16(std::vector<int16_t>(10, 1234), 11025);
    ASSERT_EQ(HOSTaudioPlay(slow, false), AudioOk);
    const auto flat = pullLeft(44);
    // Only the flat middle is compared, away from the edges. The 10 source frames last 40 output
    // frames, so frame 40 is silent.
    for (int k = 4; k < 32; ++k) EXPECT_EQ(flat[k], 1234) << k;
    EXPECT_EQ(flat[40], 0);
}

TEST_F(AudioMixerTest, ManyChannelsAreFoldedToStereo) {
    AudioFormat f = pcm(6, 44100, 16);
    f.formatTag = AudioFormatExtensible;
    f.extSize = 22;
    f.validBits = 16;
    f.channelMask = 0x3F;  // FL FR FC LFE BL BR
    f.subFormat = AudioSubFormatPcm;
    std::vector<uint8_t> bytes(12);
    // The samples follow the order of the mask bits, so 30000 is the low-frequency channel. Even a
    // small share of it would move the results away from 1000 and 2000.
    const int16_t frame[] = {1000, 2000, 0, 30000, 0, 0};
    std::memcpy(bytes.data(), frame, 12);
    const uint32_t id = make(f, bytes);
    ASSERT_EQ(HOSTaudioPlay(id, false), AudioOk);
    const auto [l, r] = pullOne();
    EXPECT_EQ(l, 1000);  // the low-frequency channel is dropped
    EXPECT_EQ(r, 2000);
}

TEST_F(AudioMixerTest, ReleasedIdsStayDead) {
    const uint32_t id = makeMono16({1});
    ASSERT_EQ(HOSTaudioReleaseBuffer(id), AudioOk);
    const uint32_t next = makeMono16({2});
    EXPECT_NE(next, id);  // the same record comes back under a new id
    uint32_t status;
    // The old id stays invalid although its record is in use again, so a stale id cannot reach the
    // new buffer.
    EXPECT_EQ(HOSTaudioGetStatus(id, status), AudioErrInvalidParam);
    EXPECT_EQ(HOSTaudioPlay(id, false), AudioErrInvalidParam);
}

}  // namespace

namespace {

// The virtual clock mixes the output of the time that passes, keeping the
// fraction of a frame that 1 ms (44.1 frames) leaves over.
TEST_F(AudioMixerTest, VirtualClockMixesAsTimePasses) {
    // 2000 samples outlast the 441 frames mixed here, so the buffer does not run out during the
    // check.
    std::vector<int16_t> ramp(2000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
    const uint32_t id = makeMono16(ramp);
    ASSERT_EQ(HOSTaudioPlay(id, false), AudioOk);
    HOSTaudioClearCaptured();
    // Ten steps of 44.1 frames make 441. Dropping the fraction at each step would give only 440.
    for (int ms = 0; ms < 10; ++ms) HOSTclockAdvance(1);
    const auto& out = HOSTaudioCaptured();
    ASSERT_EQ(out.size(), 441u * 2);
    for (size_t i = 0; i < 441; ++i) ASSERT_EQ(out[2 * i], static_cast<int16_t>(i)) << i;
    // TearDown closes the device once more, so a second close has to be accepted.
    HOSTaudioClose();
    HOSTclockAdvance(100);  // a closed device mixes nothing
    EXPECT_EQ(HOSTaudioCaptured().size(), 441u * 2);
}

}  // namespace
