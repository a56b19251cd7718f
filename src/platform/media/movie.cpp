// The movie player as it stands before its decoder exists: nothing is ever
// open, so nothing plays, closes or needs keeping.
#include "platform/media/movie.h"

int32_t MOVIEinit() { return 1; }
int32_t MOVIEpollEvents() { return 0; }
int32_t MOVIEreset() { return 1; }
int32_t MOVIEclose(int32_t) { return 1; }
int32_t MOVIEpushState() { return 1; }
int32_t MOVIEpopState() { return 1; }
