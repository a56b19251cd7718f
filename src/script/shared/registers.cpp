// The global register file.
#include "script/shared/registers.h"

RegisterState gRegisters;

void REGreset() { gRegisters = {}; }
