// The frame every effect kernel is written on, over the plain-buffer record:
// the clip prologue, pixel access, the blend settings read once per call, the
// draw-record blend in its plain and weighted forms (one of 32 variants,
// chosen once per call, outside the pixel loops) and the argument blend with
// the call's weight arrays. Plain integer code, the reference of any fast
// path; rows of the plain form run the generic blend's loops of the selected
// instruction set. Internal to kernels/.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "kernels/blend_setup.h"

namespace fx {

using blend::Rect64;
using blend::RowParams;

// The clip prologue: the destination takes the source's size at dstRect's
// left and top, then srcClip (moving the destination), dstClip (moving the
// source) and each plane's bounds cut them. False when nothing is left.
inline bool clipPrologue(const BlitInfo& info, Rect64& src, Rect64& dst) { return blend::clipUnscaled(info, src, dst); }

// Pixel (x, y) of a plane that has pixels.
inline uint32_t* pixelAt(const BlitPlane& p, int64_t x, int64_t y) { return blend::pixelAt(p, x, y); }
// Whether (x, y) lies on the plane's pixels.
inline bool inside(const BlitPlane& p, int64_t x, int64_t y) {
    return p.pixels && x >= 0 && y >= 0 && x < p.width && y < p.height;
}

// The blend settings of the draw record, read once per call: the variant
// (keyed, source alpha used, alpha mode, toned) and what its pixels need
// (key, alpha, tone factor, add colour).
using BlendSettings = blend::DrawSetup;
inline BlendSettings settingsOf(const BlitInfo& info) { return blend::setupFrom(info); }

// Runs body.template operator()<Variant>() for one of the 32 variants, so a
// kernel's pixel loop is compiled once per variant and chosen once per call.
template <class Body, int... V>
inline void withVariantOf(int variant, Body& body, std::integer_sequence<int, V...>) {
    (void)((variant == V ? (body.template operator()<V>(), true) : false) || ...);
}
template <class Body>
inline void withVariant(int variant, Body&& body) {
    withVariantOf(variant, body, blend::AllVariants{});
}

// The draw-record blend, plain form, of the stored source pixel s0 onto d: a
// source pixel equal to the key leaves d alone; then tone, coverage from the
// alpha (the pixel's, the sprite's or both) and blend, add or subtract.
template <int Variant>
inline void plainPixel(uint32_t& d, uint32_t s0, const RowParams& p) {
    if ((Variant & blend::VarKeyed) && s0 == p.key) return;
    d = blend::combine<Variant>(s0, d, p);
}

// A row of the plain form: dst[i] from src[i], on the selected loops.
inline void plainRow(uint32_t* dst, const uint32_t* src, int count, const BlendSettings& s) {
    const blend::Block row{dst, src, 0, 0, count, 1};
    blend::activeLoops().blocks[static_cast<size_t>(s.variant)](row, s.params);
}

// (a * b - 1) >> 8 with a product below 1 giving 0.
constexpr int scaleDown(int a, int b) {
    const int v = a * b - 1;
    return v < 0 ? 0 : v >> 8;
}

// The coverage of the weighted form from a kernel's own weight w (0..255):
// w under the source pixel's alpha when that is used, then under the
// sprite's alpha (255 in the plain mode), so it never exceeds 254.
constexpr int weightedCoverage(int w, int sourceAlpha, bool useSourceAlpha, int alpha) {
    const int k = useSourceAlpha ? scaleDown(sourceAlpha, w) : w;
    return scaleDown(k, alpha + 1);
}

// The draw-record blend, weighted form: as plainPixel, with the coverage
// taken from the kernel's weight w; the plain mode blends like mode 1.
template <int Variant>
inline void weightedPixel(uint32_t& d, uint32_t s0, int w, const RowParams& p) {
    constexpr int mode = (Variant >> blend::VarModeShift) & 3;
    if ((Variant & blend::VarKeyed) && s0 == p.key) return;
    const uint32_t s = (Variant & blend::VarToned) ? blend::tonePixel(s0, p) : s0;
    const int k = weightedCoverage(w, static_cast<int>(s >> 24), Variant & blend::VarPerPixel, p.alpha);
    if constexpr (mode <= 1) d = blend::blendPixel(s, d, k);
    else if constexpr (mode == 2) d = blend::addPixel(s, d, k);
    else d = blend::subtractPixel(s, d, k);
}

// The argument blend's factors: per lane, the low 16 bits of each weight
// plus one, halved arithmetically (255 gives 128, 0 gives 0, and the negated
// alpha the compositor passes for subtraction gives a negative factor), and
// the add colour's low 16 bits.
struct ArgumentWeights {
    std::array<int16_t, 4> src, dst, add;
};

constexpr int16_t argumentFactor(uint32_t weight) {
    return static_cast<int16_t>(static_cast<int16_t>(static_cast<uint16_t>(weight) + 1u) >> 1);
}

constexpr ArgumentWeights argumentWeightsOf(const BlitInfo& info) {
    ArgumentWeights w{};
    for (size_t i = 0; i < 4; ++i) {
        w.src[i] = argumentFactor(info.srcWeights[i]);
        w.dst[i] = argumentFactor(info.dstWeights[i]);
        w.add[i] = static_cast<int16_t>(info.addColour[i] & 0xFFFFu);
    }
    return w;
}

constexpr int saturate16(int v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : v); }
// A byte times a factor in a 16-bit lane (the low 16 bits of the product),
// shifted right arithmetically by 7.
constexpr int argumentTerm(int c, int16_t factor) {
    return static_cast<int16_t>(static_cast<uint16_t>(c * factor)) >> 7;
}

// The argument blend of colour c over d: per lane the two weighted terms and
// then the add colour summed with signed 16-bit saturation, then clamped to
// 0..255; the alpha lane alike.
constexpr uint32_t argumentBlend(uint32_t c, uint32_t d, const ArgumentWeights& w) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const int terms = saturate16(argumentTerm(blend::byteOf(c, i), w.src[static_cast<size_t>(i)]) +
                                     argumentTerm(blend::byteOf(d, i), w.dst[static_cast<size_t>(i)]));
        out |= static_cast<uint32_t>(blend::clampByte(saturate16(terms + w.add[static_cast<size_t>(i)]))) << (8 * i);
    }
    return out;
}

}  // namespace fx
