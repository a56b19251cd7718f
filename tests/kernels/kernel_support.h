// Small helpers for the kernel tests, which run on plain buffers: a pixel
// buffer with an optional padded pitch, the record of one kernel call, and the
// instruction sets this processor runs.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "kernels/blend.h"
#include "kernels/blit_info.h"
#include "kernels/cpu_simd.h"

namespace kt {

// w x h pixels, each row padded by pad pixels (which the kernels must not touch).
struct Plane {
    int w, h, pitch;
    std::vector<uint32_t> pixels;
    Plane(int width, int height, uint32_t fill = 0, int pad = 0)
        : w(width), h(height), pitch(width + pad), pixels(static_cast<size_t>(width + pad) * height, fill) {}
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * pitch + x]; }
    BlitPlane view() { return BlitPlane{reinterpret_cast<uint8_t*>(pixels.data()), pitch * 4, w, h}; }
    // The pixels row by row, padding left out.
    std::vector<uint32_t> dump() const {
        std::vector<uint32_t> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(pixels[static_cast<size_t>(y) * pitch + x]);
        return out;
    }
};

constexpr bool IgnoreAlpha = true;  // drawFlags bit 1 set
constexpr bool UseAlpha = false;    // bit 1 clear: per-pixel alpha

inline BlitDraw drawOf(int alphaMode, int alpha, int tone, bool ignorePixelAlpha) {
    return BlitDraw{alpha, tone, alphaMode, ignorePixelAlpha};
}

// One kernel call: dst and src are planes (possibly the same), clips optional.
inline BlitInfo call(BlitDraw draw, BlitPlane dst, BlitRect dstRect, const BlitRect* dstClip, BlitPlane src,
                     BlitRect srcRect, const BlitRect* srcClip, std::array<uint32_t, 4> add = {},
                     uint32_t key = BlitNoKey) {
    BlitInfo info{};
    info.dst = dst;
    info.src = src;
    info.dstRect = dstRect;
    info.srcRect = srcRect;
    if (dstClip) info.dstClip = *dstClip, info.hasDstClip = true;
    if (srcClip) info.srcClip = *srcClip, info.hasSrcClip = true;
    info.addColour = add;
    info.colourKey = key;
    info.draw = draw;
    return info;
}

// Every instruction set this processor runs, the reference first.
inline std::vector<KernelIsa> availableIsas() {
    std::vector<KernelIsa> out{KernelIsa::Reference};
    for (KernelIsa isa : {KernelIsa::Sse2, KernelIsa::Avx2})
        if (BLTsetIsa(isa)) out.push_back(isa);
    BLTsetIsa(BLTbestIsa());
    return out;
}
inline const char* isaName(KernelIsa isa) {
    return isa == KernelIsa::Reference ? "reference" : isa == KernelIsa::Sse2 ? "sse2" : "avx2";
}

// Leaves the best loops selected after each test.
class IsaFixture : public ::testing::Test {
protected:
    void TearDown() override { BLTsetIsa(BLTbestIsa()); }
};

}  // namespace kt
