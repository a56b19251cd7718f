// The main window on the host window service, and its window procedure.
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "display/display_device.h"
#include "host/text.h"
#include "host/window.h"
#include "platform/media/movie.h"
#include "platform/message_box.h"
#include "platform/ogg_facade.h"
#include "platform/window/input.h"
#include "platform/window/os_cursor.h"
#include "script/shared/global_data.h"
#include "script/shared/registers.h"

// Turns host events into engine actions and carries the window through display-mode switches. A
// switch runs in two halves: switchMode drops the cursor, hides the window, resets the device and
// posts ModeSwitchMessage; WNDproc later hands that message to modeSwitchDone, which shows the
// window, reloads the cursor and releases the guard. The flags in gWindow link the halves and let
// WNDproc tell a focus loss the program caused from any other. Calls to the layers above go
// through WindowShell and WNDexcTable, whose entries may be null.
WindowState gWindow;
WindowShellHooks WindowShell{};
int32_t (*WNDexcTable)(int32_t, int32_t, int32_t, int32_t*) = nullptr;

namespace {

void shutdown() {
    if (WindowShell.shutdown) WindowShell.shutdown();
}

void present(const HostRect* rect) {
    if (WindowShell.present) WindowShell.present(rect);
}

constexpr int32_t kScanReturn = 0x1C;
constexpr int32_t kScanF4 = 0x3E;
constexpr int32_t kEventCloseQuery = 0x1F1;
constexpr int32_t kEventClose = 0x101;

uint32_t deviceFlags(int32_t fullScreen) { return fullScreen ? 0x304u : 0x300u; }

// The common steps of both switches; `toFull` is the mode switched to.
void switchMode(int32_t toFull) {
    // Raised first, so that a mode request arriving during the steps below finds the guard set and
    // does nothing.
    gWindow.ModeSwitchGuard = 1;
    // An activation event clears this flag, not modeSwitchDone, so a focus loss reported after the
    // switch has completed still counts as the program's own.
    gWindow.SwitchFocusPending = 1;
    gDisplay.DisplaySwitching = 1;
    MOVIEpushState();
    DXGLbackupAll();
    // Copied before the next call drops the cursor; the copy must last until the completion
    // message is handled.
    gWindow.savedCursorName = gOsCursor.CursorName;
    INPloadCursor(nullptr);
    WNDshow(false);
    DXGLreset(gWindow.MainWindow, 800, 600, 32, deviceFlags(toFull));
    gWindow.FullScreen = toFull;
    WNDsetStyle(toFull);
    MOVIEpopState();
    INPrecreate();
    OGSsetWindow(gWindow.MainWindow);
    // The guard is still set when this function returns. The event carries toFull in b, which
    // WNDproc passes to modeSwitchDone.
    HOSTpostEvent({HostEventKind::User, ModeSwitchMessage, toFull});
}

void modeSwitchDone(int32_t toFull) {
    // During a quit the window stays hidden and neither the flag nor the register is written, but
    // placing, the cursor reload and the release of the guard still happen.
    if (!gWindow.QuitInProgress) WNDshow(true);
    WNDplace();
    INPloadCursor(gWindow.savedCursorName.data());
    if (!gWindow.QuitInProgress) {
        if (toFull) {
            GBLflagSet(GflagFullScreen);
        } else {
            GBLflagClear(GflagFullScreen);
        }
        REGset(RegModeSwitched, 1);
    }
    // Cleared before the page is presented, while the guard falls only afterwards, so a mode
    // request made during the present is still ignored.
    gDisplay.DisplaySwitching = 0;
    if (gWindow.EngineAlive) present(nullptr);
    gWindow.ModeSwitchGuard = 0;
}

// The application-information fields and their defaults.
constexpr struct {
    int32_t key;
    bool isText;
    const char* text;
    int32_t value;
} kAppInfoDefaults[] = {
    {0, true, ProductTitle, 0},
    {0x100, true, "%s Ver.%d.%02d", 0}, {0x101, true, ProductTitle, 0}, {0x102, false, "", 1}, {0x103, false, "", 0},
    {0x200, true, "", 0}, {0x201, true, "", 0}, {0x202, false, "", 0}, {0x203, false, "", 0},
    {0x300, true, "", 0}, {0x301, true, "", 0}, {0x302, false, "", 0}, {0x303, false, "", 0},
    {0x400, true, "", 0}, {0x401, true, "", 0}, {0x402, false, "", 0}, {0x403, false, "", 0},
    {0x500, true, "%s", 0}, {0x501, true, "Velmora - all rights reserved by its makers.", 0},
    {0x600, true, "%s", 0}, {0x601, true, "https://velmora.example/", 0},
    {0x700, true, "", 0},
    {0x1000, true, "", 0}, {0x1100, true, "", 0}, {0x1200, true, "", 0}, {0x1300, true, "", 0}, {0x1400, true, "", 0},
};
// WNDsetAppInfoDefaults copies row i into field i, so the table and gWindow.appInfo must have the
// same length.
static_assert(std::size(kAppInfoDefaults) == AppInfoFieldCount);

// A loss of activation that the program caused itself: a switch under way or
// one whose hidden window has not had the focus back yet (the host reports
// the loss only after the switch has completed), a device re-creation, or a
// message box of ours. It never drops full screen.
bool ownFocusLoss() {
    return gWindow.ModeSwitchGuard || gWindow.SwitchFocusPending || gDisplay.DisplayDev.reinit ||
           gMessageBox.MessageBoxTookFocus;
}

// A quit already requested ends this before the movie is touched. Without a table the movie is
// still closed, but no event follows.
void closeCommand() {
    if (REGget(RegQuitRequest) != 0) return;
    MOVIEclose(-1);
    if (!WNDexcTable) return;
    int32_t word = 0;
    // With bit 0x40000000 set in the word, event 0x1F1 goes in ahead of 0x101; otherwise 0x101
    // goes in alone.
    if (WNDexcTable(2, 1, 0, &word) & 0x40000000) {  // op 2 returns the word
        int32_t event = kEventCloseQuery;
        WNDexcTable(19, -1, -1, &event);
    }
    int32_t event = kEventClose;
    WNDexcTable(19, -1, -1, &event);
}
}  // namespace

int32_t WNDcreate() {
    if (!HOSTwindowCreate(ProductTitle, WindowClassName)) return 0;
    // WNDplace returns at once while MainWindow is 0, so this must come before it.
    gWindow.MainWindow = 1;
    WNDplace();
    WNDsetStyle(gWindow.FullScreen);
    return 1;
}

int32_t WNDproc(const HostEvent& message) {
    // The registered message carries its steps in b, the Wheel event below in a; both feed one
    // accumulator. The test against 0 keeps a User event whose a is 0 from counting before
    // registration. The sum is made unsigned so that an overflow wraps.
    if (gWindow.WheelMessageId != 0 && message.kind == HostEventKind::User && message.a == gWindow.WheelMessageId)
        gWindow.WheelAccumulator =
            static_cast<int32_t>(static_cast<uint32_t>(gWindow.WheelAccumulator) + static_cast<uint32_t>(message.b));
    switch (message.kind) {
        case HostEventKind::Destroy:
            if (gWindow.EngineAlive) shutdown();
            HOSTpostEvent({HostEventKind::Quit, 1});
            return 0;
        case HostEventKind::Close:
            if (gWindow.EngineAlive) {
                shutdown();
                HOSTpostEvent({HostEventKind::Quit, 1});
            }
            return 0;
        case HostEventKind::Move: {
            const HostWindowState state = HOSTwindowState();
            // Full-screen moves, and moves reported at a size other than 800 x 600, must not
            // overwrite the stored windowed position.
            if (gWindow.EngineRunning && !gWindow.FullScreen && state.width == 800 && state.height == 600)
                WNDsavePos(message.a, message.b);
            return 0;
        }
        case HostEventKind::Activate: INPacquire(message.a != 0); return 0;
        case HostEventKind::Paint: {
            if (gWindow.EngineRunning) {
                const HostRect rect{message.a, message.b, message.c, message.d};
                present(&rect);
            }
            return 0;
        }
        case HostEventKind::ActivateApp:
            gWindow.AppActive = message.a;
            // Regaining the focus ends two of the excuses ownFocusLoss accepts, so the next loss
            // in full screen can drop to windowed mode.
            if (message.a != 0) {
                gWindow.SwitchFocusPending = 0;
                gMessageBox.MessageBoxTookFocus = 0;
            } else if (gWindow.FullScreen && !gWindow.QuitInProgress && !ownFocusLoss()) {
                APPtoWindowed();
            }
            return 0;
        case HostEventKind::SysKey:
            if (message.a == kScanReturn) {
                // Only a live engine switches, and it runs afterwards exactly
                // when it ran before (a shutdown under way stays stopped).
                if (!gWindow.EngineAlive || gWindow.QuitInProgress) return 0;
                const int32_t wasRunning = gWindow.EngineRunning;
                // Held at 0 during the switch so that a Paint event handled meanwhile presents
                // nothing.
                gWindow.EngineRunning = 0;
                if (gWindow.FullScreen) {
                    APPtoWindowed();
                } else {
                    APPtoFullscreen();
                }
                // This and the settle request happen even when the switch was refused because
                // ModeSwitchGuard was set.
                INPclearLatches(1, 1, 0, 0);
                gWindow.SettleRequest = 1;
                gWindow.EngineRunning = wasRunning;
            } else if (message.a == kScanF4) {
                REGset(RegQuitRequest, 1);
            }
            return 0;
        case HostEventKind::CloseCommand: closeCommand(); return 0;
        // Forced, so the cursor is set even when the choice has not changed.
        case HostEventKind::SetCursor: INPupdateCursor(1); return 1;
        case HostEventKind::Wheel:
            gWindow.WheelAccumulator = static_cast<int32_t>(static_cast<uint32_t>(gWindow.WheelAccumulator) +
                                                            static_cast<uint32_t>(message.a));
            return 0;
        case HostEventKind::User:
            if (message.a == ModeSwitchMessage) modeSwitchDone(message.b);
            return 0;
        default: return 0;
    }
}

void WNDplace() {
    if (!gWindow.MainWindow) return;
    if (gWindow.FullScreen) {
        HOSTwindowPlace(true, 0, 0, gDisplay.DesktopWidth, gDisplay.DesktopHeight);
        return;
    }
    int32_t x = 0, y = 0;
    WNDcalcPos(&x, &y);
    HOSTwindowPlace(false, x, y, gDisplay.ScreenWidth, gDisplay.ScreenHeight);
}

int32_t WNDcalcPos(int32_t* x, int32_t* y) {
    // The outer size of an 800 x 600 client inside the frame the window
    // manager draws: f its side width, c the caption above the client.
    const HostFrame frame = HOSTwindowState().frame;
    const int32_t width = 800 + frame.left + frame.right, height = 600 + frame.top + frame.bottom;
    // The caption is the top frame less a border as thick as the side: top 31 and left 8 give 23.
    // The max keeps it from going negative when the top is thinner than the side.
    const int32_t f = frame.left, caption = std::max(0, frame.top - frame.left);
    // A stored 0 means no position yet, as the bias moves x = 0 to 0x10000. The window is then
    // centred: on a desktop 1920 wide with side frames of 8, width is 816 and x becomes 552.
    if (GBLvalGet(GvalWindowX) == 0 || GBLvalGet(GvalWindowY) == 0)
        WNDsavePos((gDisplay.DesktopWidth - width) / 2, (gDisplay.DesktopHeight - height) / 2);
    int32_t px = GBLvalGet(GvalWindowX) - GvalWindowBias;
    int32_t py = GBLvalGet(GvalWindowY) - GvalWindowBias;
    const HostRect work = HOSTdesktopWorkArea();
    const int32_t left = work.left, top = work.top, right = work.right, bottom = work.bottom;
    bool moved = false;
    // Sideways, the window is pulled back once its centre column leaves the work area. With left
    // 0, f 8 and ScreenWidth 800, px = -408 gives 0 and moves to the edge, while -407 stays.
    if (px + f + gDisplay.ScreenWidth / 2 <= left) { px = left; moved = true; }
    if (px + f + gDisplay.ScreenWidth / 2 >= right) { px = right - width; moved = true; }
    // Vertically the middle of the caption decides, not the client. With f 8, caption 23 and top
    // 0, py = -20 gives 0 and is moved to 0.
    if (py + f + caption - caption / 2 <= top) { py = top; moved = true; }
    if (py + f + caption / 2 >= bottom) { py = bottom - height; moved = true; }
    if (moved) WNDsavePos(px, py);
    *x = px;
    *y = py;
    return 1;
}

int32_t WNDsavePos(int32_t x, int32_t y) {
    GBLvalSet(GvalWindowX, x + GvalWindowBias);
    GBLvalSet(GvalWindowY, y + GvalWindowBias);
    return 1;
}

int32_t WNDsetStyle(int32_t fullScreen) { return fullScreen; }

void WNDdestroy() {
    if (!gWindow.MainWindow) return;
    // Called directly, so the shutdown hook runs while the host window still exists.
    WNDproc({HostEventKind::Destroy});
    HOSTwindowDestroy();
    gWindow.MainWindow = 0;
}

void WNDshow(bool visible) { HOSTwindowShow(visible); }

int32_t WNDregisterWheelMessage() {
    // The id must differ from 0, which means unregistered, and from ModeSwitchMessage, since both
    // arrive as User events told apart by a.
    gWindow.WheelMessageId = 0xC000;
    return gWindow.WheelMessageId;
}

int32_t APPtoWindowed() {
    if (gWindow.FullScreen && !gWindow.ModeSwitchGuard) switchMode(0);
    return 1;
}

int32_t APPtoFullscreen() {
    if (!gWindow.FullScreen && !gWindow.ModeSwitchGuard) {
        // Saved while still windowed, so that WNDcalcPos finds this position on the way back.
        const HostWindowState state = HOSTwindowState();
        WNDsavePos(state.x, state.y);
        switchMode(1);
    }
    return 1;
}

// Does the whole rebuild in one call: it posts no message and so clears the guard itself, and it
// keeps the cursor name in a local, leaving savedCursorName to a switch.
int32_t APPreapplyMode() {
    gWindow.ModeSwitchGuard = 1;
    gDisplay.DisplaySwitching = 1;
    MOVIEpushState();
    DXGLbackupAll();
    const std::array<char, CursorNameSize> kept = gOsCursor.CursorName;
    INPloadCursor(nullptr);
    DXGLreset(gWindow.MainWindow, 800, 600, 32, deviceFlags(gWindow.FullScreen));
    WNDplace();
    MOVIEpopState();
    INPloadCursor(kept.data());
    gDisplay.DisplaySwitching = 0;
    present(nullptr);
    gWindow.ModeSwitchGuard = 0;
    return 1;
}

// The pointer leads into gWindow.appInfo, so writes through it change the stored field. Until the
// defaults are set every key is 0, and only key 0 is found.
AppInfoField* WNDappInfo(int32_t key) {
    for (AppInfoField& field : gWindow.appInfo)
        if (field.key == key) return &field;
    return nullptr;
}

void WNDsetAppInfoDefaults() {
    for (size_t i = 0; i < AppInfoFieldCount; ++i) {
        AppInfoField& field = gWindow.appInfo[i];
        field.key = kAppInfoDefaults[i].key;
        field.isText = kAppInfoDefaults[i].isText;
        field.value = kAppInfoDefaults[i].value;
        WNDsetAppInfoText(field, kAppInfoDefaults[i].text);
    }
}

void WNDsetAppInfoText(AppInfoField& field, std::string_view text) {
    // At most 255 bytes are kept, which leaves room for the NUL in the 256-byte field.
    const size_t length = HOSTsafeCut(text.substr(0, std::min<size_t>(text.size(), 1024)), AppInfoTextSize - 1);
    // Clearing the whole field supplies the NUL and removes the tail of a longer earlier text,
    // which the field's == would compare. It runs before the copy, so text must not be a view of
    // this same field.
    field.text.fill(0);
    std::memcpy(field.text.data(), text.data(), length);
}

// Does not go through WNDproc, so it calls no shutdown hook and posts no Quit itself. The
// application information ends up zeroed, not at its defaults, and the hooks stay installed.
void WNDreset() {
    HOSTwindowDestroy();
    gWindow = {};
}
