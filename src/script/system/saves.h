// Save slots and the page snapshot: the snapshot written at each page start,
// its thumbnail, the slot files and the load the interpreter performs at the
// start of a frame. Until the save system is built no page has started, so
// there is no snapshot and no thumbnail.
#pragma once

#include <cstdint>

// Refreshes the thumbnail of the current page snapshot; 1, or 0 with no snapshot.
int32_t SAVcaptureThumb();
