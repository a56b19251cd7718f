// The program's entry point. The engine's start-up lands here as it is built.
#include <cstdio>

int main() {
    std::fprintf(stderr, "velmora: the engine is not built yet\n");
    return 0;
}
