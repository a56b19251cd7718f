// The FileCatalog: 1024 entries that the scripts fill (a key, a name, eight
// integers and four texts each), the scripts' filtered counting and reading
// of them, and the lookups through which saved state names files by key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr int CatalogCount = 1024;
constexpr int CatalogNameSize = 32;    // 31 characters and a NUL
constexpr int CatalogIntCount = 8;
constexpr int CatalogStringCount = 4;
constexpr int CatalogStringSize = 256;  // 255 characters and a NUL

// The catalog's entries; all free at start. A freed entry keeps its integers
// and texts: only its key and name are cleared.
struct CatalogState {
    std::array<int32_t, CatalogCount> CatalogIds{};  // key = id + 1; 0 free
    std::array<std::array<char, CatalogNameSize>, CatalogCount> CatalogNames{};
    std::array<std::array<int32_t, CatalogIntCount>, CatalogCount> CatalogInts{};
    std::array<std::array<std::array<char, CatalogStringSize>, CatalogStringCount>, CatalogCount> CatalogStrings{};
    bool operator==(const CatalogState&) const = default;
};
extern CatalogState gCatalog;

// Index of the first used entry whose name, compared without case, is the
// `length` bytes of `text` followed by the end of the name or its '.', or -1.
// So "BGM01" finds "bgm01.ogg" but never "BGM010.ogg".
int CATfindPrefix(const char* text, size_t length);
// The key of that entry, or 0 when no entry has the name.
int32_t CATprefixKey(const char* text, size_t length);
// The name of the first entry whose key equals `key`, or null (always for 0).
const char* CATname(int32_t key);
// Takes the first free entry for id (key id + 1) and name; -1 when none is free.
int32_t CATadd(int32_t id, const char* name);
// 1 when the used entry passes the mask tests against the eight values.
int32_t CATpasses(int32_t entry, uint32_t mask, std::span<const int32_t, CatalogIntCount> values);
// Index of the n-th (from 0) used entry that passes, or -1; with n < 0 the
// number of passing entries.
int32_t CATnthPassing(int32_t n, uint32_t mask, std::span<const int32_t, CatalogIntCount> values);
// Frees every entry whose key equals `key`; -1 frees every entry.
void CATfree(int32_t key);
// Every entry free and cleared (between runs).
void CATreset();
