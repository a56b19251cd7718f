// The effect parameter records' entry points that the sprite commands use, as
// an empty system has them until the records are built: no record is ever
// free, so sprites never hold one.
#pragma once

#include <cstdint>

uint32_t CEXTalloc(uint32_t spriteId);                           // effect records: none free, 0
int32_t CEXTfree(uint32_t record);                               // effect records: 0
void CEXTcollect();                                              // effect records: nothing held
int32_t CEXTprm(uint32_t record, int32_t k, int32_t value, int32_t op);  // effect records: 0
