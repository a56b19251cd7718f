// Builds small WAV (RIFF) file images for the sound layer's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wav {

// Assembles WAV images in memory from the bottom up: integers are appended low byte first, chunks
// wrap a body with its id and size, and the outer RIFF chunk wraps the rest. A chunk's size can be
// overridden, which lets the tests build damaged files with the same helpers.
inline void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One chunk: id, size (the body's unless given) and body.
inline std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& body, int64_t size = -1) {
    // Copies exactly four characters, so shorter ids must be padded with spaces, as in "fmt ".
    std::vector<uint8_t> out(id, id + 4);
    // The 64-bit parameter keeps -1 apart from every 32-bit size, so even 0xFFFFFFF0 can be
    // written. No padding byte follows an odd body.
    put32(out, size < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(size));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The 16 plain bytes of a fmt chunk's data.
inline std::vector<uint8_t> fmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::vector<uint8_t> out;
    // Bytes per frame over all channels: 6 channels of 16 bits give 12.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    put16(out, tag);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * align);
    put16(out, align);
    put16(out, bits);
    return out;
}

inline std::vector<uint8_t> riff(const std::vector<std::vector<uint8_t>>& chunks) {
    // The form type counts towards the RIFF size, and the first inner chunk starts at offset 12.
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return chunk("RIFF", body);
}

// A plain PCM file with a 16-byte fmt chunk.
inline std::vector<uint8_t> pcm(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data) {
    return riff({chunk("fmt ", fmtBody(1, channels, rate, bits)), chunk("data", data)});
}

inline std::vector<uint8_t> samples16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out(samples.size() * 2);
    // Copies in host byte order, which matches the file format on a little-endian machine.
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

inline void write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wav
