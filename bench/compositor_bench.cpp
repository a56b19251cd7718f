// Compositor benchmarks on the headless screen: a full redraw of a busy scene
// (an opaque 800 x 600 background and 200 alpha sprites of 64 x 64, some toned,
// some zoomed) with its whole-page present, and a dirty-rectangle tick in which
// one overlay sprite moves over it with a background keeper. Prints each as a
// fraction of the 16 ms frame, the busy scene on the closing line.
#include <benchmark/benchmark.h>

#include "time_reporter.h"

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "app/module_registry.h"
#include "display/compositor.h"
#include "display/display_device.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "host/backend.h"
#include "display/kernel_table.h"
#include "platform/window/cursor.h"

namespace {

constexpr int Background = 10, SpriteSheet = 11, KeeperBuffer = 12, Sprites = 200, Mover = 300, Keeper = 301;

void paint(int n, int w, int h, uint32_t seed, bool alpha) {
    DXGLcreateSurf(static_cast<uint32_t>(n), w, h, SurfHeap);
    std::mt19937 rng(seed);
    Surface* s = DXGLgetSurf(n);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(s->pixels + static_cast<ptrdiff_t>(y) * s->pitchBytes);
        for (int x = 0; x < w; ++x) row[x] = alpha ? rng() : (rng() | 0xFF000000u);
    }
}

void setUpScene() {
    static bool done = false;
    if (done) return;
    done = true;
    HOSTselectBackend(HostBackend::Headless);
    APPresetEngine();
    BLTinitTable();
    DXGLinit(1, 800, 600, 32, 0x300);
    paint(Background, 800, 600, 1, false);
    paint(SpriteSheet, 64, 64, 2, true);
    std::mt19937 rng(3);
    Sprite* bg = SPRalloc(0);
    bg->source = Background;
    bg->srcW = 800;
    bg->srcH = 600;
    bg->priority = -1;
    bg->visible = 1;
    for (int id = 1; id <= Sprites; ++id) {
        Sprite* s = SPRalloc(id);
        s->source = SpriteSheet;
        s->srcW = s->srcH = 64;
        s->x = static_cast<int32_t>(rng() % 760);
        s->y = static_cast<int32_t>(rng() % 560);
        s->drawFlags = 0x10001;  // per-pixel alpha
        s->alphaMode = 1;
        s->alpha = id % 3 == 0 ? 160 : 255;
        if (id % 4 == 0) {
            s->toneLevel = 128;
            s->toneColour = 0x00402010;
        }
        if (id % 5 == 0) s->zoomX = s->zoomY = 1.5f;
        s->priority = static_cast<int32_t>(rng() % 50);
        s->visible = 1;
    }
    Sprite* m = SPRalloc(Mover);
    m->source = SpriteSheet;
    m->srcW = m->srcH = 64;
    m->drawFlags = 0x10001;
    m->alphaMode = 1;
    m->alpha = 200;
    m->overlayMode = OverlaySprite;
    m->priority = 100;
    m->visible = 1;
    // Its keeper puts back what the mover covered, so the old image goes.
    DXGLcreateSurf(KeeperBuffer, 64, 64, SurfHeap);
    Sprite* k = SPRalloc(Keeper);
    k->source = KeeperBuffer;
    k->srcW = k->srcH = 64;
    k->overlayMode = OverlayKeeper;
    k->followSprite = Mover;
    k->priority = 99;
}

// The drawing and present of one tick, as the shell runs them.
void drawAndPresent() {
    LAYbuildDrawList();
    LAYsortDrawList();
    const bool base = CMPdrawBase() != 0;
    gCompositor.DirtyRectCount = 0;
    const uint32_t full = base ? ForceOverlays : 0u;
    bool drew = CMPdrawOverlays(full) != 0;
    if (CURdraw((drew ? 1u : 0u) | full) != 0) drew = true;
    CMPclearDirty();
    if (base) {
        DXGLpresent(0, nullptr, 1);
    } else if (drew) {
        DXGLpresent(0, gCompositor.DirtyRectCount > 0 ? gCompositor.DirtyRects.data() : nullptr,
                    gCompositor.DirtyRectCount > 0 ? gCompositor.DirtyRectCount : 1);
    }
    gCompositor.FullRedraw = 0;
}

void BM_FullRedraw(benchmark::State& state) {
    setUpScene();
    for (auto _ : state) {
        gCompositor.FullRedraw = 1;
        drawAndPresent();
    }
}

void BM_OneSpriteMoves(benchmark::State& state) {
    setUpScene();
    gCompositor.FullRedraw = 1;
    drawAndPresent();
    int step = 0;
    for (auto _ : state) {
        Sprite* m = SPRget(Mover);
        m->x = 100 + (step % 400);
        m->y = 100 + (step % 300);
        m->dirty = 1;
        ++step;
        drawAndPresent();
    }
}

// Five repetitions each, so the closing figures are medians (the machine is shared).
BENCHMARK(BM_OneSpriteMoves)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;  // microseconds per iteration
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto median = [&](const std::string& name) {  // named "NAME/repeats:5_median"
        for (const auto& [run, time] : reporter.times)
            if (run.rfind(name + "/", 0) == 0 && run.size() > 7 && run.compare(run.size() - 7, 7, "_median") == 0)
                return time;
        return -1.0;
    };
    std::printf("\n");
    if (const double t = median("BM_OneSpriteMoves"); t >= 0)
        std::printf("one moving overlay sprite: %.0f us = %.1f%% of the 16 ms frame\n", t, t / 160.0);
    if (const double t = median("BM_FullRedraw"); t >= 0)
        std::printf("busy scene, full redraw with its present: %.0f us = %.1f%% of the 16 ms frame (goal <= 10%%)\n", t,
                    t / 160.0);
    benchmark::Shutdown();
    return 0;
}
