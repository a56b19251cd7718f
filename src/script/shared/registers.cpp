// The global register file.
#include "script/shared/registers.h"

std::array<int32_t, RegisterCount> Register{};
