// Fuzz target: a stream opened over arbitrary file bytes, decoded whole into a
// slot and streamed through the ring on its decode thread, then stopped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/backend.h"
#include "host/files.h"
#include "platform/dsl.h"
#include "platform/ogg_facade.h"
#include "platform/ogg_stream.h"

namespace {

std::filesystem::path gDir;

std::filesystem::path setUp() {
    const auto dir = std::filesystem::temp_directory_path() / ("velmora-fuzz-ogg-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    gDir = dir;
    HOSTselectBackend(HostBackend::Headless);
    HOSTsetProgramDir(dir.string());
    DSLcreate(1, 0x800);
    OGSinit(0);
    // The layer's threads are joined before the process ends.
    std::atexit([] {
        OGSterm();
        DSLrelease();
        std::error_code ignored;
        std::filesystem::remove_all(gDir, ignored);
    });
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = setUp();
    {
        std::ofstream out(dir / "f.ogg", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (!OGSopen(0, "f.ogg")) return 0;
    // A stated length is outside input: whole decodes only for short ones.
    const auto* stream = static_cast<const OggStream*>(OGSstream(0));
    if (stream->total() <= (1 << 20)) OGSdecodeAll(0);
    OGSopen(0, "f.ogg");
    OGSplay(0, "f.ogg", 0, -1, 100, 100);
    OGSplay(0, "f.ogg", 0, 0, 100, 100);  // the decoder is gone: refused
    OGSstop(0);
    OGSclose(0);
    return 0;
}
