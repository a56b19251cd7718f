// Where the sound layer reads its files: one function, so that the whole
// layer reaches the file system through a single door.
#include <fstream>
#include <iterator>
#include <string>

#include "host/files.h"
#include "platform/dsl.h"

int32_t DSLreadFile(const char* name, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::string path;
    if (!name || !HOSTfindPath(name, path)) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        bytes.clear();
        return 0;
    }
    return 1;
}
