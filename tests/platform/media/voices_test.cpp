// The voice tables: the weighted choice under a fixed generator, the
// selectors and last-choice memories, definitions out of range, system
// voices played on a channel, and the character settings read back into
// registers within the register file.
#include "platform/commands/voice_commands.h"
#include "platform/media/voices.h"

#include <cstring>
#include <initializer_list>

#include "platform/dsl_wav.h"
#include "platform/media/sound.h"
#include "platform/ogg_fixture.h"
#include "script/shared/random.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace oggtest {
namespace {

// Drives the voice tables both directly and through the script commands. num and text build stack
// entries, call lays them out as a script would and runs the handler, and the results are read
// from the global registers and voice tables. The fixture swaps the random source for fixedDraw,
// so a test sets gDraw to decide a weighted choice and reads gRange to see the total weight that
// was asked for.
VmEntry num(int32_t v) { return VmEntry{0, 0, KindInt, static_cast<uint32_t>(v)}; }

// A string argument is passed as the index of its first register. Sixteen registers from there
// hold 64 bytes, four to a register with the lowest byte first: "v01" becomes 0x00313076. Longer
// text is cut to 63 bytes so that a terminator remains.
VmEntry text(const char* s, int at) {
    char packed[64] = {};
    std::strncpy(packed, s, sizeof(packed) - 1);
    for (int i = 0; i < 16; ++i) {
        uint32_t cell = 0;
        for (int b = 0; b < 4; ++b) cell |= static_cast<uint32_t>(static_cast<uint8_t>(packed[4 * i + b])) << (8 * b);
        gRegisters.Register[static_cast<size_t>(at + i)] = static_cast<int32_t>(cell);
    }
    return num(at);
}

void call(void (*handler)(ArgCursor*), std::initializer_list<VmEntry> args) {
    gVm.ValueStack.count = 0;
    for (const VmEntry& e : args) gVm.ValueStack.entries[static_cast<size_t>(gVm.ValueStack.count++)] = e;
    ArgCursor cursor{0, static_cast<uint8_t>(args.size()), 0, 0};
    // Taking the arguments off the count leaves their entries in the array just above the top,
    // where the handler reads them through the cursor.
    gVm.ValueStack.count -= cursor.count;
    handler(&cursor);
}

uint32_t gDraw = 0;
uint32_t gRange = 0;
uint32_t fixedDraw(uint32_t n) {
    gRange = n;
    // A range of zero must not reach the modulo.
    return n ? gDraw % n : 0;
}

class VoicesTest : public OggTest {
protected:
    void SetUp() override {
        OggTest::SetUp();
        gVoices.SysVoiceRandom = fixedDraw;
    }
    void putVoice(const char* name) {
        wav::write(dir_.path() / name, wav::pcm(1, 44100, 16, wav::samples16(std::vector<int16_t>(9000, 700))));
    }
};

TEST_F(VoicesTest, WeightedChoiceFollowsTheDrawOverEligibleEntries) {
    SVOdefine(2, 3, 1, 1, "a");
    SVOdefine(2, 9, 3, 1, "b");
    SVOdefine(2, 5, 7, 0, "not random");  // flags bit 0 clear
    SVOdefine(2, 6, 0, 1, "no weight");
    SVOdefine(2, 7, 4, 1, "");             // no name
    // The eligible weights are 1 for index 3 and 3 for index 9, total 4. Draw 0 falls to index 3
    // and draws 1 to 3 to index 9.
    for (const auto& [draw, index] : {std::pair{0u, 3}, {1u, 9}, {2u, 9}, {3u, 9}}) {
        gDraw = draw;
        EXPECT_EQ(SVOchoose(2, -1), index) << draw;
        EXPECT_EQ(gRange, 4u);
    }
    EXPECT_EQ(SVOchoose(4, -1), 0) << "nothing eligible";

    // Weights whose sum leaves 32 bits still choose an entry.
    SVOdefine(5, 1, 0x7FFFFFFF, 1, "x");
    SVOdefine(5, 2, 0x7FFFFFFF, 1, "y");
    SVOdefine(5, 3, 0x7FFFFFFF, 1, "z");
    for (const uint32_t draw : {0u, 0x7FFFFFFFu, 0xFFFFFFFEu}) {
        gDraw = draw;
        EXPECT_NE(SVOchoose(5, -1), 0) << draw;
    }
}

TEST_F(VoicesTest, DefinitionsOutsideTheTableAreIgnored) {
    // Valid groups are 1 to 255 and valid indexes 1 to 15, with the entry at group * 16 + index.
    // Index 16 of group 3 would land on the head entry of group 4, so the whole table is scanned
    // after each attempt.
    for (const auto& [group, index] : {std::pair{3, 0}, {256, 1}, {0, 1}, {3, 16}, {-1, 2}}) {
        SVOdefine(group, index, 1, 1, "v");
        for (const SysVoiceEntry& e : gVoices.SysVoiceTable) ASSERT_EQ(e.group, 0) << group << "/" << index;
    }
    SVOdefine(255, 15, 1, 1, std::string(400, 'n').c_str());
    // Group 255, index 15 is the last entry, 4095. Its 400-character name is cut to 259.
    EXPECT_EQ(std::strlen(gVoices.SysVoiceTable[255 * 16 + 15].name), 259u);
    EXPECT_EQ(SVOchoose(256, 1), 0);
    EXPECT_EQ(SVOchoose(255, 16), 0);
}

TEST_F(VoicesTest, PlayedVoicesAreRememberedForTheRepeatSelectors) {
    putVoice("v01.wav");
    putVoice("v02.wav");
    SVOdefine(2, 1, 1, 1, "v01");
    SVOdefine(2, 4, 1, 1, "v02");
    SVOdefine(3, 4, 1, 1, "missing");
    SVOdefine(3, 1, 1, 1, "v01");
    // Selector -2 repeats the group's own last index and -3 the last index played in any group; -1
    // is the weighted draw.
    EXPECT_EQ(SVOplay(7, 2, -2), 0) << "the group never played";
    EXPECT_EQ(SVOplay(7, 2, 4), 4);
    EXPECT_EQ(SVObusy(0), 1);
    EXPECT_STREQ(gSound.PcmChannel[7].name, "v02.WAV");
    EXPECT_EQ(SVOplay(7, 2, -2), 4);
    EXPECT_EQ(SVOplay(6, 3, -3), 0) << "index 4 of group 3 has no file";
    // A voice that fails to play must not become the group's last choice, which is kept in the
    // entry at index 0.
    EXPECT_EQ(gVoices.SysVoiceTable[3 * 16].lastChosen, 0);
    EXPECT_EQ(SVOplay(6, 3, 1), 1);
    // Group 2 itself last played 4, so the answer 1 can only come from the memory shared by all
    // groups.
    EXPECT_EQ(SVOplay(6, 2, -3), 1) << "the last of all groups, within group 2";
    DSLstop(7);
    EXPECT_EQ(SVObusy(0), 0);

    // The command: its result into the register, none without one.
    call(cmd::SysVoice, {num(16), num(7), num(2), num(4), num(150)});
    EXPECT_EQ(gRegisters.Register[150], 4);
    call(cmd::SysVoice, {num(17), num(151)});
    EXPECT_EQ(gRegisters.Register[151], 1);
    gRegisters.Register[152] = 55;
    call(cmd::SysVoice, {num(16), num(7), num(9), num(-1)});  // group 9 is empty: nothing written anywhere
    // Registers run from 0 to 4999, so 5000 is just past the end and the result is dropped.
    call(cmd::SysVoice, {num(16), num(7), num(2), num(1), num(5000)});
    EXPECT_EQ(gRegisters.Register[152], 55);
    call(cmd::SysVoice, {num(1), num(8), num(2), num(5), num(1), text("v01", 3000)});
    EXPECT_STREQ(gVoices.SysVoiceTable[8 * 16 + 2].name, "v01");
    call(cmd::SysVoice, {num(0)});
    EXPECT_EQ(gVoices.SysVoiceTable[8 * 16 + 2].group, 0);
}

TEST_F(VoicesTest, CharacterSettingsReadBackWithinTheRegisterFile) {
    std::vector<VmEntry> args = {num(5), num(21), num(1), num(2), num(3), num(4), num(5)};
    for (int t = 0; t < 8; ++t) args.push_back(text((std::string("name") + char('A' + t)).c_str(), 3000 + 16 * t));
    args[7] = text(std::string(40, 'L').c_str(), 3000);  // over-long: cut to 31 bytes
    // call takes an initializer list, so a vector filled at run time needs the same steps by hand.
    gVm.ValueStack.count = 0;
    for (const VmEntry& e : args) gVm.ValueStack.entries[static_cast<size_t>(gVm.ValueStack.count++)] = e;
    ArgCursor cursor{0, static_cast<uint8_t>(args.size()), 0, 0};
    gVm.ValueStack.count -= cursor.count;
    cmd::VoiceChrSet(&cursor);
    EXPECT_EQ(std::string(gVoices.VoiceCharacters[5].texts[0].data()), std::string(31, 'L'));

    struct Case {
        int32_t reg, op, want;
    };
    for (const Case c : {Case{100, 0, 21}, Case{100, 1, 1}, Case{100, 2, 2}, Case{100, 5, 5}, Case{4999, 3, 3}}) {
        // A value none of the cases expects, so a read that wrote nothing would show.
        gRegisters.Register[c.reg] = -9;
        call(cmd::VoiceChrGet, {num(c.reg), num(5), num(c.op)});
        EXPECT_EQ(gRegisters.Register[c.reg], c.want) << c.op;
    }
    // A text fills 8 registers, so 4992 is the last start that fits. Register 4999 still held 3
    // from the loop above, and its zero shows that the padding is written too.
    call(cmd::VoiceChrGet, {num(4992), num(5), num(17)});
    EXPECT_EQ(std::memcmp(&gRegisters.Register[4992], "nameB", 5), 0);
    EXPECT_EQ(gRegisters.Register[4999], 0);
    // The four calls that follow are each refused for a different reason and must leave this value
    // alone.
    gRegisters.Register[4998] = 77;
    call(cmd::VoiceChrGet, {num(4998), num(5), num(16)});  // 4998 + 8 > 5000
    call(cmd::VoiceChrGet, {num(-1), num(5), num(0)});
    call(cmd::VoiceChrGet, {num(4998), num(200), num(0)});  // no such character
    call(cmd::VoiceChrGet, {num(4998), num(5), num(9)});    // no such op
    EXPECT_EQ(gRegisters.Register[4998], 77);

    call(cmd::VoiceInit, {text("one", 3000), text("two", 3100), num(11), num(12), num(13), num(14)});
    EXPECT_EQ(gVoices.VoiceInitInts, (std::array<int32_t, 4>{11, 12, 13, 14}));
    EXPECT_STREQ(gVoices.VoiceInitTexts[1].data(), "two");
}

}  // namespace
}  // namespace oggtest
