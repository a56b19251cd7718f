// Backend selection.
#include "host/backend.h"

#include <cstdlib>
#include <cstring>

namespace {
// The first query reads the environment and the answer is kept from then on; a selection made in
// code first means the variable is not read.
bool gChosen = false;
HostBackend gBackend = HostBackend::Sdl;
}  // namespace

HostBackend HOSTbackend() {
    if (!gChosen) {
        const char* value = std::getenv("VELMORA_HOST");
        gBackend = value && std::strcmp(value, "headless") == 0 ? HostBackend::Headless : HostBackend::Sdl;
        gChosen = true;
    }
    return gBackend;
}

void HOSTselectBackend(HostBackend backend) {
    gBackend = backend;
    gChosen = true;
}
