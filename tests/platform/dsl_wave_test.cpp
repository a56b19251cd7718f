// The sound layer's WAV reader: chunk walks, fmt chunk sizes, damaged files,
// and real files made by sox, loaded and played sample by sample.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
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

using wav::chunk;
using wav::fmtBody;
using wav::riff;

// Checks the WAV reader in two stages: first the parser alone on images built in memory, then
// whole loads from disk through to the samples heard. The parser tests compare offsets, sizes and
// format fields; the load tests also look at what a failed load leaves in the slot and which
// debugger text it writes. The last test takes its files from an external tool, so the reader is
// not judged only by images from the tests' own helpers.
std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Payload offsets add up from the headers: 12 bytes of RIFF header, 8 of chunk header and 16 of
// fmt data, then 8 more for the data chunk's header make 44.
TEST(DslWaveParse, ChunkWalkAndFmtSizes) {
    const std::vector<uint8_t> data8 = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto fmt16 = chunk("fmt ", fmtBody(1, 1, 44100, 16));
    // An 18-byte fmt data claiming a 22-byte extension that the chunk does not hold.
    auto fmt20 = fmtBody(1, 2, 22050, 16);
    // The claimed 22 bytes are followed by only 2, so the extension is read as 2 bytes long and
    // holds just the valid bits, 12.
    wav::put16(fmt20, 22);
    wav::put16(fmt20, 12);
    // A complete extension: 2 bytes of valid bits, 4 of channel mask and 16 of subformat are the
    // 22 bytes that the size is capped at.
    auto ext40 = fmtBody(0xFFFE, 6, 48000, 16);
    wav::put16(ext40, 30);  // capped at 22
    wav::put16(ext40, 16);
    wav::put32(ext40, 0x3F);
    ext40.insert(ext40.end(), AudioSubFormatPcm.begin(), AudioSubFormatPcm.end());
    auto shortFmt = fmtBody(1, 1, 8000, 8);
    // Cuts off the last field, the bits per sample, leaving less than the smallest fmt data that
    // is accepted.
    shortFmt.resize(14);

    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        bool ok;
        uint32_t payload, bytes;
        uint16_t extSize;
    };
    // Rows 1 and 2 are parsed again by index below, so new rows belong after them. The sizes near
    // 2^32 test the walk's arithmetic: 0xFFFFFFF8 plus an 8-byte chunk header is exactly 2^32,
    // which wraps to 0 in 32 bits.
    const Case cases[] = {
        // The 16-byte fmt chunk is read as 16 bytes: the "data" id after it is no extension.
        {"16-byte fmt", riff({fmt16, chunk("data", data8)}), true, 44, 8, 0},
        {"18-byte fmt, cut extension", riff({chunk("fmt ", fmt20), chunk("data", data8)}), true, 48, 8, 2},
        {"extensible fmt", riff({chunk("fmt ", ext40), chunk("data", data8)}), true, 68, 8, 22},
        {"chunks between", riff({chunk("JUNK", {9, 9}), fmt16, chunk("LIST", {1, 2, 3, 4}), chunk("data", data8)}),
         true, 66, 8, 0},
        // An odd-sized chunk is followed at once by the next id; a padding byte is not skipped.
        {"odd chunk, no padding", riff({fmt16, chunk("LIST", {1, 2, 3}), chunk("data", data8)}), true, 55, 8, 0},
        {"odd chunk, padding", riff({fmt16, chunk("LIST", {1, 2, 3, 0}, 3), chunk("data", data8)}), false, 0, 0, 0},
        {"data longer than the file", riff({fmt16, chunk("data", data8, 1000)}), true, 44, 8, 0},
        {"data before fmt", riff({chunk("data", data8), fmt16, chunk("JUNK", {})}), false, 0, 0, 0},
        {"fmt is the last chunk", riff({chunk("data", data8), fmt16}), false, 0, 0, 0},
        {"no data chunk", riff({fmt16, chunk("LIST", data8)}), false, 0, 0, 0},
        {"fmt data under 16 bytes", riff({chunk("fmt ", shortFmt), chunk("data", data8)}), false, 0, 0, 0},
        {"fmt size past the file", riff({chunk("fmt ", fmtBody(1, 1, 8000, 8), 0xFFFFFFF0u), chunk("data", data8)}),
         false, 0, 0, 0},
        {"huge chunk before fmt", riff({chunk("JUNK", {}, 0xFFFFFFF8u), fmt16, chunk("data", data8)}), false, 0, 0, 0},
        {"not RIFF", concat({'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, concat(fmt16, chunk("data", data8))),
         false, 0, 0, 0},
        {"not WAVE", concat({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, concat(fmt16, chunk("data", data8))),
         false, 0, 0, 0},
        {"header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        WaveInfo info;
        const int32_t ok = DSLparseWave(c.image, info);
        EXPECT_EQ(ok, c.ok ? 1 : 0) << c.what;
        // The fields are compared only for images that parse; the test expects nothing of info
        // after a failure.
        if (!ok || !c.ok) continue;
        EXPECT_EQ(info.payloadOffset, c.payload) << c.what;
        EXPECT_EQ(info.dataBytes, c.bytes) << c.what;
        EXPECT_EQ(info.format.extSize, c.extSize) << c.what;
    }

    WaveInfo info;
    // The extensible image, whose fields differ from each other enough to show a value read from
    // the wrong place.
    ASSERT_EQ(DSLparseWave(cases[2].image, info), 1);
    EXPECT_EQ(info.format.formatTag, AudioFormatExtensible);
    EXPECT_EQ(info.format.channels, 6);
    EXPECT_EQ(info.format.samplesPerSec, 48000u);
    EXPECT_EQ(info.format.blockAlign, 12);
    EXPECT_EQ(info.format.validBits, 16);
    EXPECT_EQ(info.format.channelMask, 0x3Fu);
    EXPECT_EQ(info.format.subFormat, AudioSubFormatPcm);
    ASSERT_EQ(DSLparseWave(cases[1].image, info), 1);
    EXPECT_EQ(info.format.validBits, 12);
    // The cut extension ends before the mask, so the mask reads as 0.
    EXPECT_EQ(info.format.channelMask, 0u);
}

// Gives each test an empty program directory and a created layer, so files written by the test can
// be loaded by name.
class DslWaveLoad : public EngineTest {
protected:
    void SetUp() override {
        HOSTsetProgramDir(dir_.path().string());
                ASSERT_EQ(DSLcreate(1, 0x800), 1);
        HOSTaudioClearCaptured();
    }
    void TearDown() override { DSLrelease(); }

    // Plays the slot once and returns `frames` captured stereo frames.
    std::vector<int16_t> playAndPull(int32_t slot, size_t frames) {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(DSLplay(slot, 0), 1);
        // Drops earlier output, so the returned samples begin with the first frame of this play;
        // nothing is pulled between the start and this call.
        HOSTaudioClearCaptured();
        HOSTaudioPullFrames(frames);
        return HOSTaudioCaptured();
    }

    TempDir dir_;
};

// Separates two kinds of failure: a file the parser rejects fails without a debugger text, while
// one that parses but gets no buffer writes one. Both must leave the slot empty.
TEST_F(DslWaveLoad, DamagedOrUnplayableFilesFailTheLoad) {
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        const char* debugText;  // what the debugger channel gets, or null
    };
    // A well-formed chunk that describes 3-byte frames, so the load gets past the parser and fails
    // at the buffer.
    auto bits24 = fmtBody(1, 1, 44100, 24);
    const Case cases[] = {
        {"data before fmt", riff({chunk("data", {1, 2}), chunk("fmt ", fmtBody(1, 1, 44100, 16)), chunk("x   ", {})}),
         nullptr},
        {"truncated header", {'R', 'I', 'F', 'F', 0, 0}, nullptr},
        {"24-bit samples", riff({chunk("fmt ", bits24), chunk("data", {1, 2, 3})}),
         "DSLloadTable : CreateSoundBuffer  error\n"},
        {"no sample data", wav::pcm(1, 44100, 16, {}), "DSLloadTable : CreateSoundBuffer  error\n"},
    };
    for (const Case& c : cases) {
        wav::write(dir_.path() / "Sound" / "bad.wav", c.image);
        // Texts pile up over the cases, so silence is shown by an unchanged count, not by an empty
        // list.
        const size_t before = HOSTdebugStrings().size();
        // The name uses a backslash, while the file was written through the path Sound/bad.wav.
        EXPECT_EQ(DSLloadTable(3, "Sound\\bad.wav"), 0) << c.what;
        // Buffer 0 means no buffer, and the file's bytes must not stay behind in the slot either.
        EXPECT_EQ(gDsl.SoundSlots[3].buffer, 0u) << c.what;
        EXPECT_TRUE(gDsl.SoundSlots[3].fileImage.empty()) << c.what;
        const auto texts = HOSTdebugStrings();
        if (c.debugText) {
            ASSERT_FALSE(texts.empty()) << c.what;
            EXPECT_EQ(texts.back(), c.debugText) << c.what;
        } else {
            EXPECT_EQ(texts.size(), before) << c.what;
        }
    }
    // A missing file goes to the silent diagnostic sink only.
    const size_t before = HOSTdebugStrings().size();
    EXPECT_EQ(DSLloadTable(3, "Sound\\missing.wav"), 0);
    EXPECT_EQ(DSLloadTable(3, ""), 0);
    EXPECT_EQ(HOSTdebugStrings().size(), before);
    EXPECT_EQ(DSLloadTable(32, "Sound\\bad.wav"), 0);
    EXPECT_EQ(DSLloadTable(-1, "Sound\\bad.wav"), 0);
}

TEST_F(DslWaveLoad, CutDataPlaysWhatTheFileHolds) {
    auto image = wav::pcm(1, 44100, 16, wav::samples16({100, 200, 300}));
    // Offset 40 is the low byte of the data size: 12 + 8 + 16 bytes come before the data chunk,
    // and its id takes 4 more. The size goes from 6 to 255.
    image[40] = 0xFF;  // data size 255 bytes: only 6 are there
    wav::write(dir_.path() / "cut.wav", image);
    ASSERT_EQ(DSLloadTable(0, "CUT.WAV"), 1);  // names are matched case-insensitively
    // The size is cut to the bytes present, so playback ends after three samples.
    EXPECT_EQ(gDsl.SoundSlots[0].dataBytes, 6u);
    // The slot keeps the name as the caller spelled it, not as it is on disk.
    EXPECT_STREQ(gDsl.SoundSlots[0].name, "CUT.WAV");
    // A mono sample is heard on both channels, so three samples fill three stereo frames and the
    // fourth is silent.
    EXPECT_EQ(playAndPull(0, 4), (std::vector<int16_t>{100, 100, 200, 200, 300, 300, 0, 0}));
}

// Real files: raw samples the test knows, wrapped into WAV files by sox.
TEST_F(DslWaveLoad, FilesMadeBySoxPlaySampleBySample) {
    // Without the tool the test is skipped, not failed.
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    struct Case {
        int bits, channels, rate;
    };
    const Case cases[] = {{8, 1, 22050}, {8, 2, 44100}, {16, 1, 44100}, {16, 2, 22050},
                          {16, 2, 44100}, {8, 1, 44100}, {16, 1, 22050}, {8, 2, 22050}};
    constexpr int kFrames = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.channels << " channels, " << c.rate << " Hz");
        // Source values as 16-bit numbers; 8-bit files hold their top byte.
        std::vector<int> values;
        std::vector<uint8_t> raw;
        for (int i = 0; i < kFrames * c.channels; ++i) {
            // The values are multiples of 256, so cutting them to 8 bits loses nothing. For i = 0
            // the value is 25600 and for i = 1 it is -16128; the alternating sign makes neighbours
            // differ widely.
            const int v = ((i * 37) % 200 - 100) * 256 * (i % 2 ? 1 : -1);
            values.push_back(v);
            // 8-bit samples are unsigned with 128 as silence: 25600 becomes 228 and -16128 becomes
            // 65.
            if (c.bits == 8) raw.push_back(static_cast<uint8_t>(v / 256 + 128));
            else wav::put16(raw, static_cast<uint16_t>(v));
        }
        const auto rawPath = dir_.path() / "in.raw";
        wav::write(rawPath, raw);
        const std::string name = "sox" + std::to_string(c.bits) + "_" + std::to_string(c.channels) + "_" +
                                 std::to_string(c.rate) + ".wav";
        // The raw file has no header, so the rate, encoding, width and channel count have to be
        // given to sox. The paths are quoted for the shell.
        const std::string command = "sox -t raw -r " + std::to_string(c.rate) + " -e " +
                                    (c.bits == 8 ? "unsigned" : "signed") + " -b " + std::to_string(c.bits) +
                                    " -c " + std::to_string(c.channels) + " '" + rawPath.string() + "' '" +
                                    (dir_.path() / name).string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        ASSERT_EQ(DSLloadTable(5, name.c_str()), 1);
        // Equals the raw input's size, so sox added no samples and the reader dropped none.
        EXPECT_EQ(gDsl.SoundSlots[5].dataBytes, raw.size());
        // Output frames per source frame at the device's 44100 Hz: 1 or 2. The division is exact
        // for both rates used.
        const int stretch = 44100 / c.rate;
        // Pulls 4 frames beyond the end to have silence to check.
        const auto out = playAndPull(5, kFrames * stretch + 4);
        // Whole source frames come out unchanged; a 22.05 kHz file lasts twice as long.
        for (int i = 0; i < kFrames; ++i) {
            const int left = values[i * c.channels];
            // For mono the index is the same as for the left sample, so both sides are expected to
            // match; for stereo it is the second sample of the frame.
            const int right = values[i * c.channels + c.channels - 1];
            // Only output frames that fall on a source frame are compared; at 22050 Hz the one in
            // between is left unchecked.
            ASSERT_EQ(out[2 * i * stretch], left) << "frame " << i;
            ASSERT_EQ(out[2 * i * stretch + 1], right) << "frame " << i;
        }
        // The first output frame after the last source frame must already be silent.
        EXPECT_EQ(out[2 * kFrames * stretch], 0);
        // The next case loads into the same slot, so this one is stopped first.
        DSLstop(5);
    }
}

}  // namespace
