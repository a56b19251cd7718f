// The program's entry: runs the engine and turns its exit code into a status.
#include <cstdio>

#include "app/shell.h"
#include "host/process.h"

int main(int, char** argv) {
    HOSTsetExecutablePath(argv[0] ? argv[0] : "velmora");
    const int32_t code = WinMain(1, 0, "", 1);
    if (code != ExitNormal && !APPstartFailure().empty())
        std::fprintf(stderr, "velmora: start-up failed (code 0x%X): %s\n", static_cast<unsigned>(code),
                     APPstartFailure().c_str());
    HOSTprocessEnd();
    return APPexitStatus(code);
}
