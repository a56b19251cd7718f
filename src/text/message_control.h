// Message-window control: the message settings taken from and given to the
// registers. Until the message-window control is built the settings are not
// kept: MSGcfgRegs does what an empty system does and changes nothing.
#pragma once

#include <cstdint>

// op 1 takes eight message settings from registers r1..r8 (an index below 0
// skips one); op 0 copies them into the registers. 1 (the stand-in: 0).
int32_t MSGcfgRegs(int32_t op, int32_t r1, int32_t r2, int32_t r3, int32_t r4, int32_t r5, int32_t r6, int32_t r7,
                   int32_t r8);
