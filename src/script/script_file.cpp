// Where the loader gets a compiled script's bytes: the source name maps to
// "ScrBin\" + its folder and base name + ".gkx", read as a loose file of the
// program folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "host/files.h"
#include "script/script_slots.h"

int SCRreadCompiled(const char* name, std::vector<uint8_t>& image, uint32_t& fileTime) {
    if (!name || !*name) return 0;
    std::string_view source(name);
    const size_t component = static_cast<size_t>(SCRbaseName(name) - name);
    const size_t dot = source.rfind('.');
    if (dot != std::string_view::npos && dot >= component) source = source.substr(0, dot);
    const std::string compiled = "ScrBin\\" + std::string(source) + ".gkx";

    std::string path;
    if (!HOSTfindPath(compiled, path)) return 0;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return 0;
    const auto time = std::filesystem::last_write_time(path, error);
    fileTime = error ? 0u : static_cast<uint32_t>(time.time_since_epoch().count());
    return 1;
}
