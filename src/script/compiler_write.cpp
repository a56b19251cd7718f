// Writes a compiled script through the host's file services: the name is
// mapped under the program folder, missing folders are made, and the file is
// replaced atomically.
#include "script/compiler_write.h"

#include <cstring>
#include <filesystem>

#include "host/files.h"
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
    const std::vector<uint8_t> image = SCRbuildImage();
    SCRengineReset();
    std::string path;
    if (!HOSTmapForWrite(SCRcompiledName(name), path)) return 0;
    if (!HOSTmakeDirs(std::filesystem::path(path).parent_path().string())) return 0;
    return HOSTwriteFileAtomic(path, image) == 0 ? 1 : 0;
}
