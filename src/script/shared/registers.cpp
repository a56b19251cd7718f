// The global register file.
#include "script/shared/registers.h"

std::array<int32_t, RegisterCount> Register{};

int32_t REGget(int n) { return n >= 0 && n < RegisterCount ? Register[static_cast<size_t>(n)] : 0; }

void REGset(int n, int32_t value) {
    if (n >= 0 && n < RegisterCount) Register[static_cast<size_t>(n)] = value;
}
