// The FileCatalog's entries, its mask tests and its lookups by name and key.
#include "script/shared/file_catalog.h"

#include <cctype>

#include "host/text.h"

// Scans one global table of fixed slots in which a nonzero key marks a slot as taken. Adding fills
// the lowest free slot, and the lookups and mask tests walk upward from slot 0, so the lowest
// match wins. The mask tests only read an entry's integers.
CatalogState gCatalog;

namespace {
bool used(size_t i) { return gCatalog.CatalogIds[i] != 0; }
// tolower needs a value in the unsigned char range; a negative char passed straight in would be
// undefined behaviour.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

int CATfindPrefix(const char* text, size_t length) {
    if (!text || length >= static_cast<size_t>(CatalogNameSize)) return -1;
    for (size_t i = 0; i < static_cast<size_t>(CatalogCount); ++i) {
        if (!used(i)) continue;
        const auto& name = gCatalog.CatalogNames[i];
        size_t k = 0;
        while (k < length && name[k] != '\0' && lower(name[k]) == lower(text[k])) ++k;
        // The length limit of 31 keeps name[k] inside the field. A length of 0 matches a used
        // entry whose name is empty.
        if (k == length && (name[k] == '\0' || name[k] == '.')) return static_cast<int>(i);
    }
    return -1;
}

int32_t CATprefixKey(const char* text, size_t length) {
    const int entry = CATfindPrefix(text, length);
    return entry < 0 ? 0 : gCatalog.CatalogIds[static_cast<size_t>(entry)];
}

const char* CATname(int32_t key) {
    // Free slots hold key 0, so without this test a search for 0 would return the name field of a
    // free slot.
    if (key == 0) return nullptr;
    for (size_t i = 0; i < static_cast<size_t>(CatalogCount); ++i)
        if (gCatalog.CatalogIds[i] == key) return gCatalog.CatalogNames[i].data();
    return nullptr;
}

int32_t CATadd(int32_t id, const char* name) {
    for (size_t i = 0; i < static_cast<size_t>(CatalogCount); ++i) {
        if (used(i)) continue;
        // The key is id + 1 in 32-bit wrap; an id of -1 would give the free mark.
        const auto key = static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
        if (key == 0) return -1;
        gCatalog.CatalogIds[i] = key;
        HOSTcopyField(gCatalog.CatalogNames[i].data(), CatalogNameSize, name ? name : "");
        // The result is the slot, not the key: id 5 added to an empty catalog stores key 6 and
        // returns 0.
        return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t CATpasses(int32_t entry, uint32_t mask, std::span<const int32_t, CatalogIntCount> values) {
    if (entry < 0 || entry >= CatalogCount || !used(static_cast<size_t>(entry))) return 0;
    const auto& ints = gCatalog.CatalogInts[static_cast<size_t>(entry)];
    for (size_t i = 0; i < static_cast<size_t>(CatalogIntCount); ++i) {
        // Each value has one bit in each of four groups: equal, different, at least, shares a bit.
        // Mask 0x00010002 asks for ints[0] >= values[0] and ints[1] == values[1]; mask 0 passes
        // every used entry.
        const int32_t e = ints[i], v = values[i];
        if ((mask >> i & 1u) && e != v) return 0;
        if ((mask >> (8 + i) & 1u) && e == v) return 0;
        if ((mask >> (16 + i) & 1u) && e < v) return 0;
        if ((mask >> (24 + i) & 1u) && (static_cast<uint32_t>(e) & static_cast<uint32_t>(v)) == 0) return 0;
    }
    return 1;
}

int32_t CATnthPassing(int32_t n, uint32_t mask, std::span<const int32_t, CatalogIntCount> values) {
    int32_t seen = 0;
    for (int32_t i = 0; i < CatalogCount; ++i) {
        if (!CATpasses(i, mask, values)) continue;
        if (seen == n) return i;
        ++seen;
    }
    return n < 0 ? seen : -1;
}

void CATfree(int32_t key) {
    for (size_t i = 0; i < static_cast<size_t>(CatalogCount); ++i) {
        if (!used(i) || (key != -1 && gCatalog.CatalogIds[i] != key)) continue;
        gCatalog.CatalogIds[i] = 0;
        gCatalog.CatalogNames[i].fill('\0');
    }
}

void CATreset() { gCatalog = {}; }
