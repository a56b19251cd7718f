// Where the sound layer reads its files: one function, so that the whole
// layer reaches the file system (archives first, then loose files) through
// a single door.
#include "platform/dsl.h"
#include "platform/file_layer.h"

int32_t DSLreadFile(const char* name, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!name || !*name) return 0;
    uint32_t size = 0;
    void* data = FILEload(name, &size, 0, 0);
    if (!data) return 0;
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes.assign(begin, begin + size);
    MEMfree(data);
    return 1;
}
