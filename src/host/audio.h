// The host audio service: a device with sound buffers of a given PCM format,
// mixed by our own mixer to 44.1 kHz 16-bit stereo. Buffers are locked and
// unlocked by byte ranges that wrap at the end, play once or looping, report
// play and write positions, take a volume and a pan in hundredths of a decibel,
// signal events at position notifications and apply loop points at the frame.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// Result codes of the audio calls (0 = success).
enum : int32_t {
    AudioOk = 0,
    AudioErrInvalidParam = -1,  // bad id, range, value or state
    AudioErrNoDevice = -2,      // the device is not open or cannot be opened
    AudioErrBadFormat = -3,     // a format the mixer does not play
    AudioErrNoMemory = -4,      // no free buffer record or notification entry
    AudioErrBusy = -5,          // the buffer is locked, or playing where it must not be
    AudioErrInjected = -6,      // a failure a test asked for
};

constexpr uint16_t AudioFormatPcm = 1;
constexpr uint16_t AudioFormatExtensible = 0xFFFE;
// The PCM sub-format identifier of an extensible format.
extern const std::array<uint8_t, 16> AudioSubFormatPcm;

// A sample format: the plain fields, then the extension (extSize bytes of it
// are meaningful, at most 22: valid bits, channel mask, sub-format).
struct AudioFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extSize = 0;
    uint16_t validBits = 0;
    uint32_t channelMask = 0;
    std::array<uint8_t, 16> subFormat = {};
};

// A plain PCM format: block align and bytes per second follow from the fields.
inline AudioFormat HOSTaudioPcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    AudioFormat f;
    f.formatTag = AudioFormatPcm;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<uint16_t>((channels * bits + 7) / 8);
    f.avgBytesPerSec = f.blockAlign * rate;
    return f;
}

struct AudioCaps {
    uint32_t outputRate;      // 44100
    uint32_t outputChannels;  // 2
    uint32_t outputBits;      // 16
    uint32_t maxBuffers;
    uint32_t maxNotifications;  // per buffer
};

// An auto-reset event that can stand for several: signal(i) raises bit i, a
// wait returns the lowest raised bit and clears only that one.
class AudioEvent {
public:
    void signal(unsigned index = 0);
    // Waits without time-out; returns the index of the bit taken.
    int wait();
    // Waits at most `ms` milliseconds; -1 on time-out.
    int waitFor(uint32_t ms);
    // Takes the lowest raised bit without waiting; -1 when none is raised.
    int take();
    // Drops every raised bit.
    void clear();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    uint32_t pending_ = 0;
};

// Signals `event` bit `index` when the play cursor moves past byte `offset`.
struct AudioNotify {
    uint32_t offset;
    AudioEvent* event;
    unsigned index;
};

// The one or two regions of a lock; the second is set when the range wraps.
struct AudioLock {
    uint8_t* first = nullptr;
    uint32_t firstBytes = 0;
    uint8_t* second = nullptr;
    uint32_t secondBytes = 0;
};

struct AudioPosition {
    uint32_t play;    // byte offset the mixer reads next
    uint32_t write;   // first byte that may be written safely
    uint32_t loops;   // loop-point jumps since the buffer was made
    uint32_t frames;  // buffer length in frames
    uint32_t blockAlign;
};

constexpr uint32_t AudioStatusPlaying = 1;
constexpr uint32_t AudioStatusLooping = 4;
constexpr int32_t AudioVolumeMin = -10000;  // silence
constexpr int32_t AudioPanLeft = -10000;
constexpr int32_t AudioPanRight = 10000;

// Opens the output device (SDL or headless by the backend in use).
int32_t HOSTaudioOpen();
// Closes the device and releases every buffer still made.
void HOSTaudioClose();
// What the device offers.
int32_t HOSTaudioGetCaps(AudioCaps& caps);
// Records the output format the engine asks for; refuses formats the mixer cannot take.
int32_t HOSTaudioSetPrimaryFormat(const AudioFormat& format);

// Makes a stopped, silent buffer of `bytes` bytes; `id` gets its non-zero id.
int32_t HOSTaudioCreateBuffer(const AudioFormat& format, uint32_t bytes, uint32_t& id);
// Releases a buffer (it stops at once; its notifications are dropped).
int32_t HOSTaudioReleaseBuffer(uint32_t id);
// Locks `bytes` bytes from `offset`, wrapping at the end (entire: the whole buffer).
int32_t HOSTaudioLock(uint32_t id, uint32_t offset, uint32_t bytes, bool entire, AudioLock& lock);
// Commits the first `used1` and `used2` bytes of the two regions and ends the lock.
int32_t HOSTaudioUnlock(uint32_t id, const AudioLock& lock, uint32_t used1, uint32_t used2);
// Starts playing from the current position, once or looping.
int32_t HOSTaudioPlay(uint32_t id, bool looping);
// Stops at the current position (no rewind).
int32_t HOSTaudioStop(uint32_t id);
// AudioStatus bits of the buffer.
int32_t HOSTaudioGetStatus(uint32_t id, uint32_t& status);
int32_t HOSTaudioGetPosition(uint32_t id, AudioPosition& position);
// Moves the play cursor to a byte offset (rounded down to a frame).
int32_t HOSTaudioSetPosition(uint32_t id, uint32_t offset);
// Volume in hundredths of a dB, -10000 (silence) to 0.
int32_t HOSTaudioSetVolume(uint32_t id, int32_t volume);
int32_t HOSTaudioGetVolume(uint32_t id, int32_t& volume);
// Pan in hundredths of a dB of attenuation of the other side, -10000 to 10000.
int32_t HOSTaudioSetPan(uint32_t id, int32_t pan);
int32_t HOSTaudioGetPan(uint32_t id, int32_t& pan);
// Replaces the buffer's notifications (an empty set clears them; no event is
// signalled through the old set once this returns).
int32_t HOSTaudioSetNotifications(uint32_t id, std::span<const AudioNotify> notes);
// Loop points in frames: a cursor coming from before frame `end` continues at
// frame `start` when it reaches `end` (0 <= start < length, end <= length);
// end <= 0 clears them.
int32_t HOSTaudioSetLoopPoints(uint32_t id, int32_t start, int32_t end);

// Headless backend: pumps the streams, mixes `frames` frames, delivers the
// notifications the mix passed and appends the frames (interleaved left,
// right) to the capture and the recording; the virtual clock calls this for
// Headless backend: forgets the capture and the time not yet mixed (between
// in-process runs).
void HOSTheadlessAudioReset();
// each slice of time.
void HOSTaudioPullFrames(size_t frames);
// Headless backend: the captured output since the last clear (ten minutes at
// most; older samples are dropped first).
const std::vector<int16_t>& HOSTaudioCaptured();
void HOSTaudioClearCaptured();
// Headless backend: from now on the output is also recorded into a WAV file of
// 44.1 kHz 16-bit stereo, streamed through a temporary file beside the path:
// every millisecond of the virtual clock gives 44.1 sample frames (silence
// while the device is closed). False when the file cannot be made. An engine
// reset discards a recording not yet ended.
bool HOSTaudioRecordStart(const std::string& utf8Path);
// Ends the recording: the header takes the sizes and the file is renamed into
// place. False when a write failed (nothing is left at the path then). A
// recording stops growing at the largest data a WAV file can describe.
bool HOSTaudioRecordEnd();

// Calls a test can make fail once (headless and SDL alike).
enum class AudioCall { Open, GetCaps, SetFormat, Create, Lock, Unlock, Play, SetNotifications, GetStatus, SetVolume, SetPan };
void HOSTaudioFailOnce(AudioCall call);
