// Fixtures of the Ogg tests: a program folder with encoded .ogg files on the
// headless device, the reference decode of a file image straight through
// vorbisfile, and a recording sink that stands for the ring.
#pragma once

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "host/audio.h"
#include "host/backend.h"
#include "host/files.h"
#include "ogg_encoder.h"
#include "platform/dsl.h"
#include "platform/fixtures.h"
#include "platform/ogg_facade.h"
#include "platform/ogg_stream.h"
#include "support/fresh_engine.h"
#include "support/temp_dir.h"

namespace oggtest {


// Whole decode of an image, interleaved, straight from the library.
inline std::vector<int16_t> referenceDecode(const std::vector<uint8_t>& image, int* channels = nullptr,
                                            int* rate = nullptr) {
    struct Reader {
        const std::vector<uint8_t>* bytes;
        size_t at;
    } reader{&image, 0};
    ov_callbacks cb = {};
    cb.read_func = [](void* out, size_t size, size_t count, void* src) -> size_t {
        auto* r = static_cast<Reader*>(src);
        const size_t n = std::min(size * count, r->bytes->size() - std::min(r->at, r->bytes->size()));
        std::memcpy(out, r->bytes->data() + r->at, n);
        r->at += n;
        return n;
    };
    cb.seek_func = [](void* src, ogg_int64_t offset, int whence) -> int {
        auto* r = static_cast<Reader*>(src);
        const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(r->at)
                                                                         : static_cast<int64_t>(r->bytes->size());
        r->at = static_cast<size_t>(base + offset);
        return 0;
    };
    cb.tell_func = [](void* src) -> long { return static_cast<long>(static_cast<Reader*>(src)->at); };
    OggVorbis_File vf;
    std::vector<int16_t> out;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, cb) < 0) return out;
    if (channels) *channels = ov_info(&vf, -1)->channels;
    if (rate) *rate = static_cast<int>(ov_info(&vf, -1)->rate);
    char buffer[4096];
    int section = 0;
    for (long n; (n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) != 0;) {
        if (n < 0) continue;
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        out.insert(out.end(), s, s + n / 2);
    }
    ov_clear(&vf);
    return out;
}

// A sink that records what it is given; its events are kept in order
// ("open", "write", "stop", "close"). It takes `room` writes (unbounded by
// default), then has no room until a test gives it more.
class RecordingSink final : public StreamSinkBase {
public:
    int32_t open(int32_t, const StreamSinkFormat& f) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (refuseOpen) return 0;
        format = f;
        events.push_back("open");
        opened = true;
        return 1;
    }
    int32_t close() override {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back("close");
        opened = false;
        return 1;
    }
    int32_t write(const void* data, int32_t bytes) override { return tryWrite(data, bytes) > 0; }
    int32_t tryWrite(const void* data, int32_t bytes) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (!opened) return -1;
        if (room == 0) return 0;
        if (room > 0) --room;
        events.push_back("write");
        sizes.push_back(bytes);
        const auto* s = static_cast<const int16_t*>(data);
        if (pcm.size() < keepSamples) pcm.insert(pcm.end(), s, s + bytes / 2);
        return 1;
    }
    int32_t stop() override {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back("stop");
        stopsAt.push_back(pcm.size());
        return 1;
    }
    int32_t pause() override { return 0; }
    int32_t resume() override { return 0; }
    int32_t setVolume(int32_t, int32_t) override { return 0; }
    int32_t chunkCount() override { return 8; }
    int32_t position(int32_t) override { return 0; }
    int32_t setLength(int32_t samples) override {
        length = samples;
        return 1;
    }
    int32_t setCounterLoop(int32_t s, int32_t e) override {
        std::lock_guard<std::mutex> lock(mutex);
        counterLoop = {s, e};
        return 1;
    }
    int32_t setBufferLoop(int32_t, int32_t) override { return 1; }
    int32_t wakeWriter() override { return 1; }

    size_t samples() {
        std::lock_guard<std::mutex> lock(mutex);
        return pcm.size();
    }

    std::mutex mutex;
    StreamSinkFormat format = {};
    std::vector<std::string> events;
    std::vector<int32_t> sizes;
    std::vector<int16_t> pcm;
    std::vector<size_t> stopsAt;
    std::pair<int32_t, int32_t> counterLoop = {0, 0};
    size_t keepSamples = size_t{1} << 22;
    int32_t length = 0;
    bool opened = false;
    bool refuseOpen = false;
    int64_t room = -1;  // writes still taken; -1 without end
};

// A fresh engine with a program folder on the headless device and the sound
// layer and the stream library up.
class OggTest : public EngineTest {
protected:
    void SetUp() override {
        HOSTsetProgramDir(dir_.path().string());
        ASSERT_EQ(DSLcreate(1, 0x800), 1);
        ASSERT_EQ(OGSinit(0), 1);
        HOSTaudioClearCaptured();
    }
    void TearDown() override {
        OGSterm();
        DSLrelease();
    }

    // Encodes a test signal into the program folder; its image.
    std::vector<uint8_t> writeOgg(const std::string& name, size_t frames, int channels, int rate = 44100,
                                  uint32_t seed = 1) {
        const auto signal = OGGtestSignal(frames, channels, rate, seed);
        auto image = OGGencode(signal, channels, rate);
        writeHostFile(dir_.path() / name, image);
        return image;
    }

    // Mixes the channel's stream one ring chunk at a time (each pull pumps the
    // stream first and frees the chunk it played after) until `frames` frames
    // are heard or the run ends. Interleaved stereo output.
    std::vector<int16_t> pullStream(int32_t channel, size_t frames) {
        auto* stream = static_cast<OggStream*>(OGSstream(channel));
        std::vector<int16_t> out;
        const size_t chunkFrames =
            gDsl.SoundSlots[channel].dataBytes / StreamChunkCount / gDsl.SoundSlots[channel].format.blockAlign;
        while (out.size() / 2 < frames && stream->running()) {
            HOSTaudioClearCaptured();
            HOSTaudioPullFrames(chunkFrames);
            out.insert(out.end(), HOSTaudioCaptured().begin(), HOSTaudioCaptured().end());
        }
        return out;
    }

    TempDir dir_;
};

}  // namespace oggtest
