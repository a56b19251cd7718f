// Start-up: WinMain's steps in order, the environment and the engine start-up,
// and the exit clean-up selected by the bits of the exit code.
#include <algorithm>
#include <numbers>

#include "app/shell.h"
#include "app/shell_state.h"
#include "display/commands/sprite_commands.h"
#include "display/compositor.h"
#include "display/display_device.h"
#include "display/picture_load.h"
#include "display/surface.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/instance_lock.h"
#include "host/process.h"
#include "host/text.h"
#include "host/window.h"
#include "display/kernel_table.h"
#include "platform/dsl.h"
#include "platform/file_layer.h"
#include "platform/fpk.h"
#include "platform/frame_clock.h"
#include "platform/media/movie.h"
#include "platform/media/sound.h"
#include "platform/ogg_facade.h"
#include "platform/ogg_stream.h"
#include "platform/scrambler.h"
#include "platform/window/ime.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "script/call_stacks.h"
#include "script/script_error.h"
#include "script/script_slots.h"
#include "script/shared/global_data.h"
#include "script/shared/random.h"
#include "script/shared/registers.h"
#include "script/system/system_events.h"
#include "script/table/command_table.h"
#include "script/vm.h"
#include "simulation/simulation_services.h"
#include "text/fonts.h"
#include "text/glyphs.h"
#include "text/shared/text_services.h"

namespace {
constexpr const char* kMainScript = "system.gks";

// Stores the folder in both encodings, each cut to fit its 260-unit field.
void storeProgramDir(const std::string& utf8Dir) {
    const std::string cp932 = HOSTutf8ToCp932(utf8Dir);
    const size_t cp932Length = HOSTsafeCut(cp932, ProgramDirSize - 1);
    // The zero fill and the limit of 259 together keep the field NUL-terminated even when the path
    // had to be cut.
    gShell.ProgramDirCp932.fill(0);
    std::copy_n(cp932.begin(), cp932Length, gShell.ProgramDirCp932.begin());
    const std::u16string wide = HOSTutf8ToUtf16(utf8Dir);
    size_t wideLength = wide.size();
    if (wideLength > ProgramDirSize - 1) {
        wideLength = ProgramDirSize - 1;
        // When unit 259 is a low surrogate, its high half sits at 258, so the cut moves back to
        // 258 units.
        if (wide[wideLength] >= 0xDC00 && wide[wideLength] <= 0xDFFF) --wideLength;  // keep a pair whole
    }
    gShell.ProgramDir.fill(0);
    std::copy_n(wide.begin(), wideLength, gShell.ProgramDir.begin());
}

// Releases, in reverse order, what APPinit started before it failed.
void releaseFailedInit(bool scripts, bool display) {
    // These four calls undo INPinit, MOVIEinit, IMEattach and SCRsystemInit, last started first.
    // The window, OGG and sound steps below run on either failure, because APPinit has passed
    // OGSinit and DSLcreate before its first failure point.
    if (scripts) {
        SCRsystemTerm();
        IMErelease();
        MOVIEreset();
        INPterm();
    }
    if (display) {
        DXGLrelease();
    }
    WNDshow(false);
    OGSterm();
    DSLrelease();
}
}  // namespace

const std::string& APPstartFailure() { return gShell.startFailure; }

void APPconnectLayers() {
    CMDinstallTable();
    WindowShell = {APPshutdown, APPpresent};
    WNDexcTable = EXCtable;
    DisplayHooks.restoreCamera = CAMrestore;
    VirtualClockSteps = {OGLpumpStreams, OGLdeliverNotifications, DSLpositionStep, [] { DXGLloaderPass(); }};
    ScriptSystemHooks = {FONTsetup, [] {
                             TEXTiconSheetRelease();
                             FONTdeleteAll();
                         }};
}

int APPexitStatus(int32_t exitCode, bool scriptError) {
    // A script error changes the status of a normal end only; a failed start keeps its own status.
    if (exitCode == ExitNormal && scriptError) return ExitStatusScriptError;
    // Linux keeps just the low byte of a process status, so 0x6820 passed on as it is would read
    // as 0x20, a failure.
    switch (exitCode) {
        case ExitNormal: return 0;
        case ExitOtherInstance: return 1;
        case ExitComFailed: return 0x10;
        case ExitNoWindow: return 0x12;
        case ExitEngineFailed: return 0x13;
        // An unlisted code must not look like success: 0x100 has a low byte of 0, yet gives 0x7F
        // here.
        default: return exitCode == 0 ? 0 : 0x7F;
    }
}

// WinMain calls this before it mounts archives, reads the global data and creates the window, so
// the program folder is already current for them.
int32_t APPinitEnv() {
    gFileLayer.WideMode = 0;  // file names reach Linux as UTF-8 through the CP932 twins
    const std::string path = HOSTstartFolder();
    storeProgramDir(path);
    HOSTsetProgramDir(path);
    HOSTsetCurrentDir(path);
    HOSTdesktopSize(gDisplay.DesktopWidth, gDisplay.DesktopHeight);
    return 1;
}

// There are two failure points, the display device and the main script. Each one stores a reason
// in startFailure, releases what was started so far and returns 0, which WinMain turns into
// ExitEngineFailed.
int32_t APPinit() {
    DSLcreate(gWindow.MainWindow, 0x800);  // without a device the game runs silently
    OGSinit(gWindow.MainWindow);
    if (!DXGLinit(gWindow.MainWindow, 800, 600, 32, gWindow.FullScreen ? 0x304u : 0x300u)) {
        gShell.startFailure = "the display device could not be created";
        releaseFailedInit(false, false);
        return 0;
    }
    CAMsetFov(0.25f);
    const float target[3] = {0.0f, 0.0f, 0.0f};
    // The first two angles are 30 and 45 degrees in radians.
    const float angles[3] = {static_cast<float>(std::numbers::pi / 6), static_cast<float>(std::numbers::pi / 4), 0.0f};
    CAMsetView(target, 20.0f, angles);
    BLTinitTable();
    WNDshow(true);
    WNDplace();
    INPinit(gWindow.MainWindow);
    // This is the centre of the 800 by 600 screen.
    HOSTwindowSetPointer(400, 300);
    LAYresetFrame();
    MOVIEinit();
    IMEattach(gWindow.MainWindow);
    gIme.ImeRequests = {0, 0, 0, 200, 0, 0};
    SCRsystemInit();
    FLOWinit();
    // Installed before the main script starts, since a script can start sprite threads, and
    // SPRanimStart calls the hook for each of them.
    SprThreadStartHook = STKclear;  // a thread that starts begins with an empty call stack
    if (!VMstartMain(kMainScript)) {
        const ScriptLoadError& why = SCRlastLoadError();
        // The loader's own reason is used when it has one; with None, the message names the script
        // in quotes instead.
        gShell.startFailure = "the main script in " + HOSTprogramDir() + " could not be started: " +
                              (why.failure == ScriptLoadFailure::None ? std::string("\"") + kMainScript + "\"" : SCRloadErrorText(why));
        releaseFailedInit(true, true);
        return 0;
    }
    // From here on no result is checked, so a cursor picture or sound that does not load does not
    // fail the start.
    RNDseedTime();
    RNDmtSeedTime();
    DXGLloadSurf(998, "cur.fbx", 0);
    DXGLloadSurf(999, "cur.fbx", 0);
    DXGLcreateSurf(997, 800, 600, 0);
    PCMload("SEcmove", 31);
    return 1;
}

// Failures before the component services are up return directly, as there is nothing to clean up.
// Later ones only set the code and fall through to the end, where its bits select the clean-up.
int32_t WinMain(int32_t instance, int32_t previousInstance, const char*, int32_t) {
    APPconnectLayers();
    gShell.startFailure.clear();
    SCRerrorReset();
    const InstanceLock lock = HOSTacquireInstanceLock(HOSTinstanceLockName(WindowClassName));
    if (lock == InstanceLock::Failed) {
        // Without the lock a second instance could not be kept out: refuse to start.
        gShell.startFailure = "the single-instance lock could not be taken: " + HOSTinstanceLockError();
        return ExitOtherInstance;
    }
    if (lock == InstanceLock::Held || previousInstance != 0) {
        gShell.startFailure = "another instance is running on this game folder";
        return ExitOtherInstance;
    }
    (void)instance;  // kept by the window, input and stream layers on their platform
    int32_t code = ExitNormal;
    if (!HOSTcomponentsStart()) {
        gShell.startFailure = "the component services could not be started";
        return ExitComFailed;
    }
    APPinitEnv();
    SCRAMBLEstartup();
    uint32_t slot = 0;
    // The slot advances by what FPKmount returns, so an archive that returns 0 leaves its slot to
    // the next one.
    for (const char* name : FpkStartupArchives) slot += FPKmount(name, slot);
    WNDsetAppInfoDefaults();
    gDisplay.ScreenWidth = 800;
    gDisplay.ScreenHeight = 600;
    // The defaults go in before GBLread and are read back after it, so the values it loads win
    // over them. Setting them later would overwrite the player's choices.
    GBLflagSet(GflagFullScreen);
    GBLflagSet(GflagCursorFiles);
    GBLvalSet(GvalFontType, 0);
    GBLvalSet(GvalTextSmoothing, 1);
    GBLread();
    gWindow.FullScreen = GBLflagGet(GflagFullScreen);
    REGset(RegTextSmoothing, GBLvalGet(GvalTextSmoothing));
    // The sense is inverted here: a global value of 0 gives 1, and other values give 0.
    gTextServices.TextSmoothOff = GBLvalGet(GvalTextSmoothing) == 0 ? 1 : 0;
    REGset(RegFontType, GBLvalGet(GvalFontType));
    gTextServices.GlobalValue31Copy = GBLvalGet(GvalFontType);
    gInput.InputDeviceEnables = {1, 1, 1};
    REGset(RegClearedAtStart, 0);
    const bool windowMade = WNDcreate() != 0;
    if (!windowMade) {
        gShell.startFailure = "the main window could not be created";
        code = ExitNoWindow;
    } else if (!APPinit()) {
        code = ExitEngineFailed;
    } else {
        WNDregisterWheelMessage();
        gWindow.EngineAlive = 1;
        gWindow.EngineRunning = 1;
        // Set right before the loop, so the time spent on start-up does not count as lateness of
        // the first tick.
        gFrameClock.LastTickTime = HOSTticks();
        code = APPrunLoop();
    }
    // The exit code doubles as a clean-up mask. 0x6820, 0xE812 and 0xE813 all contain both 0x2000
    // and 0x4000, so each of them unmounts the archives and then ends the services. A new exit
    // code that reaches this point needs both bits for the same clean-up.
    if (code & 0x2000) FPKunmountAll();
    if (code & 0x4000) HOSTcomponentsEnd();
    return code;
}
