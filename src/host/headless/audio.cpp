// The headless audio device: nothing plays; the virtual clock pulls the mix
// into a capture buffer that tests and the headless runner read, and into the
// WAV recording of a run.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "host/audio.h"
#include "host/audio_mixer.h"
#include "host/bytes.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/headless/headless_services.h"

namespace {
// Ten minutes of output at most; older samples are dropped first.
constexpr size_t kCaptureLimit = size_t{MixOutputRate} * 2 * 600;
// The WAV recording: a 44-byte header whose sizes are written at the end,
// then the samples, gathered in blocks before they go to the file.
constexpr uint32_t kWavHeaderBytes = 44;
constexpr uint64_t kWavDataLimit = 0xFFFFFFFFull - (kWavHeaderBytes - 8);
constexpr size_t kRecordBlockBytes = 1 << 16;

// What the device captured (under its lock), the output frames x 1000 the
// clock has not pulled yet, and the run's WAV recording (its file, made by
// HOSTaudioRecordStart; an engine reset discards one not yet ended); nothing
// at start.
struct HeadlessAudioState {
    std::vector<int16_t> captured;
    uint64_t frameRemainder = 0;
    std::unique_ptr<HostAtomicWriter> recording;
    std::vector<uint8_t> recordBlock;  // samples not yet written
    uint64_t recordedBytes = 0;
};
HeadlessAudioState gHeadlessAudio;
std::mutex gCaptureMutex;
std::atomic<bool> gHeadlessAudioOpen{false};  // the device is open

std::vector<uint8_t> wavHeader(uint32_t dataBytes) {
    std::vector<uint8_t> h(kWavHeaderBytes);
    const auto tag = [&](size_t at, const char* four) { std::copy_n(four, 4, h.begin() + static_cast<ptrdiff_t>(at)); };
    tag(0, "RIFF");
    storeU32(h.data() + 4, dataBytes + kWavHeaderBytes - 8);
    tag(8, "WAVE");
    tag(12, "fmt ");
    storeU32(h.data() + 16, 16);
    storeU16(h.data() + 20, AudioFormatPcm);
    storeU16(h.data() + 22, 2);
    storeU32(h.data() + 24, MixOutputRate);
    storeU32(h.data() + 28, MixOutputRate * 4);
    storeU16(h.data() + 32, 4);
    storeU16(h.data() + 34, 16);
    tag(36, "data");
    storeU32(h.data() + 40, dataBytes);
    return h;
}

void flushRecordBlock() {
    if (!gHeadlessAudio.recordBlock.empty()) gHeadlessAudio.recording->write(gHeadlessAudio.recordBlock);
    gHeadlessAudio.recordBlock.clear();
}

// Appends interleaved samples (or silence for a null pointer) to the recording.
void record(const int16_t* samples, size_t frames) {
    HeadlessAudioState& a = gHeadlessAudio;
    if (!a.recording || !a.recording->isOpen()) return;
    const uint64_t bytes = std::min<uint64_t>(uint64_t{frames} * 4, kWavDataLimit - a.recordedBytes) & ~uint64_t{3};
    for (uint64_t i = 0; i < bytes / 2; ++i) {
        const uint16_t v = samples ? static_cast<uint16_t>(samples[i]) : 0;
        a.recordBlock.push_back(static_cast<uint8_t>(v));
        a.recordBlock.push_back(static_cast<uint8_t>(v >> 8));
    }
    a.recordedBytes += bytes;
    if (a.recordBlock.size() >= kRecordBlockBytes) flushRecordBlock();
}
}  // namespace

int32_t HOSTheadlessAudioOpen() {
    gHeadlessAudioOpen = true;
    return AudioOk;
}

void HOSTheadlessAudioClose() { gHeadlessAudioOpen = false; }

void headlessAudioAdvance(uint32_t ms) {
    gHeadlessAudio.frameRemainder += uint64_t{ms} * MixOutputRate;
    const size_t frames = static_cast<size_t>(gHeadlessAudio.frameRemainder / 1000);
    gHeadlessAudio.frameRemainder %= 1000;
    if (frames == 0) return;
    if (gHeadlessAudioOpen) {
        HOSTaudioPullFrames(frames);
    } else {
        record(nullptr, frames);
    }
}

void headlessAudioRestartPhase() { gHeadlessAudio.frameRemainder = 0; }

void HOSTaudioPullFrames(size_t frames) {
    HOSTclockRunStep(VirtualClockSteps.pumpStreams);
    std::vector<int16_t> block(frames * 2);
    MIXrender(block.data(), frames);
    HOSTclockRunStep(VirtualClockSteps.deliverNotifications);
    record(block.data(), frames);
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    if (gHeadlessAudio.captured.size() + block.size() > kCaptureLimit)
        gHeadlessAudio.captured.erase(gHeadlessAudio.captured.begin(),
                                      gHeadlessAudio.captured.begin() +
                                          std::min(gHeadlessAudio.captured.size(), block.size() + kCaptureLimit / 2));
    gHeadlessAudio.captured.insert(gHeadlessAudio.captured.end(), block.begin(), block.end());
}

const std::vector<int16_t>& HOSTaudioCaptured() { return gHeadlessAudio.captured; }

void HOSTaudioClearCaptured() {
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    gHeadlessAudio.captured.clear();
}

void HOSTheadlessAudioReset() {
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    gHeadlessAudio = {};
}

bool HOSTaudioRecordStart(const std::string& utf8Path) {
    HeadlessAudioState& a = gHeadlessAudio;
    a.recording = std::make_unique<HostAtomicWriter>();
    a.recordBlock.clear();
    a.recordedBytes = 0;
    return a.recording->open(utf8Path) && a.recording->write(wavHeader(0));
}

bool HOSTaudioRecordEnd() {
    HeadlessAudioState& a = gHeadlessAudio;
    if (!a.recording || !a.recording->isOpen()) return false;
    flushRecordBlock();
    a.recording->writeAt(0, wavHeader(static_cast<uint32_t>(a.recordedBytes)));
    const bool written = a.recording->commit();
    a.recording.reset();
    a.recordBlock = {};
    return written;
}
