// Blend kernel benchmarks, side by side in one run: the generic per-pixel alpha
// blend of a full 800 x 600 layer against pixman's OVER on the same data and
// against memcpy of the same bytes, then the other plain paths and the scaled
// kernel. Prints the two goal ratios at the end.
#include <benchmark/benchmark.h>

#include "time_reporter.h"
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "display/surface.h"
#include "kernels/blend.h"
#include "kernels/kernel_table.h"

namespace {

constexpr int W = 800, H = 600;
constexpr int Src = 1, Dst = 2, SrcHalf = 3, SrcDouble = 4;

void fillRandom(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    Surface* s = DXGLgetSurf(n);
    for (int y = 0; y < s->height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(s->pixels + static_cast<ptrdiff_t>(y) * s->pitchBytes);
        for (int x = 0; x < s->width; ++x) row[x] = rng();  // every alpha value, uniformly
    }
}

void setUpSurfaces() {
    static bool done = false;
    if (done) return;
    done = true;
    DXGLcreateSurf(Src, W, H, SurfHeap);
    DXGLcreateSurf(Dst, W, H, SurfDib);
    DXGLcreateSurf(SrcHalf, W / 2, H / 2, SurfHeap);
    DXGLcreateSurf(SrcDouble, W * 2, H * 2, SurfHeap);
    fillRandom(Src, 1);
    fillRandom(Dst, 2);
    fillRandom(SrcHalf, 3);
    fillRandom(SrcDouble, 4);
}

Sprite makeRecord(int mode, int alpha, int tone, uint32_t flags) {
    Sprite s{};
    s.alphaMode = mode;
    s.alpha = alpha;
    s.toneLevel = tone;
    s.drawFlags = flags;
    return s;
}

bool selectIsa(benchmark::State& state) {
    const auto isa = static_cast<KernelIsa>(state.range(0));
    if (!BLTsetIsa(isa)) {
        state.SkipWithError("instruction set not available");
        return false;
    }
    state.SetLabel(isa == KernelIsa::Avx2 ? "avx2" : isa == KernelIsa::Sse2 ? "sse2" : "reference");
    return true;
}

void runKernel(benchmark::State& state, Sprite rec, uint32_t key, const uint32_t* add) {
    setUpSurfaces();
    if (!selectIsa(state)) return;
    const Rect r{0, 0, W, H};
    for (auto _ : state) {
        CurrentDrawRecord = &rec;
        benchmark::DoNotOptimize(BLTdraw(Dst, &r, &r, nullptr, Src, &r, &r, nullptr, 0, 0, 0, nullptr, add, 0, key));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H * 4);
    BLTinitTable();
}

const uint32_t NoAdd[4] = {};

void BM_AlphaBlend(benchmark::State& state) { runKernel(state, makeRecord(0, 255, 255, 0x10001), NoColourKey, NoAdd); }

void BM_PixmanOver(benchmark::State& state) {
    setUpSurfaces();
    Surface* s = DXGLgetSurf(Src);
    Surface* d = DXGLgetSurf(Dst);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, W, H, reinterpret_cast<uint32_t*>(s->pixels),
                                                   s->pitchBytes);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, W, H, reinterpret_cast<uint32_t*>(d->pixels),
                                                   d->pitchBytes);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, W, H);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}

void BM_Memcpy(benchmark::State& state) {
    setUpSurfaces();
    Surface* s = DXGLgetSurf(Src);
    Surface* d = DXGLgetSurf(Dst);
    for (auto _ : state) {
        std::memcpy(d->pixels, s->pixels, static_cast<size_t>(W) * H * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}

void BM_OpaqueCopy(benchmark::State& state) { runKernel(state, makeRecord(0, 255, 255, 0x10003), NoColourKey, NoAdd); }
void BM_KeyedCopy(benchmark::State& state) {
    // The key matches about one pixel in 16 (only the top nibble of the blue byte is random there).
    runKernel(state, makeRecord(0, 255, 255, 0x10003), 0x7F3F1F0Fu, NoAdd);
}
void BM_Add(benchmark::State& state) { runKernel(state, makeRecord(2, 200, 255, 0x10001), NoColourKey, NoAdd); }
void BM_Tone(benchmark::State& state) {
    const uint32_t add[4] = {20, 10, 5, 0};
    runKernel(state, makeRecord(1, 180, 128, 0x10001), NoColourKey, add);
}

void runScaled(benchmark::State& state, int src, int srcW, int srcH) {
    setUpSurfaces();
    if (!selectIsa(state)) return;
    Sprite rec = makeRecord(0, 255, 255, 0x10001);
    const Rect dr{0, 0, W, H}, sr{0, 0, srcW, srcH};
    for (auto _ : state) {
        CurrentDrawRecord = &rec;
        benchmark::DoNotOptimize(
            BLTdrawScaled(Dst, &dr, &dr, nullptr, src, &sr, nullptr, nullptr, 0, 0, 0, nullptr, NoAdd, 0, NoColourKey));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H * 4);
    BLTinitTable();
}
void BM_ScaledZoom2(benchmark::State& state) { runScaled(state, SrcHalf, W / 2, H / 2); }
void BM_ScaledZoomHalf(benchmark::State& state) { runScaled(state, SrcDouble, W * 2, H * 2); }

constexpr int Ref = static_cast<int>(KernelIsa::Reference);
constexpr int Sse2 = static_cast<int>(KernelIsa::Sse2);
constexpr int Avx2 = static_cast<int>(KernelIsa::Avx2);

BENCHMARK(BM_AlphaBlend)->Arg(Avx2)->Arg(Sse2)->Arg(Ref)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanOver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpaqueCopy)->Arg(Avx2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedCopy)->Arg(Avx2)->Arg(Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Add)->Arg(Avx2)->Arg(Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tone)->Arg(Avx2)->Arg(Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaledZoom2)->Arg(Avx2)->Arg(Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaledZoomHalf)->Arg(Avx2)->Arg(Sse2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string best = BLTbestIsa() == KernelIsa::Avx2 ? "BM_AlphaBlend/2" : "BM_AlphaBlend/1";
    const auto ours = reporter.times.find(best);
    const auto pixman = reporter.times.find("BM_PixmanOver");
    const auto copy = reporter.times.find("BM_Memcpy");
    if (ours != reporter.times.end() && pixman != reporter.times.end() && copy != reporter.times.end()) {
        std::printf("\nalpha blend 800x600 (%s): ours / pixman OVER = %.2f (goal < 1), ours / memcpy = %.2f (goal <= 3)\n",
                    best.c_str(), ours->second / pixman->second, ours->second / copy->second);
    }
    benchmark::Shutdown();
    return 0;
}
