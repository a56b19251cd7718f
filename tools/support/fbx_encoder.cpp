// Greedy FBX encoding. Operations are queued with their 2-bit codes and
// flushed four to a control byte; an end marker closes its control byte.
#include "fbx_encoder.h"

#include <algorithm>
#include <array>

#include "host/bytes.h"

namespace {
// The limits follow from the bit fields in match and literals. Distance less 1 has 11 bits, so
// 2048 is the most; a short length less 4 has 5 bits, so 35; a long length less 36 has 11 bits, so
// 2083.
constexpr size_t MaxDistance = 2048;
constexpr size_t MinMatch = 4;
constexpr size_t MaxShortMatch = 35;
constexpr size_t MaxLongMatch = 2083;
// 16641 - 258 is 0x3FFF, so a long run's first byte stays below 0x40, where the long matches'
// selectors begin.
constexpr size_t MaxRun = 16641;
// Bounds the search time for repetitive input; a longer match further down the chain may be
// missed.
constexpr size_t ChainDepth = 64;
constexpr size_t HashBits = 15;

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    // Queues one operation: its code and its operand bytes.
    void op(int code, std::span<const uint8_t> operands) {
        // The control byte is reserved ahead of its operands and filled from the low bits up:
        // codes 1, 2, 0, 3 give 0xC9.
        if (slot_ == 0) {
            control_ = out_.size();
            out_.push_back(0);
        }
        out_[control_] = static_cast<uint8_t>(out_[control_] | (code << (2 * slot_)));
        out_.insert(out_.end(), operands.begin(), operands.end());
        slot_ = (slot_ + 1) % 4;
    }
    // A skip of 5 writes selector 0xC5 and five zero bytes.
    void endMarker(uint8_t skip) {
        const uint8_t selector = static_cast<uint8_t>(0xC0 | (skip & 63));
        op(3, std::span<const uint8_t>(&selector, 1));
        out_.insert(out_.end(), skip & 63u, uint8_t{0});
        slot_ = 0;  // the rest of the control byte is dropped
    }
    // Writes nothing for n = 0. A run of 16642 bytes becomes one of 16641 and a single literal.
    void literals(const uint8_t* p, size_t n) {
        while (n > 0) {
            const size_t take = std::min(n, MaxRun);
            std::vector<uint8_t> operands;
            if (take == 1) {
                op(0, std::span<const uint8_t>(p, 1));
            } else if (take <= 257) {
                operands.push_back(static_cast<uint8_t>(take - 2));
                operands.insert(operands.end(), p, p + take);
                op(1, operands);
            } else {
                const size_t v = take - 258;
                operands.push_back(static_cast<uint8_t>(v >> 8));
                operands.push_back(static_cast<uint8_t>(v & 255));
                operands.insert(operands.end(), p, p + take);
                op(3, operands);
            }
            p += take;
            n -= take;
        }
    }
    // Needs a length of 4 to 2083 and a distance of 1 to 2048. Length 10 at distance 100 gives 99
    // << 5 | 6, bytes 0C 66; length 100 gives v = 64 and bytes 42 0C 60.
    void match(size_t length, size_t distance) {
        const auto d = static_cast<unsigned>(distance - 1) << 5;
        if (length <= MaxShortMatch) {
            const unsigned w = d | static_cast<unsigned>(length - MinMatch);
            const uint8_t operands[2] = {static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)};
            op(2, operands);
        } else {
            const size_t v = length - 36;
            const unsigned w = d | static_cast<unsigned>(v & 31);
            const uint8_t operands[3] = {static_cast<uint8_t>(0x40 | (v >> 5)), static_cast<uint8_t>(w >> 8),
                                         static_cast<uint8_t>(w)};
            op(3, operands);
        }
    }
    void noOp() {
        const uint8_t selector = 0x80;
        op(3, std::span<const uint8_t>(&selector, 1));
    }

private:
    std::vector<uint8_t>& out_;
    // An index, not a pointer, since out_ may reallocate as it grows.
    size_t control_ = 0;
    int slot_ = 0;
};

// Reads four bytes, so the caller must check that they exist; the top 15 bits of the product index
// head.
uint32_t hash4(const uint8_t* p) { return (loadU32(p) * 2654435761u) >> (32 - HashBits); }
}  // namespace

std::vector<uint8_t> FBXencode(std::span<const uint8_t> plain, std::string_view ext,
                               const FbxEncodeOptions& options) {
    std::vector<uint8_t> out(16, 0);
    out[0] = 'F';
    out[1] = 'B';
    out[2] = 'X';
    out[3] = 0x01;
    for (size_t i = 0; i < 3 && i < ext.size(); ++i) out[4 + i] = static_cast<uint8_t>(ext[i]);
    storeU32(out.data() + 12, static_cast<uint32_t>(plain.size()));

    // head holds the newest position for each hash, and previous links it to the one before; -1
    // ends a chain.
    std::vector<int64_t> head(size_t{1} << HashBits, -1);
    std::vector<int64_t> previous(plain.size(), -1);
    auto insert = [&](size_t pos) {
        if (pos + MinMatch > plain.size()) return;
        const uint32_t h = hash4(plain.data() + pos);
        previous[pos] = head[h];
        head[h] = static_cast<int64_t>(pos);
    };

    Writer writer(out);
    size_t pos = 0;
    size_t blockStart = 0;
    size_t pending = 0;  // start of literals not yet written
    // Flushes the waiting literals first, as they belong to this block.
    auto endBlock = [&]() {
        writer.literals(plain.data() + pending, pos - pending);
        pending = pos;
        writer.endMarker(options.endSkip);
        if (options.noOpBetweenEnds) writer.noOp();
        writer.endMarker(options.endSkip);
        blockStart = pos;
    };
    while (pos < plain.size()) {
        size_t bestLength = 0, bestDistance = 0;
        if (options.matches && pos + MinMatch <= plain.size()) {
            int64_t candidate = head[hash4(plain.data() + pos)];
            const size_t limit = std::min(MaxLongMatch, plain.size() - pos);
            for (size_t depth = 0; candidate >= 0 && depth < ChainDepth; ++depth) {
                const auto c = static_cast<size_t>(candidate);
                // Chains run from newest to oldest, so the distances only grow from here.
                if (pos - c > MaxDistance) break;
                // The match may run past pos into its own output: eight equal bytes become one
                // literal and a match of length 7 at distance 1.
                size_t length = 0;
                while (length < limit && plain[c + length] == plain[pos + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = pos - c;
                }
                candidate = previous[c];
            }
        }
        // Different bytes can share a hash, so a candidate may match for fewer than four bytes.
        if (bestLength >= MinMatch) {
            writer.literals(plain.data() + pending, pos - pending);
            writer.match(bestLength, bestDistance);
            // Covered positions are indexed too, so later matches can start inside this one.
            for (size_t i = 0; i < bestLength; ++i) insert(pos + i);
            pos += bestLength;
            pending = pos;
        } else {
            insert(pos);
            ++pos;
        }
        // Checked between operations, so a match is not split and a block can exceed blockOutput.
        // The chains are kept, so matches can reach back into earlier blocks.
        if (options.blockOutput != 0 && pos - blockStart >= options.blockOutput && pos < plain.size()) endBlock();
    }
    // Closes the last block, and for empty input writes the only one.
    endBlock();
    return out;
}
