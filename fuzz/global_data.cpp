// Fuzz target: global data files as outside input. A file that checks is
// taken over the tables; writing the tables back and reading that image must
// give the same tables.
#include <cstdint>
#include <vector>

#include "host/backend.h"
#include "platform/scrambler.h"
#include "script/shared/global_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (HOSTselectBackend(HostBackend::Headless), SCRAMBLEstartup(), true);
    (void)ready;
    if (size > 2 * GlobalFileSize) return 0;
    GBLreset();
    std::vector<uint8_t> image(data, data + size);
    if (!GBLparseFile(image)) {
        if (!(gGlobalData == GlobalDataState{})) __builtin_trap();  // a refused file changes nothing
        return 0;
    }
    const GlobalDataState read = gGlobalData;
    std::array<uint8_t, GlobalFileSize> written{};
    if (!GBLbuildFile(written)) __builtin_trap();
    GBLreset();
    if (!GBLparseFile(written) || !(gGlobalData == read)) __builtin_trap();
    return 0;
}
