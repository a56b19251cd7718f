// The pixel arithmetic every blend kernel shares, per byte (B, G, R and A alike),
// in plain integer code. This is the reference the SIMD loops must equal.
#pragma once

#include <cstdint>

namespace blend {

constexpr int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
constexpr int byteOf(uint32_t p, int i) { return static_cast<int>((p >> (8 * i)) & 0xFFu); }

// Weight in 1/128 units: a = 0 gives 0, a = 255 gives 128, a = 254 gives 127.
constexpr int weight128(int a) { return (a + 1) >> 1; }
// T(c, a): byte c weighted by a (0..255); each term is shifted on its own.
constexpr int term(int c, int a) { return (c * weight128(a)) >> 7; }
// Pixel alpha p under sprite alpha (both 0..255): 255 under 255 gives 254.
constexpr int combinedAlpha(int p, int alpha) {
    const int v = p * (alpha + 1) - 1;
    return (v < 0 ? 0 : v) >> 8;
}

// Everything a row loop needs beyond the two rows.
struct RowParams {
    uint32_t key;        // compared with the whole source pixel
    int32_t alpha;       // sprite alpha 0..255 after set-up
    int32_t toneWeight;  // (tone + 1) >> 1
    int16_t add[4];      // add colour B, G, R, A (signed)
};

// Tone: B, G, R weighted by the tone and offset by the add colour; A offset only.
constexpr uint32_t tonePixel(uint32_t s, const RowParams& p) {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i)
        out |= static_cast<uint32_t>(clampByte(((byteOf(s, i) * p.toneWeight) >> 7) + p.add[i])) << (8 * i);
    return out | static_cast<uint32_t>(clampByte(byteOf(s, 3) + p.add[3])) << 24;
}

constexpr uint32_t blendPixel(uint32_t s, uint32_t d, int a) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= static_cast<uint32_t>(clampByte(term(byteOf(s, i), a) + term(byteOf(d, i), 255 - a))) << (8 * i);
    return out;
}

constexpr uint32_t addPixel(uint32_t s, uint32_t d, int a) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= static_cast<uint32_t>(clampByte(byteOf(d, i) + term(byteOf(s, i), a))) << (8 * i);
    return out;
}

constexpr uint32_t subtractPixel(uint32_t s, uint32_t d, int a) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= static_cast<uint32_t>(clampByte(byteOf(d, i) - term(byteOf(s, i), a))) << (8 * i);
    return out;
}

// The 32 row loops are told apart by these bits.
constexpr int VarKeyed = 1;
constexpr int VarPerPixel = 2;
constexpr int VarModeShift = 2;  // two bits: 0 plain, 1 blend, 2 add, 3 subtract
constexpr int VarToned = 16;
constexpr int VariantCount = 32;

constexpr int variantOf(bool keyed, bool perPixel, int mode, bool toned) {
    return (keyed ? VarKeyed : 0) | (perPixel ? VarPerPixel : 0) | (mode << VarModeShift) |
           (toned ? VarToned : 0);
}

// One pixel by the path table: s0 the stored source pixel, d the destination.
template <int Variant>
constexpr uint32_t combine(uint32_t s0, uint32_t d, const RowParams& p) {
    constexpr bool perPixel = Variant & VarPerPixel;
    constexpr int mode = (Variant >> VarModeShift) & 3;
    const uint32_t s = (Variant & VarToned) ? tonePixel(s0, p) : s0;
    const int sA = static_cast<int>(s >> 24);
    if constexpr (mode == 0) {
        if constexpr (!perPixel) return s;
        else return blendPixel(s, d, sA);
    } else {
        const int a = perPixel ? combinedAlpha(sA, p.alpha) : p.alpha;
        if constexpr (mode == 1) return blendPixel(s, d, a);
        else if constexpr (mode == 2) return addPixel(s, d, a);
        else return subtractPixel(s, d, a);
    }
}

using RowFn = void (*)(uint32_t* dst, const uint32_t* src, int count, const RowParams& p);

// The plain row loop of one variant; also the tail of the SIMD loops.
template <int Variant>
void rowScalar(uint32_t* dst, const uint32_t* src, int count, const RowParams& p) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s0 = src[i];
        if ((Variant & VarKeyed) && s0 == p.key) continue;
        dst[i] = combine<Variant>(s0, dst[i], p);
    }
}

// Expands F(v) for every variant v, to fill the per-instruction-set tables.
#define BLEND_EACH_VARIANT(F)                                                                  \
    F(0) F(1) F(2) F(3) F(4) F(5) F(6) F(7) F(8) F(9) F(10) F(11) F(12) F(13) F(14) F(15) F(16) \
        F(17) F(18) F(19) F(20) F(21) F(22) F(23) F(24) F(25) F(26) F(27) F(28) F(29) F(30) F(31)

// Row loops per variant for each instruction set (blend_rows_*.cpp).
extern const RowFn RowsScalar[VariantCount];
extern const RowFn RowsSse2[VariantCount];  // null entries where not compiled
extern const RowFn RowsAvx2[VariantCount];

}  // namespace blend
