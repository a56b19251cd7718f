// Blend kernel benchmarks, side by side in one run: the generic per-pixel alpha
// blend of a full 800 x 600 layer against pixman's OVER on the same data and
// against memcpy of the same bytes, then the other plain paths and the scaled
// kernel. Prints the two goal ratios at the end.
#include <benchmark/benchmark.h>

#include "kernel_bench.h"
#include "time_reporter.h"
#include <pixman.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernels/blend.h"

namespace {

using namespace bench;

// Lazily built static pixel buffers are shared by the benchmarks and never refilled, so each run
// draws onto what earlier ones left in the destination. Kernel runs go through timeKernel, which
// picks the instruction set from the benchmark's argument and restores the best one afterwards,
// while the pixman and memcpy runs time their own loops. The reporter collects the times by name,
// and main looks three of them up once the runs are over.
Buffer& source() { static Buffer b(W, H, 1); return b; }
Buffer& destination() { static Buffer b(W, H, 2); return b; }
Buffer& sourceHalf() { static Buffer b(W / 2, H / 2, 3); return b; }
Buffer& sourceDouble() { static Buffer b(W * 2, H * 2, 4); return b; }

// BlitDraw takes alpha and tone before mode, so the order changes here; a swap among these ints
// would still compile.
BlitDraw makeDraw(int mode, int alpha, int tone, bool ignorePixelAlpha) {
    return BlitDraw{alpha, tone, mode, ignorePixelAlpha};
}

void runKernel(benchmark::State& state, BlitDraw draw, uint32_t key, std::array<uint32_t, 4> add = {}) {
    timeKernel(state, fullLayer(destination(), source(), draw, key, add), BLTblend);
}

void BM_AlphaBlend(benchmark::State& state) { runKernel(state, makeDraw(0, 255, 255, false), BlitNoKey); }

void BM_PixmanOver(benchmark::State& state) {
    // Pixman works directly on the buffer's memory, with the row stride in bytes: 800 * 4 = 3200.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, W, H, source().pixels.data(), W * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, W, H, destination().pixels.data(), W * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, W, H);
        // Makes the compiler treat the written pixels as read, so the work can't be optimised
        // away.
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}

void BM_Memcpy(benchmark::State& state) {
    for (auto _ : state) {
        std::memcpy(destination().pixels.data(), source().pixels.data(), static_cast<size_t>(W) * H * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H * 4);
}

void BM_OpaqueCopy(benchmark::State& state) { runKernel(state, makeDraw(0, 255, 255, true), BlitNoKey); }
void BM_KeyedCopy(benchmark::State& state) {
    // The key matches about one pixel in 16 (only the top nibble of the blue byte is random there).
    runKernel(state, makeDraw(0, 255, 255, true), 0x7F3F1F0Fu);
}
void BM_Add(benchmark::State& state) { runKernel(state, makeDraw(2, 200, 255, false), BlitNoKey); }
void BM_Tone(benchmark::State& state) { runKernel(state, makeDraw(1, 180, 128, false), BlitNoKey, {20, 10, 5, 0}); }

// The zoom comes from the buffer sizes alone, since fullLayer maps all of src onto all of the
// destination: 400 x 300 gives 2, 1600 x 1200 gives one half.
void runScaled(benchmark::State& state, Buffer& src) {
    timeKernel(state, fullLayer(destination(), src, makeDraw(0, 255, 255, false), BlitNoKey), BLTblendScaled);
}
void BM_ScaledZoom2(benchmark::State& state) { runScaled(state, sourceHalf()); }
void BM_ScaledZoomHalf(benchmark::State& state) { runScaled(state, sourceDouble()); }

// Each Arg becomes state.range(0) and a name suffix such as "/2"; a benchmark that uses timeKernel
// needs one.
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
    // The suffix is the numeric KernelIsa value, so renaming the benchmark or renumbering the enum
    // makes the lookup miss.
    const std::string best = BLTbestIsa() == KernelIsa::Avx2 ? "BM_AlphaBlend/2" : "BM_AlphaBlend/1";
    const auto ours = reporter.times.find(best);
    const auto pixman = reporter.times.find("BM_PixmanOver");
    const auto copy = reporter.times.find("BM_Memcpy");
    // A filtered-out or failed run leaves no entry, and then no ratios are printed. All three
    // times are in microseconds, so they divide directly: 300 against 400 gives 0.75.
    if (ours != reporter.times.end() && pixman != reporter.times.end() && copy != reporter.times.end()) {
        std::printf("\nalpha blend 800x600 (%s): ours / pixman OVER = %.2f (goal < 1), ours / memcpy = %.2f (goal <= 3)\n",
                    best.c_str(), ours->second / pixman->second, ours->second / copy->second);
    }
    benchmark::Shutdown();
    return 0;
}
