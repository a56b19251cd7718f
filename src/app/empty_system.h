// The entry points and shared words of the modules still being built, as an
// empty system has them: no archive mounted, no script, nothing drawn or
// presented, no sound, input, movie or IME. Each goes as its module lands.
#pragma once

#include <array>
#include <cstdint>

#include "display/surface.h"
#include "host/video.h"
#include "script/replay_guard.h"

uint32_t CEXTalloc(uint32_t spriteId);                           // effect records: none free, 0
int32_t CEXTfree(uint32_t record);                               // effect records: 0
void CEXTcollect();                                              // effect records: nothing held
int32_t CEXTprm(uint32_t record, int32_t k, int32_t value, int32_t op);  // effect records: 0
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
struct VmEntry;
void TEXTprintf(int32_t surface, int32_t p1, int32_t p2, int32_t x, int32_t y, int32_t a, int32_t b, int32_t p7,
                int32_t c1, int32_t c2, int32_t c3, int32_t p11, int32_t c4, int32_t c5, int32_t c6, int32_t c7,
                int32_t c8, const char* format, const VmEntry* values);  // text: nothing drawn
void SKIPsetFlags(uint32_t bits, int32_t mode);                  // pages: changes the word, derives 0x100, 0x200, 0x10
