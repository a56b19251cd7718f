// Effect kernel benchmarks, side by side in one run: the half-size effect
// reducing a 1600 x 1200 source to a full 800 x 600 layer (as a message
// window drawn at double size is smoothed), with and without a colour key,
// beside the generic per-pixel alpha blend of a full 800 x 600 layer. The
// closing line gives the ratio of the two.
#include <benchmark/benchmark.h>

#include "time_reporter.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kernels/blend.h"
#include "kernels/cpu_simd.h"
#include "kernels/effect_half.h"

namespace {

constexpr int W = 800, H = 600;

// w x h pixels, every byte random; with keyShare n, about one pixel in n opaque key colour.
struct Buffer {
    int w, h;
    std::vector<uint32_t> pixels;
    Buffer(int width, int height, uint32_t seed, int keyShare = 0)
        : w(width), h(height), pixels(static_cast<size_t>(width) * height) {
        std::mt19937 rng(seed);
        for (uint32_t& p : pixels) p = keyShare && rng() % keyShare == 0 ? Key : rng();
    }
    BlitPlane plane() { return BlitPlane{reinterpret_cast<uint8_t*>(pixels.data()), w * 4, w, h}; }
    static constexpr uint32_t Key = 0xFF00FF00u;
};

Buffer& layer() {
    static Buffer b(W, H, 1);
    return b;
}
Buffer& destination() {
    static Buffer b(W, H, 2);
    return b;
}
Buffer& doubleSize() {
    static Buffer b(2 * W, 2 * H, 3, 4);
    return b;
}

BlitInfo fullLayer(Buffer& src, uint32_t key, bool ignorePixelAlpha) {
    BlitInfo info{};
    info.dst = destination().plane();
    info.src = src.plane();
    info.dstRect = BlitRect{0, 0, W, H};
    info.srcRect = BlitRect{0, 0, src.w, src.h};
    info.dstClip = info.dstRect;
    info.hasDstClip = true;
    info.srcClip = info.srcRect;
    info.hasSrcClip = true;
    info.colourKey = key;
    info.draw = BlitDraw{255, 255, 0, ignorePixelAlpha};
    return info;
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

template <class Kernel>
void run(benchmark::State& state, const BlitInfo& info, Kernel kernel) {
    if (!selectIsa(state)) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel(info));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H * 4);
    BLTsetIsa(BLTbestIsa());
}

void BM_AlphaBlend(benchmark::State& state) { run(state, fullLayer(layer(), BlitNoKey, false), BLTblend); }
void BM_HalfSize(benchmark::State& state) {
    run(state, fullLayer(doubleSize(), BlitNoKey, true),
        [](const BlitInfo& i) { return BLTblendHalf(i, HalfRoad::Reduce); });
}
void BM_HalfSizeKeyed(benchmark::State& state) {
    run(state, fullLayer(doubleSize(), Buffer::Key, true),
        [](const BlitInfo& i) { return BLTblendHalf(i, HalfRoad::Reduce); });
}

constexpr int Ref = static_cast<int>(KernelIsa::Reference);
constexpr int Sse2 = static_cast<int>(KernelIsa::Sse2);
constexpr int Avx2 = static_cast<int>(KernelIsa::Avx2);

BENCHMARK(BM_AlphaBlend)->Arg(Avx2)->Arg(Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HalfSize)->Arg(Avx2)->Arg(Sse2)->Arg(Ref)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HalfSizeKeyed)->Arg(Avx2)->Arg(Sse2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string isa = BLTbestIsa() == KernelIsa::Avx2 ? "/2" : "/1";
    const auto half = reporter.times.find("BM_HalfSize" + isa);
    const auto blend = reporter.times.find("BM_AlphaBlend" + isa);
    if (half != reporter.times.end() && blend != reporter.times.end())
        std::printf("\nhalf-size effect onto an 800x600 layer / generic alpha blend of an 800x600 layer (%s) = %.2f\n",
                    isa == "/2" ? "avx2" : "sse2", half->second / blend->second);
    benchmark::Shutdown();
    return 0;
}
