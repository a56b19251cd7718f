// The sound layer: the device, the 32 sound slots through which every sound
// is heard (WAV effects, voices, static music and the stream buffers), the
// layer's position step and the loop resync of each looping slot, with the
// threads that run them (none on the virtual clock, which runs the steps).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "host/audio.h"

constexpr int32_t SoundSlotCount = 32;
constexpr uint32_t SoundSlotPlaying = 0x01000000u;  // flags: the slot plays
constexpr uint32_t SoundSlotStream = 0x80000000u;   // flags: the buffer belongs to the stream classes

struct SoundSlot {
    char name[260];                 // the WAV name as the caller gave it; empty for stream buffers
    uint32_t buffer;                // host audio buffer id, 0 none
    std::vector<uint8_t> fileImage;  // the whole WAV file while it is being loaded
    uint32_t dataBytes;             // buffer size in bytes
    std::atomic<uint32_t> flags;
    uint32_t payloadOffset;         // sample data inside the file image
    AudioFormat format;
    std::atomic<int32_t> counterModulus;    // frames after which the frame counter wraps; <= 0 none
    std::atomic<int32_t> frameCounter;      // frames played since the last start or jump, folded
    std::atomic<int32_t> counterLoopStart;  // -1 none
    std::atomic<int32_t> counterLoopEnd;    // -1 none
    std::atomic<int32_t> lastCursor;        // play cursor in frames as last seen
    int32_t bufferLoopStart;        // frame the buffer continues at (<= 0 counts as 0)
    int32_t bufferLoopEnd;          // frame at which it goes back; > 0 starts a loop thread at play
    std::unique_ptr<AudioEvent> loopEvent;  // signalled at the loop end and by stop requests
    AudioNotify loopNotification;   // {(loop end - 1) x block align, loop event}
    std::thread loopThread;         // none on the virtual clock
    std::atomic<int32_t> stopFlag;  // asks the loop thread to end; it clears it as it ends
    int32_t notify;                 // the loop notification is set on the buffer
    uint32_t seenLoops;             // loop jumps of the buffer the counters have taken in
};

// The sound layer's words. The slots and the two flags are shared with the
// layer's worker threads (hence the atomics), so DSLreset first ends the
// workers and then makes the record afresh in place; every word starts at 0.
struct DslState {
    std::array<SoundSlot, SoundSlotCount> SoundSlots{};
    std::atomic<int32_t> SoundAvailable{0};   // 1 while the device exists
    std::atomic<int32_t> SoundLastResult{0};  // result of the last audio call (0 = success)
    int32_t window = 0;                       // the window the device was made for
    AudioFormat primaryFormat{};              // the output format asked for
};
extern DslState gDsl;

// What the WAV reader finds in a file image.
struct WaveInfo {
    AudioFormat format;
    uint32_t payloadOffset;
    uint32_t dataBytes;
};

// Creates the device (window must be non-null; flag one WAVE_FORMAT_ capability
// bit naming the output format), zeroes the slots, starts the position thread.
int32_t DSLcreate(int32_t window, uint32_t formatFlag);
// Ends the position thread, stops and releases everything; SoundAvailable = 0.
void DSLrelease();
// DSLrelease, then every slot and word back to its start (between in-process runs).
void DSLreset();
// Stops the slot and loads the named WAV file into a new static buffer.
int32_t DSLloadTable(int32_t slot, const char* name);
// Reads the slot's named WAV file into its file image, format and data fields.
int32_t DSLreadWave(int32_t slot);
// Stops the slot and makes an empty buffer from its format and data bytes.
int32_t DSLcreateBuffer(int32_t slot);
// Copies PCM bytes into the slot's buffer from a byte offset, wrapping; bytes written or 0.
int32_t DSLwrite(int32_t slot, uint32_t offset, const void* data, uint32_t bytes);
// Starts the slot; flags bit 0 plays looping.
int32_t DSLplay(int32_t slot, uint32_t flags);
// Stops a playing slot and rewinds it; 1.
int32_t DSLstop(int32_t slot);
// Stops every playing slot (no rewind); 1.
int32_t DSLstopAll();
// Stops every slot and releases every buffer; 1.
int32_t DSLreleaseAll();
// Refreshes the playing bit; *status gets 0x01000000 while the slot plays.
int32_t DSLcheckStatus(int32_t slot, uint32_t* status);
// Volume 0..100 (clamped): 100 x v - 10000 hundredths of a dB.
int32_t DSLsetVolume(int32_t slot, int32_t volume);
// Pan -100..100 (clamped): p x 100.
int32_t DSLsetPan(int32_t slot, int32_t pan);
// Play cursor in frames of a playing slot, -1 otherwise.
int32_t DSLgetPosition(int32_t slot);
// The position step: folds every playing slot's frame counter (the position
// thread, or the virtual clock, runs it every 8 ms).
void DSLpositionStep();
// The loop resync of a looping slot after its buffer passed the loop end: the
// counters restart where the jump landed (its loop thread runs it on each
// wake-up); false when the slot has no buffer.
bool DSLloopResync(int32_t slot);
// On the virtual clock: the loop resyncs that the last mix raised, slot by slot.
void DSLdeliverNotifications();

// Parses a WAV (RIFF) file image; 0 for anything that is not a playable layout.
int32_t DSLparseWave(std::span<const uint8_t> image, WaveInfo& info);
// Reads the named sound file's bytes; 0 when it cannot be read.
int32_t DSLreadFile(const char* name, std::vector<uint8_t>& bytes);
