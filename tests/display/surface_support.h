// Small helpers for the surface and kernel-table tests: a fresh engine (the
// surface table empty, the kernels as they start), and pixel access by
// surface index.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/kernel_table.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "support/fresh_engine.h"

namespace st {

using SurfaceFixture = EngineTest;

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

}  // namespace st
