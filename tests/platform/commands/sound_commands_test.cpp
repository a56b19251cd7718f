// The sound commands on the headless device: the format cascade as a table of
// which file plays for each class and limit, volumes and masters, channel
// records, stops by pattern, the music's records and page copy, Config
// restarts, and the handlers reading their operands as the interpreter does.
#include "platform/commands/sound_commands.h"
#include "platform/media/sound.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "display/sprite.h"
#include "platform/commands/voice_commands.h"
#include "platform/dsl_wav.h"
#include "platform/media/voices.h"
#include "platform/ogg_fixture.h"
#include "script/shared/file_catalog.h"
#include "script/shared/play_mode.h"
#include "script/shared/registers.h"
#include "script/vm.h"
#include "text/shared/text_services.h"

namespace oggtest {
namespace {

constexpr int kTextReg = 3000;  // where the tests put file names for the handlers

// Negative operands keep their two's-complement bits in the unsigned field, so num(-1) is stored
// as 0xFFFFFFFF.
VmEntry num(int32_t v) { return VmEntry{0, 0, KindInt, static_cast<uint32_t>(v)}; }

// Packs text into the registers from `at` on (the handlers read names there).
VmEntry text(const char* s, int at = kTextReg) {
    // At most 63 characters are copied into a zeroed buffer, so the text is always terminated. All
    // 16 registers are written however short the name is, which clears leftovers of a longer one.
    char packed[64] = {};
    std::strncpy(packed, s, sizeof(packed) - 1);
    for (int i = 0; i < 16; ++i) {
        uint32_t cell = 0;
        // The first character goes into the lowest byte: "SEa" becomes 0x00614553. The cast
        // through uint8_t keeps a character above 0x7F from spreading its sign into the higher
        // bytes.
        for (int b = 0; b < 4; ++b) cell |= static_cast<uint32_t>(static_cast<uint8_t>(packed[4 * i + b])) << (8 * b);
        gRegisters.Register[at + i] = static_cast<int32_t>(cell);
    }
    // The operand is the number of the first register, not the text, so a second text() at the
    // same place replaces the first one's name.
    return num(at);
}

// Runs a handler as if the interpreter had just evaluated its operands. They are written from
// entry 0 up and then taken off the stack count before the handler runs; the entries themselves
// stay in the array, where the cursor finds them.
void call(void (*handler)(ArgCursor*), std::initializer_list<VmEntry> args) {
    gVm.ValueStack.count = 0;
    for (const VmEntry& e : args) gVm.ValueStack.entries[static_cast<size_t>(gVm.ValueStack.count++)] = e;
    ArgCursor cursor{0, static_cast<uint8_t>(args.size()), 0, 0};
    gVm.ValueStack.count -= cursor.count;
    handler(&cursor);
}

// The status starts at 0, so a query that leaves it untouched reads as not playing.
bool plays(int32_t channel) {
    uint32_t status = 0;
    DSLcheckStatus(channel, &status);
    return status & SoundSlotPlaying;
}

// Returns the buffer's own volume, which the tests expect as percent * 100 - 10000: 100 gives 0
// and 40 gives -6000. The start value 1 lies outside that scale, so a query that writes nothing
// cannot match a computed volume.
int32_t volumeOf(int32_t channel) {
    int32_t v = 1;
    HOSTaudioGetVolume(gDsl.SoundSlots[channel].buffer, v);
    return v;
}

// The tests expect the pan as (right - left) * 100, so 30 left and 60 right give 3000. It starts
// at 1, which none of the expected pans equals.
int32_t panOf(int32_t channel) {
    int32_t p = 1;
    HOSTaudioGetPan(gDsl.SoundSlots[channel].buffer, p);
    return p;
}

// Adds a catalog reset and cleanup of the replay state to the Ogg fixture. The tests work on
// engine globals, which outlive each test object.
class SoundCommandsTest : public OggTest {
protected:
    void SetUp() override {
        OggTest::SetUp();
        CATreset();
    }
    // The replay flag, its thread and the running sprite are cleared here because a replay left on
    // would turn the commands of a later test into no-ops.
    void TearDown() override {
        CATreset();
        gPlayMode.PlayModeFlags = 0;
        gPlayMode.ReplayThread = nullptr;
        gVm.RunningSprite = nullptr;
        OggTest::TearDown();
    }
    // Writes a file whose content follows `format`, not the extension, so a ".ogg" can hold bytes
    // that do not decode. The WAV is 4000 samples of the constant 900, which lets a test tell it
    // from music by its samples. Any format other than the first three gets just the MIDI header
    // tag.
    void put(const std::string& name, const std::string& format) {
        if (format == "ogg") writeOgg(name, 8000, 1);
        else if (format == "wav") wav::write(dir_.path() / name, wav::pcm(1, 44100, 16, wav::samples16(std::vector<int16_t>(4000, 900))));
        else if (format == "bad") writeHostFile(dir_.path() / name, patternBytes(300, 5));
        else writeHostFile(dir_.path() / name, bytesOf("MThd"));
    }
};

TEST_F(SoundCommandsTest, CascadeChoosesTheFileByClassLimitAndWhatExists) {
    // `recorded` is the name left in the channel record, and `kind` is both the value PCMplay
    // returns and the one it records.
    struct Case {
        const char* name;                          // as the script names it
        std::vector<std::pair<const char*, const char*>> files;
        int32_t seLimit, voiceLimit;
        const char* recorded;
        int32_t kind;
        bool playing;
    };
    // With limit 4 the Ogg file is tried before the WAV, with 3 only the WAV. Recorded names carry
    // the extension as the search spells it, hence "SEdoor.WAV" for a file called SEdoor.wav. When
    // candidates exist but none plays, the stem and its dot remain with kind 0.
    const Case cases[] = {
        {"SEdoor", {{"SEdoor.ogg", "ogg"}}, 4, 4, "SEdoor.ogg", 3, true},
        {"SEdoor", {{"SEdoor.ogg", "ogg"}, {"SEdoor.wav", "wav"}}, 3, 4, "SEdoor.WAV", 3, true},
        {"SEdoor", {{"SEdoor.ogg", "ogg"}}, 3, 4, "", 0, false},  // Ogg never looked for
        {"SEdoor", {{"Sound/SEdoor.wav", "wav"}}, 4, 4, "Sound\\SEdoor.WAV", 3, true},
        {"SEdoor", {{"SEdoor.ogg", "bad"}, {"SEdoor.wav", "wav"}}, 4, 4, "SEdoor.WAV", 3, true},
        {"SEdoor", {{"SEdoor.ogg", "bad"}}, 4, 4, "SEdoor.", 0, false},
        {"SEdoor", {{"SEdoor.mid", "mid"}}, 4, 4, "SEdoor.", 0, false},
        {"SEdoor", {{"SEdoor.ogg", "ogg"}}, 0, 4, "SEdoor.ogg", 4, false},  // found and recorded only
        {"SEdoor.txt", {{"SEdoor.txt", "mid"}}, 4, 4, "", 0, false},
        {"sedoor.WAV", {{"SEdoor.wav", "wav"}}, 4, 4, "sedoor.WAV", 3, true},
        {"v001", {{"v001.ogg", "ogg"}, {"v001.wav", "wav"}}, 3, 4, "v001.ogg", 3, true},  // a voice: the voice limit
        {"v001", {{"v001.ogg", "ogg"}, {"v001.wav", "wav"}}, 4, 3, "v001.WAV", 3, true},
        {"", {}, 4, 4, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " SE " + std::to_string(c.seLimit) + " voice " + std::to_string(c.voiceLimit));
        // The directory is emptied for each case, since a file left from the previous row could
        // satisfy a search that should fail. "Sound" is made again because one row puts its file
        // there.
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path() / "Sound");
        for (const auto& [file, format] : c.files) put(file, format);
        SNDreset();
        // The array's order is voice, effect, music, while the table lists the effect limit first.
        // It is set after SNDreset so that the reset cannot overwrite it.
        gSound.SoundFormatLimits = {c.voiceLimit, c.seLimit, 4};
        EXPECT_EQ(PCMplay(c.name, 3, -1, 0, 100, 100), c.kind);
        EXPECT_STREQ(gSound.PcmChannel[3].name, c.recorded);
        EXPECT_EQ(gSound.PcmChannel[3].kind, c.kind);
        EXPECT_EQ(plays(3), c.playing);
        // Silences the channel so that the next row's playing check cannot see this row's sound.
        DSLstop(3);
    }
}

TEST_F(SoundCommandsTest, OggEffectDecodesWholeAndPlaysWithVolumeAndPan) {
    writeOgg("SEbell.ogg", 3000, 1);
    call(cmd::PcmPlay, {num(3), text("SEbell"), num(-1), num(0), num(100), num(50)});
    // Kind 3 although the file is Ogg: an effect is decoded into an ordinary buffer, and kind 4 is
    // what streamed music gets. The kind also picks the params entry that is filled, here
    // params[3].
    EXPECT_EQ(gSound.PcmChannel[3].kind, 3);
    EXPECT_EQ(gSound.PcmChannel[3].params[3].right, 50);
    EXPECT_EQ(OGSstream(3), nullptr) << "decoded, then the stream is closed";
    // The louder side sets the volume, 100 * 100 - 10000 = 0, and the quieter one shows up only as
    // pan, (50 - 100) * 100 = -5000.
    EXPECT_EQ(volumeOf(3), 0);
    EXPECT_EQ(panOf(3), -5000);
    // The headless device advances only when frames are pulled, so the position is exactly 1000.
    // The next 5000 frames run past the 3000 the file holds.
    HOSTaudioPullFrames(1000);
    call(cmd::PcmGetPos, {num(3), num(200)});
    EXPECT_EQ(gRegisters.Register[200], 1000);
    HOSTaudioPullFrames(5000);
    call(cmd::PcmGetPos, {num(3), num(200)});
    EXPECT_EQ(gRegisters.Register[200], -1) << "ended";
    call(cmd::PcmGetPos, {num(9), num(201)});
    EXPECT_EQ(gRegisters.Register[201], -1) << "nothing recorded";
    // The register is preset because the two outcomes differ: a valid channel with nothing
    // recorded yields -1, but a channel out of range leaves the register as it was.
    gRegisters.Register[202] = 77;
    call(cmd::PcmGetPos, {num(40), num(202)});
    EXPECT_EQ(gRegisters.Register[202], 77) << "no such channel";
}

TEST_F(SoundCommandsTest, VolumesScaleByMastersAndRecordOnRequest) {
    put("SEa.wav", "wav");
    put("v1.wav", "wav");
    ASSERT_EQ(PCMplay("SEa", 2, 0, 0, 80, 80), 3);
    ASSERT_EQ(PCMplay("v1", 4, 0, 0, 100, 100), 3);
    // With this flag word the 50 is a percentage of the recorded volume, and the result is
    // recorded in turn: 50 % of 80 is 40.
    call(cmd::PcmVol, {num(2), num(50), num(50), num(static_cast<int32_t>(0x80000001u))});
    EXPECT_EQ(gSound.PcmChannel[2].params[3].left, 40);
    EXPECT_EQ(gSound.PcmChannel[2].params[3].right, 40);
    EXPECT_EQ(volumeOf(2), 40 * 100 - 10000);
    call(cmd::PcmVol, {num(2), num(30), num(60), num(0)});  // absolute, not recorded
    EXPECT_EQ(gSound.PcmChannel[2].params[3].left, 40);
    EXPECT_EQ(panOf(2), 3000);
    // A master change recomputes each channel from its record, so the unrecorded 30/60 above is
    // lost: 40 at 50 % is 20, or -8000.
    call(cmd::SeMVol, {num(50), num(50)});
    EXPECT_EQ(volumeOf(2), 20 * 100 - 10000) << "100 % of the recorded 40, at half master";
    EXPECT_EQ(volumeOf(4), 0) << "a voice keeps its master";
    call(cmd::VoiceMVol, {num(10), num(10)});
    EXPECT_EQ(volumeOf(4), 10 * 100 - 10000);
    // Left and right pairs in the order voice, effect, music. The music pair was never set here
    // and stays at 100.
    EXPECT_EQ(gSound.MasterVolumes, (std::array<int32_t, 6>{10, 10, 50, 50, 100, 100}));
}

TEST_F(SoundCommandsTest, StopsByChannelPatternAndTheMusicChannelStopsTheMusic) {
    put("SEa.wav", "wav");
    put("Music.wav", "wav");
    for (const int32_t c : {1, 3, 5}) ASSERT_EQ(PCMplay("SEa", c, 0, 0, 100, 100), 3);
    // The music is a WAV here, so it sits in a plain buffer on channel 7, within reach of the
    // effect stop that follows.
    ASSERT_EQ(BGMplay("Music", 7, 0, 0, 100, 100), 3);
    call(cmd::PcmStop, {num(-5)});  // all but channel 3
    EXPECT_TRUE(plays(3));
    EXPECT_FALSE(plays(1) || plays(5) || plays(7));
    EXPECT_STREQ(gSound.PcmChannel[1].name, "");
    EXPECT_STREQ(gSound.CurrentBgm.name, "") << "the music's channel stops the music";
    call(cmd::PcmStop, {num(3)});
    EXPECT_FALSE(plays(3));
    // Stopping a channel that is already stopped and stopping one out of range both return 0.
    EXPECT_EQ(PCMstop(3), 0);
    EXPECT_EQ(PCMstop(99), 0);
}

TEST_F(SoundCommandsTest, MusicStreamsRecordsItsPageCopyAndIsNotRestartedWhenCurrent) {
    writeOgg("Theme.ogg", 40000, 2);
    // The first catalog entry whose name begins with the name played, in any case.
    const auto enter = [](size_t slot, int32_t key, const char* name) {
        gCatalog.CatalogIds[slot] = key;
        std::strncpy(gCatalog.CatalogNames[slot].data(), name, CatalogNameSize - 1);
    };
    // Only slot 2 matches "Theme": "Them" is too short, while "Themes" and "theme2" go on past the
    // name before their dot. Slot 1 stands before the match so that a plain prefix comparison
    // would pick 11 instead of 12.
    enter(0, 4, "Them");
    enter(1, 11, "Themes.gks");  // begins with the name played but is longer
    enter(2, 12, "THEME.gks");
    enter(3, 13, "theme2.gks");
    call(cmd::MPlay, {num(6), text("Theme"), num(-1), num(-1), num(100), num(100)});
    EXPECT_EQ(gSound.CurrentBgm.kind, 4);
    EXPECT_STREQ(gSound.CurrentBgm.name, "Theme.ogg");
    EXPECT_TRUE(OGSsink(6)->playing());
    EXPECT_EQ(gSound.BgmCatalogId, 12);
    EXPECT_EQ(gSound.BgmFormat, 4);
    EXPECT_EQ(gSound.BgmParams.channel, 6);
    // The stream pointer and volume are kept to show that the next MPlay leaves both alone.
    OggStreamBase* stream = OGSstream(6);
    const int32_t volume = volumeOf(6);
    // Another case and an explicit extension still name the current music. The new operands are
    // only recorded, in the music's record and in the page copy, so 40 is stored but not heard.
    call(cmd::MPlay, {num(6), text("theme.OGG"), num(5), num(9), num(40), num(40)});
    EXPECT_EQ(OGSstream(6), stream) << "not restarted";
    EXPECT_EQ(volumeOf(6), volume) << "no volume applied";
    EXPECT_EQ(gSound.CurrentBgm.params[4].p1, 5);
    EXPECT_EQ(gSound.BgmParams.left, 40);
    // The percentage works on the recorded 40, not on the 100 still sounding, and the resulting 20
    // goes to both the record and the page copy.
    call(cmd::MVol, {num(6), num(50), num(50), num(static_cast<int32_t>(0x80000001u))});
    EXPECT_EQ(gSound.CurrentBgm.params[4].left, 20);
    EXPECT_EQ(gSound.BgmParams.left, 20);
    call(cmd::MGetPos, {num(6), num(300)});
    EXPECT_GE(gRegisters.Register[300], 0);
    // The music stops although it runs on channel 6 and the operand is 0. The record, catalog id
    // and page copy are cleared together, and position queries then give -1.
    call(cmd::MStop, {num(0)});
    EXPECT_STREQ(gSound.CurrentBgm.name, "");
    EXPECT_EQ(gSound.BgmCatalogId, 0);
    EXPECT_EQ(gSound.BgmParams.left, 0);
    EXPECT_EQ(OGSgetPos(6), -1);
    call(cmd::MGetPos, {num(6), num(300)});
    EXPECT_EQ(gRegisters.Register[300], -1);
}

// A sound effect on the channel where the music streams: the music stops and
// its stream is released before the channel's buffer is replaced, so what the
// channel plays is the effect alone and no decode thread writes into it.
TEST_F(SoundCommandsTest, AnEffectOnTheMusicsChannelStopsAndReleasesTheStreamFirst) {
    put("SEa.wav", "wav");
    writeOgg("SEb.ogg", 3000, 1);
    // The plays are lambdas without captures, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*play)();
        bool constantSamples;  // the WAV's samples are all one value
    };
    const Case cases[] = {
        {"PcmPlay of a WAV", [] { call(cmd::PcmPlay, {num(6), text("SEa"), num(-1), num(0), num(100), num(100)}); }, true},
        {"PcmPlay of an Ogg effect", [] { call(cmd::PcmPlay, {num(6), text("SEb"), num(-1), num(0), num(100), num(100)}); },
         false},
        {"PcmLoad, then PcmLPlay", [] {
             call(cmd::PcmLoad, {num(6), text("SEa")});
             call(cmd::PcmLPlay, {num(6), text("SEa"), num(-1), num(0), num(100), num(100)});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeOgg("Theme.ogg", 40000, 2);
        call(cmd::MPlay, {num(6), text("Theme"), num(0), num(-1), num(100), num(100)});
        // The sink is checked for null before use, and the music must really be running, or the
        // release checked below would prove nothing.
        ASSERT_TRUE(OGSsink(6) && OGSsink(6)->playing());
        c.play();
        EXPECT_EQ(OGSstream(6), nullptr);
        EXPECT_EQ(OGSsink(6), nullptr);
        EXPECT_STREQ(gSound.CurrentBgm.name, "") << "the music's record goes with it";
        EXPECT_EQ(gSound.BgmCatalogId, 0);
        EXPECT_EQ(gSound.PcmChannel[6].kind, 3);
        EXPECT_TRUE(plays(6));
        // What was captured while the music played is dropped first. The 2000 frames pulled are
        // fewer than the WAV's 4000, so its end adds no silence, and any music mixed in would
        // break the run of equal samples. The Ogg effect's samples vary, so it skips this check.
        if (c.constantSamples) {
            HOSTaudioClearCaptured();
            HOSTaudioPullFrames(2000);
            const std::vector<int16_t> heard = HOSTaudioCaptured();
            ASSERT_FALSE(heard.empty());
            EXPECT_NE(heard[0], 0);
            EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [&](int16_t v) { return v == heard[0]; }))
                << "only the effect is heard";
        }
        PCMstop(6);
    }
}

// The same under the SDL backend, where the music decodes on its own thread
// into the channel's ring: the effect replaces the buffer only once that
// thread is gone (ThreadSanitizer and AddressSanitizer watch this one).
TEST_F(SoundCommandsTest, AnEffectOnTheMusicsChannelNeverMeetsItsDecodeThread) {
    put("SEa.wav", "wav");
    writeOgg("Theme.ogg", 40000, 2);
    // The Ogg layer is shut down before the device it plays through, and the backend is switched
    // only once both are gone. Creation runs the other way round, device first.
    OGSterm();
    DSLrelease();
    HOSTselectBackend(HostBackend::Sdl);
    // OGSinit runs only if the device was created. Without one the loop is skipped, but the
    // headless device is still restored before the test reports itself as skipped.
    const bool device = DSLcreate(1, 0x800) == 1 && OGSinit(0) == 1;
    // The start is repeated because how far the decode thread has got when the effect arrives
    // differs from round to round.
    for (int round = 0; device && round < 20; ++round) {
        SCOPED_TRACE(round);
        call(cmd::MPlay, {num(6), text("Theme"), num(0), num(-1), num(100), num(100)});
        ASSERT_NE(OGSstream(6), nullptr);
        call(cmd::PcmPlay, {num(6), text("SEa"), num(-1), num(0), num(100), num(100)});
        EXPECT_EQ(OGSstream(6), nullptr);
        EXPECT_EQ(OGSsink(6), nullptr);
        EXPECT_EQ(gSound.PcmChannel[6].kind, 3);
    }
    OGSterm();
    DSLrelease();
    HOSTselectBackend(HostBackend::Headless);
    ASSERT_EQ(DSLcreate(1, 0x800), 1);  // the fixture's device again
    ASSERT_EQ(OGSinit(0), 1);
    if (!device) GTEST_SKIP() << "no SDL audio driver";
}

TEST_F(SoundCommandsTest, LoadedMusicPlaysLoopingFromItsStart) {
    const auto image = writeOgg("Field.ogg", 30000, 2);
    // The reference decode is interleaved stereo, so half its size is the length in frames, the
    // unit the loop points use.
    const int32_t total = static_cast<int32_t>(referenceDecode(image).size() / 2);
    call(cmd::MLoad, {num(5), text("Field")});
    EXPECT_EQ(gSound.CurrentBgm.kind, 4);
    auto* stream = static_cast<OggStream*>(OGSstream(5));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->state(), 0) << "opened, not started";
    // MLPlay starts the stream that MLoad opened, so the pointer taken above stays valid. The loop
    // spans the whole file.
    call(cmd::MLPlay, {num(5), text("Field"), num(0), num(-1), num(100), num(100)});
    EXPECT_EQ(stream->loopStart(), 0);
    EXPECT_EQ(stream->loopEnd(), total);
    EXPECT_EQ(stream->state(), 1);
    // Enough is pulled for two full passes plus 100. The modulo compares the second pass with the
    // start of the file again, so a gap or lost sample at the loop point fails at its exact index.
    const auto heard = pullStream(5, static_cast<size_t>(total) * 2 + 100);
    const auto whole = referenceDecode(image);
    for (size_t i = 0; i < 2 * whole.size(); ++i) ASSERT_EQ(heard[i], whole[i % whole.size()]) << i;
    // BGMstop returns the kind it stopped, 4 for a stream.
    EXPECT_EQ(BGMstop(), 4);
}

TEST_F(SoundCommandsTest, ConfigReportsLimitsAndRestartsOnlyWhatChanged) {
    put("SEloop.wav", "wav");
    put("Song.ogg", "ogg");
    put("Song.wav", "wav");
    ASSERT_EQ(BGMplay("Song", 8, -1, -1, 100, 100), 4);
    // Op 0 only reports: the three registers receive the voice, effect and music limits.
    call(cmd::Config, {num(0), num(0), num(500), num(501), num(502)});
    EXPECT_EQ((std::array<int32_t, 3>{gRegisters.Register[500], gRegisters.Register[501], gRegisters.Register[502]}),
              (std::array<int32_t, 3>{4, 4, 4}));

    // Op 3: a new music limit is stored first, so the music goes on.
    gRegisters.Register[502] = 3;
    call(cmd::Config, {num(3), num(0), num(500), num(501), num(502)});
    EXPECT_EQ(gSound.SoundFormatLimits[2], 3);
    EXPECT_STREQ(gSound.CurrentBgm.name, "Song.ogg");
    EXPECT_TRUE(OGSsink(8)->playing());

    // Another op with a new music limit restarts the music in the format allowed.
    gRegisters.Register[502] = 4;
    // Raises the music limit from 3 back to 4, so that the 3 written next counts as a change
    // again.
    call(cmd::Config, {num(1), num(0), num(500), num(501), num(502)});
    gRegisters.Register[502] = 3;
    // The restart takes its channel from the params of the kind it switches to. Channel 9 in
    // params[3] therefore moves the WAV there while the stream on 8 falls silent.
    gSound.CurrentBgm.params[3].channel = 9;
    call(cmd::Config, {num(1), num(0), num(500), num(501), num(502)});
    EXPECT_STREQ(gSound.CurrentBgm.name, "Song.WAV");
    EXPECT_EQ(OGSsink(8)->playing(), false);
    EXPECT_TRUE(plays(9));

    // Op 2 restarts the register sound; its name ends before register 45.
    text("SEloop", 40);
    // These must follow text(), which fills registers 40 to 55 and would wipe them. Register 45
    // holds the channel, and 48 and 49 hold the volumes.
    gRegisters.Register[45] = 11;
    gRegisters.Register[46] = -1;
    gRegisters.Register[48] = gRegisters.Register[49] = 100;
    call(cmd::Config, {num(2), num(0), num(500), num(501), num(502)});
    EXPECT_STREQ(gSound.PcmChannel[11].name, "SEloop.WAV");
    EXPECT_TRUE(plays(11));
    // Registers 40 to 44 hold 20 letters and no terminator. The name must be cut to 19 characters
    // to fit its buffer with the zero, and must not run on into the 'B's of register 45.
    for (int r = 40; r < 45; ++r) gRegisters.Register[r] = 0x41414141;
    gRegisters.Register[45] = 0x42424242;
    char name[20];
    SNDregisterSoundName(name);
    EXPECT_EQ(std::strlen(name), 19u);
    EXPECT_EQ(std::string(name), std::string(19, 'A'));
    call(cmd::Config, {num(0), num(0), num(-1), num(6000), num(502)});  // bad registers are skipped
}

TEST_F(SoundCommandsTest, VoiceWaitFollowsTheReadStateAndItsChannels) {
    put("v1.wav", "wav");
    ASSERT_EQ(PCMplay("v1", 4, 0, 0, 100, 100), 3);
    // Channel 4, the only one playing, is at index 1; the other entries name the silent channel 9.
    gTextServices.VoiceWaitChannels = {9, 4, 9, 9};
    struct Case {
        uint32_t flags;
        int32_t readState, which, playing;
    };
    // Flag 1 counts in read state 0 and flag 2 in read state 1. In state 1, flag 2 with index 1
    // reaches channel 4 and gives 1, while index 0 reaches channel 9 and gives 0. Index 7 is past
    // the four entries and gives 0.
    for (const Case c : {Case{1, 0, -1, 1}, Case{1, 1, -1, 0}, Case{2, 1, 1, 1}, Case{2, 1, 0, 0}, Case{3, 0, 7, 0},
                         Case{0, 0, -1, 0}}) {
        gTextServices.VoiceWaitFlags = c.flags;
        gTextServices.ReadState = c.readState;
        EXPECT_EQ(SNDvoicePlaying(c.which), c.playing) << c.flags << "/" << c.readState << "/" << c.which;
    }
    // Put back by hand, as this class's TearDown does not touch these globals.
    gTextServices.VoiceWaitFlags = 0;
    gTextServices.ReadState = 0;
    gTextServices.VoiceWaitChannels = {};
}

// The thread that replays a history page finds every sound and voice command
// without effect; any other thread, and every thread outside a replay, is
// served as usual.
TEST_F(SoundCommandsTest, CommandsDoNothingForTheThreadThatReplays) {
    put("SEa.wav", "wav");
    put("music.wav", "wav");
    // Two distinct sprites stand for two threads; they are static, so the global pointers to them
    // stay valid until TearDown clears them.
    static Sprite running{}, other{};
    struct Replay {
        const char* name;
        uint32_t flags;
        Sprite* replaying;
        bool skipped;
    };
    // A command is skipped only if the replay bit is set and the replaying thread is the running
    // one. Each of the other rows breaks at least one of these conditions.
    const Replay replays[] = {
        {"no replay", 0, nullptr, false},
        {"the running thread replays", PlayModeReplay, &running, true},
        {"another thread replays", PlayModeReplay, &other, false},
        {"the replaying thread is kept but the replay bit is clear", PlayModeSkipRequest | PlayModeSkipping, &running,
         false},
    };
    // `acted` looks for a trace that the reset state cannot show, such as -1 in a register that
    // was just zeroed.
    struct Command {
        const char* name;
        void (*run)();
        bool (*acted)();
    };
    const Command commands[] = {
        {"PcmPlay",
         [] {
             call(cmd::PcmPlay, {num(3), text("SEa"), num(-1), num(0), num(100), num(100)});
         },
         [] { return gSound.PcmChannel[3].name[0] != '\0'; }},
        {"PcmLoad",
         [] {
             call(cmd::PcmLoad, {num(4), text("SEa")});
         },
         [] { return gSound.PcmChannel[4].name[0] != '\0'; }},
        {"PcmGetPos",
         [] {
             call(cmd::PcmGetPos, {num(5), num(200)});
         },
         [] { return gRegisters.Register[200] == -1; }},
        {"MPlay",
         [] {
             call(cmd::MPlay, {num(6), text("music"), num(-1), num(0), num(100), num(100)});
         },
         [] { return gSound.CurrentBgm.name[0] != '\0'; }},
        {"MGetPos",
         [] {
             call(cmd::MGetPos, {num(6), num(201)});
         },
         [] { return gRegisters.Register[201] == -1; }},
        {"SeMVol",
         [] {
             call(cmd::SeMVol, {num(40), num(60)});
         },
         [] { return gSound.MasterVolumes[2] == 40; }},
        {"VoiceMVol",
         [] {
             call(cmd::VoiceMVol, {num(40), num(60)});
         },
         [] { return gSound.MasterVolumes[0] == 40; }},
        {"BgmMVol",
         [] {
             call(cmd::BgmMVol, {num(40), num(60)});
         },
         [] { return gSound.MasterVolumes[4] == 40; }},
        {"Config",
         [] {
             // The -1 operands name no register and are skipped, so only register 210 is written.
             call(cmd::Config, {num(0), num(-1), num(210), num(-1), num(-1)});
         },
         [] { return gRegisters.Register[210] == 4; }},
        {"VoiceInit",
         [] {
             // The names are 20 registers apart because each text() fills 16; closer together, the
             // second would overwrite part of the first.
             call(cmd::VoiceInit, {text("a"), text("b", kTextReg + 20), num(1), num(2), num(3), num(4)});
         },
         [] { return gVoices.VoiceInitInts[0] == 1; }},
        {"VoiceChrSet",
         [] {
             call(cmd::VoiceChrSet, {num(7), num(9)});
         },
         [] { return gVoices.VoiceCharacters[7].voiceFlag == 9; }},
        {"VoiceChrGet",
         [] {
             call(cmd::VoiceChrGet, {num(220), num(8), num(0)});
         },
         [] { return gRegisters.Register[220] == 9; }},
        {"SysVoice",
         [] {
             call(cmd::SysVoice, {num(1), num(2), num(3), num(5), num(1), text("SEa")});
         },
         [] { return gVoices.SysVoiceTable[2 * SysVoiceEntries + 3].name[0] != '\0'; }},
    };
    for (const Replay& r : replays) {
        for (const Command& c : commands) {
            // Everything a command could leave behind is reset before each run, so a trace from an
            // earlier row cannot pass for this one. The registers are cleared before run(), which
            // packs its file names into them.
            SNDreset();
            SVOclear();
            gRegisters.Register.fill(0);
            gVoices.VoiceInitInts = {};
            gVoices.VoiceCharacters = {};
            gVoices.VoiceCharacters[8].voiceFlag = 9;  // what VoiceChrGet reads back
            gVm.RunningSprite = &running;
            gPlayMode.PlayModeFlags = r.flags;
            gPlayMode.ReplayThread = r.replaying;
            c.run();
            EXPECT_EQ(c.acted(), !r.skipped) << c.name << ": " << r.name;
        }
    }
}

TEST_F(SoundCommandsTest, BadChannelsChangeNothing) {
    put("SEa.wav", "wav");
    // Channels run from 0 to 31, so 32 is the first one past the end.
    for (const int32_t channel : {-1, 32, 5000}) {
        EXPECT_EQ(PCMplay("SEa", channel, -1, 0, 100, 100), 0);
        EXPECT_EQ(PCMload("SEa", channel), 0);
        EXPECT_EQ(BGMplay("SEa", channel, -1, 0, 100, 100), 0);
        // For a bad channel PCMsetVolume returns 1, where the play and load calls return 0.
        EXPECT_EQ(PCMsetVolume(channel, 1, 1, 0), 1);
    }
    EXPECT_STREQ(gSound.CurrentBgm.name, "");
    // Loading returns the kind and records the channel without starting the sound; PcmLPlay then
    // starts it.
    ASSERT_EQ(PCMload("SEa", 30), 3);
    EXPECT_FALSE(plays(30));
    EXPECT_EQ(gSound.PcmChannel[30].params[3].channel, 30);
    call(cmd::PcmLPlay, {num(30), text("SEa"), num(-1), num(0), num(100), num(100)});
    EXPECT_TRUE(plays(30));
}

}  // namespace
}  // namespace oggtest
