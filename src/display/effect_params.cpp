// What the effect records do in an empty system; see the header.
#include "display/effect_params.h"

uint32_t CEXTalloc(uint32_t) { return 0; }                              // no record free
int32_t CEXTfree(uint32_t) { return 0; }                                // nothing to free
void CEXTcollect() {}                                                   // nothing held
int32_t CEXTprm(uint32_t, int32_t, int32_t, int32_t) { return 0; }      // no record
