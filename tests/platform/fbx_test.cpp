// FBX decoding: the documented example, every code form at its bounds, the
// block rules, malformed containers refused within their buffers, and round
// trips through the support encoder.
#include "platform/fbx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fbx_encoder.h"
#include "fixtures.h"
#include "host/bytes.h"

namespace {
// GCC 12 at -O3 reports a false -Warray-bounds and -Wstringop-overread
// inside libstdc++'s vector::insert of a range into the short vectors these
// helpers build.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// A tiny assembler of FBX operations, independent of the support encoder.
struct Op {
    // The two-bit value that goes into the control byte. 0 is a literal, 1 a run and 2 a match. 3
    // is shared by four forms, told apart by the top two bits of the first operand byte: 00 long
    // run, 01 long match, 10 no-operation, 11 end marker.
    int code;
    std::vector<uint8_t> operands;
    // Tells assemble to start a new control byte after this operation, even if slots of the
    // current one are still free.
    bool end = false;
};
Op lit(uint8_t b) { return {0, {b}}; }
Op run(const std::vector<uint8_t>& bytes) {
    // The operand stores length - 2, so a run holds 2 to 257 bytes: "ab" gives 0 and 257 bytes
    // give 255. A shorter run would wrap around in the cast.
    Op op{1, {static_cast<uint8_t>(bytes.size() - 2)}};
    op.operands.insert(op.operands.end(), bytes.begin(), bytes.end());
    return op;
}
Op longRun(const std::vector<uint8_t>& bytes) {
    // The length is stored less 258 in 14 bits, high byte first. 258 bytes give 00 00, and the
    // longest form, 16641 bytes, gives 16383, or 3F FF. One byte more would set bit 6 of the first
    // operand and turn the operation into a long match.
    const size_t v = bytes.size() - 258;
    Op op{3, {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v & 255)}};
    op.operands.insert(op.operands.end(), bytes.begin(), bytes.end());
    return op;
}
Op match(unsigned length, unsigned distance) {
    // The low five bits hold length - 4 (4 to 35) and the upper eleven distance - 1 (1 to 2048).
    // Length 6 at distance 3 is (2 << 5) | 2 = 0x0042; length 35 at distance 2048 fills the word
    // to 0xFFFF.
    const unsigned w = ((distance - 1) << 5) | (length - 4);
    return {2, {static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)}};
}
Op longMatch(unsigned length, unsigned distance) {
    // length - 36 needs eleven bits for 36 to 2083. Its upper six go beside the 0x40 tag and its
    // lower five share the word with the distance. For 2083 at distance 2048 the bytes are 7F FF
    // FF.
    const unsigned v = length - 36;
    const unsigned w = ((distance - 1) << 5) | (v & 31);
    return {3, {static_cast<uint8_t>(0x40 | (v >> 5)), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)}};
}
Op noOp() { return {3, {0x80}}; }
// The low six bits count the bytes that follow the marker and are to be passed over, so skip must
// stay within 0 to 63; end(5) is C5 and five filler bytes.
Op end(uint8_t skip = 0) {
    Op op{3, {static_cast<uint8_t>(0xC0 | skip)}, true};
    op.operands.insert(op.operands.end(), skip, uint8_t{0xEE});
    return op;
}

// Packs four codes to a control byte, lowest bits first, with the operands of those operations
// right behind it. A run of "abc", a match of 6 at 3 and an end marker give 1 | 2 << 2 | 3 << 4 =
// 0x39. The second end marker then opens a control byte of its own, 03.
std::vector<uint8_t> assemble(const std::vector<Op>& ops) {
    std::vector<uint8_t> out;
    size_t control = 0;
    int slot = 0;
    for (const Op& op : ops) {
        if (slot == 0) {
            // The position is kept as an index because later inserts may move the vector's
            // storage. The byte is pushed as 0 and gets its codes as the next operations arrive.
            control = out.size();
            out.push_back(0);
        }
        out[control] = static_cast<uint8_t>(out[control] | (op.code << (2 * slot)));
        out.insert(out.end(), op.operands.begin(), op.operands.end());
        slot = op.end ? 0 : (slot + 1) % 4;
    }
    return out;
}

std::vector<uint8_t> container(uint32_t unpacked, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes = {'F', 'B', 'X', 0x01, 'p', 'n', 'g', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The unpacked size sits at offset 12, the last four bytes of the 16-byte header. It is given
    // separately from the body, so a test can let the two disagree.
    storeU32(bytes.data() + 12, unpacked);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

// Decodes into a buffer of exactly the unpacked size, so that any write past
// it is caught by the address sanitizer.
bool decode(const std::vector<uint8_t>& data, std::vector<uint8_t>& out) {
    // A header that FBXgetSize answers with 0 leaves the output empty, and the result then rests
    // on FBXdecode alone.
    out.assign(FBXgetSize(data), 0);
    return FBXdecode(out, data) == 1;
}

// Cycles through the bytes until n are made, cutting the last round short if needed. This is what
// a match longer than its distance yields, since it goes on reading bytes it has itself just
// written.
std::vector<uint8_t> repeat(const std::vector<uint8_t>& bytes, size_t n) {
    std::vector<uint8_t> out;
    while (out.size() < n) out.push_back(bytes[out.size() % bytes.size()]);
    return out;
}
}  // namespace

TEST(Fbx, DocumentedExampleDecodesAndIsWhatTheEncoderWrites) {
    // Control 39 announces a run, a match and an end marker: 01 61 62 63 is "abc", 00 42 copies 6
    // bytes from 3 back, C0 ends. Control 03 then brings the second end marker, C0.
    const std::vector<uint8_t> body = {0x39, 0x01, 0x61, 0x62, 0x63, 0x00, 0x42, 0xC0, 0x03, 0xC0};
    std::vector<uint8_t> out;
    ASSERT_TRUE(decode(container(9, body), out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "abcabcabc");
    const std::vector<uint8_t> encoded = FBXencode(bytesOf("abcabcabc"), "png");
    // The comparison starts behind the 16-byte header, so it pins the encoder's choice of
    // operations and not just that its output decodes.
    EXPECT_EQ(std::vector<uint8_t>(encoded.begin() + 16, encoded.end()), body);
    EXPECT_EQ(std::string(encoded.begin() + 4, encoded.begin() + 7), "png");
}

TEST(Fbx, EveryCodeFormAtItsBounds) {
    // 2048 bytes is the greatest distance a match can express, so a match at that distance after
    // this history starts at the first output byte.
    const std::vector<uint8_t> history = patternBytes(2048, 7);
    const std::vector<uint8_t> big = patternBytes(16641, 9);
    auto plus = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<Op> ops;
        std::vector<uint8_t> expected;
    };
    // The expected bytes are built without the decoder. Overlapping matches are the less obvious
    // cases: one 'x' and a match of 10 at distance 1 give eleven, because each copied byte is the
    // source of the next.
    const Case cases[] = {
        {"single literal", {lit('x'), end(), end()}, bytesOf("x")},
        {"shortest run", {run(bytesOf("ab")), end(), end()}, bytesOf("ab")},
        {"longest run", {run(patternBytes(257, 3)), end(), end()}, patternBytes(257, 3)},
        {"shortest long run", {longRun(patternBytes(258, 4)), end(), end()}, patternBytes(258, 4)},
        {"longest long run", {longRun(big), end(), end()}, big},
        {"shortest match", {lit('x'), match(4, 1), end(), end()}, bytesOf("xxxxx")},
        {"length 10 at distance 1", {lit('x'), match(10, 1), end(), end()}, std::vector<uint8_t>(11, 'x')},
        {"longest match from farthest back",
         {longRun(history), match(35, 2048), end(), end()},
         plus(history, std::vector<uint8_t>(history.begin(), history.begin() + 35))},
        {"shortest long match", {run(bytesOf("ab")), longMatch(36, 2), end(), end()}, repeat(bytesOf("ab"), 38)},
        {"longest long match from farthest back",
         {longRun(history), longMatch(2083, 2048), end(), end()},
         plus(history, repeat(history, 2083))},
        {"no-operation between end markers", {lit('x'), end(), noOp(), end()}, bytesOf("x")},
        {"no-operation between literals", {lit('x'), noOp(), lit('y'), end(), end()}, bytesOf("xy")},
        {"end markers skip bytes", {lit('x'), end(5), end(63)}, bytesOf("x")},
        {"literal between end markers", {lit('x'), end(), lit('y'), end(), end()}, bytesOf("xy")},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> body = assemble(c.ops);
        // The 64 spare bytes leave room for a decoder that makes too much, so the surplus would
        // show up in the returned count.
        std::vector<uint8_t> out(c.expected.size() + 64, 0);
        uint32_t consumed = 0;
        // Starts as a fault, so the check below passes only if the decoder itself writes 0.
        int32_t fault = 1;
        const uint32_t made = FBXdecodeBlock(out, 0, body, &consumed, &fault);
        EXPECT_EQ(fault, 0) << c.what;
        EXPECT_EQ(consumed, body.size()) << c.what << ": the block ends right after its second end marker";
        // Must stop the test on a mismatch, because the comparison below walks expected.size()
        // bytes of the output.
        ASSERT_EQ(made, c.expected.size()) << c.what;
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), out.begin())) << c.what;
    }
}

TEST(Fbx, BlocksFollowOneAnotherWhileTheOutputIsShort) {
    struct Case {
        const char* what;
        std::vector<std::vector<Op>> blocks;
        std::string expected;
    };
    // In the first case the second block holds nothing but a match of 8 at distance 4, so its
    // source "abcd" has to come from the block before. The others show that a block which produces
    // nothing does not end decoding while output is still owed.
    const Case cases[] = {
        {"matches reach back across blocks", {{run(bytesOf("abcd")), end(), end()}, {match(8, 4), end(), end()}},
         "abcdabcdabcd"},
        {"an empty block between producing blocks",
         {{run(bytesOf("abc")), end(), end()}, {end(), end()}, {match(6, 3), end(), end()}}, "abcabcabc"},
        {"empty blocks with skips and no-operations first",
         {{end(4), noOp(), end()}, {end(), end(2)}, {lit('z'), end(), end()}}, "z"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> body;
        for (const auto& block : c.blocks) {
            // Each block is assembled on its own, so it begins with a fresh control byte instead
            // of using up slots left over from the one before.
            const std::vector<uint8_t> bytes = assemble(block);
            body.insert(body.end(), bytes.begin(), bytes.end());
        }
        std::vector<uint8_t> out;
        ASSERT_TRUE(decode(container(static_cast<uint32_t>(c.expected.size()), body), out)) << c.what;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected) << c.what;
    }
}

TEST(Fbx, MalformedContainersAreRefusedInsideTheirBuffers) {
    const std::vector<uint8_t> example = {0x39, 0x01, 0x61, 0x62, 0x63, 0x00, 0x42, 0xC0, 0x03, 0xC0};
    struct Case {
        const char* what;
        uint32_t unpacked;
        std::vector<uint8_t> body;
    };
    // The hand-written bodies: 01 20 announces a run of 0x20 + 2 = 34 bytes with two present. In
    // 0C the first slot is the literal 'x' and the second an end marker, whose C5 skips five bytes
    // where one is left. The six-byte cut of the example ends between the two bytes of its match.
    const Case cases[] = {
        {"match before the first byte", 4, assemble({match(4, 1), end(), end()})},
        {"match reaching before the start", 6, assemble({lit('a'), match(5, 2), end(), end()})},
        {"more output than the header says", 3, example},
        {"input cut inside an operation", 9, std::vector<uint8_t>(example.begin(), example.begin() + 6)},
        {"run longer than the input", 34, std::vector<uint8_t>{0x01, 0x20, 'a', 'b'}},
        {"block without end markers", 3, assemble({run(bytesOf("abc"))})},
        {"only empty blocks, then no input", 5, assemble({end(), end(), end(), end()})},
        {"end marker skipping past the input", 1, std::vector<uint8_t>{0x0C, 'x', 0xC5, 0x00}},
        {"no input at all", 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_FALSE(decode(container(c.unpacked, c.body), out)) << c.what;
    }
}

TEST(Fbx, HeaderAndOutputCapacityAreChecked) {
    const std::vector<uint8_t> good = FBXencode(bytesOf("abcabcabc"), "txt");
    EXPECT_EQ(FBXgetSize(good), 9u);
    EXPECT_EQ(FBXgetSize(std::span<const uint8_t>(good.data(), 15)), 0u) << "the header needs 16 bytes";
    std::vector<uint8_t> wrong = good;
    wrong[3] = 0x02;
    EXPECT_EQ(FBXgetSize(wrong), 0u);
    std::vector<uint8_t> out(9);
    EXPECT_EQ(FBXdecode(out, wrong), 0);
    // One byte less than the nine unpacked: the capacity is checked against the header's size.
    std::vector<uint8_t> small(8);
    EXPECT_EQ(FBXdecode(small, good), 0);
    EXPECT_EQ(FBXdecode(out, good), 1);
    // FBXgetSize also answers 0 for a header it refuses, so a real size of 0 can be told from a
    // bad container by FBXdecode's result, which is 1 here.
    std::vector<uint8_t> empty = container(0, {});
    EXPECT_EQ(FBXdecode(std::span<uint8_t>(), empty), 1) << "an unpacked size of 0 produces nothing";
}

TEST(Fbx, EncoderRoundTrips) {
    struct Case {
        const char* what;
        std::vector<uint8_t> plain;
        FbxEncodeOptions options;
    };
    std::vector<uint8_t> text;
    // The lines repeat after 37, or 767 bytes. That is within the 2048 bytes a match can reach
    // back, which the size check at the end of the test relies on.
    for (int i = 0; i < 400; ++i) {
        const std::string line = "line " + std::to_string(i % 37) + " of the story\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    // 40000 bytes without matches exceed the longest run of 16641, so the last case needs at least
    // three runs.
    const Case cases[] = {
        {"empty", {}, {}},
        {"text", text, {}},
        {"zeros", std::vector<uint8_t>(100000, 0), {}},
        {"noise", patternBytes(5000, 1), {}},
        {"small blocks with no-ops and skips", text, {.blockOutput = 500, .noOpBetweenEnds = true, .endSkip = 7}},
        {"literals only, runs split", patternBytes(40000, 2), {.matches = false}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> packed = FBXencode(c.plain, "dat", c.options);
        std::vector<uint8_t> out;
        ASSERT_TRUE(decode(packed, out)) << c.what;
        EXPECT_EQ(out, c.plain) << c.what;
    }
    EXPECT_LT(FBXencode(text, "txt").size(), text.size() / 4) << "repeated text should pack";
}
