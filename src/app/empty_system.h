// The entry points and shared words of the modules still being built, as an
// empty system has them: no archive mounted, no script, nothing drawn or
// presented, no sound, input, movie or IME. Each goes as its module lands.
#pragma once

#include <array>
#include <cstdint>

#include "host/video.h"

int32_t DXGLinit(int32_t window, int32_t width, int32_t height, int32_t bits, uint32_t deviceFlags);  // display: 1
void DXGLrelease();                                              // display: nothing to release
int32_t DXGLreset(int32_t window, int32_t width, int32_t height, int32_t bits, uint32_t deviceFlags); // display: 1
int32_t DXGLbackupAll();                                         // display: 1
int32_t DXGLpresent(int32_t pageIndex, const HostRect* rects, int32_t count);  // display: nothing shown, 1
int32_t DXGLloadSurf(int32_t index, const char* name, int32_t kind);  // pictures: not found, 0
void LAYresetFrame();                                            // draw list: empty
void LAYbuildDrawList();                                         // draw list: empty
void LAYsortDrawList();                                          // draw list: empty
int32_t CMPdrawBase();                                           // compositor: nothing drawn, 0
int32_t CMPdrawOverlays(uint32_t force);                         // compositor: 1 only when forced
int32_t CURdraw(uint32_t reset);                                 // cursor: nothing drawn, 0
void CMPclearDirty();                                            // compositor: nothing dirty
extern std::array<HostRect, 16> DirtyRects;                      // compositor: dirty rectangles
extern int32_t DirtyRectCount;                                   // compositor: their count
extern int32_t FullRedraw;                                       // compositor: redraw every base sprite
extern int32_t SurfaceLostFlag;                                  // display: the present failed
int32_t INPinit(int32_t window);                                 // input: 1
void INPupdate();                                                // input: nothing to poll
void INPclearLatches(int32_t masks, int32_t unfiltered, int32_t previous, int32_t previousUnfiltered);  // input: nothing latched
int32_t INPterm();                                               // input: 1
int32_t INPacquire(int32_t active);                              // input: 1
int32_t INPrecreate();                                           // input: 1
int32_t INPloadCursor(const char* name);                         // cursor: 0, no file
extern std::array<int32_t, 3> InputDeviceEnables;                // input: keyboard, mouse, joystick
extern uint32_t KeyMouseMode;                                    // input: key and mouse mode word
extern int32_t OsCursor;                                         // cursor: the loaded OS cursor, 0 none
extern std::array<char, 260> CursorName;                         // cursor: the cursor file name
int32_t MOVIEinit();                                             // movie: 1
int32_t MOVIEpollEvents();                                       // movie: nothing plays, 0
int32_t MOVIEreset();                                            // movie: 1
int32_t MOVIEclose(int32_t channel);                             // movie: nothing open, 1
int32_t MOVIEpushState();                                        // movie: 1
int32_t MOVIEpopState();                                         // movie: 1
int32_t IMEattach(int32_t window);                               // IME: 1
int32_t IMEsync();                                               // IME: 1
int32_t IMErelease();                                            // IME: 1
extern int32_t ImeTyping;                                        // IME: the player is typing
struct ImeRequestWords { int32_t enable, open, systemUi, capacity; uint32_t conversion, sentence; };
extern ImeRequestWords ImeRequests;                              // IME: requested state
int32_t SAVcaptureThumb();                                       // saves: no thumbnail yet, 0
int32_t QSVpush();                                               // ring: -1, nothing pushed
int32_t QSVwriteFile();                                          // ring: 0, no buffer
int32_t EXCprocessEvents();                                      // system events: 0, frame not held
int32_t EXCtable(int32_t op, int32_t group, int32_t n, int32_t* value);  // extended commands: 0
int32_t APPreapplyMode();                                        // display: mode rebuilt, 1
