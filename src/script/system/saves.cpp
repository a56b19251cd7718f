// The save system before the page snapshot exists: nothing to capture.
#include "script/system/saves.h"

int32_t SAVcaptureThumb() { return 0; }
