// The host cursors: the records for both backends, the animation step, and
// the SDL cursors made from them.
#include "host/cursor.h"

#include <map>

#include "host/backend.h"
#include "host/clock.h"
#include "host/sdl/sdl_services.h"

namespace {
// Keeps the made cursors by id and drives which one, and which of its frames, the pointer shows.
// Pixels are copied into the record on creation, and under SDL each frame also gets a native
// cursor, held as a raw pointer that must be freed by hand. Setting a cursor restarts its
// animation, and each animate call then compares the clock with the time the current frame began.
struct CursorRecord {
    std::vector<HostCursorFrame> frames;
    std::vector<void*> made;  // SDL cursors, one per frame
    size_t frame = 0;
    uint32_t frameStart = 0;
};
// The cursors made, the next id and the one shown; none made at start.
struct HostCursorState {
    std::map<int32_t, CursorRecord> cursors;
    int32_t nextId = 1;
    int32_t current = HostCursorArrow;
};
HostCursorState gHostCursors;

bool isSdl() { return HOSTbackend() == HostBackend::Sdl; }

void showFrame(const CursorRecord& record) {
    if (isSdl() && record.frame < record.made.size()) sdlCursorShow(record.made[record.frame], false);
}
}  // namespace

int32_t HOSTcursorCreate(const std::vector<HostCursorFrame>& frames) {
    if (frames.empty()) return 0;
    for (const HostCursorFrame& f : frames) {
        if (f.width < 1 || f.height < 1 || f.width > 256 || f.height > 256) return 0;
        // The sizes are already limited to 256, so the product is at most 65536 and cannot
        // overflow.
        if (f.argb.size() != static_cast<size_t>(f.width) * static_cast<size_t>(f.height)) return 0;
    }
    CursorRecord record;
    record.frames = frames;
    for (HostCursorFrame& f : record.frames) {
        // A hot spot outside the picture falls back to 0 on that axis alone: with width 32, hotX
        // 32 becomes 0 and hotY stays.
        if (f.hotX < 0 || f.hotX >= f.width) f.hotX = 0;
        if (f.hotY < 0 || f.hotY >= f.height) f.hotY = 0;
        if (f.ms == 0) f.ms = 1;  // a zero-length frame still ends
    }
    if (isSdl()) {
        for (const HostCursorFrame& f : record.frames) {
            void* made = sdlCursorMake(f);
            if (!made) {
                // All or nothing: the frames made so far are freed, and no id has been used up
                // yet.
                for (void* m : record.made) sdlCursorFree(m);
                return 0;
            }
            record.made.push_back(made);
        }
    }
    const int32_t id = gHostCursors.nextId++;
    if (gHostCursors.nextId <= 0) gHostCursors.nextId = 1;
    gHostCursors.cursors[id] = std::move(record);
    return id;
}

void HOSTcursorFree(int32_t id) {
    auto it = gHostCursors.cursors.find(id);
    if (it == gHostCursors.cursors.end()) return;
    // The arrow goes up first, so the SDL cursor on show is not the one freed below.
    if (gHostCursors.current == id) HOSTcursorSet(HostCursorArrow);
    if (isSdl())
        for (void* m : it->second.made) sdlCursorFree(m);
    gHostCursors.cursors.erase(it);
}

void HOSTcursorSet(int32_t id) {
    auto it = gHostCursors.cursors.find(id);
    // An unknown positive id hides the pointer; the arrow's -1 is not in the map either, but
    // passes through unchanged.
    if (id > 0 && it == gHostCursors.cursors.end()) id = HostCursorNone;
    gHostCursors.current = id;
    if (it != gHostCursors.cursors.end()) {
        it->second.frame = 0;
        it->second.frameStart = HOSTticks();
        showFrame(it->second);
    } else if (isSdl()) {
        sdlCursorShow(nullptr, id == HostCursorArrow);
    }
}

int32_t HOSTcursorCurrent() { return gHostCursors.current; }

int32_t HOSTcursorFrames(int32_t id) {
    auto it = gHostCursors.cursors.find(id);
    return it == gHostCursors.cursors.end() ? 0 : static_cast<int32_t>(it->second.frames.size());
}

void HOSTcursorAnimate() {
    auto it = gHostCursors.cursors.find(gHostCursors.current);
    if (it == gHostCursors.cursors.end() || it->second.frames.size() < 2) return;
    CursorRecord& r = it->second;
    // Unsigned subtraction stays right across the clock's wrap: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    const uint32_t now = HOSTticks();
    // One frame per step at most: a late pump shows the next frame, never loops.
    if (now - r.frameStart < r.frames[r.frame].ms) return;
    r.frame = (r.frame + 1) % r.frames.size();
    r.frameStart = now;
    showFrame(r);
}

void HOSTcursorReset() {
    while (!gHostCursors.cursors.empty()) HOSTcursorFree(gHostCursors.cursors.begin()->first);
    // Must follow the frees, since dropping a record does not release its SDL cursors; ids start
    // at 1 again.
    gHostCursors = {};
    if (isSdl()) sdlCursorShow(nullptr, true);
}
