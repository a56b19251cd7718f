// The software mixer: a fixed table of sound buffers, each with its format,
// bytes, play cursor (32.32 frames), gains, notifications and loop points,
// resampled with a 4-point cubic (exact at whole frames) and summed with
// saturation into 44.1 kHz 16-bit stereo. One lock guards the whole table.
#include "host/audio_mixer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>

#include "host/audio.h"
#include "host/backend.h"
#include "host/bytes.h"
#include "host/call_log.h"

// Keeps sound buffers in a table, hands out ids for them and mixes the playing ones into stereo
// blocks when an output calls MIXrender. A caller opens the device, creates a buffer, fills it
// through lock and unlock, then plays it; the lookup by id and the render both run under
// gMixMutex. Setters store ready-made values (gains, notification frames, the next frame needing
// attention) so that the per-sample loop has little to decide. When the cursor reaches such a
// frame, advance signals AudioEvent bits, jumps, wraps or stops.
const std::array<uint8_t, 16> AudioSubFormatPcm = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The index is taken modulo 32, so 32 raises bit 0 again. Raising a bit that is still pending adds
// nothing: two signals before a wait give one wake-up.
void AudioEvent::signal(unsigned index) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ |= 1u << (index & 31u);
    }
    // Wakes all waiters, but each one tests pending_ again under the mutex, so a single raised bit
    // is handed to one of them and the others go back to sleep.
    cv_.notify_all();
}

namespace {
// Needs a non-zero value and the owner's mutex held. Subtracting 1 and masking clears the lowest
// set bit: binary 1100 returns 2 and leaves 1000. Low indices therefore win when several bits are
// pending.
int takeLowest(uint32_t& pending) {
    const int bit = std::countr_zero(pending);
    pending &= pending - 1;
    return bit;
}
}  // namespace

int AudioEvent::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return pending_ != 0; });
    return takeLowest(pending_);
}

void AudioEvent::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = 0;
}

int AudioEvent::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_ ? takeLowest(pending_) : -1;
}

// The predicate form absorbs spurious wake-ups and tests once more at the time-out, so a bit
// raised just in time is still returned. With 0 ms this acts like take().
int AudioEvent::waitFor(uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return pending_ != 0; })) return -1;
    return takeLowest(pending_);
}

namespace {

// Sizes gFailOnce from the last enumerator. A call added after SetPan in AudioCall must be named
// here, or its index would run past the array.
constexpr size_t kCallCount = static_cast<size_t>(AudioCall::SetPan) + 1;
// Length of the per-channel gain arrays; playableFormat refuses formats with more channels, which
// keeps the channel loops in range.
constexpr int kMaxChannels = 8;

struct Voice {
    bool used = false;
    // Upper half of the buffer's id. It outlives a release and a device close, so an id kept from
    // an earlier buffer in this slot does not match the next one.
    uint16_t generation = 0;
    AudioFormat format;
    std::vector<uint8_t> data;
    // Whole frames in data, at least 1 for a used voice; the wrap arithmetic divides by it.
    uint32_t frames = 0;
    bool playing = false;
    bool looping = false;
    uint64_t pos = 0;   // frames, 32.32 fixed point
    uint64_t step = 0;  // source frames per output frame, 32.32
    int32_t volume = 0;
    int32_t pan = 0;
    std::array<float, kMaxChannels> downLeft = {};   // downmix to stereo, per source channel
    std::array<float, kMaxChannels> downRight = {};
    std::array<float, kMaxChannels> left = {};       // downmix times volume and pan
    std::array<float, kMaxChannels> right = {};
    std::array<AudioNotify, MixMaxNotifications> notes = {};
    // Frame of each notification's byte offset, parallel to notes; only the first noteCount
    // entries of both arrays count.
    std::array<uint32_t, MixMaxNotifications> noteFrames = {};
    uint32_t noteCount = 0;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;  // 0: no loop points
    uint32_t loops = 0;
    uint32_t nextEvent = 0;  // first whole frame at which the slow path must run
    bool locked = false;
    // Private copy handed out by a lock. The mixer goes on reading data while the caller writes
    // here, and unlock copies the result over.
    std::vector<uint8_t> staging;
    uint32_t lockOffset = 0;
};

// Guards the voice table, the open flag and the primary format. It is not recursive: the helpers
// below expect it held and must not take it. Events are signalled while it is held, so the order
// is this lock first, then the event's own.
std::mutex gMixMutex;
std::array<Voice, MixMaxBuffers> gMixVoices;
bool gMixDeviceOpen = false;
AudioFormat gMixPrimary;
std::array<std::atomic<bool>, kCallCount> gFailOnce = {};

// Reads and clears the flag in one atomic step, so a requested failure hits exactly one call. It
// needs no table lock, which lets callers test it first.
bool injected(AudioCall call) { return gFailOnce[static_cast<size_t>(call)].exchange(false); }

// Splits an id into slot and generation: 0x00030005 means slot 4, generation 3. Id 0 wraps to a
// huge index and is refused by the range test. The pointer is good only while gMixMutex stays
// held.
Voice* findVoice(uint32_t id) {
    const uint32_t index = (id & 0xFFFFu) - 1u;
    if (index >= gMixVoices.size()) return nullptr;
    Voice& v = gMixVoices[index];
    if (!v.used || v.generation != (id >> 16)) return nullptr;
    return &v;
}

// Accepts 8 or 16 bit samples, one or two channels as plain PCM and up to eight as extensible. The
// block align must match the fields exactly, because decodeFrame steps through the data by it.
// Bytes per second are not checked here.
bool playableFormat(const AudioFormat& f) {
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.samplesPerSec < 100 || f.samplesPerSec > 384000) return false;
    if (f.formatTag == AudioFormatPcm) {
        if (f.channels < 1 || f.channels > 2) return false;
    } else if (f.formatTag == AudioFormatExtensible) {
        if (f.channels < 1 || f.channels > kMaxChannels || f.extSize < 22) return false;
        if (f.subFormat != AudioSubFormatPcm || f.validBits > f.bitsPerSample) return false;
    } else {
        return false;
    }
    return f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// Downmix weights: each source channel to the left and right outputs, by the
// speaker it feeds (the extensible channel mask, or the usual order).
void setDownmix(Voice& v) {
    v.downLeft.fill(0.0f);
    v.downRight.fill(0.0f);
    const int channels = v.format.channels;
    if (channels == 1) {
        v.downLeft[0] = v.downRight[0] = 1.0f;
        return;
    }
    uint32_t mask = v.format.formatTag == AudioFormatExtensible ? v.format.channelMask : 0;
    // Without a mask, stereo takes front left and right; other counts take the lowest bits of
    // 0x63F in order, so six channels end at back right.
    if (mask == 0) mask = channels == 2 ? 0x3u : 0x63Fu;  // FL FR FC LFE BL BR SL SR
    constexpr float kSide = 0.70710678f;
    int channel = 0;
    // Channels are matched to the set mask bits from the lowest up. If the mask has fewer bits
    // than there are channels, the remaining ones keep weight 0 and are not heard.
    for (uint32_t bit = 0; bit < 32 && channel < channels; ++bit) {
        if (!(mask & (1u << bit))) continue;
        float l = 0.0f, r = 0.0f;
        switch (1u << bit) {
            case 0x1: l = 1.0f; break;                    // front left
            case 0x2: r = 1.0f; break;                    // front right
            case 0x4: l = r = kSide; break;               // front centre
            case 0x8: break;                              // low frequency: dropped
            case 0x10: case 0x200: l = kSide; break;      // back and side left
            case 0x20: case 0x400: r = kSide; break;      // back and side right
            case 0x40: l = 1.0f; break;                   // front left of centre
            case 0x80: r = 1.0f; break;                   // front right of centre
            default: l = r = 0.5f; break;                 // centres and the rest
        }
        v.downLeft[channel] = l;
        v.downRight[channel] = r;
        ++channel;
    }
}

// Folds downmix, volume and pan into one factor per channel and side, so decoding needs one
// multiplication for each. Must run again after a change to any of the three.
void setGains(Voice& v) {
    double panLeft = 1.0, panRight = 1.0;
    MIXpanGains(v.pan, panLeft, panRight);
    const double gain = MIXvolumeGain(v.volume);
    for (int c = 0; c < kMaxChannels; ++c) {
        v.left[c] = static_cast<float>(v.downLeft[c] * gain * panLeft);
        v.right[c] = static_cast<float>(v.downRight[c] * gain * panRight);
    }
}

// Finds the first frame at which mixVoice may no longer just add the step. A notification counts
// one frame late since it fires once the cursor has left its frame: with 1000 frames, a loop end
// at 800, a notification at 300 and the cursor at 0, the result is 301. Call it after any change
// to the cursor, notifications or loop points, or an event is met late or missed.
void refreshNextEvent(Voice& v) {
    const uint32_t at = static_cast<uint32_t>(v.pos >> 32);
    uint32_t next = v.frames;
    if (v.loopEnd > 0 && at < static_cast<uint32_t>(v.loopEnd)) next = std::min(next, static_cast<uint32_t>(v.loopEnd));
    for (uint32_t i = 0; i < v.noteCount; ++i)
        if (v.noteFrames[i] >= at) next = std::min(next, v.noteFrames[i] + 1);
    v.nextEvent = next;
}

// Signals every notification whose frame lies in [from, to).
void fireNotes(const Voice& v, uint64_t from, uint64_t to) {
    for (uint32_t i = 0; i < v.noteCount; ++i)
        if (v.noteFrames[i] >= from && v.noteFrames[i] < to && v.notes[i].event)
            v.notes[i].event->signal(v.notes[i].index);
}

// Moves the cursor to `next`, applying notifications, loop points, the wrap
// of a looping buffer and the end of a one-shot one, in the order met.
void advance(Voice& v, uint64_t next) {
    uint64_t from = v.pos >> 32;
    // One step may cross several limits, so the rest of the move is taken round again. In a
    // looping buffer of 1000 frames without loop points, a move from 998 to 1003.5 signals [998,
    // 1000), then continues from 0 to 3.5 and signals [0, 3).
    for (;;) {
        const uint64_t at = next >> 32;
        // Judged by where the cursor came from, not by where it lands: a cursor already at or past
        // the loop end plays on to the end of the buffer.
        const bool loopOn = v.loopEnd > 0 && from < static_cast<uint64_t>(v.loopEnd);
        const uint64_t limit = loopOn ? static_cast<uint64_t>(v.loopEnd) : v.frames;
        fireNotes(v, from, std::min(at, limit));
        if (at < limit) {
            v.pos = next;
            break;
        }
        if (loopOn) {
            // Subtracts the loop end and adds the start in 32.32, which keeps the overshoot and
            // fraction so the pitch does not slip at the jump. From 500.25 with a loop of 100 to
            // 500 the cursor goes to 100.25.
            next = next - (static_cast<uint64_t>(v.loopEnd) << 32) + (static_cast<uint64_t>(v.loopStart) << 32);
            from = static_cast<uint64_t>(v.loopStart);
            ++v.loops;
        } else if (v.looping) {
            next -= static_cast<uint64_t>(v.frames) << 32;
            from = 0;
        } else {
            // A finished one-shot buffer rewinds, so the next play starts at the first frame; a
            // stop, by contrast, leaves the cursor where it is.
            v.playing = false;
            v.pos = 0;
            break;
        }
    }
    refreshNextEvent(v);
}

// The frame the resampler reads at `index` frames from the start, following
// the loop points and the wrap; -1 when it lies past the end of a one-shot buffer.
int64_t sourceFrame(const Voice& v, int64_t index, uint32_t playhead) {
    if (v.loopEnd > 0 && playhead < static_cast<uint32_t>(v.loopEnd) && index >= v.loopEnd)
        index = v.loopStart + (index - v.loopEnd);
    if (index >= static_cast<int64_t>(v.frames)) return v.looping ? index % v.frames : -1;
    if (index < 0) return v.looping ? index + v.frames : 0;
    return index;
}

// Returns one frame already downmixed and scaled by the gains, in 16-bit units. The 16-bit stereo
// branch gives what the general loop would, without looping.
inline void decodeFrame(const Voice& v, int64_t frame, float& l, float& r) {
    if (frame < 0) {
        l = r = 0.0f;
        return;
    }
    const uint8_t* p = v.data.data() + static_cast<size_t>(frame) * v.format.blockAlign;
    const int channels = v.format.channels;
    if (v.format.bitsPerSample == 16) {
        if (channels == 2) {
            const float s0 = loadI16(p), s1 = loadI16(p + 2);
            l = s0 * v.left[0] + s1 * v.left[1];
            r = s0 * v.right[0] + s1 * v.right[1];
            return;
        }
        l = r = 0.0f;
        for (int c = 0; c < channels; ++c) {
            const float s = loadI16(p + 2 * c);
            l += s * v.left[c];
            r += s * v.right[c];
        }
        return;
    }
    l = r = 0.0f;
    for (int c = 0; c < channels; ++c) {
        // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
        // 32512, which puts them on the 16-bit scale.
        const float s = static_cast<float>((p[c] - 128) * 256);
        l += s * v.left[c];
        r += s * v.right[c];
    }
}

// Catmull-Rom curve from x0 at t = 0 to x1 at t = 1, with xm1 and x2 shaping the slopes. It can
// overshoot its inputs: 0, 100, 100, 0 at t = 0.5 gives 112.5, so the sum still needs saturating.
inline float cubic(float xm1, float x0, float x1, float x2, float t) {
    const float c1 = 0.5f * (x1 - xm1);
    const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

// Adds to acc rather than writing it, so voices can be mixed one after another. The cursor stays
// below v.frames on entry to each round, which is why the whole-frame branch can decode `at`
// directly.
void mixVoice(Voice& v, float* acc, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        const uint32_t at = static_cast<uint32_t>(v.pos >> 32);
        const uint32_t frac = static_cast<uint32_t>(v.pos);
        float l, r;
        if (frac == 0) {
            decodeFrame(v, at, l, r);
        } else {
            float ls[4], rs[4];
            // Fetches the frames at -1, 0, +1 and +2 around the cursor. Gains are already applied,
            // so two curves are enough however many channels the source has.
            for (int k = 0; k < 4; ++k) decodeFrame(v, sourceFrame(v, static_cast<int64_t>(at) + k - 1, at), ls[k], rs[k]);
            const float t = static_cast<float>(frac * (1.0 / 4294967296.0));
            l = cubic(ls[0], ls[1], ls[2], ls[3], t);
            r = cubic(rs[0], rs[1], rs[2], rs[3], t);
        }
        acc[2 * i] += l;
        acc[2 * i + 1] += r;
        const uint64_t next = v.pos + v.step;
        // nextEvent never exceeds the frame count, so the plain addition below cannot carry the
        // cursor out of the buffer.
        if ((next >> 32) >= v.nextEvent) {
            advance(v, next);
            // A one-shot buffer that ended adds nothing more; the rest of the block keeps what the
            // other voices put there.
            if (!v.playing) return;
        } else {
            v.pos = next;
        }
    }
}

// Clamps before converting, since 40000 forced into 16 bits would wrap to a loud negative value.
// Values in range are rounded to an integer, not cut off.
int16_t saturate(float x) {
    if (x >= 32767.0f) return 32767;
    if (x <= -32768.0f) return -32768;
    return static_cast<int16_t>(std::lrintf(x));
}

}  // namespace

// Hundredths of a dB to an amplitude factor, 10^(dB/20): -2000 gives 0.1 and -600 about 0.501. The
// minimum is mapped to exactly 0 instead of the 0.00001 the formula would give.
double MIXvolumeGain(int32_t volume) {
    if (volume <= AudioVolumeMin) return 0.0;
    if (volume >= 0) return 1.0;
    return std::pow(10.0, volume / 2000.0);
}

// Pan only attenuates the far side: 600 leaves the right at 1 and lowers the left to about 0.501.
// The near side is not raised, so panning adds no clipping.
void MIXpanGains(int32_t pan, double& left, double& right) {
    left = right = 1.0;
    if (pan > 0) left = MIXvolumeGain(-pan);
    if (pan < 0) right = MIXvolumeGain(pan);
}

// Sums in float and clamps once at the end, so a voice at 30000 plus one at 20000 and one at
// -25000 gives 25000 without being cut on the way. With nothing playing the block is silence.
void MIXrender(int16_t* out, size_t frames) {
    // Kept per thread so its storage is reused from block to block; assign clears it each time.
    thread_local std::vector<float> acc;
    acc.assign(frames * 2, 0.0f);
    {
        std::lock_guard<std::mutex> lock(gMixMutex);
        for (Voice& v : gMixVoices)
            if (v.used && v.playing) mixVoice(v, acc.data(), frames);
    }
    for (size_t i = 0; i < frames * 2; ++i) out[i] = saturate(acc[i]);
}

void HOSTaudioFailOnce(AudioCall call) { gFailOnce[static_cast<size_t>(call)] = true; }

// Opening an open device succeeds and changes nothing. The table lock is released around the
// backend call, because a render started from there would need it.
int32_t HOSTaudioOpen() {
    HOSTlogCall("audio open");
    if (injected(AudioCall::Open)) return AudioErrInjected;
    {
        std::lock_guard<std::mutex> lock(gMixMutex);
        if (gMixDeviceOpen) return AudioOk;
    }
    const int32_t result = HOSTbackend() == HostBackend::Headless ? HOSTheadlessAudioOpen() : HOSTsdlAudioOpen();
    if (result != AudioOk) return result;
    std::lock_guard<std::mutex> lock(gMixMutex);
    gMixDeviceOpen = true;
    return AudioOk;
}

void HOSTaudioClose() {
    {
        std::lock_guard<std::mutex> lock(gMixMutex);
        if (!gMixDeviceOpen) return;
    }
    HOSTlogCall("audio close");
    // The output stops first so that no render runs while the table empties.
    if (HOSTbackend() == HostBackend::Headless) HOSTheadlessAudioClose();
    else HOSTsdlAudioClose();
    std::lock_guard<std::mutex> lock(gMixMutex);
    // Clears each voice but carries its generation over, so ids from before the close do not match
    // buffers made after reopening.
    for (Voice& v : gMixVoices) v = Voice{false, v.generation};
    gMixPrimary = AudioFormat{};
    gMixDeviceOpen = false;
}

int32_t HOSTaudioGetCaps(AudioCaps& caps) {
    if (injected(AudioCall::GetCaps)) return AudioErrInjected;
    std::lock_guard<std::mutex> lock(gMixMutex);
    if (!gMixDeviceOpen) return AudioErrNoDevice;
    caps = {MixOutputRate, 2, 16, MixMaxBuffers, MixMaxNotifications};
    return AudioOk;
}

// Stricter than buffer creation: extensible formats are refused, and the bytes per second must
// equal block align times rate.
int32_t HOSTaudioSetPrimaryFormat(const AudioFormat& format) {
    if (injected(AudioCall::SetFormat)) return AudioErrInjected;
    std::lock_guard<std::mutex> lock(gMixMutex);
    if (!gMixDeviceOpen) return AudioErrNoDevice;
    if (format.formatTag != AudioFormatPcm || !playableFormat(format) ||
        format.avgBytesPerSec != format.blockAlign * format.samplesPerSec)
        return AudioErrBadFormat;
    gMixPrimary = format;  // the mixer's output stays 44.1 kHz 16-bit stereo
    return AudioOk;
}

int32_t HOSTaudioCreateBuffer(const AudioFormat& format, uint32_t bytes, uint32_t& id) {
    id = 0;
    if (injected(AudioCall::Create)) return AudioErrInjected;
    std::lock_guard<std::mutex> lock(gMixMutex);
    if (!gMixDeviceOpen) return AudioErrNoDevice;
    if (!playableFormat(format)) return AudioErrBadFormat;
    // At least one whole frame is required, which keeps v.frames from being 0 as a divisor and
    // wrap length.
    if (bytes < format.blockAlign || bytes > 0x40000000u) return AudioErrInvalidParam;
    for (size_t i = 0; i < gMixVoices.size(); ++i) {
        Voice& v = gMixVoices[i];
        if (v.used) continue;
        const uint16_t generation = static_cast<uint16_t>(v.generation + 1);
        // Resets all that the slot's last buffer left behind; the generation was read beforehand
        // because this wipes it too.
        v = Voice{};
        v.used = true;
        v.generation = generation;
        v.format = format;
        // Silence is the midpoint 0x80 for unsigned 8-bit samples and 0 for signed 16-bit ones.
        v.data.assign(bytes, format.bitsPerSample == 8 ? 0x80 : 0x00);
        // Rounds down: trailing bytes short of a frame can be locked and written but are not
        // played.
        v.frames = bytes / format.blockAlign;
        // Source rate over output rate in 32.32: at an output of 44100, a 22050 Hz buffer gets
        // 0x80000000, half a frame per output frame.
        v.step = (static_cast<uint64_t>(format.samplesPerSec) << 32) / MixOutputRate;
        // The order matters, as setGains multiplies the weights setDownmix has just stored.
        setDownmix(v);
        setGains(v);
        refreshNextEvent(v);
        // Slot plus one keeps the id non-zero even when the generation wraps to 0.
        id = (static_cast<uint32_t>(generation) << 16) | static_cast<uint32_t>(i + 1);
        return AudioOk;
    }
    return AudioErrNoMemory;
}

// Waits for a running render to finish with the table. Pointers from a lock still held end with
// the buffer, because its staging copy is freed.
int32_t HOSTaudioReleaseBuffer(uint32_t id) {
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    *v = Voice{false, v->generation};
    return AudioOk;
}

// Hands out a copy of the current bytes, so parts the caller leaves alone keep their sound. One
// lock per buffer at a time; a second gets AudioErrBusy. On failure the regions stay null and
// empty.
int32_t HOSTaudioLock(uint32_t id, uint32_t offset, uint32_t bytes, bool entire, AudioLock& lock) {
    lock = AudioLock{};
    if (injected(AudioCall::Lock)) return AudioErrInjected;
    std::lock_guard<std::mutex> guard(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    if (v->locked) return AudioErrBusy;
    const uint32_t size = static_cast<uint32_t>(v->data.size());
    if (entire) {
        offset = 0;
        bytes = size;
    }
    if (offset >= size || bytes == 0 || bytes > size) return AudioErrInvalidParam;
    // Bytes up to the end of the buffer: of 1000, a lock of 300 from 900 gives a first region of
    // 100 and a second of 200 taken from the start.
    const uint32_t first = std::min(bytes, size - offset);
    v->staging.assign(v->data.begin() + offset, v->data.begin() + offset + first);
    v->staging.insert(v->staging.end(), v->data.begin(), v->data.begin() + (bytes - first));
    v->locked = true;
    v->lockOffset = offset;
    // Pointers are taken only now, since the insert above may have moved the staging storage.
    lock.first = v->staging.data();
    lock.firstBytes = first;
    if (bytes > first) {
        lock.second = v->staging.data() + first;
        lock.secondBytes = bytes - first;
    }
    return AudioOk;
}

int32_t HOSTaudioUnlock(uint32_t id, const AudioLock& lock, uint32_t used1, uint32_t used2) {
    if (injected(AudioCall::Unlock)) {
        std::lock_guard<std::mutex> guard(gMixMutex);
        // The failure still ends the lock without committing anything, so the next lock is not
        // answered with AudioErrBusy.
        if (Voice* v = findVoice(id)) v->locked = false;
        return AudioErrInjected;
    }
    std::lock_guard<std::mutex> guard(gMixMutex);
    Voice* v = findVoice(id);
    if (!v || !v->locked || lock.first != v->staging.data()) return AudioErrInvalidParam;
    // The lock ends even if the counts below are refused; the staged bytes are then dropped.
    v->locked = false;
    if (used1 > lock.firstBytes || used2 > lock.secondBytes) return AudioErrInvalidParam;
    std::memcpy(v->data.data() + v->lockOffset, v->staging.data(), used1);
    // The second region sits after the full first one in staging, even when used1 is smaller, and
    // belongs at the start of the buffer.
    if (used2) std::memcpy(v->data.data(), v->staging.data() + lock.firstBytes, used2);
    return AudioOk;
}

// Does not rewind, and on a buffer already playing it just changes the looping flag. Loop points
// work apart from that flag and also repeat a one-shot buffer.
int32_t HOSTaudioPlay(uint32_t id, bool looping) {
    if (injected(AudioCall::Play)) return AudioErrInjected;
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    v->playing = true;
    v->looping = looping;
    refreshNextEvent(*v);
    return AudioOk;
}

int32_t HOSTaudioStop(uint32_t id) {
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    v->playing = false;
    return AudioOk;
}

int32_t HOSTaudioGetStatus(uint32_t id, uint32_t& status) {
    status = 0;
    if (injected(AudioCall::GetStatus)) return AudioErrInjected;
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    if (v->playing) status = AudioStatusPlaying | (v->looping ? AudioStatusLooping : 0);
    return AudioOk;
}

int32_t HOSTaudioGetPosition(uint32_t id, AudioPosition& position) {
    position = AudioPosition{};
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    // The fraction is dropped, so the play position names the frame the cursor is in.
    const uint32_t at = static_cast<uint32_t>(v->pos >> 32);
    // The resampler may still read three frames past the cursor.
    const uint32_t ahead = v->playing ? (at + 3) % v->frames : at;
    position = {at * v->format.blockAlign, ahead * v->format.blockAlign, v->loops, v->frames, v->format.blockAlign};
    return AudioOk;
}

// Seeking signals no notifications for the frames skipped. An offset beyond the last whole frame
// is refused and leaves the cursor alone.
int32_t HOSTaudioSetPosition(uint32_t id, uint32_t offset) {
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    const uint32_t frame = offset / v->format.blockAlign;
    if (frame >= v->frames) return AudioErrInvalidParam;
    v->pos = static_cast<uint64_t>(frame) << 32;
    refreshNextEvent(*v);
    return AudioOk;
}

// A bad id and a value out of range give the same error, and the old volume stays. The new gains
// reach the output with the next render, as the lock keeps them out of a running one.
int32_t HOSTaudioSetVolume(uint32_t id, int32_t volume) {
    if (injected(AudioCall::SetVolume)) return AudioErrInjected;
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v || volume < AudioVolumeMin || volume > 0) return AudioErrInvalidParam;
    v->volume = volume;
    setGains(*v);
    return AudioOk;
}

int32_t HOSTaudioGetVolume(uint32_t id, int32_t& volume) {
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    volume = v->volume;
    return AudioOk;
}

int32_t HOSTaudioSetPan(uint32_t id, int32_t pan) {
    if (injected(AudioCall::SetPan)) return AudioErrInjected;
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v || pan < AudioPanLeft || pan > AudioPanRight) return AudioErrInvalidParam;
    v->pan = pan;
    setGains(*v);
    return AudioOk;
}

int32_t HOSTaudioGetPan(uint32_t id, int32_t& pan) {
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    pan = v->pan;
    return AudioOk;
}

// The event pointers are kept, not the events, so each event must outlive its place in the set.
// Taking the lock waits out a render that may still be signalling the old set.
int32_t HOSTaudioSetNotifications(uint32_t id, std::span<const AudioNotify> notes) {
    if (injected(AudioCall::SetNotifications)) return AudioErrInjected;
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    if (notes.size() > MixMaxNotifications) return AudioErrNoMemory;
    // Checks all entries before writing any, so one bad entry leaves the former set in force.
    for (const AudioNotify& n : notes)
        if (n.offset >= v->data.size() || !n.event) return AudioErrInvalidParam;
    v->noteCount = static_cast<uint32_t>(notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        v->notes[i] = notes[i];
        // Rounds down to the frame holding the byte: offset 10 with a block align of 4 gives frame
        // 2.
        v->noteFrames[i] = notes[i].offset / v->format.blockAlign;
    }
    refreshNextEvent(*v);
    return AudioOk;
}

int32_t HOSTaudioSetLoopPoints(uint32_t id, int32_t start, int32_t end) {
    std::lock_guard<std::mutex> lock(gMixMutex);
    Voice* v = findVoice(id);
    if (!v) return AudioErrInvalidParam;
    if (end <= 0) {
        v->loopStart = v->loopEnd = 0;
    } else {
        // A jump only happens to a cursor coming from before the end, so even a
        // start at or past the end cannot jump for ever.
        if (start < 0 || static_cast<uint32_t>(start) >= v->frames || static_cast<uint32_t>(end) > v->frames)
            return AudioErrInvalidParam;
        v->loopStart = start;
        v->loopEnd = end;
    }
    // The limit may have moved closer: an end set at 500 in a buffer of 1000 frames must bring
    // nextEvent down, or the cursor would run past it.
    refreshNextEvent(*v);
    return AudioOk;
}
