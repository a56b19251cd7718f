// Little-endian loads and stores on byte buffers. Every record a file stores
// is read and written field by field through these, never by copying structs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline uint16_t loadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t loadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int16_t loadI16(const uint8_t* p) { return static_cast<int16_t>(loadU16(p)); }
inline int32_t loadI32(const uint8_t* p) { return static_cast<int32_t>(loadU32(p)); }

inline void storeU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void storeU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void storeI32(uint8_t* p, int32_t v) { storeU32(p, static_cast<uint32_t>(v)); }

// Bounds-checked reads: false (and the output untouched) when the field
// [offset, offset + width) does not lie inside the span.
inline bool readU16At(std::span<const uint8_t> bytes, size_t offset, uint16_t& out) {
    if (offset > bytes.size() || bytes.size() - offset < 2) return false;
    out = loadU16(bytes.data() + offset);
    return true;
}
inline bool readU32At(std::span<const uint8_t> bytes, size_t offset, uint32_t& out) {
    if (offset > bytes.size() || bytes.size() - offset < 4) return false;
    out = loadU32(bytes.data() + offset);
    return true;
}
