// The Ogg Vorbis stream classes and their object table: the memory reader of
// the decoder, the decode thread with its posted commands and loop points,
// the whole-file decode into a static buffer, and the ring sink with its
// notification thread. Every thread stops cooperatively and is joined.
#include "platform/ogg_stream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>

#include "host/clock.h"
#include "host/numeric.h"
#include "platform/dsl.h"
#include "platform/file_layer.h"
#include "platform/scrambler.h"

OggStreamState gOggStreams;

namespace {

constexpr uint32_t MsgStop = 0x8000;
constexpr uint32_t MsgPause = 0x8001;
constexpr uint32_t MsgResume = 0x8002;
constexpr uint32_t MsgSeek = 0x8003;
constexpr uint32_t MsgLoopStart = 0x8004;
constexpr uint32_t MsgLoopEnd = 0x8005;

// Decoder errors in a row after which a stream counts as ended.
constexpr int kMaxReadErrors = 64;
// Largest static buffer a whole decode makes (the slot's sizes are 32-bit).
constexpr uint64_t kDecodeAllLimit = 0x7FFFFFFFu;

// The slot format of 16-bit PCM with `channels` channels: plain for mono and
// stereo, extensible with the usual speaker masks above that.
void setSlotFormat(SoundSlot& s, int32_t channels, int32_t rate) {
    AudioFormat f = HOSTaudioPcmFormat(static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16);
    if (channels > 2) {
        f.formatTag = AudioFormatExtensible;
        f.extSize = 22;
        f.validBits = 16;
        f.channelMask = channels == 4 ? 0x33u : channels == 6 ? 0x3Fu : channels == 8 ? 0xFFu : 0u;
        f.subFormat = AudioSubFormatPcm;
    }
    s.format = f;
}

bool validSlot(int32_t slot) { return slot >= 0 && slot < SoundSlotCount; }


}  // namespace

// ---------------------------------------------------------------- StreamSink

StreamSink::~StreamSink() {
    stop();
    close();
}

int32_t StreamSink::open(int32_t, const StreamSinkFormat& format) {
    if (state_.load() != -1 || !validSlot(slot)) return 0;
    if (format.channels < 1 || format.channels > 255 || format.bits != 16 || format.rate <= 0) return 0;
    const int32_t align = format.channels * 2;
    // The ring holds whole frames: a chunk is cut to a multiple of the frame.
    const int32_t chunk = format.chunkBytes - format.chunkBytes % align;
    if (chunk <= 0 || chunk > StreamChunkBytes) return 0;
    SoundSlot& s = gDsl.SoundSlots[slot];
    setSlotFormat(s, format.channels, format.rate);
    s.dataBytes = static_cast<uint32_t>(chunk) * StreamChunkCount;
    if (!DSLcreateBuffer(slot)) return 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        free_ = StreamChunkCount;
        woken_ = false;
        writeOffset_ = 0;
        chunkBytes_ = chunk;
        playing_ = false;
    }
    state_ = 0;
    s.flags |= SoundSlotStream;
    events_.clear();
    for (int32_t i = 0; i < StreamChunkCount; ++i)
        notifications_[i] = {static_cast<uint32_t>((i + 1) * chunk - align), &events_, static_cast<unsigned>(i)};
    stopFlag_ = 0;
    bool ok = true;
    try {
        // On the virtual clock the played chunks are delivered after each mix instead.
        threaded_ = !HOSTclockIsVirtual();
        if (threaded_) notifyThread_ = std::thread(&StreamSink::notifyMain, this);
    } catch (const std::system_error&) {
        ok = false;
    }
    if (ok) ok = HOSTaudioSetNotifications(s.buffer, notifications_) == AudioOk;
    if (!ok) {
        endNotifyThread();
        s.flags &= ~SoundSlotStream;
        DSLstop(slot);
        state_ = -1;
        return 0;
    }
    gOggStreams.openSinks[static_cast<size_t>(slot)] = this;
    return 1;
}

void StreamSink::endNotifyThread() {
    if (!notifyThread_.joinable()) return;
    stopFlag_ = 1;
    events_.signal(0);
    notifyThread_.join();  // it only waits on its event, so it ends at once
    stopFlag_ = 0;
}

int32_t StreamSink::close() {
    if (state_.load() == -1) return 0;
    SoundSlot& s = gDsl.SoundSlots[slot];
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (s.buffer) HOSTaudioSetNotifications(s.buffer, {});
        s.flags &= ~SoundSlotStream;
        DSLstop(slot);
        playing_ = false;
    }
    endNotifyThread();
    if (gOggStreams.openSinks[static_cast<size_t>(slot)] == this) gOggStreams.openSinks[static_cast<size_t>(slot)] = nullptr;
    state_ = -1;
    return 1;
}

int32_t StreamSink::write(const void* data, int32_t bytes) {
    if (state_.load() == -1 || !data || bytes <= 0) return 0;
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [this] { return free_ > 0 || woken_ || !threaded_; });
    if (woken_) {
        woken_ = false;
        return 0;
    }
    if (free_ == 0) return 0;  // no notify thread frees a chunk: the caller must wait for the clock
    writeChunk(data, bytes);
    return 1;
}

int32_t StreamSink::tryWrite(const void* data, int32_t bytes) {
    if (state_.load() == -1 || !data || bytes <= 0) return -1;
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_ == 0) return 0;
    writeChunk(data, bytes);
    return 1;
}

// Takes a free chunk for the bytes; the first chunk after a stop starts the
// slot with the remembered volume. Caller holds mutex_ and has seen a free chunk.
void StreamSink::writeChunk(const void* data, int32_t bytes) {
    SoundSlot& s = gDsl.SoundSlots[slot];
    --free_;
    ++writes_;
    DSLwrite(slot, writeOffset_, data, static_cast<uint32_t>(bytes));
    if (s.dataBytes) writeOffset_ = static_cast<uint32_t>((uint64_t{writeOffset_} + static_cast<uint32_t>(bytes)) % s.dataBytes);
    if (!playing_.load()) {
        DSLplay(slot, 1);
        s.flags |= SoundSlotStream;
        playing_ = true;
        DSLsetVolume(slot, std::max(volumeLeft_, volumeRight_));
        DSLsetPan(slot, wrapSub(volumeRight_, volumeLeft_));
    }
}

int32_t StreamSink::stop() {
    if (state_.load() == -1) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    playing_ = false;
    gDsl.SoundSlots[slot].flags &= ~SoundSlotStream;
    const int32_t result = DSLstop(slot);
    // The buffer is rewound: the ring starts empty at offset 0, so that what is
    // written next is what plays next.
    events_.clear();
    free_ = StreamChunkCount;
    writeOffset_ = 0;
    freed_.notify_all();
    return result;
}

int32_t StreamSink::pause() { return 0; }
int32_t StreamSink::resume() { return 0; }

int32_t StreamSink::setVolume(int32_t left, int32_t right) {
    if (state_.load() == -1) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    volumeLeft_ = left;
    volumeRight_ = right;
    DSLsetVolume(slot, std::max(left, right));
    DSLsetPan(slot, wrapSub(right, left));
    return 0;
}

int32_t StreamSink::chunkCount() { return StreamChunkCount; }

int32_t StreamSink::position(int32_t frames) {
    if (!validSlot(slot)) return 0;
    const SoundSlot& s = gDsl.SoundSlots[slot];
    const uint32_t align = s.format.blockAlign;
    if (!s.dataBytes || !align) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t at = (uint64_t{align} * static_cast<uint32_t>(frames) + writeOffset_) % s.dataBytes;
    return static_cast<int32_t>(at / align);
}

int32_t StreamSink::setLength(int32_t samples) {
    if (validSlot(slot)) gDsl.SoundSlots[slot].counterModulus = samples;
    return 1;
}

int32_t StreamSink::setCounterLoop(int32_t start, int32_t end) {
    if (validSlot(slot)) {
        gDsl.SoundSlots[slot].counterLoopStart = start;
        gDsl.SoundSlots[slot].counterLoopEnd = end;
    }
    return 1;
}

int32_t StreamSink::setBufferLoop(int32_t start, int32_t end) {
    if (validSlot(slot)) {
        gDsl.SoundSlots[slot].bufferLoopStart = start;
        gDsl.SoundSlots[slot].bufferLoopEnd = end;
    }
    return 1;
}

int32_t StreamSink::wakeWriter() {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
    freed_.notify_all();
    return 1;
}

int32_t StreamSink::freeChunks() {
    std::lock_guard<std::mutex> lock(mutex_);
    return free_;
}

uint64_t StreamSink::writes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
}

uint64_t StreamSink::releases() {
    std::lock_guard<std::mutex> lock(mutex_);
    return releases_;
}

// Frees the played chunk; when that empties the ring, the ring has run dry:
// the slot stops and rewinds, and the next write starts it again.
void StreamSink::chunkPlayed() {
    std::lock_guard<std::mutex> lock(mutex_);
    const int32_t before = free_;
    if (free_ < StreamChunkCount) ++free_;
    ++releases_;
    if (before == StreamChunkCount - 1) {
        DSLstop(slot);
        writeOffset_ = 0;
        playing_ = false;
    }
    freed_.notify_all();
}

void StreamSink::notifyMain() {
    for (;;) {
        events_.wait();
        if (stopFlag_.load()) break;
        chunkPlayed();
    }
    stopFlag_ = 0;
}

void StreamSink::deliverNotifications() {
    if (threaded_) return;  // the thread takes its own
    while (events_.take() >= 0) chunkPlayed();
}

// ----------------------------------------------------------------- OggStream

OggStream::OggStream() = default;

OggStream::~OggStream() {
    stop();
    close();
    clearDecoder();
    MEMfree(image_);
    image_ = nullptr;
}

int32_t OggStream::setWindow(int32_t window, const char* title) {
    gOggStreams.OggHostWindow = window;
    const size_t length = title ? std::min(std::strlen(title), sizeof(gOggStreams.OggAppTitle) - 1) : 0;
    if (length) std::memcpy(gOggStreams.OggAppTitle, title, length);
    gOggStreams.OggAppTitle[length] = '\0';
    return 1;
}

int32_t OggStream::setPaths(const char*, const char*, int32_t) { return 1; }

int32_t OggStream::setKeyMode(int32_t) {
    SCRAMBLEsetKeyMode(-1);
    return 1;
}

int32_t OggStream::identity(int32_t x) { return x; }

int32_t OggStream::setStampMode(int32_t) {
    SCRAMBLEsetStampMode(-1);
    return 1;
}

int32_t OggStream::identity2(int32_t x) { return identity(x); }
int32_t OggStream::returnZero(int32_t, int32_t) { return 0; }
int32_t OggStream::nop(int32_t) { return 0; }
int32_t OggStream::fileExists(const char* name) { return FILEexists(name); }

int32_t OggStream::setSink(StreamSinkBase* sink) {
    if (state_.load() != 0 || running_.load()) return 0;
    sink_ = sink;
    return 1;
}

int32_t OggStream::setCallback(StreamCallback callback, uint32_t user) {
    if (state_.load() != 0 || running_.load()) return 0;
    callback_ = callback;
    user_ = user;
    return 1;
}

size_t OggStream::readCallback(void* buffer, size_t size, size_t count, void* stream) {
    auto* self = static_cast<OggStream*>(stream);
    if (!self || !self->image_ || self->readPosition_ >= self->size_) return 0;
    const uint64_t want = uint64_t{size} * count;
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(want, self->size_ - self->readPosition_));
    std::memcpy(buffer, self->image_ + self->readPosition_, n);
    self->readPosition_ += n;
    return n;
}

// Positions are 32-bit: the offset's low 32 bits are used, as the reader
// keeps no more. A position past the end reads nothing.
int OggStream::seekCallback(void* stream, ogg_int64_t offset, int whence) {
    auto* self = static_cast<OggStream*>(stream);
    if (!self || !self->image_) return -1;
    const uint32_t low = static_cast<uint32_t>(offset);
    switch (whence) {
        case SEEK_SET: self->readPosition_ = low; break;
        case SEEK_CUR: self->readPosition_ += low; break;
        case SEEK_END: self->readPosition_ = self->size_ + low; break;
        default: return -1;
    }
    return 0;
}

int OggStream::closeCallback(void*) { return 0; }

long OggStream::tellCallback(void* stream) {
    auto* self = static_cast<OggStream*>(stream);
    if (!self) return -1;
    return static_cast<long>(self->readPosition_);
}

int32_t OggStream::open(const char* name) {
    if (image_ || !name) return 0;
    uint32_t size = 0;
    void* block = FILEload(name, &size, 0, 0);
    if (!block) return 0;
    image_ = static_cast<uint8_t*>(block);
    size_ = size;
    return openImage(nullptr, 0);
}

int32_t OggStream::openImage(const uint8_t* bytes, uint32_t size) {
    if (bytes) {
        if (image_) return 0;
        image_ = static_cast<uint8_t*>(MEMalloc(0, std::max<uint32_t>(size, 1)));
        if (!image_) return 0;
        if (size) std::memcpy(image_, bytes, size);
        size_ = size;
    }
    if (!image_) return 0;
    readPosition_ = basePosition_ = 0;
    decodedBytes_ = 0;
    staging_.assign(StreamStagingBytes, 0);
    fill_ = 0;
    chunkBytes_ = StreamChunkBytes;
    static const ov_callbacks kCallbacks = {readCallback, seekCallback, closeCallback, tellCallback};
    if (ov_open_callbacks(this, &decoder_, nullptr, 0, kCallbacks) < 0) {
        std::memset(&decoder_, 0, sizeof(decoder_));
        close();
        return 0;
    }
    decoderOpen_ = true;
    const ogg_int64_t total = ov_pcm_total(&decoder_, -1);
    total_ = static_cast<int32_t>(std::clamp<ogg_int64_t>(total, 0, std::numeric_limits<int32_t>::max()));
    return 1;
}

void OggStream::clearDecoder() {
    if (!decoderOpen_) return;
    ov_clear(&decoder_);
    std::memset(&decoder_, 0, sizeof(decoder_));
    decoderOpen_ = false;
}

int32_t OggStream::close() {
    if (!image_) return 0;
    stop();
    if (thread_.joinable()) thread_.join();
    MEMfree(image_);
    image_ = nullptr;
    size_ = 0;
    clearDecoder();
    return 1;
}

int32_t OggStream::state() { return state_.load(); }

int32_t OggStream::start() {
    if (state_.load() != 0 || !sink_ || !callback_) return 0;
    stop();
    if (thread_.joinable()) thread_.join();  // a run that ended by itself
    // A run clears the decoder as it ends; the stream must be opened again.
    if (!decoderOpen_) return 0;
    readPosition_ = basePosition_;
    decodedBytes_ = 0;
    staging_.assign(StreamStagingBytes, 0);
    fill_ = 0;
    sinkOpened_ = 0;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
        queueOpen_ = true;
    }
    state_ = 1;
    running_ = true;
    threaded_ = !HOSTclockIsVirtual();
    if (!threaded_) {
        beginRun();  // the clock and the commands step it from here
        return 1;
    }
    try {
        thread_ = std::thread(&OggStream::decodeMain, this);
    } catch (const std::system_error&) {
        state_ = 0;
        running_ = false;
        std::lock_guard<std::mutex> lock(queueMutex_);
        queueOpen_ = false;
        return 0;
    }
    return 1;
}

// Posts a command and waits until the decode thread has handled it. A thread
// that is ending has closed its queue after answering what was in it, so a
// command posted then is not queued and the wait never starts. A run without
// a thread handles the command at once.
int32_t OggStream::postCommand(uint32_t id, int32_t argument) {
    if (!threaded_) {
        if (!running_.load()) return 1;
        handle({id, argument, nullptr});
        if (state_.load() == 0) endRun();
        return 1;
    }
    bool done = false;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (!queueOpen_) return 1;
        queue_.push_back({id, argument, &done});
    }
    queueSignal_.notify_all();
    // A decode thread waiting for room in a ring that does not drain (a device
    // that does not play) would never see the command: wake it.
    if (sink_) sink_->wakeWriter();
    std::unique_lock<std::mutex> lock(queueMutex_);
    doneSignal_.wait(lock, [&] { return done; });
    return 1;
}

// The flag lives on the poster's stack and the signal on this object, so the
// poster may return as soon as it sees the flag.
void OggStream::markDone(const Message& m) {
    if (!m.done) return;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        *m.done = true;
    }
    doneSignal_.notify_all();
}

bool OggStream::takeMessage(Message& m, bool wait) {
    std::unique_lock<std::mutex> lock(queueMutex_);
    if (wait) queueSignal_.wait(lock, [this] { return !queue_.empty(); });
    if (queue_.empty()) return false;
    m = queue_.front();
    queue_.pop_front();
    return true;
}

int32_t OggStream::stop() {
    if (!threaded_) {
        if (running_.load() && state_.load() != 0) postCommand(MsgStop, 0);
        return 1;
    }
    if (!thread_.joinable()) return 1;
    if (state_.load() != 0) postCommand(MsgStop, 0);
    // Returns only once the decode thread is done with the decoder and the sink.
    thread_.join();
    return 1;
}

int32_t OggStream::pause() {
    if (state_.load() != 1) return 1;
    return postCommand(MsgPause, 0);
}

int32_t OggStream::resume() {
    if (state_.load() != 2) return 1;
    return postCommand(MsgResume, 0);
}

int32_t OggStream::tell() {
    const int32_t s = state_.load();
    if (s != 1 && s != 2) return -1;
    return position_.load();
}

int32_t OggStream::seek(int32_t sample) {
    if (state_.load() == 0) return 0;
    return postCommand(MsgSeek, sample);
}

int32_t OggStream::setVolume(int32_t left, int32_t right) { return sink_ ? sink_->setVolume(left, right) : 0; }

int32_t OggStream::totalSamples() { return total_; }

void OggStream::applyLoopStart(int32_t sample) {
    loopStart_ = sample < 0 ? -1 : std::min(sample, totalSamples());
    const int32_t start = loopStart_.load(), end = loopEnd_.load();
    if (start >= 0 && end >= 0 && start > end) loopEnd_ = start;
    if (sink_) sink_->setCounterLoop(loopStart_.load(), loopEnd_.load());
}

void OggStream::applyLoopEnd(int32_t sample) {
    loopEnd_ = sample < 0 ? totalSamples() : std::min(sample, totalSamples());
    const int32_t start = loopStart_.load(), end = loopEnd_.load();
    if (start >= 0 && end >= 0 && start > end) loopEnd_ = start;
    if (sink_) sink_->setCounterLoop(loopStart_.load(), loopEnd_.load());
}

int32_t OggStream::setLoopStart(int32_t sample) {
    if (state_.load() == 0) {
        applyLoopStart(sample);
        return 1;
    }
    return postCommand(MsgLoopStart, sample);
}

int32_t OggStream::setLoopEnd(int32_t sample) {
    if (state_.load() == 0) {
        applyLoopEnd(sample);
        return 1;
    }
    return postCommand(MsgLoopEnd, sample);
}

void OggStream::progress(int32_t event, int32_t value) {
    if (callback_) callback_(event, value, user_);
}

void OggStream::halt(bool withStop) {
    if (sink_) {
        if (withStop) sink_->stop();
        sink_->close();
    }
    state_ = 0;
    progress(StreamEventProgress, 0);
}

void OggStream::doSeek(int32_t sample) {
    const int32_t target = std::max(sample, 0);
    if (sink_) sink_->stop();
    readPosition_ = basePosition_;
    decodedBytes_ = 0;
    ov_pcm_seek(&decoder_, target);
    position_ = static_cast<int32_t>(std::max<ogg_int64_t>(ov_pcm_tell(&decoder_), 0));
    progress(StreamEventProgress, target);
}

void OggStream::handle(const Message& m) {
    switch (m.id) {
        case MsgStop: halt(true); break;
        case MsgPause:
            if (sink_) sink_->pause();
            state_ = 2;
            break;
        case MsgResume:
            if (sink_) sink_->resume();
            state_ = 1;
            break;
        case MsgSeek: doSeek(m.argument); break;
        case MsgLoopStart: applyLoopStart(m.argument); break;
        case MsgLoopEnd: applyLoopEnd(m.argument); break;
        default: break;
    }
    markDone(m);
}

bool OggStream::handlePending() {
    bool any = false;
    Message m;
    while (state_.load() != 0 && takeMessage(m, false)) {
        handle(m);
        any = true;
    }
    return any;
}

// One sink write; a write cut short by a posted command is retried once the
// commands are handled, unless they stopped the stream. 1 when written.
int32_t OggStream::writeTakingCommands(const void* data, int32_t bytes) {
    bool retried = false;
    while (!sink_->write(data, bytes)) {
        const bool handled = handlePending();
        if (state_.load() == 0 || (retried && !handled)) return 0;
        retried = true;
    }
    return 1;
}

// Sends the pending bytes from the start of the staging buffer to the sink,
// which the first chunk of a run opens. 1 when sent (or dropped by a stop that
// came while the write waited), 0 when a write that may not wait found no
// room, -1 when the sink cannot be opened.
int32_t OggStream::sendPending(bool mayWait) {
    if (!sinkOpened_) {
        const StreamSinkFormat format = {run_.info.channels, 16, static_cast<int32_t>(run_.info.rate), chunkBytes_};
        if (!sink_->open(0, format)) return -1;
        sink_->setLength(totalSamples());
        sink_->setBufferLoop(-1, -1);
        sinkOpened_ = 1;
    }
    const int32_t bytes = run_.pending;
    if (mayWait) {
        writeTakingCommands(staging_.data(), bytes);
    } else if (sink_->tryWrite(staging_.data(), bytes) == 0) {
        return 0;
    }
    run_.pending = 0;
    fill_ -= bytes;
    if (fill_ > 0) std::memmove(staging_.data(), staging_.data() + bytes, static_cast<size_t>(fill_));
    return 1;
}

void OggStream::beginRun() {
    const vorbis_info* vi = ov_info(&decoder_, -1);
    run_ = Run{};
    run_.info = vi ? *vi : vorbis_info{};
    run_.frameBytes = std::max(run_.info.channels, 1) * 2;
    run_.bytesPerSecond = wrapMul(static_cast<int32_t>(run_.info.rate), run_.frameBytes);
    // Chunks of whole frames for every channel count.
    chunkBytes_ = StreamChunkBytes - StreamChunkBytes % run_.frameBytes;
    progress(StreamEventProgress, 0);
    ov_pcm_seek_page(&decoder_, 0);
    if (readPosition_ >= size_) readPosition_ = basePosition_;
    position_ = 0;
}

// One decoder read into the staging buffer, cut at the loop end (where the
// decoder goes back to the loop start) or marking the end of the stream.
void OggStream::readOnce() {
    const int64_t readStart = std::max<ogg_int64_t>(ov_pcm_tell(&decoder_), 0);
    int bitstream = 0;
    const long room = std::min<long>(StreamReadBytes, static_cast<long>(staging_.size()) - fill_);
    long n = ov_read(&decoder_, reinterpret_cast<char*>(staging_.data() + fill_), static_cast<int>(room), 0, 2, 1,
                     &bitstream);
    const bool atEnd = n == 0;
    if (n < 0) {
        // A decoder error is no audio; a stream that keeps failing has ended.
        n = 0;
        if (++run_.errors >= kMaxReadErrors) run_.finished = true;
    } else {
        run_.errors = 0;
    }
    int64_t samples = n / run_.frameBytes;
    const int64_t position = std::max<ogg_int64_t>(ov_pcm_tell(&decoder_), 0);
    const int32_t start = loopStart_.load(), end = loopEnd_.load();
    // A loop whose end is not past its start would never produce a sample: it
    // plays to the end of the stream once instead.
    const bool looping = start >= 0 && end > start;
    const int64_t stopAt = (start >= 0 && !looping) || end < 0 ? totalSamples() : end;
    if (looping && (position >= end || atEnd)) {
        // Only the samples before the loop end count, never fewer than none.
        samples = std::clamp<int64_t>(end - readStart, 0, samples);
        if (run_.sinceJump + samples == 0 || ov_pcm_seek(&decoder_, start) != 0) run_.finished = true;
        run_.sinceJump = 0;
    } else if (position >= stopAt || atEnd) {
        run_.finished = true;
    }
    run_.sinceJump += samples;
    const int32_t bytes = static_cast<int32_t>(samples) * run_.frameBytes;
    fill_ += bytes;
    decodedBytes_ = wrapAdd(decodedBytes_, bytes);
    position_ = static_cast<int32_t>(std::max<ogg_int64_t>(ov_pcm_tell(&decoder_), 0));
}

OggStream::Step OggStream::decodeStep(bool mayWait) {
    if (!running_.load()) return Step::Ended;
    if (run_.silentLeft >= 0) return silenceStep(mayWait);
    if (run_.finished && fill_ <= 0 && run_.pending == 0) return leaveDecoding();
    if (run_.pending == 0) {
        if (!run_.finished) readOnce();
        if (run_.finished || fill_ >= chunkBytes_) run_.pending = std::max(std::min(fill_, chunkBytes_), 0);
    }
    if (run_.pending > 0) {
        const int32_t sent = sendPending(mayWait);
        if (sent < 0) {
            run_.sinkFailed = true;
            return leaveDecoding();
        }
        if (sent == 0) return Step::Waiting;
    }
    const int32_t second = safeDiv(decodedBytes_, run_.bytesPerSecond);
    if (second != run_.lastSecond) {
        progress(StreamEventProgress, 0);
        run_.lastSecond = second;
    }
    Message m;
    if (takeMessage(m, false)) handle(m);
    while (mayWait && state_.load() == 2 && takeMessage(m, true)) handle(m);
    if (state_.load() == 0) return leaveDecoding();
    return state_.load() == 2 ? Step::Waiting : Step::Moved;
}

// The decoding is over: a stream that ended by itself sends its silent
// chunks first, every other run ends at once.
OggStream::Step OggStream::leaveDecoding() {
    if (state_.load() != 0 && run_.finished && !run_.sinkFailed && sinkOpened_) {
        std::fill(staging_.begin(), staging_.begin() + chunkBytes_, 0);
        run_.silentLeft = sink_->chunkCount() + 1;
        return Step::Moved;
    }
    return endRun();
}

// One of the silent chunks that push every real sample out of the ring
// before the sink closes.
OggStream::Step OggStream::silenceStep(bool mayWait) {
    if (run_.silentLeft > 0 && state_.load() != 0) {
        if (mayWait) {
            run_.silentLeft = writeTakingCommands(staging_.data(), chunkBytes_) ? run_.silentLeft - 1 : 0;
        } else {
            const int32_t written = sink_->tryWrite(staging_.data(), chunkBytes_);
            if (written == 0) return Step::Waiting;
            run_.silentLeft = written > 0 ? run_.silentLeft - 1 : 0;
        }
        if (run_.silentLeft > 0) return Step::Moved;
    }
    return endRun();
}

OggStream::Step OggStream::endRun() {
    if (state_.load() != 0) {  // ended by itself, or the sink would not open
        halt(false);
        progress(StreamEventFinished, 0);
    }
    clearDecoder();
    // Answers every command still waiting, and takes no more.
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        for (const Message& m : queue_)
            if (m.done) *m.done = true;
        queue_.clear();
        queueOpen_ = false;
    }
    doneSignal_.notify_all();
    run_.silentLeft = -1;
    running_ = false;
    return Step::Ended;
}

void OggStream::decodeMain() {
    beginRun();
    while (decodeStep(true) != Step::Ended) {
    }
}

void OggStream::pump() {
    if (threaded_) return;
    while (decodeStep(false) == Step::Moved) {
    }
}

int32_t OggStream::decodeAll(int32_t slot) {
    if (!decoderOpen_ || running_.load() || !validSlot(slot)) return 0;
    const vorbis_info* vi = ov_info(&decoder_, -1);
    if (!vi || vi->channels < 1) return 0;
    SoundSlot& s = gDsl.SoundSlots[slot];
    const uint64_t bytes = uint64_t{static_cast<uint32_t>(totalSamples())} * static_cast<uint32_t>(vi->channels) * 2;
    setSlotFormat(s, vi->channels, static_cast<int32_t>(vi->rate));
    if (bytes == 0 || bytes > kDecodeAllLimit) {
        s.flags &= ~SoundSlotStream;
        return 0;
    }
    s.dataBytes = static_cast<uint32_t>(bytes);
    s.counterModulus = totalSamples();
    s.counterLoopStart = -1;
    s.counterLoopEnd = -1;
    s.bufferLoopStart = loopStart_.load();
    s.bufferLoopEnd = loopEnd_.load();
    if (!DSLcreateBuffer(slot)) {
        s.flags &= ~SoundSlotStream;
        return 0;
    }
    s.flags |= SoundSlotStream;
    readPosition_ = basePosition_;
    ov_pcm_seek_page(&decoder_, 0);
    decodedBytes_ = 0;
    if (staging_.size() < StreamStagingBytes) staging_.assign(StreamStagingBytes, 0);
    uint32_t written = 0;
    int errors = 0;
    while (written < s.dataBytes) {
        int bitstream = 0;
        const long n = ov_read(&decoder_, reinterpret_cast<char*>(staging_.data()), StreamReadBytes, 0, 2, 1, &bitstream);
        if (n < 0 && ++errors < kMaxReadErrors) continue;
        if (n <= 0) break;
        errors = 0;
        // Never past the buffer: a stream may hold more than its stated length.
        const uint32_t piece = std::min<uint32_t>(static_cast<uint32_t>(n), s.dataBytes - written);
        if (!DSLwrite(slot, written, staging_.data(), piece)) break;
        written += piece;
        decodedBytes_ = wrapAdd(decodedBytes_, static_cast<int32_t>(piece));
    }
    std::fill(staging_.begin(), staging_.end(), 0);
    while (written < s.dataBytes) {
        const uint32_t piece = std::min<uint32_t>(static_cast<uint32_t>(staging_.size()), s.dataBytes - written);
        if (!DSLwrite(slot, written, staging_.data(), piece)) break;
        written += piece;
    }
    return 1;
}

// ----------------------------------------------------------------------- OGL

int32_t OGLinit() {
    gOggStreams.objects.fill(nullptr);
    return 1;
}

OggStreamBase* OGLcreate() {
    for (int32_t i = 0; i < OggObjectCount; ++i) {
        if (gOggStreams.objects[i]) continue;
        auto* stream = new (std::nothrow) OggStream();
        if (!stream) return nullptr;
        stream->tableIndex = i;
        gOggStreams.objects[i] = stream;
        return stream;
    }
    return nullptr;
}

void OGLdestroy(OggStreamBase* stream) {
    if (!stream) return;
    for (OggStream*& entry : gOggStreams.objects) {
        if (entry != stream) continue;
        delete entry;
        entry = nullptr;
        return;
    }
}

void OGLpumpStreams() {
    for (OggStream* stream : gOggStreams.objects)
        if (stream) stream->pump();
}

void OGLdeliverNotifications() {
    DSLdeliverNotifications();
    for (StreamSink* sink : gOggStreams.openSinks)
        if (sink) sink->deliverNotifications();
}

void OGLdestroyAll() {
    for (OggStream*& entry : gOggStreams.objects) {
        delete entry;
        entry = nullptr;
    }
}

void OGLreset() {
    OGLdestroyAll();
    gOggStreams = {};
}
