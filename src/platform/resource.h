// The resource path resolver: turns a loosely given name and a resource kind
// ("Graph", "Sound", ...) into the path of a file that exists, through the
// kind table's folders and extensions, archives first, then loose files.
#pragma once

#include <cstdint>

struct ResourceKindRecord {
    const char* kind;       // null ends the table
    const char* folder;     // with its trailing backslash, or empty
    const char* extension;  // with its dot, or null: keep the name's own
};

// ResolveFlags bits.
constexpr uint32_t ResolveInArchive = 0x100;
constexpr uint32_t ResolveScrambled = 0x200;
constexpr uint32_t ResolveThroughKind = 0x10000;
// Mode bit: test candidates through the archives as well (every caller sets it).
constexpr uint32_t ResolveModeArchives = 0x100;
// The mode every caller passes.
constexpr uint32_t ResolveModeDefault = 0x1010100;

// The kind table: 46 records and a terminating record whose kind is null.
extern const ResourceKindRecord ResourceKindTable[47];

// Resolves `name` of resource `kind`; 1 with the path in `out` (cut to
// outSize - 1 bytes, DBCS-safe) and *flags, 0 when nothing exists. A null
// `out` or `name`, or outSize 0, gives 0 and touches nothing.
int32_t RESresolve(char* out, uint32_t outSize, uint32_t* flags, const char* name, const char* kind, uint32_t mode);
// The CP932 and UTF-16 twins; the kind and the table stay CP932.
int32_t RESresolveA(char* out, uint32_t outSize, uint32_t* flags, const char* name, const char* kind,
                    uint32_t mode);
int32_t RESresolveW(char16_t* out, uint32_t outSize, uint32_t* flags, const char16_t* name, const char* kind,
                    uint32_t mode);
