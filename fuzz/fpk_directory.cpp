// Fuzz target: an archive file as outside bytes. Mounts it (headers, nested
// archives, every range check), then looks up every entry's full name.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "host/files.h"
#include "platform/fpk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("fpk-fuzz", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0) return 0;
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    const HostFile file(dup(fd));
    const uint32_t filled = FPKmountFile(file, "Data\\fuzz.fpk", 0);
    for (uint32_t s = 0; s < filled; ++s) {
        const ArchiveSlot* slot = FPKslot(s);
        for (uint32_t i = 0; i < slot->entryCount; ++i) {
            const std::string name = slot->prefix + std::string(FPKentryName(slot->directory[i]));
            uint32_t index = 0;
            FPKfind(name.c_str(), &index, s);
        }
    }
    FPKunmountAll();
    return 0;
}
