// The shutdown: the window procedure's sequence and the engine half, APPterm.
#include "app/shell.h"
#include "display/display_device.h"
#include "display/picture_load.h"
#include "host/clock.h"
#include "host/numeric.h"
#include "platform/dsl.h"
#include "platform/media/movie.h"
#include "platform/media/voices.h"
#include "platform/ogg_facade.h"
#include "platform/window/ime.h"
#include "platform/window/input.h"
#include "platform/window/os_cursor.h"
#include "platform/window/window.h"
#include "script/shared/global_data.h"
#include "script/shared/registers.h"
#include "script/system/saves.h"
#include "script/system/snapshot_ring.h"
#include "script/vm.h"

// Takes the engine down in two layers: APPshutdown sets the window's run flags and keeps the
// full-screen choice, while APPterm in between releases the subsystems. The exit voice starts
// before the script system ends and is waited for only after the window is hidden, just before
// OGSterm and DSLrelease, so it can play on while the rest closes. EngineAlive is cleared last,
// after the global data is flushed.
void APPshutdown() {
    gWindow.EngineRunning = 0;
    gWindow.QuitInProgress = 1;
    if (gWindow.FullScreen) {
        APPtoWindowed();
        GBLflagSet(GflagFullScreen);  // the next start opens in full screen again
    }
    gOsCursor.OsCursor = 0;  // no screen-saver hooks are ever installed on this host
    APPterm();
    GBLflush();  // what changed since the last logic frame
    gWindow.EngineAlive = 0;
}

void APPterm() {
    // Read once up front, because the same bits are tested again after SCRsystemTerm has run.
    const auto actions = static_cast<uint32_t>(REGget(RegExitActions));
    if (actions & ExitPushSnapshot) {
        if (SAVcaptureThumb()) {
            QSVpush();
        }
    }
    if (gVoices.ExitVoiceId != 0) {
        int32_t group = 0, selector = 0;
        APPexitVoiceArgs(gVoices.ExitVoiceId, GBLvalGet(GvalSystemVoiceMode), group, selector);
        SVOplay(7, group, selector);
    }
    SCRsystemTerm();
    IMErelease();
    MOVIEreset();
    DXGLloaderStop();
    DXGLrelease();
    WNDshow(false);
    if (actions & ExitWriteRing) {
        QSVwriteFile();
    }
    if (gVoices.ExitVoiceId != 0) {
        APPwaitExitVoice(SVObusy, ExitVoiceWaitLimitMs);
    }
    OGSterm();
    DSLrelease();
    INPterm();
}

void APPexitVoiceArgs(int32_t group, int32_t value27, int32_t& playGroup, int32_t& selector) {
    playGroup = group;
    selector = value27;
    if (value27 != 1) return;
    if (group > 0) {
        selector = -1;
    } else {
        selector = -3;
        // With value 1, voice id -5 gives group 5 and selector -3.
        playGroup = wrapNeg(group);
    }
}

void APPwaitExitVoice(int32_t (*busy)(int32_t), uint32_t limitMs) {
    // The unsigned difference stays right when the tick counter wraps: start 0xFFFFFFF0 and now
    // 0x10 give 32 ms.
    const uint32_t start = HOSTticks();
    while (busy(7) && HOSTticks() - start < limitMs) HOSTsleep(8);
}
