// The snapshot ring: the last page snapshots kept in memory and, when the
// scripts ask for it at exit, written to the ring file. Until the ring is
// built there is no buffer: nothing is pushed and nothing written.
#pragma once

#include <cstdint>

// Pushes the current page snapshot into the ring; its position, -1 when nothing was pushed.
int32_t QSVpush();
// Writes the ring file; 1, or 0 with no ring buffer.
int32_t QSVwriteFile();
