// What the kernel benchmarks share: random pixel buffers, the instruction set
// chosen by a benchmark's argument, a whole layer's call record and the
// timing loop around one kernel call.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "kernels/blit_info.h"
#include "kernels/cpu_simd.h"

namespace bench {

constexpr int W = 800, H = 600;  // a full layer

// The benchmark arguments that name the instruction sets.
constexpr int Ref = static_cast<int>(KernelIsa::Reference);
constexpr int Sse2 = static_cast<int>(KernelIsa::Sse2);
constexpr int Avx2 = static_cast<int>(KernelIsa::Avx2);

// w x h pixels, every byte random (every alpha value, uniformly); with
// keyShare n, about one pixel in n is the opaque colour Key instead.
struct Buffer {
    static constexpr uint32_t Key = 0xFF00FF00u;
    int w, h;
    std::vector<uint32_t> pixels;
    Buffer(int width, int height, uint32_t seed, int keyShare = 0)
        : w(width), h(height), pixels(static_cast<size_t>(width) * height) {
        std::mt19937 rng(seed);
        for (uint32_t& p : pixels) p = keyShare && rng() % keyShare == 0 ? Key : rng();
    }
    BlitPlane plane() { return BlitPlane{reinterpret_cast<uint8_t*>(pixels.data()), w * 4, w, h}; }
};

// Selects the instruction set the benchmark's argument names and labels the
// run with it; false (the run skipped) when the processor lacks it.
inline bool selectIsa(benchmark::State& state) {
    const auto isa = static_cast<KernelIsa>(state.range(0));
    if (!BLTsetIsa(isa)) {
        state.SkipWithError("instruction set not available");
        return false;
    }
    state.SetLabel(isa == KernelIsa::Avx2 ? "avx2" : isa == KernelIsa::Sse2 ? "sse2" : "reference");
    return true;
}

// The whole of src drawn onto the whole of dst, clipped to dst.
inline BlitInfo fullLayer(Buffer& dst, Buffer& src, BlitDraw draw, uint32_t key, std::array<uint32_t, 4> add = {}) {
    BlitInfo info{};
    info.dst = dst.plane();
    info.src = src.plane();
    info.dstRect = BlitRect{0, 0, dst.w, dst.h};
    info.srcRect = BlitRect{0, 0, src.w, src.h};
    info.dstClip = info.dstRect;
    info.hasDstClip = true;
    info.addColour = add;
    info.colourKey = key;
    info.draw = draw;
    return info;
}

// Times kernel(info) on the argument's instruction set, counting a full
// layer's bytes per call, and puts the best set back afterwards.
template <class Kernel>
void timeKernel(benchmark::State& state, const BlitInfo& info, Kernel kernel) {
    if (!selectIsa(state)) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel(info));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H * 4);
    BLTsetIsa(BLTbestIsa());
}

}  // namespace bench
