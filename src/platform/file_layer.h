// The file layer: every read of the runtime (archives first, then loose files
// in the program folder, unscrambling flagged entries, unpacking FBX), whole-
// file writes, folder creation, path splitting and the process heap wrappers.
// Failures leave their reason in the calling thread's FileErrorCode.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "host/files.h"

// Reason of the calling thread's last failed file operation (0 none, 1 not an
// FBX container, 16 loose open failed, 32 not found, 33 read failed, 34 no
// memory for packed data, 48 create failed, 49 write failed, 240 archive not
// found, 241 archive header or directory unreadable, 242 no memory or no slot
// for an archive directory, 243 bad archive signature or version).
extern thread_local int32_t FileErrorCode;

// The file layer's words; the member initialisers are the start values.
struct FileLayerState {
    // The UTF-16 twins of the file functions are used (chosen at start; always
    // 0 here: names reach Linux as UTF-8 through the CP932 twins).
    int32_t WideMode = 0;
    bool operator==(const FileLayerState&) const = default;
};
extern FileLayerState gFileLayer;

// Back to the start values (between in-process runs).
void FILEreset();

// Longest name in CP932 bytes and in UTF-16 units; longer names are not found.
constexpr size_t FileMaxName = 259;
constexpr size_t FileMaxNameW = 519;

// The data of one lookup: an archive entry or a loose file, with the flags of
// that lookup. Reads are bounded to the data; the file closes with the handle.
class FileHandle {
public:
    FileHandle() = default;
    FileHandle(HostFile file, uint64_t base, uint32_t size, int32_t inArchive, int32_t scrambled)
        : file_(std::move(file)), base_(base), size_(size), inArchive_(inArchive), scrambled_(scrambled) {}
    bool isOpen() const { return file_.isOpen(); }
    uint32_t size() const { return size_; }
    int32_t inArchive() const { return inArchive_; }
    int32_t scrambled() const { return scrambled_; }
    const HostFile& hostFile() const { return file_; }
    // Reads exactly bytes.size() bytes at `offset` within the data; false when
    // the range leaves the data or the file ends early.
    bool readAt(uint64_t offset, std::span<uint8_t> bytes) const;
    void close() { file_.close(); }

private:
    HostFile file_;
    uint64_t base_ = 0;
    uint32_t size_ = 0;
    int32_t inArchive_ = 0;
    int32_t scrambled_ = 0;
};

// Flags of a lookup as FILEexists reports them.
struct FileFlags {
    int32_t inArchive = 0;
    int32_t scrambled = 0;
};

// Last-write time in 100-nanosecond units since 1601-01-01 UTC.
struct FileTime {
    uint32_t lowDateTime = 0;
    uint32_t highDateTime = 0;
};

// Finds a name in the mounted archives (lowest slot first), then as a loose
// file; *size receives the data size. A closed handle when not found.
FileHandle FILEopen(const char* name, uint32_t* size);
FileHandle FILEopenW(const char16_t* name, uint32_t* size);
// FILEopen for a name already in CP932 form (shared by the twins and FBX readers).
FileHandle FILEopenCp932(const std::string& name, uint32_t* size);
// 1 when FILEopen would find the name; *flags (optional) gets that lookup's flags.
int32_t FILEexists(const char* name, FileFlags* flags = nullptr);
int32_t FILEexistsW(const char16_t* name, FileFlags* flags = nullptr);
// 1 when the name opens as a loose file of the program folder (no archives).
int32_t FILEexistsLoose(const char* name);
int32_t FILEexistsLooseW(const char16_t* name);
// Opens a loose file of the program folder; closed handle and FileErrorCode 16 on failure.
FileHandle FILEopenLoose(const char* name);
FileHandle FILEopenLooseW(const char16_t* name);
// Last-write time of the file holding the name (an entry: its archive); 1 or 0 (32, 33).
int32_t FILEgetTime(FileTime* lastWrite, const char* name);

// Loads the name's data (offset and length window, 0 = to the end) into a new
// zero-filled MEMalloc block; *size gets the bytes delivered. Null on failure.
void* FILEload(const char* name, uint32_t* size, uint32_t offset, uint32_t length);
void* FILEloadW(const char16_t* name, uint32_t* size, uint32_t offset, uint32_t length);
// The same into `buffer` of `capacity` bytes (FileErrorCode 33 when the data
// would not fit); success shows as FileErrorCode 0 and *size.
void FILEread(const char* name, void* buffer, uint32_t capacity, uint32_t* size, uint32_t offset,
              uint32_t length);
void FILEreadW(const char16_t* name, void* buffer, uint32_t capacity, uint32_t* size, uint32_t offset,
               uint32_t length);

// Replaces the file with the bytes (temporary file, flush, rename); names that
// are absolute or leave the program folder are refused. FileErrorCode 48/49.
void FILEwrite(const char* name, const void* buffer, uint32_t size);
// Creates every missing folder of the path (its last part is a file name); 1 or 0.
int32_t FILEmakeDirs(const char* path);

// Position of the last character of the last run of ':', '\\', '.' in
// [start, limit) that a non-separator follows; `start` when there is none.
const char* FILElastSep(const char* limit, const char* start);
const char16_t* FILElastSepW(const char16_t* limit, const char16_t* start);
// Extension of the path without its dot (empty end of the path when none).
const char* FILEgetExt(const char* path);
const char16_t* FILEgetExtW(const char16_t* path);
// File-name part of the path (empty end when it ends with ':' or '\\').
const char* FILEgetName(const char* path);
const char16_t* FILEgetNameW(const char16_t* path);

// Converts a UTF-16 name to CP932; false for null or names over FileMaxName bytes.
bool FILEnameToCp932(const char16_t* name, std::string& cp932);
// The program folder in CP932, as the resolver prefixes it to names.
std::string FILEprogramDirCp932();

// Heap flags.
constexpr uint32_t HEAP_ZERO_MEMORY = 0x08;
constexpr uint32_t HEAP_REALLOC_IN_PLACE_ONLY = 0x10;
// Allocates a block (zero-filled with HEAP_ZERO_MEMORY); null on failure. Each
// block keeps a little room beyond its size so a scrambler trailer grows in place.
void* MEMalloc(uint32_t flags, size_t size);
// Frees a MEMalloc block; null is ignored.
void MEMfree(void* block);
// Resizes a block: in place only with HEAP_REALLOC_IN_PLACE_ONLY (null when it
// does not fit), else a new block with min(oldSize, newSize) bytes copied.
void* MEMresize(uint32_t flags, void* block, size_t oldSize, size_t newSize);
