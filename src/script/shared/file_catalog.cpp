// The FileCatalog's keys and names and its two lookups.
#include "script/shared/file_catalog.h"

#include <cctype>

CatalogState gCatalog;

int CATfindPrefix(const char* text, size_t length) {
    if (!text) return -1;
    for (int i = 0; i < CatalogCount; ++i) {
        if (gCatalog.CatalogIds[static_cast<size_t>(i)] == 0) continue;
        const auto& name = gCatalog.CatalogNames[static_cast<size_t>(i)];
        size_t k = 0;
        while (k < length && k < name.size() && name[k] != '\0' &&
               std::tolower(static_cast<unsigned char>(name[k])) == std::tolower(static_cast<unsigned char>(text[k])))
            ++k;
        if (k == length) return i;
    }
    return -1;
}

int32_t CATprefixKey(const char* text, size_t length) {
    const int entry = CATfindPrefix(text, length);
    return entry < 0 ? 0 : gCatalog.CatalogIds[static_cast<size_t>(entry)];
}

const char* CATname(int32_t key) {
    if (key == 0) return nullptr;
    for (int i = 0; i < CatalogCount; ++i)
        if (gCatalog.CatalogIds[static_cast<size_t>(i)] == key)
            return gCatalog.CatalogNames[static_cast<size_t>(i)].data();
    return nullptr;
}

void CATreset() { gCatalog = {}; }
