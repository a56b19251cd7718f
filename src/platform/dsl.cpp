// The sound layer: device creation and release, the 32 sound slots, loading
// WAV files into static buffers, play and stop, volume and pan, positions,
// and the steps of the two kinds of workers (the layer's position step and
// each looping slot's loop resync), run by threads that stop cooperatively,
// or by the virtual clock.
#include "platform/dsl.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>

#include "host/clock.h"
#include "host/debug.h"
#include "host/numeric.h"
#include "host/state_record.h"

DslState gDsl;

namespace {

// Guards each slot's buffer id and counters between the caller, the position
// thread and the loop threads, so that a buffer is never released while a
// worker is using it.
std::mutex gSlotMutex;
std::thread gPositionThread;
std::atomic<int32_t> gPositionQuit{0};

bool usable(int32_t slot) { return gDsl.SoundAvailable.load() != 0 && slot >= 0 && slot < SoundSlotCount; }

int32_t record(int32_t result) {
    gDsl.SoundLastResult = result;
    return result;
}

// The output format named by one WAVE_FORMAT_ capability bit: four bits per
// rate (mono 8-bit, stereo 8-bit, mono 16-bit, stereo 16-bit); any other
// value leaves rate, channels and bits at 0.
AudioFormat formatFromFlag(uint32_t flag) {
    static constexpr uint32_t kRates[] = {11025, 22050, 44100, 48000, 96000};
    for (uint32_t bit = 0; bit < 20; ++bit)
        if (flag == (1u << bit))
            return HOSTaudioPcmFormat((bit & 1) ? 2 : 1, kRates[bit / 4], (bit & 2) ? 16 : 8);
    return HOSTaudioPcmFormat(0, 0, 0);
}

// Takes in a loop jump the mixer made: the counters restart from the cursor
// where the jump landed. Caller holds gSlotMutex.
bool takeLoopJump(SoundSlot& s, const AudioPosition& p) {
    if (p.loops == s.seenLoops) return false;
    s.seenLoops = p.loops;
    const int32_t at = static_cast<int32_t>(p.play / p.blockAlign);
    s.lastCursor = at;
    s.frameCounter = at;
    return true;
}

void loopThreadMain(int32_t slot) {
    SoundSlot& s = gDsl.SoundSlots[slot];
    AudioEvent* event = s.loopEvent.get();  // lives until this thread is joined
    for (;;) {
        event->wait();
        if (s.stopFlag.load() || !DSLloopResync(slot)) break;
    }
    s.stopFlag = 0;
}

// Ends the slot's loop thread and drops its notification and loop points.
// The thread only ever waits on its event, so after the signal it ends at once
// and is joined (never terminated). Notifications the layer did not set (the
// stream ring's) are left in place.
void endLoop(SoundSlot& s) {
    if (s.buffer && s.notify) {
        HOSTaudioSetNotifications(s.buffer, {});
        HOSTaudioSetLoopPoints(s.buffer, 0, 0);
    }
    s.notify = 0;
    if (s.loopThread.joinable()) {
        s.stopFlag = 1;
        s.loopEvent->signal();
        s.loopThread.join();
    }
    s.loopEvent.reset();
}

// The stop steps: a slot whose playing bit is clear is left alone.
void stopSteps(SoundSlot& s) {
    if (!(s.flags.load() & SoundSlotPlaying)) return;
    endLoop(s);
    record(HOSTaudioStop(s.buffer));
    s.flags &= ~SoundSlotPlaying;
}

void releaseBuffer(SoundSlot& s) {
    if (s.loopThread.joinable() || s.notify) endLoop(s);
    std::lock_guard<std::mutex> lock(gSlotMutex);
    if (s.buffer) HOSTaudioReleaseBuffer(s.buffer);
    s.buffer = 0;
    s.seenLoops = 0;
}

void storeBuffer(SoundSlot& s, uint32_t id) {
    std::lock_guard<std::mutex> lock(gSlotMutex);
    s.buffer = id;
    s.seenLoops = 0;
}

void zeroSlot(SoundSlot& s) {
    s.name[0] = '\0';
    s.buffer = 0;
    s.fileImage.clear();
    s.fileImage.shrink_to_fit();
    s.dataBytes = 0;
    s.flags = 0;
    s.payloadOffset = 0;
    s.format = AudioFormat{};
    s.counterModulus = 0;
    s.frameCounter = 0;
    s.counterLoopStart = 0;
    s.counterLoopEnd = 0;
    s.lastCursor = 0;
    s.bufferLoopStart = 0;
    s.bufferLoopEnd = 0;
    s.loopEvent.reset();
    s.loopNotification = AudioNotify{};
    s.stopFlag = 0;
    s.notify = 0;
    s.seenLoops = 0;
}

void freeImage(SoundSlot& s) {
    s.fileImage.clear();
    s.fileImage.shrink_to_fit();
}

// One slot's pass of the position thread. Caller holds gSlotMutex.
void foldCounter(SoundSlot& s) {
    if (!(s.flags.load() & SoundSlotPlaying) || !s.buffer) return;
    uint32_t status = 0;
    AudioPosition p;
    if (HOSTaudioGetStatus(s.buffer, status) != AudioOk || !(status & AudioStatusPlaying)) return;
    if (HOSTaudioGetPosition(s.buffer, p) != AudioOk) return;
    const int32_t at = static_cast<int32_t>(p.play / p.blockAlign);
    if (!takeLoopJump(s, p)) {
        int32_t counter = wrapAdd(wrapSub(s.frameCounter, s.lastCursor), at);
        if (at < s.lastCursor) counter = wrapAdd(counter, static_cast<int32_t>(p.frames));
        s.frameCounter = counter;
        s.lastCursor = at;
    }
    const int32_t modulus = s.counterModulus;
    if (modulus > 0) s.frameCounter = safeRem(s.frameCounter, modulus);
    const int32_t loopStart = s.counterLoopStart, loopEnd = s.counterLoopEnd;
    if (loopEnd >= 0 && s.frameCounter >= loopEnd) s.frameCounter = wrapAdd(s.frameCounter, wrapSub(loopStart, loopEnd));
}

void positionThreadMain() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        if (gPositionQuit.load()) {
            gPositionQuit = 0;
            return;
        }
        DSLpositionStep();
    }
}

}  // namespace

void DSLpositionStep() {
    std::lock_guard<std::mutex> lock(gSlotMutex);
    for (SoundSlot& s : gDsl.SoundSlots) foldCounter(s);
}

bool DSLloopResync(int32_t slot) {
    if (slot < 0 || slot >= SoundSlotCount) return false;
    SoundSlot& s = gDsl.SoundSlots[slot];
    std::lock_guard<std::mutex> lock(gSlotMutex);
    if (!s.buffer) return false;
    AudioPosition p;
    if (HOSTaudioGetPosition(s.buffer, p) == AudioOk) takeLoopJump(s, p);
    return true;
}

void DSLdeliverNotifications() {
    for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
        SoundSlot& s = gDsl.SoundSlots[slot];
        if (!s.loopEvent || s.loopThread.joinable()) continue;  // a thread takes its own
        while (s.loopEvent->take() >= 0) DSLloopResync(slot);
    }
}

int32_t DSLcreate(int32_t window, uint32_t formatFlag) {
    if (window == 0) {
        HOSTdebugString("DSLcreate : Windows Handle error\n");
        return 0;
    }
    gDsl.window = window;
    if (gDsl.SoundAvailable.load()) DSLrelease();
    gDsl.primaryFormat = formatFromFlag(formatFlag);
    if (record(HOSTaudioOpen()) != AudioOk) {
        HOSTdebugString("DSLcreate : DirectSoundCreate error\n");
        return 0;
    }
    AudioCaps caps = {};
    if (record(HOSTaudioGetCaps(caps)) != AudioOk) {
        HOSTdebugString("DSLcreate : GetCaps error\n");
        HOSTaudioClose();
        return 0;
    }
    if (record(HOSTaudioSetPrimaryFormat(gDsl.primaryFormat)) != AudioOk) {
        HOSTdebugString("DSLcreate : SetFormat play format error\n");
        HOSTaudioClose();
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(gSlotMutex);
        for (SoundSlot& s : gDsl.SoundSlots) zeroSlot(s);
    }
    gPositionQuit = 0;
    try {
        // On the virtual clock the position step runs every 8 ms of it instead.
        if (!HOSTclockIsVirtual()) gPositionThread = std::thread(positionThreadMain);
    } catch (const std::system_error&) {
        HOSTaudioClose();
        return 0;
    }
    gDsl.SoundAvailable = 1;
    return 1;
}

void DSLrelease() {
    if (!gDsl.SoundAvailable.load()) return;
    gPositionQuit = 1;
    if (gPositionThread.joinable()) gPositionThread.join();
    gPositionQuit = 0;
    DSLstopAll();
    DSLreleaseAll();
    HOSTaudioClose();
    gDsl.SoundAvailable = 0;
}

void DSLreset() {
    DSLrelease();
    STATErenew(gDsl);
}

int32_t DSLloadTable(int32_t slot, const char* name) {
    if (!usable(slot) || !name) return 0;
    SoundSlot& s = gDsl.SoundSlots[slot];
    stopSteps(s);
    releaseBuffer(s);
    const size_t length = std::min(std::strlen(name), sizeof(s.name) - 1);
    std::memcpy(s.name, name, length);
    s.name[length] = '\0';
    if (!DSLreadWave(slot)) return 0;
    uint32_t id = 0;
    if (record(HOSTaudioCreateBuffer(s.format, s.dataBytes, id)) != AudioOk) {
        freeImage(s);
        HOSTdebugString("DSLloadTable : CreateSoundBuffer  error\n");
        return 0;
    }
    storeBuffer(s, id);
    AudioLock lock;
    if (record(HOSTaudioLock(id, 0, 0, true, lock)) != AudioOk) {
        freeImage(s);
        HOSTdebugString("DSLloadTable : Lock  error\n");
        return 0;
    }
    const uint32_t copied = std::min(s.dataBytes, lock.firstBytes);
    std::memcpy(lock.first, s.fileImage.data() + s.payloadOffset, copied);
    freeImage(s);
    record(HOSTaudioUnlock(id, lock, copied, 0));
    return 1;
}

int32_t DSLcreateBuffer(int32_t slot) {
    if (!usable(slot)) return 0;
    SoundSlot& s = gDsl.SoundSlots[slot];
    stopSteps(s);
    releaseBuffer(s);
    s.name[0] = '\0';
    uint32_t id = 0;
    if (record(HOSTaudioCreateBuffer(s.format, s.dataBytes, id)) != AudioOk) {
        HOSTdebugString("DSLloadTable : CreateSoundBuffer  error\n");
        return 0;
    }
    storeBuffer(s, id);
    return 1;
}

int32_t DSLwrite(int32_t slot, uint32_t offset, const void* data, uint32_t bytes) {
    if (!usable(slot) || !data) return 0;
    const uint32_t buffer = gDsl.SoundSlots[slot].buffer;
    AudioLock lock;
    if (record(HOSTaudioLock(buffer, offset, bytes, false, lock)) != AudioOk) return 0;
    const auto* from = static_cast<const uint8_t*>(data);
    uint32_t used1 = 0, used2 = 0;
    if (bytes <= lock.firstBytes) {
        used1 = bytes;
    } else if (bytes <= lock.firstBytes + lock.secondBytes) {
        used1 = lock.firstBytes;
        used2 = bytes - lock.firstBytes;
    } else {
        used1 = lock.firstBytes;
        used2 = lock.secondBytes;
    }
    std::memcpy(lock.first, from, used1);
    if (used2) std::memcpy(lock.second, from + used1, used2);
    if (record(HOSTaudioUnlock(buffer, lock, used1, used2)) != AudioOk) return 0;
    return static_cast<int32_t>(used1 + used2);
}

int32_t DSLplay(int32_t slot, uint32_t flags) {
    if (!usable(slot)) return 0;
    SoundSlot& s = gDsl.SoundSlots[slot];
    if (!s.buffer) return 0;
    // A slot started again gets a fresh loop thread, never a second one.
    if (s.loopThread.joinable() || s.notify) endLoop(s);
    if (s.bufferLoopEnd > 0) {
        s.loopEvent = std::make_unique<AudioEvent>();
        s.loopNotification = {static_cast<uint32_t>(s.bufferLoopEnd - 1) * s.format.blockAlign, s.loopEvent.get(), 0};
        s.stopFlag = 0;
        bool ok = true;
        try {
            // On the virtual clock the resync is delivered after each mix instead.
            if (!HOSTclockIsVirtual()) s.loopThread = std::thread(loopThreadMain, slot);
        } catch (const std::system_error&) {
            ok = false;
        }
        if (ok) ok = record(HOSTaudioSetNotifications(s.buffer, {&s.loopNotification, 1})) == AudioOk;
        if (ok) {
            s.notify = 1;
            // The mixer makes the jump at the very frame; the thread then only
            // brings the counters along.
            ok = record(HOSTaudioSetLoopPoints(s.buffer, std::max(s.bufferLoopStart, 0), s.bufferLoopEnd)) == AudioOk;
        }
        if (!ok) {
            endLoop(s);
            DSLstop(slot);
            return 0;
        }
    }
    {
        std::lock_guard<std::mutex> lock(gSlotMutex);
        AudioPosition p;
        if (HOSTaudioGetPosition(s.buffer, p) == AudioOk) s.seenLoops = p.loops;
        s.lastCursor = 0;
        s.frameCounter = 0;
    }
    if (record(HOSTaudioPlay(s.buffer, (flags & 1) != 0)) != AudioOk) {
        HOSTdebugString("DSLloadTable : play  error\n");
        endLoop(s);  // a failed start must not leave its loop thread behind
        return 0;
    }
    s.flags |= SoundSlotPlaying;
    return 1;
}

int32_t DSLstop(int32_t slot) {
    if (!usable(slot)) return 0;
    SoundSlot& s = gDsl.SoundSlots[slot];
    if (s.flags.load() & SoundSlotPlaying) {
        stopSteps(s);
        record(HOSTaudioSetPosition(s.buffer, 0));
    }
    return 1;
}

int32_t DSLstopAll() {
    if (!gDsl.SoundAvailable.load()) return 0;
    for (SoundSlot& s : gDsl.SoundSlots) stopSteps(s);
    return 1;
}

int32_t DSLreleaseAll() {
    if (!gDsl.SoundAvailable.load()) return 0;
    for (SoundSlot& s : gDsl.SoundSlots) {
        stopSteps(s);
        releaseBuffer(s);
    }
    return 1;
}

int32_t DSLcheckStatus(int32_t slot, uint32_t* status) {
    if (status) *status = 0;
    if (!usable(slot)) return 0;
    SoundSlot& s = gDsl.SoundSlots[slot];
    if (!s.buffer) return 0;
    uint32_t device = 0;
    if (record(HOSTaudioGetStatus(s.buffer, device)) != AudioOk) {
        HOSTdebugString("DSLloadTable : GetStatus  error\n");
        return 0;
    }
    if (device & AudioStatusPlaying) {
        s.flags |= SoundSlotPlaying;
        if (status) *status |= SoundSlotPlaying;
        return 1;
    }
    endLoop(s);
    s.flags &= ~SoundSlotPlaying;
    return 1;
}

int32_t DSLsetVolume(int32_t slot, int32_t volume) {
    if (!usable(slot)) return 0;
    const int32_t v = std::clamp(volume, 0, 100);
    if (record(HOSTaudioSetVolume(gDsl.SoundSlots[slot].buffer, (v * 5 - 500) * 20)) != AudioOk) {
        HOSTdebugString("DSLsetVolume : SetVolume  error\n");
        return 0;
    }
    return 1;
}

int32_t DSLsetPan(int32_t slot, int32_t pan) {
    if (!usable(slot)) return 0;
    const int32_t p = std::clamp(pan, -100, 100);
    if (record(HOSTaudioSetPan(gDsl.SoundSlots[slot].buffer, p * 100)) != AudioOk) {
        HOSTdebugString("DSLsetPan : SetPan  error\n");
        return 0;
    }
    return 1;
}

int32_t DSLgetPosition(int32_t slot) {
    if (!gDsl.SoundAvailable.load()) return 0;
    if (!usable(slot)) return -1;
    const uint32_t buffer = gDsl.SoundSlots[slot].buffer;
    if (!buffer) return -1;
    uint32_t status = 0;
    AudioPosition p;
    if (record(HOSTaudioGetStatus(buffer, status)) != AudioOk || !(status & AudioStatusPlaying)) return -1;
    if (record(HOSTaudioGetPosition(buffer, p)) != AudioOk) return -1;
    return static_cast<int32_t>(p.play / p.blockAlign);
}
