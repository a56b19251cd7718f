// The stream facade over the real ring on the headless device: the mixer's
// output of a streamed file equals its whole decode (once through, across
// loop points and the ring's wrap), underruns, failures by channel, and stop,
// restart and release of running streams.
#include <cstdlib>
#include <filesystem>

#include "platform/dsl_wav.h"
#include "platform/ogg_fixture.h"

namespace oggtest {
namespace {

using OggFacadeTest = OggTest;

// Left and right of interleaved stereo, or the one channel twice for mono.
std::vector<int16_t> asStereo(const std::vector<int16_t>& pcm, int channels) {
    if (channels == 2) return pcm;
    std::vector<int16_t> out;
    // The device mixes to stereo, so a mono reference has to be doubled to be compared sample by
    // sample: 7, 9 becomes 7, 7, 9, 9.
    for (const int16_t v : pcm) out.insert(out.end(), {v, v});
    return out;
}

TEST_F(OggFacadeTest, StreamedOutputEqualsTheWholeDecode) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const auto image = writeOgg("Theme.ogg", 200000, channels);
        const auto whole = asStereo(referenceDecode(image), channels);
        // The file was written as Theme.ogg; the different case here has to find it all the same.
        ASSERT_EQ(OGSopen(3, "theme.ogg"), 1);
        ASSERT_EQ(OGSplay(3, "theme.ogg", -1, -1, 100, 100), 1);
        EXPECT_STREQ(gDsl.SoundSlots[3].name, "theme.ogg");
        // Output arrives in whole ring chunks, so it is normally longer than the decode, and the
        // surplus has to be silence.
        const auto heard = pullStream(3, SIZE_MAX);  // to the end of the run
        ASSERT_GE(heard.size(), whole.size());
        // ASSERT stops at the first differing sample and prints its index, instead of reporting
        // every later one as well.
        for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(heard[i], whole[i]) << i;
        EXPECT_TRUE(std::all_of(heard.begin() + whole.size(), heard.end(), [](int16_t v) { return v == 0; }));
        EXPECT_EQ(OGSstream(3)->state(), 0);
        EXPECT_EQ(OGSgetPos(3), -1) << "the stream has ended";
        EXPECT_EQ(OGSstop(3), 1);
    }
}

TEST_F(OggFacadeTest, LoopedStreamRepeatsAcrossTheRingWrap) {
    const auto image = writeOgg("Loop.ogg", 3 * 44100, 2, 44100, 5);
    const auto whole = referenceDecode(image);
    ASSERT_EQ(OGSopen(9, "Loop.ogg"), 1);
    ASSERT_EQ(OGSplay(9, "Loop.ogg", 44100, 88200, 100, 100), 1);
    // Eight chunks of 16384 frames make the ring: this wraps it twice.
    const size_t frames = 88200 + 2 * 44100 + 50000;
    const auto heard = pullStream(9, frames);
    ASSERT_GE(heard.size() / 2, frames);
    for (size_t f = 0; f < frames; ++f) {
        // The loop end is exclusive: output frame 88199 is file frame 88199, frame 88200 goes back
        // to 44100, and frame 132300 goes back there again. Frame 100000, for example, must equal
        // file frame 55900.
        const size_t from = f < 88200 ? f : 44100 + (f - 88200) % 44100;
        ASSERT_EQ(heard[2 * f], whole[2 * from]) << f;
        ASSERT_EQ(heard[2 * f + 1], whole[2 * from + 1]) << f;
    }
    // The position counter is brought up to date by this step, so it has to run before the
    // position is read.
    DSLpositionStep();
    const int32_t pos = OGSgetPos(9);
    EXPECT_GE(pos, 44100);
    EXPECT_LT(pos, 88200) << "the counter folds at the loop points";
    EXPECT_EQ(OGSstop(9), 1);
    EXPECT_EQ(OGSgetPos(9), -1);
    // Samples captured while the stream played would fail the silence check, so they are dropped
    // first.
    HOSTaudioClearCaptured();
    HOSTaudioPullFrames(100);
    EXPECT_TRUE(std::all_of(HOSTaudioCaptured().begin(), HOSTaudioCaptured().end(), [](int16_t v) { return v == 0; }));
}

TEST_F(OggFacadeTest, ZeroLengthLoopPlaysOnceAndNeverHoldsTheCaller) {
    const auto image = writeOgg("Short.ogg", 30000, 2);
    const auto whole = referenceDecode(image);
    ASSERT_EQ(OGSopen(2, "Short.ogg"), 1);
    ASSERT_EQ(OGSplay(2, "Short.ogg", 0, 0, 100, 100), 1);
    // With no frame limit this returns only when the stream stops running; a loop from 0 to 0 that
    // was taken literally would never get here.
    const auto heard = pullStream(2, SIZE_MAX);
    ASSERT_GE(heard.size(), whole.size());
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), heard.begin()));
}

TEST_F(OggFacadeTest, VolumeIsAppliedOnceTheFirstChunkPlays) {
    writeOgg("Vol.ogg", 50000, 2);
    ASSERT_EQ(OGSopen(6, "Vol.ogg"), 1);
    // The last two arguments are the left and right levels. The louder one sets the volume and
    // their difference the pan, so 100 and 50 give volume 0 and pan (50 - 100) * 100 = -5000.
    ASSERT_EQ(OGSplay(6, "Vol.ogg", -1, -1, 100, 50), 1);
    // Starting from 1, which neither check expects, keeps a getter that stores nothing from
    // passing as volume 0.
    int32_t volume = 1, pan = 1;
    HOSTaudioGetVolume(gDsl.SoundSlots[6].buffer, volume);
    HOSTaudioGetPan(gDsl.SoundSlots[6].buffer, pan);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(pan, -5000);
    EXPECT_EQ(OGSsetVolume(6, 20, 70), 1);
    HOSTaudioGetVolume(gDsl.SoundSlots[6].buffer, volume);
    HOSTaudioGetPan(gDsl.SoundSlots[6].buffer, pan);
    // Right is the louder side at 70, giving -3000, and the pan is (70 - 20) * 100 = 5000.
    EXPECT_EQ(volume, 70 * 100 - 10000);
    EXPECT_EQ(pan, 5000);
    EXPECT_EQ(OGSsetVolume(40, 20, 70), 1) << "no channel: still 1";
}

TEST_F(OggFacadeTest, MissingDamagedAndOutOfRangeFailQuietly) {
    const auto image = writeOgg("Good.ogg", 20000, 1);
    // Sixty bytes are too few for the three header packets a Vorbis stream has to begin with.
    std::vector<uint8_t> cut(image.begin(), image.begin() + 60);
    writeHostFile(dir_.path() / "Cut.ogg", cut);
    std::vector<uint8_t> garbled = image;
    // Flipping bits from the first byte on destroys the OggS mark that opens the first page, so
    // the data is not even recognised as Ogg.
    for (size_t i = 0; i < 200 && i < garbled.size(); ++i) garbled[i] ^= 0x5A;
    writeHostFile(dir_.path() / "Garbled.ogg", garbled);
    writeHostFile(dir_.path() / "Text.ogg", bytesOf("not a sound at all"));

    for (const char* name : {"Missing.ogg", "Cut.ogg", "Garbled.ogg", "Text.ogg"}) {
        EXPECT_EQ(OGSopen(1, name), 0) << name;
        EXPECT_EQ(OGSplay(1, name, -1, -1, 100, 100), 0) << name;
        EXPECT_EQ(OGSdecodeAll(1), 0) << name;
        EXPECT_EQ(OGSgetPos(1), -1);
    }
    // Channel 1 answered 0 after its failed opens, while a channel that was never opened answers
    // -1.
    EXPECT_EQ(OGSdecodeAll(5), -1) << "no stream";
    // Channels run from 0 to 31; -1 and 32 are the nearest values outside.
    for (const int32_t channel : {-1, 32, 1000}) {
        EXPECT_EQ(OGSopen(channel, "Good.ogg"), 0);
        EXPECT_EQ(OGSplay(channel, "Good.ogg", -1, -1, 100, 100), 0);
        EXPECT_EQ(OGSstop(channel), 0);
        EXPECT_EQ(OGSclose(channel), 0);
        EXPECT_EQ(OGSgetPos(channel), -1);
        EXPECT_EQ(OGSdecodeAll(channel), -1);
        EXPECT_EQ(OGSsetLoop(channel, 0, 10), 0);
    }
    EXPECT_EQ(OGSfileExists("good.OGG"), 1);
    EXPECT_EQ(OGSfileExists("Missing.ogg"), 0);
    EXPECT_EQ(OGSopen(1, "Good.ogg"), 1);
    EXPECT_EQ(OGSclose(1), 1);
    EXPECT_EQ(OGSclose(1), 0);

    // Without the library or the device nothing opens.
    OGSterm();
    EXPECT_EQ(OGSopen(1, "Good.ogg"), 0);
    EXPECT_EQ(OGSfileExists("Good.ogg"), 0);
    // The library comes back first, so that the next failure can only be due to the released
    // device. TearDown then ends both layers again, which means both must accept being ended
    // twice.
    ASSERT_EQ(OGSinit(0), 1);
    DSLrelease();
    EXPECT_EQ(OGSopen(1, "Good.ogg"), 0);
}

TEST_F(OggFacadeTest, StopRestartAndReleaseOfRunningStreams) {
    writeOgg("Busy.ogg", 120000, 2);
    // A fixed seed makes the sequence of channels, pulls and endings the same on every run.
    uint32_t noise = 12345;
    for (int round = 0; round < 60; ++round) {
        noise = noise * 1103515245u + 12345u;
        const int32_t channel = static_cast<int32_t>(noise >> 16) % 4;
        ASSERT_EQ(OGSopen(channel, "Busy.ogg"), 1);
        // The loop start is -1, 0 or 1 with the end left at -1. Each play needs an open before it,
        // because playing uses up the opened decoder, as case 1 below shows.
        ASSERT_EQ(OGSplay(channel, "Busy.ogg", static_cast<int32_t>(noise % 3) - 1, -1, 100, 100), 1);
        // Only some rounds pull sound, by up to 39999 frames, so streams are interrupted at
        // varying depths: not yet heard, inside a chunk, or chunks later.
        if (noise & 0x100) HOSTaudioPullFrames(static_cast<size_t>((noise >> 9) % 40000));
        switch ((noise >> 20) % 5) {
            case 0: EXPECT_EQ(OGSstop(channel), 1); break;
            case 1: EXPECT_EQ(OGSplay(channel, "Busy.ogg", -1, -1, 100, 100), 0) << "the decoder is gone"; break;
            case 2: EXPECT_EQ(OGSclose(channel), 1); break;
            case 3: OGSsetLoop(channel, 1000, 2000); break;  // posted to the running thread
            default:
                // Ends the library while streams may still be running on several channels, and
                // starts it again because the next round opens one.
                OGSterm();
                ASSERT_EQ(OGSinit(0), 1);
                break;
        }
    }
}

TEST_F(OggFacadeTest, UnderrunStopsAndRewindsTheRingAndTheNextWriteRestartsIt) {
    StreamSink sink;
    sink.slot = 12;
    ASSERT_EQ(sink.write("x", 1), 0) << "closed";
    EXPECT_EQ(sink.setVolume(100, 40), 0);
    ASSERT_EQ(sink.open(0, {2, 16, 44100, StreamChunkBytes}), 1);
    EXPECT_EQ(sink.open(0, {2, 16, 44100, StreamChunkBytes}), 0) << "already open";
    // The ring is eight chunks long.
    EXPECT_EQ(gDsl.SoundSlots[12].dataBytes, 8u * StreamChunkBytes);
    EXPECT_TRUE(gDsl.SoundSlots[12].flags.load() & SoundSlotStream);
    sink.setVolume(100, 40);
    std::vector<int16_t> chunk(StreamChunkBytes / 2);
    // Both samples of a frame hold the frame number plus one, so any captured value tells which
    // offset it came from and the first frame differs from silence. The highest value is the
    // chunk's frame count, 16384, which fits in 16 bits.
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<int16_t>(i / 2 + 1);
    ASSERT_EQ(sink.write(chunk.data(), StreamChunkBytes), 1);
    EXPECT_TRUE(sink.playing());
    EXPECT_EQ(sink.freeChunks(), 7);
    // A stereo 16-bit frame is 4 bytes, so this is exactly one chunk and playback meets the empty
    // part of the ring.
    HOSTaudioPullFrames(StreamChunkBytes / 4);  // the one chunk plays to its end
    ASSERT_FALSE(sink.playing()) << "the ring ran dry";
    EXPECT_EQ(sink.freeChunks(), 8);
    EXPECT_EQ(DSLgetPosition(12), -1);
    EXPECT_EQ(sink.position(0), 0) << "the write offset is back at the start";

    // No call to play is made: the write itself must restart the stopped ring, at the start, with
    // the volume set earlier.
    ASSERT_EQ(sink.write(chunk.data(), StreamChunkBytes), 1);
    EXPECT_TRUE(sink.playing());
    int32_t pan = 0;
    HOSTaudioGetPan(gDsl.SoundSlots[12].buffer, pan);
    // The pair 100 and 40 was set before the first write and gives (40 - 100) * 100.
    EXPECT_EQ(pan, -6000) << "the remembered pair";
    HOSTaudioClearCaptured();
    HOSTaudioPullFrames(3);
    // Only the left samples, 0 and 2, are compared; the right side is turned down by the pan and
    // would not match the written values.
    EXPECT_EQ(HOSTaudioCaptured()[0], 1) << "from offset 0";
    EXPECT_EQ(HOSTaudioCaptured()[2], 2);
    EXPECT_EQ(sink.close(), 1);
    EXPECT_FALSE(gDsl.SoundSlots[12].flags.load() & SoundSlotStream);
    EXPECT_EQ(sink.close(), 0);

    // Six channels: the ring is cut to whole frames.
    ASSERT_EQ(sink.open(0, {6, 16, 44100, StreamChunkBytes}), 1);
    // Six 16-bit channels make a 12-byte frame, and 65536 bytes per chunk is no multiple of 12, so
    // an uncut ring would wrap in the middle of a frame. The channel mask has one bit for each of
    // the six channels.
    EXPECT_EQ(gDsl.SoundSlots[12].dataBytes % 12, 0u);
    EXPECT_EQ(gDsl.SoundSlots[12].format.channelMask, 0x3Fu);
}

// The threaded path of the SDL backend, whose dummy audio driver pulls the
// mix on a thread of its own: buffers and streams are replaced, stopped and
// released while the mixer, the position thread, the loop threads and the
// streams' decode and notify threads all run. Under the sanitizers this shows
// no use after free and no thread left behind.
TEST(SoundThreads, BuffersAndStreamsComeAndGoWhileTheThreadsRun) {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir dir;
    HOSTsetProgramDir(dir.path().string());
    std::vector<int16_t> samples(400);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i);
    wav::write(dir.path() / "s.wav", wav::pcm(1, 44100, 16, wav::samples16(samples)));
    writeHostFile(dir.path() / "m.ogg", OGGencode(OGGtestSignal(30000, 2, 44100), 2, 44100));
    HOSTselectBackend(HostBackend::Sdl);
    if (DSLcreate(1, 0x800) != 1) {
        // The backend choice is global, so it is put back before skipping; otherwise the tests
        // after this one would run on SDL.
        HOSTselectBackend(HostBackend::Headless);
        GTEST_SKIP() << "no SDL audio driver";
    }
    ASSERT_EQ(OGSinit(0), 1);
    uint32_t noise = 99;
    for (int round = 0; round < 40; ++round) {
        noise = noise * 1103515245u + 12345u;
        const int32_t slot = round % 4;
        ASSERT_EQ(DSLloadTable(slot, "s.wav"), 1);
        gDsl.SoundSlots[slot].bufferLoopStart = 10;
        // The loop is 10 to 49 samples long and stays inside the 400-sample buffer, so it turns
        // over constantly while the slot is being changed.
        gDsl.SoundSlots[slot].bufferLoopEnd = 20 + round;
        ASSERT_EQ(DSLplay(slot, 1), 1);
        DSLsetVolume(slot, round);
        uint32_t status;
        DSLcheckStatus(slot, &status);
        // Streams use channels 8 to 10 and plain buffers slots 0 to 3, so neither replaces the
        // other directly and only the shared threads bring them together.
        const int32_t channel = 8 + static_cast<int32_t>(noise >> 16) % 3;
        // The loop end lies between 2000 and 21999, after the start at 1000 and within the 30000
        // frames of the file.
        if (OGSopen(channel, "m.ogg") == 1) OGSplay(channel, "m.ogg", 1000, static_cast<int32_t>(noise % 20000) + 2000, 100, 100);
        switch ((noise >> 20) % 4) {
            case 0: OGSstop(channel); break;
            case 1: OGSsetLoop(channel, -1, -1); break;  // posted to the running thread
            case 2: OGSclose(channel); break;
            default: ASSERT_EQ(DSLstopAll(), 1); break;
        }
    }
    // Streams end before the device they play through, and the device before its backend is
    // switched. There is no fixture here to do this, and the program folder must not stay on this
    // test's temporary one.
    OGSterm();
    DSLrelease();
    HOSTselectBackend(HostBackend::Headless);
    HOSTsetProgramDir(".");
}

// The freedesktop theme's sounds, where installed: streamed through the ring
// as they decode whole.
TEST_F(OggFacadeTest, InstalledThemeSoundsStreamAsTheyDecode) {
    const std::filesystem::path theme = "/usr/share/sounds/freedesktop/stereo";
    if (!std::filesystem::is_directory(theme)) GTEST_SKIP() << "no sound theme installed";
    int tried = 0;
    for (const auto& entry : std::filesystem::directory_iterator(theme)) {
        // Only files that were really compared count towards the limit of three; the skipped ones
        // do not.
        if (entry.path().extension() != ".oga" || tried == 3) continue;
        const auto image = readHostFile(entry.path());
        int channels = 0, rate = 0;
        const auto whole = referenceDecode(image, &channels, &rate);
        // An image that cannot be opened leaves rate and channels at 0 and is skipped here too,
        // which keeps the division by channels below from seeing zero.
        if (channels > 2 || rate != 44100) continue;  // downmixed or resampled: not sample-exact
        writeHostFile(dir_.path() / "theme.ogg", image);
        ASSERT_EQ(OGSopen(4, "theme.ogg"), 1) << entry.path();
        ASSERT_EQ(OGSplay(4, "theme.ogg", -1, -1, 100, 100), 1);
        // The decode is counted in samples, so it is divided by the channels to get frames; the
        // extra 1000 carry the pull past the end of the sound.
        const auto heard = pullStream(4, whole.size() / channels + 1000);
        const auto want = asStereo(whole, channels);
        ASSERT_GE(heard.size(), want.size());
        EXPECT_TRUE(std::equal(want.begin(), want.end(), heard.begin())) << entry.path();
        ++tried;
    }
}

}  // namespace
}  // namespace oggtest
