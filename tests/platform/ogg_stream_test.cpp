// The stream classes: what the decode thread hands its sink (once through,
// loop points, seeks, zero-length loops, every channel count), the memory
// reader, loop-point rules, commands while running, and whole decodes into a
// slot's static buffer read back from the buffer itself.
#include <atomic>

#include "platform/ogg_fixture.h"

namespace oggtest {
namespace {

// Counts the finish events of the stream under test. It is atomic because the stream may report
// from its decode thread while the test reads the count from its own.
std::atomic<int> gFinished{0};
int32_t countFinish(int32_t event, int32_t, uint32_t) {
    if (event == StreamEventFinished) ++gFinished;
    return 0;
}

class OggStreamTest : public OggTest {
protected:
    // A stream over the image with the recording sink and its callback set.
    static std::unique_ptr<OggStream> openStream(const std::vector<uint8_t>& image, RecordingSink& sink) {
        auto s = std::make_unique<OggStream>();
        EXPECT_EQ(s->openImage(image.data(), static_cast<uint32_t>(image.size())), 1);
        EXPECT_EQ(s->setSink(&sink), 1);
        EXPECT_EQ(s->setCallback(countFinish, 7), 1);
        // Zeroed after the setup calls and before start, so a later count of 1 comes from the run
        // of this stream and not from an earlier test or an earlier turn of a case loop.
        gFinished = 0;
        return s;
    }
};

TEST_F(OggStreamTest, OnceThroughGivesTheWholeDecodeThenNineSilentChunksAndTheEnd) {
    // With 16-bit samples, 5 and 6 channels make frames of 10 and 12 bytes, which do not divide a
    // power of two. They show that the chunk size is fitted to the frame.
    for (const int channels : {1, 2, 5, 6}) {
        SCOPED_TRACE(channels);
        RecordingSink sink;
        const auto image = OGGencode(OGGtestSignal(70000, channels, 44100), channels, 44100);
        const auto whole = referenceDecode(image);
        auto s = openStream(image, sink);
        ASSERT_EQ(s->setLoopStart(-1), 1);
        ASSERT_EQ(s->setLoopEnd(-1), 1);  // the total length
        ASSERT_EQ(s->start(), 1);
        s->pump();  // a sink that always has room: to the end
        ASSERT_FALSE(s->running());
        EXPECT_EQ(gFinished.load(), 1);
        EXPECT_EQ(s->state(), 0);
        EXPECT_EQ(s->tell(), -1);

        const int32_t frame = channels * 2;
        EXPECT_EQ(sink.format.chunkBytes % frame, 0) << "chunks hold whole frames";
        EXPECT_EQ(sink.format.channels, channels);
        // The reference counts the samples of all channels together, while the sink's length
        // counts frames, hence the division: 70000 stereo frames are 140000 samples.
        EXPECT_EQ(sink.length, static_cast<int32_t>(whole.size() / channels));
        for (const int32_t size : sink.sizes) EXPECT_EQ(size % frame, 0);
        // This has to abort the test on failure, because the comparisons below read that many
        // samples from the recording. Dividing chunkBytes by 2 turns bytes into 16-bit samples.
        ASSERT_GE(sink.pcm.size(), whole.size() + 9 * sink.format.chunkBytes / 2);
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), sink.pcm.begin()));
        const size_t tail = sink.pcm.size() - whole.size();
        // The tail is exactly nine chunks whatever the length of the sound, so the last piece of
        // decoded sound is not padded to a whole chunk on top of the silence.
        EXPECT_EQ(tail, size_t(9) * sink.format.chunkBytes / 2);
        EXPECT_TRUE(std::all_of(sink.pcm.begin() + whole.size(), sink.pcm.end(), [](int16_t v) { return v == 0; }));
        EXPECT_EQ(sink.events.front(), "open");
        EXPECT_EQ(sink.events.back(), "close");
        EXPECT_EQ(s->start(), 0) << "a run clears the decoder: open again first";
    }
}

TEST_F(OggStreamTest, LoopRepeatsItsStretchSampleExactly) {
    const auto image = OGGencode(OGGtestSignal(3 * 44100, 1, 44100), 1, 44100);
    const auto whole = referenceDecode(image);
    RecordingSink sink;
    auto s = openStream(image, sink);
    ASSERT_EQ(s->setLoopStart(44100), 1);
    ASSERT_EQ(s->setLoopEnd(88200), 1);
    EXPECT_EQ(sink.counterLoop, std::make_pair(44100, 88200));
    // The first pass up to the loop end (88200), three full repeats (132300) and 1000 samples of a
    // fourth: 221500 in all, enough to cross the seam four times.
    const size_t want = 88200 + 3 * 44100 + 1000;
    // The room is counted in chunks. Two bytes a sample and one extra chunk for rounding let at
    // least the wanted samples through; then pump returns with the run still open.
    sink.room = static_cast<int64_t>(want * 2 / StreamChunkBytes + 1);
    ASSERT_EQ(s->start(), 1);
    s->pump();
    EXPECT_TRUE(s->running()) << "the sink is full: the loop waits for room";
    ASSERT_GE(sink.samples(), want);
    EXPECT_GE(s->tell(), 0);
    ASSERT_EQ(s->stop(), 1);
    EXPECT_FALSE(s->running());
    EXPECT_EQ(gFinished.load(), 0) << "a stopped stream did not finish by itself";
    for (size_t i = 0; i < want; ++i) {
        // The loop end is exclusive: output sample 88200 comes from source 44100, and so does
        // output 132300, as 44100 % 44100 is 0. In mono a frame is one sample, so loop points
        // index the reference directly.
        const size_t from = i < 88200 ? i : 44100 + (i - 88200) % 44100;
        ASSERT_EQ(sink.pcm[i], whole[from]) << i;
    }
}

TEST_F(OggStreamTest, LoopsThatWouldNotAdvancePlayToTheEndOnce) {
    const auto image = OGGencode(OGGtestSignal(30000, 2, 44100), 2, 44100);
    const auto whole = referenceDecode(image);
    struct Case {
        int32_t start, end;
    };
    // None of these pairs leaves a stretch to repeat. An end below the start is raised to it, so
    // 9000 with 3000 becomes 9000 with 9000. Jumping back over an empty stretch would yield no
    // samples and never end, so the loop has to be ignored.
    for (const Case c : {Case{0, 0}, Case{5000, 5000}, Case{9000, 3000}, Case{29000, 100}}) {
        SCOPED_TRACE(c.start);
        RecordingSink sink;
        auto s = openStream(image, sink);
        s->setLoopStart(c.start);
        s->setLoopEnd(c.end);
        ASSERT_EQ(s->start(), 1);
        s->pump();
        ASSERT_FALSE(s->running()) << "the stream spins";
        EXPECT_EQ(gFinished.load(), 1);
        ASSERT_GE(sink.pcm.size(), whole.size());
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), sink.pcm.begin()));
    }
}

TEST_F(OggStreamTest, LoopPointsAreCappedAndOrdered) {
    const auto image = OGGencode(OGGtestSignal(10000, 1, 22050), 1, 22050);
    const int32_t total = static_cast<int32_t>(referenceDecode(image).size());
    RecordingSink sink;
    auto s = openStream(image, sink);
    struct Case {
        int32_t start, end, wantStart, wantEnd;
    };
    // A negative start becomes -1 (no loop) and a negative end the total length. Values over the
    // total are cut to it, and an end below the start is raised: 5000 with 3000 gives 5000 with
    // 5000.
    const Case cases[] = {
        {-1, -5, -1, total},           {1000000000, -1, total, total},
        {5000, 3000, 5000, 5000},      {-7, 4000, -1, 4000},
        {100, 1000000000, 100, total}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Back to no loop over the whole length, so that no case depends on the points the one
        // before it left.
        s->setLoopStart(-1);
        s->setLoopEnd(-1);
        s->setLoopStart(c.start);
        s->setLoopEnd(c.end);
        EXPECT_EQ(s->loopStart(), c.wantStart) << c.start << ".." << c.end;
        EXPECT_EQ(s->loopEnd(), c.wantEnd) << c.start << ".." << c.end;
        EXPECT_EQ(sink.counterLoop, std::make_pair(c.wantStart, c.wantEnd));
    }
}

TEST_F(OggStreamTest, SeekContinuesFromTheTargetAfterTheUnsentRest) {
    const auto image = OGGencode(OGGtestSignal(4 * 44100, 1, 44100, 9), 1, 44100);
    const auto whole = referenceDecode(image);
    RecordingSink sink;
    auto s = openStream(image, sink);
    s->setLoopStart(-1);
    s->setLoopEnd(-1);
    ASSERT_EQ(s->pause(), 1);  // nothing to pause while stopped
    // Unlike pause, seek is refused while the stream is stopped.
    ASSERT_EQ(s->seek(100), 0);
    sink.room = 3;  // three chunks go out; the fourth waits in the staging buffer
    ASSERT_EQ(s->start(), 1);
    s->pump();
    ASSERT_EQ(sink.sizes.size(), 3u);
    ASSERT_EQ(s->pause(), 1);
    EXPECT_EQ(s->state(), 2);
    const int32_t target = 2 * 44100 + 17;
    ASSERT_EQ(s->seek(target), 1);
    sink.room = -1;
    s->pump();
    EXPECT_EQ(sink.sizes.size(), 4u) << "the write that was waiting goes out, then the paused stream waits";
    ASSERT_EQ(s->resume(), 1);
    EXPECT_EQ(s->setSink(&sink), 0) << "no new sink while running";
    EXPECT_EQ(s->setCallback(countFinish, 0), 0);
    s->pump();
    ASSERT_FALSE(s->running());

    // Before the seek's sink stop: the start of the file; after it, the rest
    // of the staging buffer (still in order), then the file from the target.
    ASSERT_EQ(sink.stopsAt.size(), 1u);
    const size_t mark = sink.stopsAt[0];
    // The stop position is in samples, so the bytes of three chunks are halved. The stop falls
    // before the staged fourth chunk, which therefore shows up behind the mark.
    ASSERT_EQ(mark, 3u * StreamChunkBytes / 2);
    EXPECT_TRUE(std::equal(sink.pcm.begin(), sink.pcm.begin() + mark, whole.begin()));
    const size_t after = whole.size() - target;
    size_t rest = 0;
    // The test does not know how long the staged rest is, so it tries one sample more each time
    // until everything from the target on matches. A chunk holds StreamChunkBytes / 2 samples, so
    // the bound allows for two chunks; without a match the rest ends one above the bound and the
    // check below fails.
    while (rest <= StreamChunkBytes && !std::equal(whole.begin() + target, whole.end(), sink.pcm.begin() + mark + rest))
        ++rest;
    ASSERT_LE(rest, size_t(StreamChunkBytes)) << "the target's samples do not follow";
    // The samples skipped by the search must be the source right behind the mark: the seek may not
    // drop or replace what was already staged.
    EXPECT_TRUE(std::equal(sink.pcm.begin() + mark, sink.pcm.begin() + mark + rest, whole.begin() + mark));
    EXPECT_GE(sink.pcm.size(), mark + rest + after);
}

TEST_F(OggStreamTest, ASinkThatWillNotOpenEndsTheRunWithoutSilence) {
    const auto image = OGGencode(OGGtestSignal(20000, 2, 44100), 2, 44100);
    RecordingSink sink;
    auto s = openStream(image, sink);
    sink.refuseOpen = true;
    s->setLoopStart(-1);
    s->setLoopEnd(-1);
    // Start reports success even so. The refusal shows only in a run that ends with its finish
    // event and without a single chunk.
    ASSERT_EQ(s->start(), 1);
    s->pump();
    ASSERT_FALSE(s->running());
    EXPECT_EQ(gFinished.load(), 1);
    EXPECT_TRUE(sink.sizes.empty());
}

TEST_F(OggStreamTest, MemoryReaderReadsSeeksAndTellsWithinTheImage) {
    OggStream s;
    uint8_t out[8];
    EXPECT_EQ(OggStream::readCallback(out, 1, 8, nullptr), 0u);
    EXPECT_EQ(OggStream::seekCallback(&s, 0, SEEK_SET), -1) << "no image";
    EXPECT_EQ(OggStream::tellCallback(nullptr), -1);
    const std::vector<uint8_t> junk = patternBytes(20, 3);
    // A refused image must leave the stream unopened, since the next open on the same object has
    // to succeed.
    EXPECT_EQ(s.openImage(junk.data(), 20), 0) << "not Ogg Vorbis";
    const auto image = OGGencode(OGGtestSignal(1000, 1, 8000), 1, 8000);
    ASSERT_EQ(s.openImage(image.data(), static_cast<uint32_t>(image.size())), 1);
    EXPECT_EQ(s.openImage(image.data(), 10), 0) << "an image is already held";
    struct Case {
        int64_t offset;
        int whence;
        long at;
    };
    const long size = static_cast<long>(image.size());
    // Each case starts where the last one ended, so 3 from the current position 5 gives 8. Only
    // the low 32 bits of an offset count: 0x100000002 lands on 2.
    for (const Case c : {Case{5, SEEK_SET, 5}, Case{3, SEEK_CUR, 8}, Case{-4, SEEK_END, size - 4},
                         Case{0x100000002LL, SEEK_SET, 2}}) {
        EXPECT_EQ(OggStream::seekCallback(&s, c.offset, c.whence), 0);
        EXPECT_EQ(OggStream::tellCallback(&s), c.at);
    }
    EXPECT_EQ(OggStream::seekCallback(&s, 0, 77), -1);
    OggStream::seekCallback(&s, -3, SEEK_END);
    // Three bytes are left of the 2 * 4 = 8 asked for. The result counts bytes, where fread would
    // count whole items and return 1.
    EXPECT_EQ(OggStream::readCallback(out, 2, 4, &s), 3u) << "cut at the end";
    EXPECT_EQ(std::memcmp(out, image.data() + image.size() - 3, 3), 0);
    EXPECT_EQ(OggStream::readCallback(out, 2, 4, &s), 0u);
    // The distance to the end is negative here; taken as an unsigned count it would become a huge
    // remaining length, so the read must check for it.
    OggStream::seekCallback(&s, 10, SEEK_END);
    EXPECT_EQ(OggStream::readCallback(out, 1, 1, &s), 0u) << "past the end";
    EXPECT_EQ(s.close(), 1);
    EXPECT_EQ(s.close(), 0);
}

TEST_F(OggStreamTest, WholeDecodeFillsTheSlotBufferWithTheFormatOfItsChannels) {
    struct Case {
        int channels;
        uint16_t tag;
        uint32_t mask;
    };
    // Above two channels the extensible tag is used. Where a mask is set it has one bit for each
    // channel, as 0x33 has four; five channels get 0.
    const Case cases[] = {{1, AudioFormatPcm, 0},          {2, AudioFormatPcm, 0},          {5, AudioFormatExtensible, 0},
                          {4, AudioFormatExtensible, 0x33}, {6, AudioFormatExtensible, 0x3F}, {8, AudioFormatExtensible, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        const auto image = OGGencode(OGGtestSignal(9000, c.channels, 32000), c.channels, 32000);
        const auto whole = referenceDecode(image);
        OggStream s;
        ASSERT_EQ(s.openImage(image.data(), static_cast<uint32_t>(image.size())), 1);
        // Every case decodes into the same slot, so each must also replace the format, length and
        // counters left by the one before.
        ASSERT_EQ(s.decodeAll(4), 1);
        const SoundSlot& slot = gDsl.SoundSlots[4];
        EXPECT_EQ(slot.format.formatTag, c.tag);
        EXPECT_EQ(slot.format.channelMask, c.mask);
        EXPECT_EQ(slot.format.extSize, c.channels > 2 ? 22 : 0);
        EXPECT_EQ(slot.format.blockAlign, c.channels * 2);
        EXPECT_EQ(slot.format.samplesPerSec, 32000u);
        EXPECT_EQ(slot.dataBytes, whole.size() * 2);
        EXPECT_EQ(slot.counterModulus.load(), static_cast<int32_t>(whole.size() / c.channels));
        EXPECT_EQ(slot.bufferLoopEnd, -1);
        EXPECT_TRUE(slot.flags.load() & SoundSlotStream);
        AudioLock lock;
        ASSERT_EQ(HOSTaudioLock(slot.buffer, 0, 0, true, lock), AudioOk);
        ASSERT_EQ(lock.firstBytes, whole.size() * 2);
        EXPECT_EQ(std::memcmp(lock.first, whole.data(), lock.firstBytes), 0);
        HOSTaudioUnlock(slot.buffer, lock, 0, 0);
    }
    OggStream closed;
    EXPECT_EQ(closed.decodeAll(4), 0);
}

}  // namespace
}  // namespace oggtest
