// Picture loading into surfaces: the synchronous load, the queue and the
// loader's passes with their pause handshake (run by the loader thread, or by
// the virtual clock), the compositing loads and the build steps they record
// for kept surfaces.
#include "display/picture_load.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "display/display_device.h"
#include "display/picture_bmp.h"
#include "display/picture_composite.h"
#include "display/picture_png.h"
#include "display/surface_steps.h"
#include "host/clock.h"
#include "host/state_record.h"
#include "platform/file_layer.h"
#include "platform/frame_clock.h"
#include "platform/resource.h"
#include "script/shared/file_catalog.h"

PictureLoaderState gPictureLoader;

namespace {

constexpr int LoadAttempts = 4;
constexpr size_t ResolvedSize = 260;

// Heap-held so that a process ending without a stop never destroys a
// joinable thread object.
std::thread* gThread = nullptr;
std::atomic<bool> gStop{false};
std::mutex gErrorMutex;

// The debug sink of the loads: the text is recorded and never shown.
void loadError(const char* name) {
    char text[ResolvedSize + 48];
    std::snprintf(text, sizeof text, "DXGLloadSurf:Surface Load Error:[%s]\n", name ? name : "");
    std::lock_guard lock(gErrorMutex);
    gPictureLoader.lastError = text;
}

uint32_t normaliseKind(uint32_t index, uint32_t kind) {
    if (kind & SurfDirectDraw)
        kind &= ~SurfDirectDraw;
    else if (!(kind & (SurfHeap | SurfDib)))
        kind |= SurfDib;
    if (index & 0x80000000u) kind |= SurfVideoMemory;
    if (index & 0x40000000u) kind |= SurfSystemMemory;
    return kind;
}

// A picture file read whole, with its resolved name and its decoded size.
struct PictureFile {
    std::vector<uint8_t> bytes;
    char resolved[ResolvedSize] = {};
    bool png = false;
    int width = 0, height = 0;
};

// Resolves and reads the file (four attempts) and reads its header; false
// (with the load error text) when it cannot be read or is no picture we draw.
bool readPicture(const char* name, PictureFile& pic) {
    bool read = false;
    for (int attempt = 0; attempt < LoadAttempts && !read; ++attempt) {
        uint32_t flags = 0;
        if (!RESresolve(pic.resolved, sizeof pic.resolved, &flags, name, "Graph", GraphResolveMode)) continue;
        uint32_t size = 0;
        void* block = FILEload(pic.resolved, &size, 0, 0);
        if (!block) continue;
        const auto* data = static_cast<const uint8_t*>(block);
        pic.bytes.assign(data, data + size);
        MEMfree(block);
        read = true;
    }
    if (!read) {
        loadError(name);
        return false;
    }
    int bits = 0;
    if (PNGinfo(pic.bytes.data(), pic.bytes.size(), &bits, &pic.width, &pic.height)) {
        pic.png = true;
        return true;
    }
    BmpInfo info{};
    if (BMPinfo(pic.bytes.data(), pic.bytes.size(), &info)) {
        pic.width = info.width;
        pic.height = info.height;
        return true;
    }
    // A damaged or unsupported picture fails the load before any surface exists.
    loadError(name);
    return false;
}

bool decodePicture(const PictureFile& pic, uint8_t* pixels, int pitch) {
    if (pic.png) return PNGdecode(pixels, 4, pitch, pic.bytes.data(), pic.bytes.size()) == 1;
    return BMPdecode(pixels, pitch, pic.bytes.data(), pic.bytes.size()) == 1;
}

// A decoded picture in a buffer of its own (the compositing loads' temporary).
struct PictureBuffer {
    std::vector<uint8_t> pixels;
    PictureFile file;
    PicPixels view() { return {pixels.data(), file.width, file.height, file.width * 4}; }
};

bool loadTemporary(const char* name, PictureBuffer& out) {
    if (!readPicture(name, out.file)) return false;
    out.pixels.assign(static_cast<size_t>(out.file.width) * 4 * static_cast<size_t>(out.file.height), 0);
    return decodePicture(out.file, out.pixels.data(), out.file.width * 4);
}

// The catalog key of the resolved picture (its file-name part without the
// extension is the prefix looked up), or 0 when no entry has it.
int32_t catalogKey(const char* resolved) {
    const char* base = FILEgetName(resolved);
    const char* ext = FILEgetExt(base);
    size_t length = static_cast<size_t>(ext - base);
    if (*ext && length > 0) --length;  // the dot before the extension
    return CATprefixKey(base, length);
}

// Appends a step found through the catalog, or writes the uncounted empty step.
void recordStep(int position, const char* resolved, const SurfaceOp& op) {
    if (position < 0) return;
    const int32_t key = catalogKey(resolved);
    if (key != 0)
        STEPappend(position, key, op);
    else
        STEPwriteEmpty(position);
}

int keptPosition(int n) { return gDisplay.DisplaySwitching ? -1 : STEPfind(n); }

enum class LoadResult { Loaded, NoFile, CreateFailed, DecodeFailed };

// The load shared by the synchronous path and the loader thread.
LoadResult loadIntoSurface(uint32_t index, const char* name, uint32_t kind) {
    kind = normaliseKind(index, kind);
    const int n = static_cast<int>(index & 0xFFFFFFu);
    PictureFile pic;
    if (!readPicture(name, pic)) return LoadResult::NoFile;
    std::lock_guard lock(STEPmutex());
    int position = keptPosition(n);
    if (position >= 0) gSurfaceSteps.SavedSurfaceOpCounts[static_cast<size_t>(position)] = 0;
    if (!DXGLcreateSurf(index, pic.width, pic.height, kind)) return LoadResult::CreateFailed;
    position = keptPosition(n);
    if (position >= 0) gSurfaceSteps.SavedSurfaceOpCounts[static_cast<size_t>(position)] = 0;
    Surface* s = DXGLgetSurf(n);
    uint8_t* pixels = DXGLlockSurf(n, 1);
    if (!s || !pixels || !decodePicture(pic, pixels, s->pitchBytes)) return LoadResult::DecodeFailed;
    recordStep(position, pic.resolved,
               SurfaceOp{{static_cast<uint32_t>(pic.width) & 0xFFFFu, static_cast<uint32_t>(pic.height) & 0xFFFFu,
                          kind, 0x00FFFFFFu, 0, 0}});
    return LoadResult::Loaded;
}

void sleepFrame() { std::this_thread::sleep_for(std::chrono::milliseconds(FramePeriodMs)); }

// The lowest queued index, or -1.
int nextRequest() {
    for (int i = 0; i < SurfaceCount; ++i)
        if (gPictureLoader.SurfaceLoadRequests[static_cast<size_t>(i)].kind & LoadQueuedKind) return i;
    return -1;
}

void loaderThread() {
    while (!gStop.load())
        if (DXGLloaderPass() == 0) sleepFrame();
}

// Pauses the loader for the life of the object.
struct LoaderPause {
    LoaderPause() { DXGLpauseLoader(1); }
    ~LoaderPause() { DXGLpauseLoader(0); }
    LoaderPause(const LoaderPause&) = delete;
    LoaderPause& operator=(const LoaderPause&) = delete;
};

PicPixels surfacePixels(int n) {
    Surface* s = DXGLgetSurf(n);
    uint8_t* pixels = DXGLlockSurf(n, 1);
    if (!s || !pixels || s->bytesPerPixel != 4) return {};
    return {pixels, s->width, s->height, s->pitchBytes};
}

uint32_t packed(int32_t size, int32_t offset) {
    return static_cast<uint32_t>(size) << 16 | (static_cast<uint32_t>(offset) & 0xFFFFu);
}

// Serves the lowest queued request; false when there is none to serve.
bool serveOne() {
    std::lock_guard lock(STEPmutex());
    const int n = nextRequest();
    if (n < 0) {
        gPictureLoader.LoaderPending.store(0);
        return false;
    }
    SurfaceLoadRequest request = gPictureLoader.SurfaceLoadRequests[static_cast<size_t>(n)];
    request.name.back() = '\0';
    const LoadResult result = loadIntoSurface(static_cast<uint32_t>(n), request.name.data(), request.kind);
    if (Surface* s = DXGLgetSurf(n)) {
        if (result == LoadResult::DecodeFailed) s->flags |= SurfLoadFailed;
        if (result == LoadResult::Loaded) s->flags |= SurfLoadDone;
    }
    gPictureLoader.SurfaceLoadRequests[static_cast<size_t>(n)] = SurfaceLoadRequest{};
    --gPictureLoader.LoaderPending;
    --gPictureLoader.LoaderBudget;
    return true;
}

}  // namespace

int DXGLloaderPass() {
    int served = 0;
    while (!gStop.load()) {
        int32_t asked = 1;
        gPictureLoader.LoaderHandshake.compare_exchange_strong(asked, 2);  // a pause is acknowledged before any load
        if (gPictureLoader.LoaderHandshake.load() == 2) break;
        if (gPictureLoader.LoaderPending.load() < 1 || gPictureLoader.LoaderBudget.load() < 1 || !serveOne()) break;
        ++served;
    }
    return served;
}

int DXGLloadSurf(uint32_t index, const char* name, uint32_t kind) {
    if (!name) return 0;
    if (kind & LoadQueuedKind) {
        const uint32_t n = index & 0xFFFFFFu;
        if (n >= static_cast<uint32_t>(SurfaceCount)) return 0;  // no request slot for it
        {
            std::lock_guard lock(STEPmutex());
            SurfaceLoadRequest& request = gPictureLoader.SurfaceLoadRequests[n];
            request = SurfaceLoadRequest{};
            std::strncpy(request.name.data(), name, request.name.size() - 1);
            request.kind = kind;
        }
        ++gPictureLoader.LoaderPending;
        // On the virtual clock the passes come every 16 ms of it instead.
        if (!gThread && !HOSTclockIsVirtual()) {
            gStop.store(false);
            gThread = new std::thread(loaderThread);
        }
        return 1;
    }
    LoaderPause pause;
    return loadIntoSurface(index, name, kind) == LoadResult::Loaded ? 1 : 0;
}

int DXGLpauseLoader(int on) {
    if (!on) {
        gPictureLoader.LoaderHandshake.store(0);
        return 1;
    }
    if (gPictureLoader.LoaderHandshake.load() == 2) return 1;
    if (!gThread) {  // nothing to wait for: the passes to come see the pause
        gPictureLoader.LoaderHandshake.store(2);
        return 1;
    }
    gPictureLoader.LoaderHandshake.store(1);
    while (gPictureLoader.LoaderHandshake.load() != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

int DXGLloadPicAdd(uint32_t index, int32_t x, int32_t y, const char* name, uint32_t kind) {
    const int n = static_cast<int>(index & 0xFFFFFFu);
    const int position = keptPosition(n);
    if (!DXGLisSurf(n) || (position >= 0 && gSurfaceSteps.SavedSurfaceOpCounts[static_cast<size_t>(position)] == 0))
        return DXGLloadSurf(index, name, kind);
    if (!name) return 0;
    LoaderPause pause;
    PictureBuffer pic;
    if (!loadTemporary(name, pic)) return 0;
    PICcompositeAdd(surfacePixels(n), pic.view(), x, y);
    Surface* s = DXGLgetSurf(n);
    std::memset(s->reserved0, 0, sizeof s->reserved0);
    recordStep(position, pic.file.resolved,
               SurfaceOp{{packed(pic.file.width, x), packed(pic.file.height, y), kind, 0x00FFFFFFu, 0, 0}});
    return 1;
}

int DXGLloadPicAddA(uint32_t indexA, uint32_t indexB, int32_t x, int32_t y, const char* nameA,
                    const char* nameB, uint32_t kind) {
    const int a = static_cast<int>(indexA & 0xFFFFFFu);
    const int b = static_cast<int>(indexB & 0xFFFFFFu);
    if (!DXGLisSurf(a) || !DXGLisSurf(b) || !nameA || !nameB) return 0;
    LoaderPause pause;
    PictureBuffer colour, mask;
    if (!loadTemporary(nameA, colour) || !loadTemporary(nameB, mask)) return 0;
    // Clipped against both surfaces and both pictures.
    PICcompositeAddPair(surfacePixels(a), surfacePixels(b), colour.view(), mask.view(), x, y);
    const int positionA = keptPosition(a);
    const int positionB = keptPosition(b);
    if (positionA >= 0 && positionB >= 0)
        recordStep(positionA, colour.file.resolved,
                   SurfaceOp{{packed(colour.file.width, x), packed(colour.file.height, y), kind, 0x00FFFFFFu,
                              static_cast<uint32_t>(positionB), static_cast<uint32_t>(catalogKey(mask.file.resolved))}});
    return 1;
}

void DXGLsetLoaderBudget(int32_t n) {
    gPictureLoader.LoaderBudget.store(n >= 0 ? n : gPictureLoader.LoaderPending.load());
}

std::unique_lock<std::recursive_mutex> DXGLloaderLock() { return std::unique_lock(STEPmutex()); }

void DXGLloaderStop() {
    if (!gThread) return;
    gStop.store(true);
    gThread->join();
    delete gThread;
    gThread = nullptr;
    gStop.store(false);
    gPictureLoader.LoaderHandshake.store(0);
}

void DXGLloaderReset() {
    DXGLloaderStop();
    std::lock_guard lock(STEPmutex());
    std::lock_guard errorLock(gErrorMutex);
    STATErenew(gPictureLoader);
}

const char* DXGLlastLoadError() {
    static thread_local std::string copy;
    std::lock_guard lock(gErrorMutex);
    copy = gPictureLoader.lastError;
    return copy.c_str();
}
