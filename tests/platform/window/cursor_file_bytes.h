// Small cursor files made at test time: a cursor directory with one bitmap
// image, and a RIFF animation of such cursors with rates and a sequence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cursorbytes {

inline void u16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void u32(std::vector<uint8_t>& b, uint32_t v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}
// GCC 12 at -O2 reports a false -Wstringop-overflow inside libstdc++'s
// vector::insert of these four bytes into an empty vector.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
inline void tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

// A 32-bit cursor of w x h pixels of one colour (alpha included), hot spot
// (hx, hy); with alpha 0 everywhere the mask decides (`maskBits` set = clear).
inline std::vector<uint8_t> cur32(int w, int h, uint32_t argb, int hx, int hy, uint8_t maskBits = 0) {
    std::vector<uint8_t> image;
    u32(image, 40);
    u32(image, static_cast<uint32_t>(w));
    u32(image, static_cast<uint32_t>(h * 2));
    u16(image, 1);
    u16(image, 32);
    for (int i = 0; i < 6; ++i) u32(image, 0);
    for (int i = 0; i < w * h; ++i) u32(image, argb);
    const int maskStride = ((w + 31) / 32) * 4;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < maskStride; ++i) image.push_back(maskBits);
    std::vector<uint8_t> file;
    u16(file, 0);
    u16(file, 2);
    u16(file, 1);
    file.push_back(static_cast<uint8_t>(w));
    file.push_back(static_cast<uint8_t>(h));
    file.push_back(0);
    file.push_back(0);
    u16(file, static_cast<uint32_t>(hx));
    u16(file, static_cast<uint32_t>(hy));
    u32(file, static_cast<uint32_t>(image.size()));
    u32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

inline void chunk(std::vector<uint8_t>& b, const char* t, const std::vector<uint8_t>& body) {
    tag(b, t);
    u32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}

// An animation of the frames; `rates` and `sequence` empty leave those chunks out.
inline std::vector<uint8_t> ani(const std::vector<std::vector<uint8_t>>& frames, uint32_t steps, uint32_t defaultRate,
                                const std::vector<uint32_t>& rates, const std::vector<uint32_t>& sequence) {
    std::vector<uint8_t> header;
    u32(header, 36);
    u32(header, static_cast<uint32_t>(frames.size()));
    u32(header, steps);
    for (int i = 0; i < 4; ++i) u32(header, 0);
    u32(header, defaultRate);
    u32(header, sequence.empty() ? 1 : 3);
    std::vector<uint8_t> body;
    tag(body, "ACON");
    chunk(body, "anih", header);
    if (!rates.empty()) {
        std::vector<uint8_t> r;
        for (uint32_t v : rates) u32(r, v);
        chunk(body, "rate", r);
    }
    if (!sequence.empty()) {
        std::vector<uint8_t> s;
        for (uint32_t v : sequence) u32(s, v);
        chunk(body, "seq ", s);
    }
    std::vector<uint8_t> list;
    tag(list, "fram");
    for (const auto& f : frames) chunk(list, "icon", f);
    chunk(body, "LIST", list);
    std::vector<uint8_t> file;
    tag(file, "RIFF");
    u32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace cursorbytes
