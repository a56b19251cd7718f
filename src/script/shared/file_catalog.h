// The FileCatalog in the least form the picture loaders need: 1024 entries of
// a key (id + 1, 0 free) and a name, the prefix lookup by name and the key to
// name lookup. The scripts' catalog commands fill it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int CatalogCount = 1024;
constexpr int CatalogNameSize = 32;  // 31 characters and a NUL

// The catalog's entries; all free at start.
struct CatalogState {
    std::array<int32_t, CatalogCount> CatalogIds{};
    std::array<std::array<char, CatalogNameSize>, CatalogCount> CatalogNames{};
    bool operator==(const CatalogState&) const = default;
};
extern CatalogState gCatalog;

// Index of the first used entry whose name begins with the `length` bytes of
// `text` (compared without case), or -1.
int CATfindPrefix(const char* text, size_t length);
// The key of that entry, or 0 when no entry has the prefix.
int32_t CATprefixKey(const char* text, size_t length);
// The name of the first entry whose key equals `key`, or null.
const char* CATname(int32_t key);
// Frees every entry (keys and names).
void CATreset();
