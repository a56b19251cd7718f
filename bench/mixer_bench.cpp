// The mixer with 32 playing voices, as a fraction of one core: the time to mix
// a 512-frame block divided by the 11.6 ms that block lasts at 44.1 kHz.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/audio.h"
#include "host/audio_mixer.h"
#include "host/backend.h"

namespace {

AudioFormat pcm(uint16_t channels, uint32_t rate, uint16_t bits) { return HOSTaudioPcmFormat(channels, rate, bits); }

// One second of noise-like data in the given format, playing looping.
void startVoice(const AudioFormat& f, int seed, bool loopPoints) {
    std::vector<uint8_t> bytes(f.avgBytesPerSec);
    uint32_t x = 0x9E3779B9u * (seed + 1);
    for (uint8_t& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    uint32_t id = 0;
    HOSTaudioCreateBuffer(f, static_cast<uint32_t>(bytes.size()), id);
    AudioLock lock;
    HOSTaudioLock(id, 0, 0, true, lock);
    std::memcpy(lock.first, bytes.data(), bytes.size());
    HOSTaudioUnlock(id, lock, lock.firstBytes, 0);
    HOSTaudioSetVolume(id, -300 * (seed % 8));
    HOSTaudioSetPan(id, (seed % 5 - 2) * 1500);
    if (loopPoints) HOSTaudioSetLoopPoints(id, static_cast<int32_t>(f.samplesPerSec / 4), static_cast<int32_t>(f.samplesPerSec * 3 / 4));
    HOSTaudioPlay(id, true);
}

void BM_Mix32Voices(benchmark::State& state) {
    HOSTselectBackend(HostBackend::Headless);
    HOSTaudioOpen();
    // A game's worst case: music, voices and effects at mixed rates and widths.
    for (int i = 0; i < 32; ++i) {
        switch (i % 4) {
            case 0: startVoice(pcm(2, 44100, 16), i, i % 8 == 0); break;   // no resampling
            case 1: startVoice(pcm(1, 22050, 16), i, false); break;        // resampled
            case 2: startVoice(pcm(2, 48000, 16), i, i % 8 == 2); break;   // resampled down
            case 3: startVoice(pcm(1, 11025, 8), i, false); break;         // 8-bit, resampled
        }
    }
    constexpr size_t kFrames = 512;
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state) {
        MIXrender(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    const double secondsPerBlock = static_cast<double>(kFrames) / MixOutputRate;
    state.counters["core_fraction"] =
        benchmark::Counter(secondsPerBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    HOSTaudioClose();
}
BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
