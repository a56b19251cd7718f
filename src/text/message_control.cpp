// The message settings' stand-in: nothing is kept yet.
#include "text/message_control.h"

int32_t MSGcfgRegs(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
