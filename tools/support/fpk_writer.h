// FPK archive writer for the packer and the tests: sorts the entries as the
// runtime's lookups compare names, scrambles flagged entries with the
// scrambler's current key, optionally stores an entry FBX-packed, and lays
// out header, directory and data. Nested archives are entries holding the
// bytes of another built archive under a name ending in ".FPK".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FpkWriterEntry {
    std::string name;            // CP932, 1 to 12 bytes
    std::vector<uint8_t> bytes;  // the entry's plain bytes
    bool scrambled = false;      // store scrambled and set flag bit 0
    bool fbx = false;            // store FBX-packed under the name's stem + ".FBX"
};

// The name an FBX-packed entry is stored under: the extension becomes "FBX".
std::string FPKfbxName(std::string_view name);
// Builds an archive with the directory prefix `prefix` (e.g. "Graph\\"). False
// with `error` set for an empty, over-long or duplicate name or a prefix over
// 259 bytes.
bool FPKbuild(std::string_view prefix, std::vector<FpkWriterEntry> entries, std::vector<uint8_t>& archive,
              std::string& error);
// What a folder's files become.
struct FpkPackOptions {
    bool scramble = false;  // every file stored scrambled
    bool fbx = false;       // every file stored FBX-packed
};
// Builds an archive from a folder (UTF-8 path): each file is an entry named by
// its CP932 name, each subfolder a nested archive "SUB.FPK" with prefix "SUB\\".
bool FPKbuildFromFolder(const std::string& folder, std::string_view prefix, const FpkPackOptions& options,
                        std::vector<uint8_t>& archive, std::string& error);
// Builds an archive from a list file (see velmora-pack --help for its lines);
// relative paths in it count from the list's folder.
bool FPKbuildFromList(const std::string& listPath, std::string_view prefix, std::vector<uint8_t>& archive,
                      std::string& error);
// Writes bytes to a file (UTF-8 path) whole or not at all, through a
// temporary file and a rename; false with `error` set on failure.
bool FPKsaveFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
