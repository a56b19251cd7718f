// The global flags and values and their accessors. The global data file itself
// comes with the file layer and the scrambler: until then GBLread finds no file
// and GBLwrite writes nothing, so the start-up defaults stay in memory.
#include "script/shared/global_data.h"

#include <cstddef>

GlobalDataState gGlobalData;

namespace {
bool flagInRange(int32_t n) { return n >= 0 && n < GlobalFlagCount; }
uint32_t flagBit(int32_t n) { return 1u << (static_cast<uint32_t>(n) % 32u); }
uint32_t& flagWord(int32_t n) { return gGlobalData.GlobalFlags[static_cast<std::size_t>(n) / 32]; }
}  // namespace

int32_t GBLflagGet(int32_t n) { return flagInRange(n) && (flagWord(n) & flagBit(n)) ? 1 : 0; }

void GBLflagSet(int32_t n) {
    if (!flagInRange(n) || (flagWord(n) & flagBit(n))) return;
    flagWord(n) |= flagBit(n);
    GBLwrite();
}

void GBLflagClear(int32_t n) {
    if (!flagInRange(n) || !(flagWord(n) & flagBit(n))) return;
    flagWord(n) &= ~flagBit(n);
    GBLwrite();
}

int32_t GBLvalGet(int32_t n) {
    return n >= 0 && n < GlobalValueCount ? gGlobalData.GlobalValues[static_cast<std::size_t>(n)] : 0;
}

void GBLvalSet(int32_t n, int32_t value) {
    if (n < 0 || n >= GlobalValueCount || gGlobalData.GlobalValues[static_cast<std::size_t>(n)] == value) return;
    gGlobalData.GlobalValues[static_cast<std::size_t>(n)] = value;
    GBLwrite();
}

int32_t GBLwrite() { return 0; }  // writing is not enabled before a script can enable it

int32_t GBLread() { return 0; }

void GBLreset() { gGlobalData = {}; }
