// The IME layer before the input method is reached: nothing is attached,
// nothing is requested of it and the player never types.
#include "platform/window/ime.h"

ImeState gIme;

void IMEreset() { gIme = {}; }

int32_t IMEattach(int32_t) { return 1; }
int32_t IMEsync() { return 1; }
int32_t IMErelease() { return 1; }
