// FPK archives: the 64 archive slots, mounting an archive and the archives it
// nests, and the binary search of a slot's sorted directory. Archives are only
// read; every header, count and range is checked against the bytes around it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/files.h"

constexpr uint32_t FpkSlotCount = 64;
constexpr uint32_t FpkEntrySize = 24;
constexpr uint32_t FpkNameSize = 12;
constexpr uint32_t FpkMinHeader = 20;
constexpr uint32_t FpkMaxHeader = 280;
constexpr uint32_t FpkMaxPrefix = 259;

// The archives start-up mounts, in order; a missing one is skipped.
constexpr std::array<const char*, 17> FpkStartupArchives = {
    "ZOR_AD9.fpk", "ZOR_AD8.fpk", "ZOR_AD7.fpk", "ZOR_AD6.fpk", "ZOR_AD5.fpk", "ZOR_AD4.fpk",
    "ZOR_AD3.fpk", "ZOR_AD2.fpk", "ZOR_AD1.fpk", "ZOR_Sys.fpk", "ZOR_Grp.fpk", "ZOR_Snd.fpk",
    "ZOR_Vo1.fpk", "ZOR_Vo2.fpk", "ZOR_Vo3.fpk", "ZOR_Vo4.fpk", "ZOR_Bgm.fpk"};

struct FpkEntry {
    uint32_t flags = 0;   // bit 0: the bytes are scrambled
    uint64_t offset = 0;  // absolute within the archive file
    uint32_t size = 0;
    std::array<char, FpkNameSize> name{};  // NUL-padded; 12 bytes have no NUL
    bool operator==(const FpkEntry&) const = default;
};

struct ArchiveSlot {
    std::u16string pathW;   // the archive file as mounted (nested: its container)
    std::string pathA;
    std::string hostPath;   // the file's UTF-8 path, found at mount time
    bool hasDirectory = false;
    std::vector<FpkEntry> directory;
    uint32_t entryCount = 0;
    uint32_t reserved = 0;
    std::string prefix;     // folder of the mounted name + every enclosing prefix + own
    uint64_t regionBase = 0; // this archive's bytes within the file: [regionBase, regionEnd)
    uint64_t regionEnd = 0;
    bool operator==(const ArchiveSlot&) const = default;
};

// The archive slots; all empty at start.
struct FpkState {
    std::array<ArchiveSlot, FpkSlotCount> slots{};
    bool operator==(const FpkState&) const = default;
};
extern FpkState gFpk;

// Mounts the archive file `name` (program folder) into `firstSlot` and its
// nested archives into the following slots; the number of slots filled, 0 on
// failure (every slot it filled is emptied again). FileErrorCode 240-243.
uint32_t FPKmount(const char* name, uint32_t firstSlot);
// FPKmount over an already open file; `name` is recorded as its path.
uint32_t FPKmountFile(const HostFile& file, const char* name, uint32_t firstSlot);
// Reads one header and directory at `base` of `file` into `slot`; the archive
// occupies [base, limit) of the file. 1 or 0 (FileErrorCode 241-243).
int32_t FPKreadDir(const HostFile& file, uint32_t slot, const char* path, const char* prefix, uint64_t base,
                   uint64_t limit);
int32_t FPKreadDirW(const HostFile& file, uint32_t slot, const char16_t* path, const char* prefix,
                    uint64_t base, uint64_t limit);
// 1 and *index when `slot` holds the full name (prefix + entry name), compared
// with ASCII letters folded; 0 otherwise.
int32_t FPKfind(const char* name, uint32_t* index, uint32_t slot);
int32_t FPKfindW(const char16_t* name, uint32_t* index, uint32_t slot);
// Empties one slot / every slot (FPKunmountAll also between in-process runs).
void FPKunmount(uint32_t slot);
void FPKunmountAll();
// The slot's record, or null for a slot number out of range.
const ArchiveSlot* FPKslot(uint32_t slot);

// Order of entry names as lookups compare them: bytes as unsigned values with
// A-Z folded to a-z, a shorter name before a longer one it begins.
int FPKcompareNames(std::string_view a, std::string_view b);
// The entry's name as a string (up to its NUL, at most 12 bytes).
std::string_view FPKentryName(const FpkEntry& entry);
