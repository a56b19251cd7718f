// The stream facade: starts and ends the stream library and keeps one Ogg
// stream and one ring sink per sound channel (0 to 31), offering the sound
// commands plain functions by channel. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "platform/dsl.h"

class OggStreamBase;
class StreamSink;

// The library's entry points while it runs.
struct OggLibrary {
    void (*destroyAll)() = nullptr;
    OggStreamBase* (*create)() = nullptr;
    void (*destroy)(OggStreamBase*) = nullptr;
    bool operator==(const OggLibrary&) const = default;
};

// The facade's words: the library, the root object and each channel's stream
// and sink (the facade owns them); all empty at start, and again after OGSterm.
struct OggFacadeState {
    int32_t started = 0;
    OggLibrary lib{};
    OggStreamBase* root = nullptr;
    std::array<OggStreamBase*, SoundSlotCount> streams{};
    std::array<StreamSink*, SoundSlotCount> sinks{};
    bool operator==(const OggFacadeState&) const = default;
};
extern OggFacadeState gOggFacade;

// Starts the library and makes the root object, which is given the main
// window (0 none) and the product title; 1, or 0 when it cannot.
int32_t OGSinit(int32_t window);
// Deletes every stream, sink and the root object and ends the library, which
// leaves the facade's words at their start values; 1.
int32_t OGSterm();
// Hands the main window and the product title to the root object again; 1/0.
int32_t OGSsetWindow(int32_t window);
// 1 when the file layer finds the name (through the root object).
int32_t OGSfileExists(const char* name);
// Replaces the channel's stream and sink with new ones and opens the file; 1/0.
int32_t OGSopen(int32_t channel, const char* name);
// Deletes the channel's stream and sink; 1, or 0 when it had none.
int32_t OGSclose(int32_t channel);
// Streams the opened file on the channel with loop points and volume; 1/0.
int32_t OGSplay(int32_t channel, const char* name, int32_t loopStart, int32_t loopEnd, int32_t left, int32_t right);
// Stops the channel's stream; 1, or 0 without one.
int32_t OGSstop(int32_t channel);
// Sets the stream's loop points; 1/0.
int32_t OGSsetLoop(int32_t channel, int32_t loopStart, int32_t loopEnd);
// Sets the sink's volume pair; 1.
int32_t OGSsetVolume(int32_t channel, int32_t left, int32_t right);
// Frame position of a playing or paused stream (the slot's folded counter), or -1.
int32_t OGSgetPos(int32_t channel);
// Decodes the opened file whole into the slot's static buffer; 1/0, -1 without a stream.
int32_t OGSdecodeAll(int32_t channel);
// The progress callback the facade installs; does nothing.
int32_t OGSnullCallback(int32_t event, int32_t value, uint32_t user);

// The channel's objects (null when none), for the tests and the demo.
OggStreamBase* OGSstream(int32_t channel);
StreamSink* OGSsink(int32_t channel);
