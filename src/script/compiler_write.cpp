// Writes a compiled script through the file layer: missing folders are made
// and the file is replaced atomically under the program folder.
#include "script/compiler_write.h"

#include <cstring>

#include "platform/file_layer.h"
#include "script/compiler.h"
#include "script/script_slots.h"

std::string SCRcompiledName(const char* name) {
    std::string base = SCRbaseName(name ? name : "");
    if (const size_t slash = base.find_last_of('/'); slash != std::string::npos) base.erase(0, slash + 1);
    if (const size_t dot = base.find_last_of('.'); dot != std::string::npos) base.erase(dot);
    return "ScrBin\\" + base + ".gkx";
}

int SCRcompileToFile(const char* name, const char* source, size_t size) {
    SCRcompile(-1, source, size);
    const bool clean = SCRcompileErrors().empty();
    const std::vector<uint8_t> image = SCRbuildImage();
    SCRengineReset();
    if (!clean) return 0;  // a source with errors writes nothing
    const std::string path = SCRcompiledName(name);
    if (!FILEmakeDirs(path.c_str())) return 0;
    FILEwrite(path.c_str(), image.data(), static_cast<uint32_t>(image.size()));
    return FileErrorCode == 0 ? 1 : 0;
}
