// The Ogg Vorbis stream classes: OggStream decodes a file image held in memory
// step by step, on a decode thread of its own or pumped by the virtual clock
// (or whole, into a slot's static buffer), and StreamSink plays the PCM
// through one sound slot used as a ring of 8 chunks, counting the free chunks
// as the notifications of played chunks come (from its notification thread,
// or delivered by the virtual clock). OGL keeps the objects.
#pragma once

#include <vorbis/vorbisfile.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "host/audio.h"
#include "platform/dsl.h"

constexpr int32_t StreamChunkCount = 8;
constexpr int32_t StreamChunkBytes = 65536;     // one ring chunk (cut to whole frames)
constexpr int32_t StreamStagingBytes = 262144;  // decoded PCM waiting for the sink
constexpr int32_t StreamReadBytes = 8192;       // one decoder read
constexpr int32_t OggObjectCount = 33;          // the OGL table

// Progress and end reports of a stream, run on its decode thread; the result is ignored.
constexpr int32_t StreamEventFinished = 1;
constexpr int32_t StreamEventProgress = 2;
using StreamCallback = int32_t (*)(int32_t event, int32_t value, uint32_t user);

// What the decode thread opens its sink with.
struct StreamSinkFormat {
    int32_t channels;
    int32_t bits;  // always 16
    int32_t rate;
    int32_t chunkBytes;
};

class StreamSinkBase {
public:
    virtual ~StreamSinkBase() = default;
    virtual int32_t open(int32_t reserved, const StreamSinkFormat& format) = 0;
    virtual int32_t close() = 0;
    virtual int32_t write(const void* data, int32_t bytes) = 0;
    virtual int32_t stop() = 0;
    virtual int32_t pause() = 0;
    virtual int32_t resume() = 0;
    virtual int32_t setVolume(int32_t left, int32_t right) = 0;
    virtual int32_t chunkCount() = 0;
    virtual int32_t position(int32_t frames) = 0;
    virtual int32_t setLength(int32_t samples) = 0;
    virtual int32_t setCounterLoop(int32_t start, int32_t end) = 0;
    virtual int32_t setBufferLoop(int32_t start, int32_t end) = 0;
    // Makes the write waiting for a free chunk (or else the next write) return
    // 0 at once without writing, so that its caller can take a command.
    virtual int32_t wakeWriter() = 0;
    // Writes only when a chunk is free: 1 written, 0 no room (nothing
    // written), -1 the sink is closed or the data is empty.
    virtual int32_t tryWrite(const void* data, int32_t bytes) = 0;
};

class OggStreamBase {
public:
    virtual ~OggStreamBase() = default;
    // Host services (the facade calls them on its root object only).
    virtual int32_t setWindow(int32_t window, const char* title) = 0;
    virtual int32_t setPaths(const char* first, const char* second, int32_t flag) = 0;
    virtual int32_t setKeyMode(int32_t mode) = 0;
    virtual int32_t identity(int32_t x) = 0;
    virtual int32_t setStampMode(int32_t mode) = 0;
    virtual int32_t identity2(int32_t x) = 0;
    virtual int32_t returnZero(int32_t a, int32_t b) = 0;
    virtual int32_t nop(int32_t a) = 0;
    virtual int32_t fileExists(const char* name) = 0;
    // The stream.
    virtual int32_t setSink(StreamSinkBase* sink) = 0;
    virtual int32_t setCallback(StreamCallback callback, uint32_t user) = 0;
    virtual int32_t open(const char* name) = 0;
    virtual int32_t close() = 0;
    virtual int32_t state() = 0;
    virtual int32_t start() = 0;
    virtual int32_t stop() = 0;
    virtual int32_t pause() = 0;
    virtual int32_t resume() = 0;
    virtual int32_t tell() = 0;
    virtual int32_t seek(int32_t sample) = 0;
    virtual int32_t setVolume(int32_t left, int32_t right) = 0;
    virtual int32_t setLoopStart(int32_t sample) = 0;
    virtual int32_t setLoopEnd(int32_t sample) = 0;
    virtual int32_t decodeAll(int32_t slot) = 0;
};

// Plays PCM through one sound slot as a ring of 8 chunks.
class StreamSink final : public StreamSinkBase {
public:
    StreamSink() = default;
    ~StreamSink() override;
    StreamSink(const StreamSink&) = delete;
    StreamSink& operator=(const StreamSink&) = delete;

    int32_t open(int32_t reserved, const StreamSinkFormat& format) override;
    int32_t close() override;
    int32_t write(const void* data, int32_t bytes) override;
    int32_t stop() override;
    int32_t pause() override;
    int32_t resume() override;
    int32_t setVolume(int32_t left, int32_t right) override;
    int32_t chunkCount() override;
    int32_t position(int32_t frames) override;
    int32_t setLength(int32_t samples) override;
    int32_t setCounterLoop(int32_t start, int32_t end) override;
    int32_t setBufferLoop(int32_t start, int32_t end) override;
    int32_t wakeWriter() override;
    int32_t tryWrite(const void* data, int32_t bytes) override;

    // The notify step: one chunk has played and is free again; when that
    // frees all of them the ring has run dry (the notify thread runs it on
    // each chunk event).
    void chunkPlayed();
    // On the virtual clock: the chunk events the last mix raised.
    void deliverNotifications();

    int32_t slot = 0;  // the sound slot, set by the facade
    // The slot has been started since the last stop or underrun.
    bool playing() const { return playing_.load(); }
    int32_t state() const { return state_.load(); }
    // Free chunks as the semaphore counts them.
    int32_t freeChunks();
    // Chunks written and chunks freed since the sink was made (for tests and the facade).
    uint64_t writes();
    uint64_t releases();

private:
    void notifyMain();
    void endNotifyThread();
    void writeChunk(const void* data, int32_t bytes);

    std::mutex mutex_;  // the semaphore count, the write offset and the play state
    std::condition_variable freed_;
    int32_t free_ = StreamChunkCount;
    bool woken_ = false;
    std::array<AudioNotify, StreamChunkCount> notifications_ = {};
    AudioEvent events_;  // bit i: chunk i has played; bit 0 also wakes a stop
    std::atomic<int32_t> state_{-1};
    uint32_t writeOffset_ = 0;
    std::thread notifyThread_;
    bool threaded_ = false;  // a notify thread frees the chunks (never on the virtual clock)
    std::atomic<int32_t> stopFlag_{0};
    int32_t volumeLeft_ = 0;
    int32_t volumeRight_ = 0;
    std::atomic<bool> playing_{false};
    int32_t chunkBytes_ = 0;
    uint64_t writes_ = 0;
    uint64_t releases_ = 0;
};

// Decodes one Ogg Vorbis file image, streamed on its decode thread or whole.
class OggStream final : public OggStreamBase {
public:
    OggStream();
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    int32_t setWindow(int32_t window, const char* title) override;
    int32_t setPaths(const char* first, const char* second, int32_t flag) override;
    int32_t setKeyMode(int32_t mode) override;
    int32_t identity(int32_t x) override;
    int32_t setStampMode(int32_t mode) override;
    int32_t identity2(int32_t x) override;
    int32_t returnZero(int32_t a, int32_t b) override;
    int32_t nop(int32_t a) override;
    int32_t fileExists(const char* name) override;
    int32_t setSink(StreamSinkBase* sink) override;
    int32_t setCallback(StreamCallback callback, uint32_t user) override;
    int32_t open(const char* name) override;
    int32_t close() override;
    int32_t state() override;
    int32_t start() override;
    int32_t stop() override;
    int32_t pause() override;
    int32_t resume() override;
    int32_t tell() override;
    int32_t seek(int32_t sample) override;
    int32_t setVolume(int32_t left, int32_t right) override;
    int32_t setLoopStart(int32_t sample) override;
    int32_t setLoopEnd(int32_t sample) override;
    int32_t decodeAll(int32_t slot) override;

    // Opens the decoder over bytes already in memory (open loads the file, then this).
    int32_t openImage(const uint8_t* bytes, uint32_t size);
    // A run is on: from start until it has ended (its decode thread exists, or
    // on the virtual clock its steps are still to come).
    bool running() const { return running_.load(); }
    // What one decode step did: moved on, has to wait (for a free chunk of the
    // ring, or for a command while paused), or ended the run.
    enum class Step { Moved, Waiting, Ended };
    // One pass of the decode loop: a read into the staging buffer, a chunk for
    // the sink when one is full, the progress event, one waiting command.
    // With mayWait a full ring or a pause waits (the decode thread); without,
    // the step says Waiting and the next call goes on from there.
    Step decodeStep(bool mayWait);
    // On the virtual clock: decode steps until the ring is full, the stream is
    // paused or the run has ended (nothing for a run with a thread).
    void pump();
    int32_t loopStart() const { return loopStart_.load(); }
    int32_t loopEnd() const { return loopEnd_.load(); }
    // Total samples per channel, as the decoder found when it opened.
    int32_t total() const { return total_; }
    int32_t tableIndex = -1;  // place in the OGL table

    // Memory reader of the decoder.
    static size_t readCallback(void* buffer, size_t size, size_t count, void* stream);
    static int seekCallback(void* stream, ogg_int64_t offset, int whence);
    static int closeCallback(void* stream);
    static long tellCallback(void* stream);

private:
    struct Message {
        uint32_t id;
        int32_t argument;
        bool* done;  // set once handled (under the queue lock)
    };
    // The run's progress kept between decode steps.
    struct Run {
        vorbis_info info{};
        int32_t frameBytes = 2;
        int32_t bytesPerSecond = 0;
        bool finished = false;    // the stream has ended by itself
        bool sinkFailed = false;  // the sink would not open
        int32_t lastSecond = 0;
        int32_t errors = 0;       // decoder errors in a row
        int64_t sinceJump = 0;    // samples kept since the last loop jump
        int32_t pending = 0;      // bytes at the staging buffer's start that wait for a chunk
        int32_t silentLeft = -1;  // silent chunks still to write at the end; -1 while decoding
    };
    int32_t postCommand(uint32_t id, int32_t argument);
    bool takeMessage(Message& m, bool wait);
    void handle(const Message& m);
    void markDone(const Message& m);
    void decodeMain();
    void beginRun();
    void readOnce();
    int32_t sendPending(bool mayWait);
    Step leaveDecoding();
    Step silenceStep(bool mayWait);
    Step endRun();
    void halt(bool withStop);
    void doSeek(int32_t sample);
    void applyLoopStart(int32_t sample);
    void applyLoopEnd(int32_t sample);
    int32_t totalSamples();
    void progress(int32_t event, int32_t value);
    void clearDecoder();
    int32_t writeTakingCommands(const void* data, int32_t bytes);
    bool handlePending();

    uint8_t* image_ = nullptr;  // the whole file (MEMalloc block), or a copy for openImage
    bool imageFromFile_ = false;
    uint32_t size_ = 0;
    uint32_t readPosition_ = 0;
    uint32_t basePosition_ = 0;
    int32_t decodedBytes_ = 0;
    std::thread thread_;
    bool threaded_ = false;  // the run has a decode thread (never on the virtual clock)
    std::atomic<bool> running_{false};
    Run run_;
    std::atomic<int32_t> state_{0};
    StreamCallback callback_ = nullptr;
    uint32_t user_ = 0;
    StreamSinkBase* sink_ = nullptr;
    int32_t sinkOpened_ = 0;
    std::vector<uint8_t> staging_;
    int32_t fill_ = 0;
    int32_t chunkBytes_ = StreamChunkBytes;
    std::atomic<int32_t> loopStart_{-1};
    std::atomic<int32_t> loopEnd_{-1};
    std::atomic<int32_t> position_{0};  // the decoder's sample position, as the decode thread saw it
    int32_t total_ = 0;                 // total samples, taken when the decoder opens
    OggVorbis_File decoder_ = {};
    bool decoderOpen_ = false;

    std::mutex queueMutex_;  // the decode thread's message queue
    std::condition_variable queueSignal_;
    std::condition_variable doneSignal_;  // a posted command was handled
    std::deque<Message> queue_;
    bool queueOpen_ = false;  // messages are taken; closed when the thread has drained them
};

// The stream classes' words: the window and application title the root
// object was last given, the object table of 33 streams (each owned by its
// entry) and the open sinks; the member initialisers are the start values.
struct OggStreamState {
    int32_t OggHostWindow = 0;
    char OggAppTitle[260] = "";
    std::array<OggStream*, OggObjectCount> objects{};
    // The open sinks by slot, whose played chunks the virtual clock delivers.
    std::array<StreamSink*, SoundSlotCount> openSinks{};
    bool operator==(const OggStreamState&) const = default;
};
extern OggStreamState gOggStreams;

// The object table: 33 streams created and destroyed through it.
int32_t OGLinit();
// A new stream in the first free entry; null when all 33 are used.
OggStreamBase* OGLcreate();
// Deletes the stream and frees its entry (nothing when it is not in the table).
void OGLdestroy(OggStreamBase* stream);
// Deletes every stream.
void OGLdestroyAll();
// Deletes every stream and puts the words back to their start (between in-process runs).
void OGLreset();
// On the virtual clock, before each mix: every stream of the table is pumped, in table order.
void OGLpumpStreams();
// On the virtual clock, after each mix: the sound layer's loop resyncs, then
// every open sink's played chunks, slot by slot.
void OGLdeliverNotifications();
