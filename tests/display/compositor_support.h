// Shared fixture of the compositor tests: a fresh engine (empty sprite and
// surface tables, the compositor's frame state at its start), and the draw
// steps of one tick as the shell runs them (without the present).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "display/compositor.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "display/effect_params.h"
#include "display/kernel_table.h"
#include "kernels/cpu_simd.h"
#include "platform/window/cursor.h"
#include "support/fresh_engine.h"

namespace ct {

// Every module back to its start and the kernel table as start-up makes it
// (also between the cases of one test).
inline void resetAll() {
    APPresetEngine();
    gKernelTable.CurrentDrawRecord = nullptr;
    BLTinitTable();
}

class CompositorFixture : public EngineTest {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
};

// A visible opaque sprite showing the whole of `source` at (x, y).
inline Sprite* makeSprite(int id, int source, int x, int y, int w, int h, int priority = 0) {
    Sprite* s = SPRalloc(id);
    s->source = source;
    s->x = x;
    s->y = y;
    s->srcW = w;
    s->srcH = h;
    s->priority = priority;
    s->visible = 1;
    s->dirty = 1;
    return s;
}

inline uint32_t pixelAt(int n, int x, int y) {
    const Surface* s = DXGLgetSurf(n);
    const uint8_t* base = DXGLlockSurf(n, 1);
    return reinterpret_cast<const uint32_t*>(base + static_cast<ptrdiff_t>(y) * s->pitchBytes)[x];
}

inline void fill(int n, int w, int h, uint32_t colour, uint32_t kind = SurfHeap) {
    ASSERT_EQ(DXGLcreateSurf(static_cast<uint32_t>(n), w, h, kind), 1);
    DXGLfillRect(n, nullptr, colour);
}

// The drawing of one tick up to the present; true when the base layer was drawn.
struct TickResult {
    bool base, drew;
};
inline TickResult drawTick() {
    LAYbuildDrawList();
    LAYsortDrawList();
    const bool base = CMPdrawBase() != 0;
    gCompositor.DirtyRectCount = 0;
    const uint32_t full = base ? ForceOverlays : 0u;
    bool drew = CMPdrawOverlays(full) != 0;
    if (CURdraw((drew ? 1u : 0u) | full) != 0) drew = true;
    CMPclearDirty();
    gCompositor.FullRedraw = 0;
    return {base, drew};
}

}  // namespace ct
