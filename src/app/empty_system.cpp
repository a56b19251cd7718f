// What the modules still being built do in an empty system; see the header.
#include "app/empty_system.h"

#include "script/vm.h"

uint32_t CEXTalloc(uint32_t) { return 0; }                              // no record free
int32_t CEXTfree(uint32_t) { return 0; }                                // nothing to free
void CEXTcollect() {}                                                   // nothing held
int32_t CEXTprm(uint32_t, int32_t, int32_t, int32_t) { return 0; }      // no record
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
void TEXTprintf(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const VmEntry*) {}  // no text drawn
void SKIPsetFlags(uint32_t bits, int32_t mode) {                        // the word's own rule
    if (mode == 1) {
        PlayModeFlags |= bits;
    } else if (mode == 2) {
        PlayModeFlags &= ~bits;
    } else {
        PlayModeFlags = bits;
    }
    if (PlayModeFlags & 0x20000u) {
        PlayModeFlags |= 0x210u;
    } else {
        PlayModeFlags &= ~0x200u;
    }
    if (PlayModeFlags & 0x10000u) {
        PlayModeFlags |= 0x110u;
    } else {
        PlayModeFlags &= ~0x100u;
    }
}
