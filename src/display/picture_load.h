// Picture loading: PNG and BMP pictures of the "Graph" kind into surfaces, on
// the calling thread or queued for the picture loader (its thread, or passes
// on the virtual clock, with the pause handshake and budget), the two
// compositing loads, and the build steps recorded for kept surfaces. A picture
// whose header claims more than the limits of display/picture_limits.h (16384
// pixels a side, 64 MiB of pixels) fails its load before any surface is made
// for it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "display/surface.h"

constexpr uint32_t LoadQueuedKind = 0x10000u;  // kind bit: queue for the loader thread
constexpr uint32_t GraphResolveMode = 0x1010100u;

// One queued load per surface index; a served or failed request is zeroed.
struct SurfaceLoadRequest {
    std::array<char, 260> name;  // CP932, NUL-terminated
    uint32_t kind;               // LoadQueuedKind set = queued
};

// The loader's words, shared with its thread (the requests under STEPmutex,
// the counters as atomics), so DXGLloaderReset first stops the thread and then
// makes the record afresh in place; everything starts at 0.
struct PictureLoaderState {
    std::array<SurfaceLoadRequest, SurfaceCount> SurfaceLoadRequests{};
    // Requests queued and not served, requests the thread may still serve
    // (SAsyncCtrl), and the handshake word (0 run, 1 pause asked, 2 paused).
    std::atomic<int32_t> LoaderPending{0};
    std::atomic<int32_t> LoaderBudget{0};
    std::atomic<int32_t> LoaderHandshake{0};
    std::string lastError;  // what the last failed load sent to the debug sink (under its lock)
};
extern PictureLoaderState gPictureLoader;

// Loads picture `name` into surface index & 0xFFFFFF (bits 31/30 of the index
// ask for video/system memory); kind is a surface kind, with LoadQueuedKind
// queued for the loader thread. 1 on success (or queued), 0 on failure.
int DXGLloadSurf(uint32_t index, const char* name, uint32_t kind);
// on = 1: pauses the loader and waits for the thread to acknowledge (without
// a thread the pause holds at once); on = 0: lets it run. 1.
int DXGLpauseLoader(int on);
// A pass of the loader: unless paused (a pause asked for is acknowledged), it
// serves queued requests lowest index first while the budget lasts; the
// number served. The loader thread runs passes, sleeping 16 ms after one that
// served nothing; on the virtual clock one pass comes every 16 ms of it.
int DXGLloaderPass();
// Paints picture `name` over surface index with its top-left at (x, y)
// (a plain load when the surface is unusable or kept with no step); 1 or 0.
int DXGLloadPicAdd(uint32_t index, int32_t x, int32_t y, const char* name, uint32_t kind);
// Paints colour picture nameA over surface indexA and grows the coverage of
// surface indexB with grey picture nameB, both at (x, y); 1 or 0.
int DXGLloadPicAddA(uint32_t indexA, uint32_t indexB, int32_t x, int32_t y, const char* nameA,
                    const char* nameB, uint32_t kind);
// Sets the loader budget (n < 0: every pending request).
void DXGLsetLoaderBudget(int32_t n);
// The lock the loader thread holds while it builds a surface; main-thread code
// that reads or releases a surface a queued load may be building takes it.
std::unique_lock<std::recursive_mutex> DXGLloaderLock();
// Stops and joins the loader thread (it restarts with the next queued load).
void DXGLloaderStop();
// Stops the thread and forgets every request and counter (tests, engine reset).
void DXGLloaderReset();
// The text the loads send to the debug sink, last first (tests).
const char* DXGLlastLoadError();
