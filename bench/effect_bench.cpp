// Effect kernel benchmarks, side by side in one run: the half-size effect
// reducing a 1600 x 1200 source to a full 800 x 600 layer (as a message
// window drawn at double size is smoothed), with and without a colour key,
// beside the generic per-pixel alpha blend of a full 800 x 600 layer. The
// closing line gives the ratio of the two.
#include <benchmark/benchmark.h>

#include "kernel_bench.h"
#include "time_reporter.h"

#include <cstdio>
#include <string>

#include "kernels/blend.h"
#include "kernels/effect_half.h"

namespace {

using namespace bench;

Buffer& layer() { static Buffer b(W, H, 1); return b; }
Buffer& destination() { static Buffer b(W, H, 2); return b; }
// The double-size source, about one pixel in 4 the key colour.
Buffer& doubleSize() { static Buffer b(2 * W, 2 * H, 3, 4); return b; }

// As the compositor calls a kernel: the source's bounds as the source clip.
BlitInfo sprite(Buffer& src, uint32_t key, bool ignorePixelAlpha) {
    BlitInfo info = fullLayer(destination(), src, BlitDraw{255, 255, 0, ignorePixelAlpha}, key);
    info.srcClip = info.srcRect;
    info.hasSrcClip = true;
    return info;
}

int reduce(const BlitInfo& info) { return BLTblendHalf(info, HalfRoad::Reduce); }

void BM_AlphaBlend(benchmark::State& state) { timeKernel(state, sprite(layer(), BlitNoKey, false), BLTblend); }
void BM_HalfSize(benchmark::State& state) { timeKernel(state, sprite(doubleSize(), BlitNoKey, true), reduce); }
void BM_HalfSizeKeyed(benchmark::State& state) { timeKernel(state, sprite(doubleSize(), Buffer::Key, true), reduce); }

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
