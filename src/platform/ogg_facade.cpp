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

namespace {

struct Library {
    void (*destroyAll)() = nullptr;
    OggStreamBase* (*create)() = nullptr;
    void (*destroy)(OggStreamBase*) = nullptr;
};

int32_t gStarted = 0;
Library gLib;
OggStreamBase* gRoot = nullptr;
std::array<OggStreamBase*, SoundSlotCount> gStreams = {};
std::array<StreamSink*, SoundSlotCount> gSinks = {};

bool haveLibrary() { return gLib.destroyAll && gLib.create && gLib.destroy; }
bool validChannel(int32_t channel) { return channel >= 0 && channel < SoundSlotCount; }
bool haveBoth(int32_t channel) { return validChannel(channel) && gStreams[channel] && gSinks[channel]; }

void dropLibrary() {
    if (gLib.destroyAll) gLib.destroyAll();
    gStarted = 0;
    gLib = Library{};
    gRoot = nullptr;
}

void dropChannel(int32_t channel) {
    if (gStreams[channel] && gLib.destroy) gLib.destroy(gStreams[channel]);
    gStreams[channel] = nullptr;
    delete gSinks[channel];
    gSinks[channel] = nullptr;
}

}  // namespace

int32_t OGSnullCallback(int32_t, int32_t, uint32_t) { return 0; }

int32_t OGSinit(int32_t window) {
    if (gRoot) OGSterm();  // a second start replaces the first, leaving nothing behind
    if (!gStarted) gStarted = OGLinit();
    gLib = Library{OGLdestroyAll, OGLcreate, OGLdestroy};
    if (!gStarted || !haveLibrary()) {
        dropLibrary();
        return 0;
    }
    gRoot = gLib.create();
    if (!gRoot) {
        dropLibrary();
        return 0;
    }
    gStreams.fill(nullptr);
    gSinks.fill(nullptr);
    gRoot->setWindow(window, ProductTitle);
    gRoot->setPaths(nullptr, nullptr, 0);
    gRoot->setKeyMode(0);
    gRoot->identity(0);
    gRoot->setStampMode(2);
    return 1;
}

int32_t OGSsetWindow(int32_t window) {
    if (!gStarted || !haveLibrary() || !gRoot) return 0;
    gRoot->setWindow(window, ProductTitle);
    gRoot->setPaths(nullptr, nullptr, 0);
    return 1;
}

int32_t OGSterm() {
    for (int32_t channel = 0; channel < SoundSlotCount; ++channel) dropChannel(channel);
    if (gRoot && gLib.destroy) gLib.destroy(gRoot);
    gRoot = nullptr;
    dropLibrary();
    return 1;
}

int32_t OGSfileExists(const char* name) {
    if (!haveLibrary() || !gRoot) return 0;
    return gRoot->fileExists(name);
}

int32_t OGSopen(int32_t channel, const char* name) {
    if (!SoundAvailable.load() || !gStarted || !haveLibrary() || !validChannel(channel)) return 0;
    dropChannel(channel);
    gSinks[channel] = new (std::nothrow) StreamSink();
    gStreams[channel] = gLib.create();
    if (!gSinks[channel] || !gStreams[channel]) return 0;
    gSinks[channel]->slot = channel;
    gStreams[channel]->setSink(gSinks[channel]);
    gStreams[channel]->setCallback(OGSnullCallback, 0);
    return gStreams[channel]->open(name);
}

int32_t OGSclose(int32_t channel) {
    if (!haveBoth(channel)) return 0;
    dropChannel(channel);
    return 1;
}

int32_t OGSplay(int32_t channel, const char* name, int32_t loopStart, int32_t loopEnd, int32_t left, int32_t right) {
    if (!haveLibrary() || !haveBoth(channel)) return 0;
    OggStreamBase* stream = gStreams[channel];
    StreamSink* sink = gSinks[channel];
    OGSstop(channel);
    sink->setVolume(0, 0);
    stream->setLoopStart(loopStart);
    stream->setLoopEnd(loopEnd);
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
    sink->setVolume(left, right);
    SoundSlot& s = SoundSlots[channel];
    const size_t length = name ? std::min(std::strlen(name), sizeof(s.name) - 1) : 0;
    if (length) std::memcpy(s.name, name, length);
    s.name[length] = '\0';
    return 1;
}

int32_t OGSstop(int32_t channel) {
    if (!haveLibrary() || !haveBoth(channel)) return 0;
    gStreams[channel]->stop();
    return 1;
}

int32_t OGSsetLoop(int32_t channel, int32_t loopStart, int32_t loopEnd) {
    if (!haveLibrary() || !haveBoth(channel)) return 0;
    gStreams[channel]->setLoopStart(loopStart);
    gStreams[channel]->setLoopEnd(loopEnd);
    return 1;
}

int32_t OGSsetVolume(int32_t channel, int32_t left, int32_t right) {
    if (haveLibrary() && haveBoth(channel)) gSinks[channel]->setVolume(left, right);
    return 1;
}

int32_t OGSgetPos(int32_t channel) {
    if (!haveLibrary() || !haveBoth(channel)) return -1;
    if (gStreams[channel]->tell() < 0) return -1;
    return SoundSlots[channel].frameCounter.load();
}

int32_t OGSdecodeAll(int32_t channel) {
    if (!haveLibrary() || !validChannel(channel) || !gStreams[channel]) return -1;
    return gStreams[channel]->decodeAll(channel);
}

OggStreamBase* OGSstream(int32_t channel) { return validChannel(channel) ? gStreams[channel] : nullptr; }
StreamSink* OGSsink(int32_t channel) { return validChannel(channel) ? gSinks[channel] : nullptr; }
