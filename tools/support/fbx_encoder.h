// FBX encoder for the packer and the tests: greedy longest matches found
// through 4-byte hash chains, emitting every code form of the container
// (single literal, literal runs, short and long matches, no-operation and end
// markers with skipped bytes).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct FbxEncodeOptions {
    uint32_t blockOutput = 0;   // start a new block after this many output bytes (0: one block)
    bool noOpBetweenEnds = false;  // put a no-operation selector between a block's two end markers
    uint8_t endSkip = 0;        // bytes (0..63) each end marker skips
    bool matches = true;        // false: literals only
};

// Packs `plain` into a whole container whose header records the extension
// `ext` (its first three characters, padded with NUL).
std::vector<uint8_t> FBXencode(std::span<const uint8_t> plain, std::string_view ext,
                               const FbxEncodeOptions& options = {});
