// Small helpers for the surface and kernel tests: a fixture that leaves the
// surface table empty, pixel access, and kernel calls with a chosen record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/sprite.h"
#include "display/surface.h"
#include "kernels/blend.h"
#include "kernels/kernel_table.h"

namespace kt {

inline void releaseAll() {
    for (int n = 0; n < SurfaceCount; ++n) DXGLreleaseSurf(n);
}

class SurfaceFixture : public ::testing::Test {
protected:
    void SetUp() override { releaseAll(); }
    void TearDown() override {
        releaseAll();
        CurrentDrawRecord = nullptr;
        BLTinitTable();
    }
};

inline uint32_t* pixelPtr(int n, int x, int y) {
    Surface* s = DXGLgetSurf(n);
    uint8_t* base = DXGLlockSurf(n, 1);
    return reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * s->pitchBytes) + x;
}
inline uint32_t pixel(int n, int x, int y) { return *pixelPtr(n, x, y); }
inline void setPixel(int n, int x, int y, uint32_t v) { *pixelPtr(n, x, y) = v; }

// Creates surface n and fills every pixel with v.
inline void makeFilled(int n, int w, int h, uint32_t v, uint32_t kind = SurfHeap) {
    ASSERT_EQ(DXGLcreateSurf(static_cast<uint32_t>(n), w, h, kind), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) setPixel(n, x, y, v);
}

// The whole surface as rows of pixels (pitch padding left out).
inline std::vector<uint32_t> dump(int n) {
    Surface* s = DXGLgetSurf(n);
    std::vector<uint32_t> out;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) out.push_back(pixel(n, x, y));
    return out;
}

// A sprite-shaped record with the fields the kernels read.
inline Sprite record(int alphaMode, int alpha, int tone, uint32_t drawFlags) {
    Sprite s{};
    s.alphaMode = alphaMode;
    s.alpha = alpha;
    s.toneLevel = tone;
    s.drawFlags = drawFlags;
    return s;
}

constexpr uint32_t IgnoreAlpha = 0x10003;  // drawFlags bit 1 set
constexpr uint32_t UseAlpha = 0x10001;     // bit 1 clear: per-pixel alpha

inline int draw(Sprite& rec, int dst, Rect dstRect, const Rect* dstClip, int src, Rect srcRect,
                const Rect* srcClip, const uint32_t add[4], uint32_t key) {
    CurrentDrawRecord = &rec;
    return BLTdraw(dst, &dstRect, dstClip, nullptr, src, &srcRect, srcClip, nullptr, 0, 0, 0, nullptr, add, 0, key);
}
inline int drawScaled(Sprite& rec, int dst, Rect dstRect, const Rect* dstClip, int src, Rect srcRect,
                      const uint32_t add[4], uint32_t key) {
    CurrentDrawRecord = &rec;
    return BLTdrawScaled(dst, &dstRect, dstClip, nullptr, src, &srcRect, nullptr, nullptr, 0, 0, 0, nullptr, add, 0,
                         key);
}

// Every instruction set this processor runs, the reference first.
inline std::vector<KernelIsa> availableIsas() {
    std::vector<KernelIsa> out{KernelIsa::Reference};
    for (KernelIsa isa : {KernelIsa::Sse2, KernelIsa::Avx2})
        if (BLTsetIsa(isa)) out.push_back(isa);
    BLTinitTable();
    return out;
}
inline const char* isaName(KernelIsa isa) {
    return isa == KernelIsa::Reference ? "reference" : isa == KernelIsa::Sse2 ? "sse2" : "avx2";
}

}  // namespace kt
