// What the modules still being built do in an empty system; see the header.
#include "app/empty_system.h"

int32_t DXGLinit(int32_t, int32_t, int32_t, int32_t, uint32_t) { return 1; }   // no pages to make
void DXGLrelease() {}                                                   // nothing made
int32_t DXGLreset(int32_t, int32_t, int32_t, int32_t, uint32_t) { return 1; }  // nothing to rebuild
int32_t DXGLbackupAll() { return 1; }                                   // no surfaces
int32_t DXGLpresent(int32_t, const HostRect*, int32_t) { return 1; }    // nothing to show
int32_t DXGLloadSurf(int32_t, const char*, int32_t) { return 0; }      // no picture is found
void LAYresetFrame() {}                                                 // no draw list
void LAYbuildDrawList() {}                                              // no sprites
void LAYsortDrawList() {}                                               // no sprites
int32_t CMPdrawBase() { return 0; }                                     // no base sprites
int32_t CMPdrawOverlays(uint32_t force) { return force != 0; }          // no overlays; forced counts
int32_t CURdraw(uint32_t) { return 0; }                                 // no cursor sheet
void CMPclearDirty() {}                                                 // nothing dirty
std::array<HostRect, 16> DirtyRects{};                                  // no dirty rectangles
int32_t DirtyRectCount = 0;                                             // none
int32_t FullRedraw = 0;                                                 // no request
int32_t SurfaceLostFlag = 0;                                            // no present failed
int32_t INPinit(int32_t) { return 1; }                                  // no devices
void INPupdate() {}                                                     // nothing to poll
void INPclearLatches(int32_t, int32_t, int32_t, int32_t) {}             // nothing latched
int32_t INPterm() { return 1; }                                         // nothing to release
int32_t INPacquire(int32_t) { return 1; }                               // no devices
int32_t INPrecreate() { return 1; }                                     // no devices
int32_t INPloadCursor(const char*) { return 0; }                        // no cursor file
std::array<int32_t, 3> InputDeviceEnables{};                            // set at start
uint32_t KeyMouseMode = 0;                                              // no mode
int32_t OsCursor = 0;                                                   // no cursor loaded
std::array<char, 260> CursorName{};                                     // no name
int32_t MOVIEinit() { return 1; }                                       // no movies
int32_t MOVIEpollEvents() { return 0; }                                 // nothing plays
int32_t MOVIEreset() { return 1; }                                      // nothing open
int32_t MOVIEclose(int32_t) { return 1; }                               // nothing open
int32_t MOVIEpushState() { return 1; }                                  // nothing to keep
int32_t MOVIEpopState() { return 1; }                                   // nothing kept
int32_t IMEattach(int32_t) { return 1; }                                // no input context
int32_t IMEsync() { return 1; }                                         // nothing requested
int32_t IMErelease() { return 1; }                                      // nothing attached
int32_t ImeTyping = 0;                                                  // never typing
ImeRequestWords ImeRequests{};                                          // set at start
int32_t SAVcaptureThumb() { return 0; }                                 // no page started
int32_t QSVpush() { return -1; }                                        // no ring
int32_t QSVwriteFile() { return 0; }                                    // no ring
int32_t EXCprocessEvents() { return 0; }                                // no events
int32_t EXCtable(int32_t, int32_t, int32_t, int32_t*) { return 0; }     // empty table
int32_t APPreapplyMode() { return 1; }                                  // nothing to rebuild
