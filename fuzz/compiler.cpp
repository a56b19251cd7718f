// Fuzz target: script sources through the compiler. No input may crash or
// hang it, and the image of a source without errors must pass the loader's
// validation.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "script/compiler.h"
#include "script/script_slots.h"
#include "script/table/command_table.h"

namespace {
// The compiler and the loader read the command table: its rows go in first.
[[maybe_unused]] const bool gRowsInstalled = (CMDinstallTable(), true);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    std::vector<uint8_t> image;
    std::vector<CompileError> errors;
    const int clean = SCRcompileImage(std::span<const uint8_t>(data, size), image, &errors);
    GsxSections sections{};
    if (clean && !GSXvalidate(image, sections)) __builtin_trap();
    return 0;
}
