// The headless audio device: nothing plays; the virtual clock pulls the mix
// into a capture buffer that tests and the headless runner read.
#include <algorithm>
#include <atomic>
#include <mutex>

#include "host/audio.h"
#include "host/audio_mixer.h"
#include "host/headless/headless_services.h"

namespace {
std::mutex gCaptureMutex;
std::vector<int16_t> gCaptured;
// Ten minutes of output at most; older samples are dropped first.
constexpr size_t kCaptureLimit = size_t{MixOutputRate} * 2 * 600;
std::atomic<bool> gOpen{false};
uint64_t gFrameRemainder = 0;  // output frames x 1000 not yet pulled by the clock
}  // namespace

int32_t HOSTheadlessAudioOpen() {
    gOpen = true;
    return AudioOk;
}

void HOSTheadlessAudioClose() { gOpen = false; }

void headlessAudioAdvance(uint32_t ms) {
    if (!gOpen) return;
    gFrameRemainder += uint64_t{ms} * MixOutputRate;
    const size_t frames = static_cast<size_t>(gFrameRemainder / 1000);
    gFrameRemainder %= 1000;
    if (frames > 0) HOSTaudioPullFrames(frames);
}

void HOSTaudioPullFrames(size_t frames) {
    std::vector<int16_t> block(frames * 2);
    MIXrender(block.data(), frames);
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    if (gCaptured.size() + block.size() > kCaptureLimit)
        gCaptured.erase(gCaptured.begin(), gCaptured.begin() + std::min(gCaptured.size(), block.size() + kCaptureLimit / 2));
    gCaptured.insert(gCaptured.end(), block.begin(), block.end());
}

const std::vector<int16_t>& HOSTaudioCaptured() { return gCaptured; }

void HOSTaudioClearCaptured() {
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    gCaptured.clear();
}
