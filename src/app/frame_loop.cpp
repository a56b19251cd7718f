// The message loop with its frame pacing, one tick, and the repaint entry.
#include "app/pacing.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "app/shell_trace.h"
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
#include "script/shared/registers.h"
#include "script/system/system_events.h"
#include "script/vm.h"
#include "simulation/simulation_services.h"
#include "text/gui_menus.h"

namespace {
constexpr int32_t kSettleFrames = 1000 / FramePeriodMs;  // about one second: 62
}  // namespace

int32_t APPrunLoop() {
    for (;;) {
        if (HOSTpeekEvent()) {
            HostEvent message;
            HOSTtakeEvent(message);
            if (message.kind == HostEventKind::Quit) return ExitNormal;
            WNDproc(message);
        }
        const uint32_t now = HOSTticks();
        const auto elapsed = static_cast<int32_t>(now - LastTickTime);
        if (elapsed >= FramePeriodMs) {
            LastTickTime = now;
            const int32_t frames = APPpaceFrames(LatenessHistory, FrameHistoryIndex, LatenessSum, elapsed,
                                                 FramePeriodMs, MaxFramesPerTick, TickFramesRun, TickLogicMs,
                                                 TickDrawMs);
            APPtick(frames);
        } else if (const int32_t wait = APPsleepTime(elapsed, FramePeriodMs); wait > 0) {
            HOSTsleep(static_cast<uint32_t>(wait));
        } else {
            HOSTidle();
        }
    }
}

int32_t APPtick(int32_t frames) {
    if (!EngineAlive || !EngineRunning) return 1;  // nothing runs once the shutdown has begun
    const uint32_t tickStart = HOSTticks();
    APPtrace("IMEsync");
    IMEsync();
    if (ImeTyping) INPclearLatches(1, 1, 0, 0);
    TickFramesRun = 0;
    TickFrameCount = frames;
    int32_t remaining = frames;
    while (remaining > 0) {
        if (LogicFrameLimit >= 0 && LogicFrameTotal >= LogicFrameLimit) break;
        if (BeforeLogicFrame) BeforeLogicFrame(LogicFrameTotal + 1);
        if (REGget(RegQuitRequest) == 1) {
            QuitInProgress = 1;
            APPtrace("DestroyWindow");
            WNDdestroy();
            return 1;
        }
        if (!EngineRunning) return 1;
        APPtrace("INPupdate");
        INPupdate();
        if ((AppActive && !PreviousAppActive) || SettleRequest) {
            SettleRequest = 0;
            SettleCount = kSettleFrames;
        }
        if (SettleCount > 0) {
            APPtrace("INPclearLatches");
            INPclearLatches(1, 1, 0, 0);
            --SettleCount;
            remaining = 2;  // exactly one more frame after this one
        }
        PreviousAppActive = AppActive;
        if (SurfaceLostFlag) {
            APPtrace("APPreapplyMode");
            APPreapplyMode();
            FullRedraw = 1;
            SurfaceLostFlag = 0;
            INPclearLatches(1, 1, 0, 0);
        }
        APPtrace("EXCprocessEvents");
        if (!(EXCprocessEvents() & 1)) {
            APPtrace("VMframe");
            if (VMframe() != 0) {
                QuitInProgress = 1;
                APPtrace("DestroyWindow");
                WNDdestroy();
                return 1;
            }
            APPtrace("GUIupdate");
            GUIupdate();
            APPtrace("CHIPupdateAll");
            CHIPupdateAll();
        }
        ++TickFramesRun;
        ++LogicFrameTotal;
        PresentedFlag = 0;
        if (BreakCatchUp) {
            BreakCatchUp = 0;
            break;
        }
        --remaining;
    }
    TickLogicMs = static_cast<int32_t>(HOSTticks() - tickStart);
    if (!EngineRunning) return 1;
    APPtrace("draw");
    CurrentPageIndex = 0;
    LAYbuildDrawList();
    LAYsortDrawList();
    FullRedraw |= MOVIEpollEvents();
    const bool drewBase = CMPdrawBase() != 0;
    DirtyRectCount = 0;
    const uint32_t full = drewBase ? 0x80000000u : 0u;
    bool drew = CMPdrawOverlays(full) != 0;
    if (CURdraw((drew ? 1u : 0u) | full) != 0) drew = true;
    CMPclearDirty();
    TickDrawMs = static_cast<int32_t>(HOSTticks() - static_cast<uint32_t>(TickLogicMs) - tickStart);
    switch (APPpresentDecision(drewBase, drew, DirtyRectCount)) {
        case PresentKind::WholePage:
            APPtrace("present");
            DXGLpresent(CurrentPageIndex, nullptr, 1);
            break;
        case PresentKind::DirtyBounds:
            APPtrace("present");
            DXGLpresent(CurrentPageIndex, DirtyRects.data(), DirtyRectCount);
            break;
        case PresentKind::Nothing: break;
    }
    FullRedraw = 0;
    PresentedFlag = 1;
    if (AfterTick) AfterTick();
    return 0;
}

void APPpresent(const HostRect* rect) { DXGLpresent(CurrentPageIndex, rect, 1); }
