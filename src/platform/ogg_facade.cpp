// The stream facade: the library's start and end, the root object that serves
// the host services, and one stream and sink per channel, driven by channel
// number from the sound commands. A channel outside 0 to 31 has no objects.
#include "platform/ogg_facade.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "host/clock.h"
#include "platform/dsl.h"
#include "platform/message_box.h"
#include "platform/ogg_stream.h"

// Turns a channel number into calls on a pair of heap objects, a decoding stream and the sink it
// writes to, whose pointers live in this global. OGSinit has to succeed first, then OGSopen builds
// the channel's pair and loads the file, and OGSplay starts it and waits for sound. A run clears
// its decoder as it ends, so a channel needs a new OGSopen before each further OGSplay.
OggFacadeState gOggFacade;

namespace {

bool haveLibrary() { return gOggFacade.lib.destroyAll && gOggFacade.lib.create && gOggFacade.lib.destroy; }
bool validChannel(int32_t channel) { return channel >= 0 && channel < SoundSlotCount; }
bool haveBoth(int32_t channel) {
    return validChannel(channel) && gOggFacade.streams[channel] && gOggFacade.sinks[channel];
}

// Ending the library deletes whatever objects its table still holds, so channel pointers must be
// dropped before this or they would dangle.
void dropLibrary() {
    if (gOggFacade.lib.destroyAll) gOggFacade.lib.destroyAll();
    gOggFacade.started = 0;
    gOggFacade.lib = OggLibrary{};
    gOggFacade.root = nullptr;
}

// The stream goes first: its destructor stops the run and joins the decode thread, which uses the
// sink until then. The channel must be in range; empty entries are skipped.
void dropChannel(int32_t channel) {
    if (gOggFacade.streams[channel] && gOggFacade.lib.destroy) gOggFacade.lib.destroy(gOggFacade.streams[channel]);
    gOggFacade.streams[channel] = nullptr;
    delete gOggFacade.sinks[channel];
    gOggFacade.sinks[channel] = nullptr;
}

}  // namespace

int32_t OGSnullCallback(int32_t, int32_t, uint32_t) { return 0; }

int32_t OGSinit(int32_t window) {
    if (gOggFacade.root) OGSterm();  // a second start replaces the first, leaving nothing behind
    if (!gOggFacade.started) gOggFacade.started = OGLinit();
    gOggFacade.lib = OggLibrary{OGLdestroyAll, OGLcreate, OGLdestroy};
    if (!gOggFacade.started || !haveLibrary()) {
        dropLibrary();
        return 0;
    }
    // The root is an ordinary stream object that never opens a file, and it takes up one entry of
    // the library's table.
    gOggFacade.root = gOggFacade.lib.create();
    if (!gOggFacade.root) {
        dropLibrary();
        return 0;
    }
    gOggFacade.streams.fill(nullptr);
    gOggFacade.sinks.fill(nullptr);
    gOggFacade.root->setWindow(window, ProductTitle);
    gOggFacade.root->setPaths(nullptr, nullptr, 0);
    gOggFacade.root->setKeyMode(0);
    gOggFacade.root->identity(0);
    gOggFacade.root->setStampMode(2);
    return 1;
}

int32_t OGSsetWindow(int32_t window) {
    if (!gOggFacade.started || !haveLibrary() || !gOggFacade.root) return 0;
    gOggFacade.root->setWindow(window, ProductTitle);
    gOggFacade.root->setPaths(nullptr, nullptr, 0);
    return 1;
}

int32_t OGSterm() {
    // Channels go while lib.destroy is still set, since dropLibrary clears it. Without a prior
    // start this loop finds only nulls.
    for (int32_t channel = 0; channel < SoundSlotCount; ++channel) dropChannel(channel);
    if (gOggFacade.root && gOggFacade.lib.destroy) gOggFacade.lib.destroy(gOggFacade.root);
    gOggFacade.root = nullptr;
    dropLibrary();
    return 1;
}

int32_t OGSfileExists(const char* name) {
    if (!haveLibrary() || !gOggFacade.root) return 0;
    return gOggFacade.root->fileExists(name);
}

// After a failure, whatever was created stays in the channel until the next open, close or
// OGSterm; OGSplay then returns 0.
int32_t OGSopen(int32_t channel, const char* name) {
    if (!gDsl.SoundAvailable.load() || !gOggFacade.started || !haveLibrary() || !validChannel(channel)) return 0;
    dropChannel(channel);
    gOggFacade.sinks[channel] = new (std::nothrow) StreamSink();
    gOggFacade.streams[channel] = gOggFacade.lib.create();
    if (!gOggFacade.sinks[channel] || !gOggFacade.streams[channel]) return 0;
    gOggFacade.sinks[channel]->slot = channel;
    gOggFacade.streams[channel]->setSink(gOggFacade.sinks[channel]);
    // A stream refuses to start without a callback, so even an unused one must be installed.
    gOggFacade.streams[channel]->setCallback(OGSnullCallback, 0);
    return gOggFacade.streams[channel]->open(name);
}

int32_t OGSclose(int32_t channel) {
    if (!haveBoth(channel)) return 0;
    dropChannel(channel);
    return 1;
}

int32_t OGSplay(int32_t channel, const char* name, int32_t loopStart, int32_t loopEnd, int32_t left, int32_t right) {
    if (!haveLibrary() || !haveBoth(channel)) return 0;
    OggStreamBase* stream = gOggFacade.streams[channel];
    StreamSink* sink = gOggFacade.sinks[channel];
    // A stopped stream takes the loop points below directly instead of through its command queue.
    OGSstop(channel);
    sink->setVolume(0, 0);
    stream->setLoopStart(loopStart);
    stream->setLoopEnd(loopEnd);
    // The count is never reset, so a difference after the start proves that this run delivered a
    // chunk, even if a short file has already finished and playing() is false again.
    const uint64_t writesBefore = sink->writes();
    if (!stream->start()) return 0;
    // Until the first chunk plays, or the run has ended without one: a stream
    // that never fills never holds the caller. On the virtual clock the wait
    // is one pump, which fills the ring.
    auto* ogg = static_cast<OggStream*>(stream);
    if (HOSTclockIsVirtual()) ogg->pump();
    while (!sink->playing() && ogg->running() && stream->state() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
    if (sink->writes() == writesBefore) return 0;  // nothing was decoded
    // The sink ignores volume while closed, and it opens only with the run's first chunk, so the
    // pair is set after the wait.
    sink->setVolume(left, right);
    SoundSlot& s = gDsl.SoundSlots[channel];
    // The name only labels the slot, cut to fit; what plays is the file given to OGSopen.
    const size_t length = name ? std::min(std::strlen(name), sizeof(s.name) - 1) : 0;
    if (length) std::memcpy(s.name, name, length);
    s.name[length] = '\0';
    return 1;
}

int32_t OGSstop(int32_t channel) {
    if (!haveLibrary() || !haveBoth(channel)) return 0;
    gOggFacade.streams[channel]->stop();
    return 1;
}

int32_t OGSsetLoop(int32_t channel, int32_t loopStart, int32_t loopEnd) {
    if (!haveLibrary() || !haveBoth(channel)) return 0;
    // Start goes before end because the stream raises an end that lies below the start. Changing
    // 600-900 to 100-400 end first would raise 400 to 600 and leave 100-600.
    gOggFacade.streams[channel]->setLoopStart(loopStart);
    gOggFacade.streams[channel]->setLoopEnd(loopEnd);
    return 1;
}

// Returns 1 even when the channel has no sink, and the values are then dropped, not kept for
// later.
int32_t OGSsetVolume(int32_t channel, int32_t left, int32_t right) {
    if (haveLibrary() && haveBoth(channel)) gOggFacade.sinks[channel]->setVolume(left, right);
    return 1;
}

int32_t OGSgetPos(int32_t channel) {
    if (!haveLibrary() || !haveBoth(channel)) return -1;
    // tell() only shows whether a run is active; its own position is the decoder's, which runs
    // ahead of the sound by what the ring holds.
    if (gOggFacade.streams[channel]->tell() < 0) return -1;
    return gDsl.SoundSlots[channel].frameCounter.load();
}

int32_t OGSdecodeAll(int32_t channel) {
    if (!haveLibrary() || !validChannel(channel) || !gOggFacade.streams[channel]) return -1;
    return gOggFacade.streams[channel]->decodeAll(channel);
}

OggStreamBase* OGSstream(int32_t channel) { return validChannel(channel) ? gOggFacade.streams[channel] : nullptr; }
StreamSink* OGSsink(int32_t channel) { return validChannel(channel) ? gOggFacade.sinks[channel] : nullptr; }
