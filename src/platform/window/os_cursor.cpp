// The OS cursor: cursor files loaded into host cursors, the choice of what
// the pointer shows, and pointer moves.
#include "platform/window/os_cursor.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "host/cursor.h"
#include "host/text.h"
#include "platform/file_layer.h"
#include "platform/window/cursor_files.h"
#include "platform/window/input.h"
#include "script/shared/global_data.h"
#include "text/shared/text_services.h"

OsCursorState gOsCursor;

namespace {

constexpr size_t kWorkingName = 259;

void setCursorName(const std::string& name) {
    gOsCursor.CursorName.fill(0);
    const size_t length = HOSTsafeCut(name, CursorNameSize - 1);
    std::memcpy(gOsCursor.CursorName.data(), name.data(), length);
}

void freeOsCursor() {
    if (gOsCursor.OsCursor > 0) HOSTcursorFree(gOsCursor.OsCursor);
    gOsCursor.OsCursor = 0;
}

// The name with its extension replaced by `ext` (a '.' added when it has none).
std::string withExtension(const std::string& name, const char* ext) {
    const char* e = FILEgetExt(name.c_str());
    std::string base(name.c_str(), static_cast<size_t>(e - name.c_str()));
    if (*e == '\0' && (base.empty() || base.back() != '.')) base += '.';
    return base + ext;
}

// A loaded cursor file as a host cursor; 0 when it is no cursor we can read.
int32_t loadCursorFile(const std::string& name) {
    FileHandle file = FILEopenLoose(name.c_str());
    constexpr uint32_t kLargestCursorFile = 16u << 20;
    if (!file.isOpen() || file.size() == 0 || file.size() > kLargestCursorFile) return 0;
    std::vector<uint8_t> bytes(file.size());
    if (!file.readAt(0, bytes)) return 0;
    std::vector<HostCursorFrame> frames;
    if (!CURFread(bytes, frames)) return 0;
    return HOSTcursorCreate(frames);
}

}  // namespace

int32_t INPloadCursor(const char* name) {
    if (!name || !*name) {
        freeOsCursor();
        gOsCursor.CursorName.fill(0);
        gOsCursor.loadedCandidate.clear();
        return 0;
    }
    std::string given(name, strnlen(name, kWorkingName));
    const char* extensions[] = {"ANI", "CUR", "OVL"};
    size_t first = GBLflagGet(GflagCursorFiles) ? 0 : 2;
    std::string n, candidate;
    for (size_t e = first; e < 3; ++e) {
        n = withExtension(given, extensions[e]);
        if (n.size() > kWorkingName) n.resize(HOSTsafeCut(n, kWorkingName));
        const std::string inFolder = "Cursor\\" + n;
        if (FILEexistsLoose(n.c_str())) {
            candidate = n;
            break;
        }
        candidate = inFolder;
        if (FILEexistsLoose(inFolder.c_str())) break;
    }
    if (!gOsCursor.loadedCandidate.empty() && strcasecmp(candidate.c_str(), gOsCursor.loadedCandidate.c_str()) == 0)
        return gOsCursor.OsCursor != 0;
    freeOsCursor();
    if (const int32_t cursor = loadCursorFile(candidate)) {
        gOsCursor.OsCursor = cursor;
        setCursorName(candidate);
        gOsCursor.loadedCandidate = candidate;
    } else if (strcasecmp(given.c_str(), "_arrow_") == 0) {
        gOsCursor.OsCursor = HostCursorArrow;
        setCursorName("_arrow_");
        gOsCursor.loadedCandidate = "_arrow_";
    } else {
        setCursorName(n);
        gOsCursor.loadedCandidate = n;
    }
    return gOsCursor.OsCursor != 0;
}

void INPupdateCursor(int32_t force) {
    // The host window's outer rectangle is its client area: the pointer is
    // never over a frame of ours (the window manager draws its own).
    const int32_t overFrame = 0;
    int32_t shown = 0;
    if (gCursor.CursorVisibility.forced) {
        shown = gOsCursor.OsCursor != 0;
    } else {
        shown = gCursor.CursorVisibility.shown != 0 && (gTextServices.CursorHide & CursorHideMouse) == 0 &&
            gTextServices.MsgHideState == 0 && gOsCursor.OsCursor != 0;
    }
    const int32_t wanted = overFrame ? HostCursorArrow : shown ? gOsCursor.OsCursor : HostCursorNone;
    // An unchanged choice is applied again when the pointer shows another
    // cursor: a newly loaded file replaces the one that was shown.
    if (!force && shown == gOsCursor.CursorLastChoice.shown && overFrame == gOsCursor.CursorLastChoice.overFrame &&
        HOSTcursorCurrent() == wanted)
        return;
    gOsCursor.CursorLastChoice = {shown, overFrame};
    HOSTcursorSet(wanted);
}

int32_t INPwarpCursor(int32_t x, int32_t y) {
    INPsetCursorPos(x, y);
    return 1;
}

void INPdropCursors() {
    freeOsCursor();
    gOsCursor.CursorName.fill(0);
    gOsCursor.loadedCandidate.clear();
    gCursor.CursorVisibility = {};
    HOSTcursorSet(HostCursorNone);  // and no class cursor: the host has none to clear
}

void INPcursorReset() {
    freeOsCursor();
    gOsCursor = {};
}

