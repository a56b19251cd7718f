// The message loop with its frame pacing, one tick, and the repaint entry.
#include "app/pacing.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "display/compositor.h"
#include "display/display_device.h"
#include "display/surface.h"
#include "host/clock.h"
#include "host/events.h"
#include "platform/frame_clock.h"
#include "platform/media/movie.h"
#include "platform/window/cursor.h"
#include "platform/window/ime.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "script/shared/global_data.h"
#include "script/shared/registers.h"
#include "script/system/system_events.h"
#include "script/vm.h"
#include "simulation/simulation_services.h"
#include "text/gui_menus.h"

namespace {
constexpr int32_t kSettleFrames = 1000 / FramePeriodMs;  // about one second: 62
}  // namespace

int32_t APPrunLoop() {
    // Takes at most one event per pass and then checks the clock, so a long queue of events cannot
    // hold back the ticks. Only a Quit event ends the loop.
    for (;;) {
        if (HOSTpeekEvent()) {
            HostEvent message;
            HOSTtakeEvent(message);
            if (message.kind == HostEventKind::Quit) return ExitNormal;
            WNDproc(message);
        }
        const uint32_t now = HOSTticks();
        // Unsigned subtraction keeps the difference right when the clock wraps: from 0xFFFFFFF8 to
        // 0x00000008 gives 16, which is one full period.
        const auto elapsed = static_cast<int32_t>(now - gFrameClock.LastTickTime);
        if (elapsed >= FramePeriodMs) {
            gFrameClock.LastTickTime = now;
            // TickFramesRun, TickLogicMs and TickDrawMs still describe the previous tick here.
            // APPtick overwrites them, so the pacing has to come first.
            const int32_t frames =
                APPpaceFrames(gFrameClock.LatenessHistory, gFrameClock.FrameHistoryIndex, gFrameClock.LatenessSum,
                              elapsed, FramePeriodMs, gFrameClock.MaxFramesPerTick, gFrameClock.TickFramesRun,
                              gFrameClock.TickLogicMs, gFrameClock.TickDrawMs);
            APPtick(frames);
        } else if (const int32_t wait = APPsleepTime(elapsed, FramePeriodMs); wait > 0) {
            HOSTsleep(static_cast<uint32_t>(wait));
        } else {
            HOSTidle();
        }
    }
}

// Returns 0 when the tick got as far as drawing, and 1 when it stopped early because the engine is
// not running or is quitting.
int32_t APPtick(int32_t frames) {
    if (!gWindow.EngineAlive || !gWindow.EngineRunning) return 1;  // nothing runs once the shutdown has begun
    const uint32_t tickStart = HOSTticks();
    IMEsync();
    if (gIme.ImeTyping) INPclearLatches(1, 1, 0, 0);
    gFrameClock.TickFramesRun = 0;
    gFrameClock.TickFrameCount = frames;
    int32_t remaining = frames;
    while (remaining > 0) {
        // Leaves the loop but not the tick. At the limit the page is still drawn and AfterTick
        // still called, which is how the headless runner gets to its last frame.
        if (gShell.LogicFrameLimit >= 0 && gShell.LogicFrameTotal >= gShell.LogicFrameLimit) break;
        if (gShell.BeforeLogicFrame) gShell.BeforeLogicFrame(gShell.LogicFrameTotal + 1);
        if (REGget(RegQuitRequest) == 1) {
            gWindow.QuitInProgress = 1;
            WNDdestroy();
            return 1;
        }
        if (!gWindow.EngineRunning) return 1;
        INPupdate();
        if ((gWindow.AppActive && !gShell.PreviousAppActive) || gWindow.SettleRequest) {
            gWindow.SettleRequest = 0;
            gShell.SettleCount = kSettleFrames;
        }
        if (gShell.SettleCount > 0) {
            INPclearLatches(1, 1, 0, 0);
            --gShell.SettleCount;
            // The decrement below turns 2 into 1, so the loop goes round again however few frames
            // were asked for. A settle count of 62 thus runs out within one tick, followed by a
            // 63rd frame, unless a break or a quit comes first.
            remaining = 2;  // exactly one more frame after this one
        }
        gShell.PreviousAppActive = gWindow.AppActive;
        if (gDisplay.SurfaceLostFlag) {
            APPreapplyMode();
            gCompositor.FullRedraw = 1;
            gDisplay.SurfaceLostFlag = 0;
            INPclearLatches(1, 1, 0, 0);
        }
        // Bit 0 holds the frame: scripts, menus and chips stand still, but the global data is
        // still flushed and the frame still counts.
        if (!(EXCprocessEvents() & 1)) {
            if (VMframe() != 0) {
                gWindow.QuitInProgress = 1;
                WNDdestroy();
                return 1;
            }
            GUIupdate();
            CHIPupdateAll();
        }
        GBLflush();  // the frame's changes of the global data, in one write
        ++gFrameClock.TickFramesRun;
        ++gShell.LogicFrameTotal;
        gFrameClock.PresentedFlag = 0;
        if (gFrameClock.BreakCatchUp) {
            gFrameClock.BreakCatchUp = 0;
            break;
        }
        --remaining;
    }
    gFrameClock.TickLogicMs = static_cast<int32_t>(HOSTticks() - tickStart);
    if (!gWindow.EngineRunning) return 1;
    gSurfaces.CurrentPageIndex = 0;
    LAYbuildDrawList();
    LAYsortDrawList();
    gCompositor.FullRedraw |= MOVIEpollEvents();
    const bool drewBase = CMPdrawBase() != 0;
    // Restarts the count after the base is drawn, so the number used for the present covers only
    // what is added from the overlays on.
    gCompositor.DirtyRectCount = 0;
    // Bit 31 tells the overlays and the cursor that the base was redrawn. The cursor also gets bit
    // 0 when an overlay drew.
    const uint32_t full = drewBase ? 0x80000000u : 0u;
    bool drew = CMPdrawOverlays(full) != 0;
    if (CURdraw((drew ? 1u : 0u) | full) != 0) drew = true;
    CMPclearDirty();
    // Takes the logic time off the whole: a start at 1000, 5 ms of logic and a clock of 1012 give
    // 7. The present comes later and is not included.
    gFrameClock.TickDrawMs =
        static_cast<int32_t>(HOSTticks() - static_cast<uint32_t>(gFrameClock.TickLogicMs) - tickStart);
    switch (APPpresentDecision(drewBase, drew, gCompositor.DirtyRectCount)) {
        case PresentKind::WholePage: DXGLpresent(gSurfaces.CurrentPageIndex, nullptr, 1); break;
        case PresentKind::DirtyBounds:
            DXGLpresent(gSurfaces.CurrentPageIndex, gCompositor.DirtyRects.data(), gCompositor.DirtyRectCount);
            break;
        case PresentKind::Nothing: break;
    }
    gCompositor.FullRedraw = 0;
    // Set whenever a tick gets this far, even if the decision was to present nothing.
    gFrameClock.PresentedFlag = 1;
    if (gShell.AfterTick) gShell.AfterTick();
    return 0;
}

void APPpresent(const HostRect* rect) { DXGLpresent(gSurfaces.CurrentPageIndex, rect, 1); }
