// The extended-command table while it is empty.
#include "script/system/system_events.h"

int32_t EXCprocessEvents() { return 0; }
int32_t EXCtable(int32_t, int32_t, int32_t, int32_t*) { return 0; }
