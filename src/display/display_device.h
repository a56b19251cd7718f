// The display device on the host video service: the primary (1000), the two
// DIB pages (1001, 1002) and the bridge (1003), the display-mode table, the
// present of the drawing page (whole or by the bounding rectangle of dirty
// rectangles, with the shake offset and its black margins), the surface-lost
// flag, carrying every surface across a display-mode change, and the screen
// and desktop sizes the modes are listed against.
#pragma once

#include <array>
#include <cstdint>

#include "display/surface.h"
#include "host/video.h"

constexpr uint32_t DeviceFullScreen = 0x4;    // DisplayDevice::flags
constexpr uint32_t DeviceFlipChain = 0x8;     // set by the device
constexpr uint32_t DeviceEmulation = 0x100;   // start-up always passes it
constexpr int DisplayModeCapacity = 4096;

struct DisplayMode {
    int32_t width, height, refresh, bits;
    bool operator==(const DisplayMode&) const = default;
};

struct DisplayDevice {
    int32_t created;          // the device objects exist
    int32_t window;           // the main window
    int32_t width, height, bits;  // requested mode
    uint32_t flags;           // DeviceFullScreen, DeviceFlipChain, DeviceEmulation
    int32_t bridge;           // the present goes through surface 1003
    int32_t presentedOnce;    // flip mode: the first flip was made
    int32_t modeIndex;        // the chosen entry of the mode table
    int32_t backedUp;         // DXGLbackupAll ran and DXGLrestoreAll did not yet
    int32_t reinit;           // DXGLreinit runs
    bool operator==(const DisplayDevice&) const = default;
};

// The arguments of the last DXGLinit, which a re-creation for a new mode reuses.
struct DisplayInitArgs {
    int32_t window, width, height, bits;
    uint32_t flags;
    bool operator==(const DisplayInitArgs&) const = default;
};

constexpr int DisplayShadowFirst = 1000;  // shadow records of surfaces 1000..1007
constexpr int DisplayShadowCount = 8;

// The device's words; the member initialisers are the start values.
struct DisplayDeviceState {
    DisplayDevice DisplayDev{};
    std::array<DisplayMode, DisplayModeCapacity> DisplayModes{};
    int32_t DisplayModeCount = -1;  // -1 when enumeration found none
    int32_t SurfaceLostFlag = 0;    // a present failed; the shell rebuilds the display
    int32_t DisplaySwitching = 0;   // a display-mode switch runs (the window sets it around one)
    // The screen (800 by 600 once started) and the desktop the modes are listed against.
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    int32_t DesktopWidth = 0;
    int32_t DesktopHeight = 0;
    int32_t VerticalBlankWaits = 0;  // waits for the vertical blank made (tests)
    // The device surfaces' records kept across a re-creation (their backups owned).
    std::array<Surface, DisplayShadowCount> shadows{};
    DisplayInitArgs lastInit{0, 800, 600, 32, 0x300};
    bool operator==(const DisplayDeviceState&) const = default;
};
extern DisplayDeviceState gDisplay;

// What the display device asks of the layers above it: once it is re-created
// for a new mode, the camera its 3D state carries is applied again (the
// simulation's CAMrestore). Start-up fills it in; a null entry does nothing.
struct DisplayDeviceHooks {
    void (*restoreCamera)();
};
extern DisplayDeviceHooks DisplayHooks;

// Releases everything, creates the device, sets the mode, creates the primary
// and the pages; 1 on success, 0 on the first failure.
int32_t DXGLinit(int32_t window, int32_t width, int32_t height, int32_t bits, uint32_t deviceFlags);
// Releases every surface and the device (DXGLreleaseAll).
void DXGLrelease();
// Display-mode change: DXGLbackupAll, DXGLreinit, DXGLrestoreAll; 1.
int32_t DXGLreset(int32_t window, int32_t width, int32_t height, int32_t bits, uint32_t deviceFlags);
// Backs up every surface's pixels (0 when already backed up).
int32_t DXGLbackupAll();
// Re-creates the device with the new arguments (0 unless backed up).
int32_t DXGLreinit(int32_t window, int32_t width, int32_t height, int32_t bits, uint32_t deviceFlags);
// Restores every backed-up surface (0 unless backed up).
int32_t DXGLrestoreAll();
// Presents surface 1001 + pageIndex: whole (rects null) or the bounding
// rectangle of count rectangles; 1, or 0 on failure or while a movie shows.
int32_t DXGLpresent(int32_t pageIndex, const HostRect* rects, int32_t count);
// Free video memory for textures: 0 (all drawing is in system memory).
int32_t DXGLgetVidMem();
// Index of the first mode-table entry with these values, or -2.
int32_t DXGLfindMode(int32_t width, int32_t height, int32_t bits);
// Hooks the main window calls around a display-mode switch; 1.
int32_t DXGLhookA();
int32_t DXGLhookB();
// Frees the shadows' backups and puts the device's words back to their start
// (between in-process runs; surfaces are released by their own reset).
void DXGLresetDevice();
