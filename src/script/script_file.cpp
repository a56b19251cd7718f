// Where the loader gets a compiled script's bytes: the source name resolved in
// the resource kind "ScrBin" (archives first, then loose files) and loaded whole.
#include <string>

#include "platform/file_layer.h"
#include "platform/resource.h"
#include "script/script_slots.h"

int SCRreadCompiled(const char* name, std::vector<uint8_t>& image, uint32_t& fileTime) {
    if (!name || !*name) return 0;
    char path[260];
    uint32_t flags = 0;
    if (!RESresolve(path, sizeof path, &flags, name, "ScrBin", ResolveModeDefault)) return 0;
    uint32_t size = 0;
    void* data = FILEload(path, &size, 0, 0);
    if (!data) return FileErrorCode == 32 ? 0 : -1;
    const auto* bytes = static_cast<const uint8_t*>(data);
    image.assign(bytes, bytes + size);
    MEMfree(data);
    FileTime time;
    fileTime = FILEgetTime(&time, path) ? time.lowDateTime : 0u;
    return 1;
}
