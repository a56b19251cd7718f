// The keyed scrambler: round trips, the trailer check, the chain direction,
// refused sizes, key making and in-place growth.
#include "platform/scrambler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/backend.h"
#include "host/clock.h"
#include "platform/file_layer.h"
#include "support/fresh_engine.h"

namespace {
class Scrambler : public EngineTest {
protected:
    // The key, stamp and modes belong to the scrambler and not to a buffer, so each test starts
    // them up afresh before it changes any.
    void SetUp() override { SCRAMBLEstartup(); }
};

std::vector<uint8_t> scrambled(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> buffer(plain);
    // With 0 as its last argument the encoder works in the caller's memory, so the buffer gets its
    // full scrambled size first. The size passed in is still that of the plain bytes and comes
    // back as the scrambled one.
    buffer.resize(static_cast<size_t>(SCRAMBLEscrambledSize(plain.size())), 0);
    uint32_t size = static_cast<uint32_t>(plain.size());
    EXPECT_EQ(SCRAMBLEencode(buffer.data(), &size, 0), 1);
    EXPECT_EQ(size, buffer.size());
    return buffer;
}

std::vector<uint8_t> sample(size_t n) {
    std::vector<uint8_t> bytes(n);
    // A step of 7 is odd, so values repeat only after 256 bytes and a shifted or swapped word is
    // noticed.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(0x31 + 7 * i);
    return bytes;
}
}  // namespace

TEST_F(Scrambler, RoundTripsEveryLengthClass) {
    struct Case { size_t length; uint32_t scrambledSize; };
    // The length is rounded up to whole 4-byte words and 8 bytes of trailer are added: 13 becomes
    // 16 + 8 = 24, and an empty input is the trailer alone.
    const Case cases[] = {{0, 8}, {1, 12}, {3, 12}, {4, 12}, {5, 16}, {13, 24}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> plain = sample(c.length);
        std::vector<uint8_t> buffer = scrambled(plain);
        ASSERT_EQ(buffer.size(), c.scrambledSize) << c.length;
        uint32_t size = c.scrambledSize;
        ASSERT_EQ(SCRAMBLEdecode(buffer.data(), &size), 1) << c.length;
        EXPECT_EQ(size, c.length);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), buffer.begin())) << c.length;
    }
}

TEST_F(Scrambler, KeepsItsWireFormat) {
    // Saves and archives written with the constants of today must stay readable.
    SCRAMBLEsetStampMode(ScrambleFromNumber);
    // The output depends on the stamp as well as the key, so both must be fixed for the bytes to
    // be comparable. The mode is set first so that the number is taken as given.
    SCRAMBLEsetStamp(0x01020304u);
    const std::vector<uint8_t> buffer = scrambled(std::vector<uint8_t>{0x56, 0x65, 0x6C, 0x6D, 0x6F, 0x72, 0x61, 0x21});
    const std::vector<uint8_t> expected = {0xC5, 0xA2, 0xCC, 0xE1, 0x44, 0xA5, 0x69, 0xB1,
                                           0x15, 0xD2, 0x7D, 0xE8, 0xD2, 0x2C, 0x7B, 0xB5};
    EXPECT_EQ(buffer, expected);
}

TEST_F(Scrambler, TamperingChangesItsWordAndEveryEarlierOne) {
    const std::vector<uint8_t> plain = sample(32);
    std::vector<uint8_t> buffer = scrambled(plain);
    // Decoding runs from the end to the start, each word depending on the ones behind it. The
    // change to byte 17 therefore spoils words 0 to 4 and leaves 5 to 7 intact. The trailer lies
    // behind the change, so the decode still reports success.
    buffer[4 * 4 + 1] ^= 0x40;  // word 4 of the 8 data words
    uint32_t size = static_cast<uint32_t>(buffer.size());
    EXPECT_EQ(SCRAMBLEdecode(buffer.data(), &size), 1);
    for (size_t word = 0; word < 8; ++word) {
        const bool same = std::memcmp(buffer.data() + 4 * word, plain.data() + 4 * word, 4) == 0;
        EXPECT_EQ(same, word > 4) << "word " << word;
    }
}

TEST_F(Scrambler, TrailerThatDoesNotCheckKeepsTheSize) {
    std::vector<uint8_t> buffer = scrambled(sample(13));
    buffer[buffer.size() - 8] ^= 0x01;  // the recorded length
    uint32_t size = static_cast<uint32_t>(buffer.size());
    EXPECT_EQ(SCRAMBLEdecode(buffer.data(), &size), 0);
    EXPECT_EQ(size, buffer.size());

    std::vector<uint8_t> other = scrambled(sample(13));
    SCRAMBLEsetKey(ScrambleStartupKey + 1);
    size = static_cast<uint32_t>(other.size());
    EXPECT_EQ(SCRAMBLEdecode(other.data(), &size), 0) << "another key must not check";
}

TEST_F(Scrambler, RefusesSizesThatCannotHoldATrailer) {
    // The first three are shorter than the 8-byte trailer; 9 and 14 are long enough but not whole
    // words. The buffer is larger than each of them, so a stray write would show.
    for (uint32_t bad : {0u, 4u, 7u, 9u, 14u}) {
        std::vector<uint8_t> buffer = sample(16);
        uint32_t size = bad;
        EXPECT_EQ(SCRAMBLEdecode(buffer.data(), &size), 0) << bad;
        EXPECT_EQ(size, bad);
        EXPECT_EQ(buffer, sample(16)) << "bytes touched for size " << bad;
    }
}

TEST_F(Scrambler, KeysFromStringsUseTwelveBytesAndModesIgnoreUnknownValues) {
    SCRAMBLEsetKeyMode(ScrambleFromString);
    SCRAMBLEsetKeyMode(-1);  // ignored: the mode stays "string"
    SCRAMBLEsetKey(0, "abcdefghijklX");
    const uint32_t first = SCRAMBLEkey();
    SCRAMBLEsetKey(0, "abcdefghijklY");
    EXPECT_EQ(SCRAMBLEkey(), first);
    // This string differs in its twelfth character, the last one that counts; the two above differ
    // only in the thirteenth.
    SCRAMBLEsetKey(0, "abcdefghijkX");
    EXPECT_NE(SCRAMBLEkey(), first);
    SCRAMBLEsetKeyMode(ScrambleFromNumber);
    SCRAMBLEsetKey(77, "ignored");
    EXPECT_EQ(SCRAMBLEkey(), 77u);
}

TEST_F(Scrambler, GrowsAHeapBlockInPlaceWithZeroPadding) {
    auto* block = static_cast<uint8_t*>(MEMalloc(0, 13));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 13);
    uint32_t size = 13;
    // The last argument lets the encoder enlarge the heap block from 13 to 24 bytes. It gets the
    // pointer by value and could not report a move, so the block has to stay where it is.
    ASSERT_EQ(SCRAMBLEencode(block, &size, 1), 1);
    EXPECT_EQ(size, 24u);
    ASSERT_EQ(SCRAMBLEdecode(block, &size), 1);
    EXPECT_EQ(size, 13u);
    EXPECT_EQ(block[12], 0xAB);
    // Bytes 13 to 15 lie between the data and the trailer. They must come back as zero, not as
    // whatever the heap held there.
    EXPECT_EQ(block[13] | block[14] | block[15], 0) << "padding of a grown block is zero";
    MEMfree(block);
}

TEST_F(Scrambler, HeadlessClockStampDependsOnTheVirtualClockAlone) {
    HOSTselectBackend(HostBackend::Headless);
    SCRAMBLEsetStampMode(ScrambleFromClock);
    // The clock is set before the stamp is made, because the stamp is taken from it at that
    // moment. Equal ticks must give equal stamps, so no real time or running counter may enter.
    const auto stampAt = [](uint32_t ticks) {
        HOSTclockSet(ticks);
        SCRAMBLEsetStamp(0);
        return SCRAMBLEstamp();
    };
    EXPECT_EQ(stampAt(500), stampAt(500));
    EXPECT_NE(stampAt(500), stampAt(501));
    HOSTclockSet(0);
}
