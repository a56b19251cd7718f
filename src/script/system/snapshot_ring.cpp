// The snapshot ring before its buffer exists.
#include "script/system/snapshot_ring.h"

int32_t QSVpush() { return -1; }
int32_t QSVwriteFile() { return 0; }
