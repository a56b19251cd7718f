// The engine's way out for a compiled script: compile a source and write its
// image as "ScrBin\" + base name + ".gkx" under the program folder.
#pragma once

#include <cstddef>
#include <string>

// "ScrBin\" + the name's base (folder dropped) with its extension replaced by ".gkx".
std::string SCRcompiledName(const char* name);
// Compiles the source (silently, as SCRcompile) and writes the compiled file,
// creating missing folders; 1 when the file was written, 0 (and nothing
// written) when the source had an error or the write failed.
int SCRcompileToFile(const char* name, const char* source, size_t size);
