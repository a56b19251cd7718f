// The pixel arithmetic every blend kernel shares, per byte (B, G, R and A alike),
// in plain integer code, the plain row and block loops built on it (the
// reference the SIMD loops must equal) and the loop tables. Internal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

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

// A rectangle of rows for a block loop: the first destination and source
// pixels, the pitches in bytes, the width and the height.
struct Block {
    uint32_t* dst;
    const uint32_t* src;
    ptrdiff_t dstPitch, srcPitch;
    int width, height;
};

inline uint32_t* rowAfter(uint32_t* row, ptrdiff_t pitch) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(row) + pitch);
}
inline const uint32_t* rowAfter(const uint32_t* row, ptrdiff_t pitch) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(row) + pitch);
}

// One row: dst[i] from src[i].
using RowFn = void (*)(uint32_t* dst, const uint32_t* src, int count, const RowParams& p);
// A block of rows, top to bottom.
using BlockFn = void (*)(const Block& block, const RowParams& p);

// A block of rows sampled from a source: destination pixel (i, j) from source
// pixel (cols[i], rows[j]); at most SampledRunMax columns.
constexpr int SampledRunMax = 512;
struct SampledBlock {
    uint32_t* dst;  // destination pixel (0, 0)
    ptrdiff_t dstPitch;
    const uint8_t* src;  // source row 0
    ptrdiff_t srcPitch;
    int srcWidth;  // every column lies in 0..srcWidth - 1
    const int32_t* cols;
    int width;
    const int32_t* rows;
    int height;
};
using SampledFn = void (*)(const SampledBlock& block, const RowParams& p);
// One sampled row: dst[i] from row[cols[i]].
using SampledRowFn = void (*)(uint32_t* dst, const uint32_t* row, const int32_t* cols, int count, const RowParams& p);

// The plain loops of one variant: the reference, and the tails and fallbacks
// of the SIMD loops. Each source pixel is read when its turn comes, after the
// pixels before it were written.
template <int Variant>
void rowScalar(uint32_t* dst, const uint32_t* src, int count, const RowParams& p) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s0 = src[i];
        if ((Variant & VarKeyed) && s0 == p.key) continue;
        dst[i] = combine<Variant>(s0, dst[i], p);
    }
}

template <int Variant>
void blockScalar(const Block& b, const RowParams& p) {
    uint32_t* dst = b.dst;
    const uint32_t* src = b.src;
    for (int y = 0; y < b.height; ++y, dst = rowAfter(dst, b.dstPitch), src = rowAfter(src, b.srcPitch))
        rowScalar<Variant>(dst, src, b.width, p);
}

template <int Variant>
void sampledRowScalar(uint32_t* dst, const uint32_t* row, const int32_t* cols, int count, const RowParams& p) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s0 = row[cols[i]];
        if ((Variant & VarKeyed) && s0 == p.key) continue;
        dst[i] = combine<Variant>(s0, dst[i], p);
    }
}

inline const uint32_t* sampledRow(const SampledBlock& b, int j) {
    return reinterpret_cast<const uint32_t*>(b.src + static_cast<ptrdiff_t>(b.rows[j]) * b.srcPitch);
}

template <int Variant>
void sampledScalar(const SampledBlock& b, const RowParams& p) {
    uint32_t* dst = b.dst;
    for (int j = 0; j < b.height; ++j, dst = rowAfter(dst, b.dstPitch))
        sampledRowScalar<Variant>(dst, sampledRow(b, j), b.cols, b.width, p);
}

// The loops of one instruction set, by variant.
struct Loops {
    std::array<BlockFn, VariantCount> blocks;
    std::array<SampledFn, VariantCount> sampled;
};
using AllVariants = std::make_integer_sequence<int, VariantCount>;

// The plain loops (blend_rows_scalar.cpp) and the SIMD ones (blend_rows_sse2.cpp,
// blend_rows_avx2.cpp; all null where their instruction set is not compiled).
extern const std::array<RowFn, VariantCount> RowsScalar;
extern const std::array<SampledRowFn, VariantCount> SampledRowsScalar;
extern const Loops LoopsScalar;
extern const Loops LoopsSse2;
extern const Loops LoopsAvx2;

}  // namespace blend
