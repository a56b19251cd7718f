// The headless audio device: nothing plays; the virtual clock pulls the mix
// into a capture buffer that tests and the headless runner read.
#include <algorithm>
#include <mutex>

#include "host/audio.h"
#include "host/audio_mixer.h"

namespace {
std::mutex gCaptureMutex;
std::vector<int16_t> gCaptured;
// Ten minutes of output at most; older samples are dropped first.
constexpr size_t kCaptureLimit = size_t{MixOutputRate} * 2 * 600;
}  // namespace

int32_t HOSTheadlessAudioOpen() { return AudioOk; }

void HOSTheadlessAudioClose() {}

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
