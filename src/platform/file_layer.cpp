// The file layer. Lookups search the archive slots in order and then the
// program folder; nothing changes the process's current directory, and the
// flags of a lookup travel with its handle, so threads do not disturb each
// other (FileErrorCode is per thread).
#include "platform/file_layer.h"

#include <cstdlib>
#include <cstring>

#include "host/text.h"
#include "platform/fbx.h"
#include "platform/fpk.h"
#include "platform/scrambler.h"

// Finds named files in the archives or the program folder, delivers windows of their plain bytes,
// and supplies the heap blocks that carry them. The load and read calls turn a name into a
// FileHandle through lookup and hand it to readWindow, except for names ending in fbx, which go to
// the FBX loader and come back through FILEopenCp932 for the packed bytes. Variants taking
// char16_t convert the name to CP932 and join the same path. Blocks have a hidden header, so they
// must be released with MEMfree. FileErrorCode has to be read on the calling thread.
thread_local int32_t FileErrorCode = 0;
FileLayerState gFileLayer;

void FILEreset() { gFileLayer = {}; }

namespace {
// The dot counts as a separator so that FILElastSep can find extensions; '/' does not, although
// relativeToProgram and FILEmakeDirs accept it.
bool isSepA(char c) { return c == ':' || c == '\\' || c == '.'; }
bool isSepW(char16_t c) { return c == u':' || c == u'\\' || c == u'.'; }

std::string_view boundedName(const char* name) {
    if (!name) return {};
    // Reading one byte beyond the limit lets an overlong name show itself by its length, which
    // lookup and openLoose then refuse; null becomes an empty name and is refused too. The view
    // points into the caller's string.
    return std::string_view(name, strnlen(name, FileMaxName + 1));
}

// A name relative to the program folder: an absolute name that starts with the
// program folder loses that part; other absolute names stay absolute (and are
// refused by the host's name mapping).
std::string_view relativeToProgram(std::string_view name) {
    const std::string dir = FILEprogramDirCp932();
    // The character after the prefix must be a separator: with the folder C:\Game, C:\Game\a.wav
    // becomes a.wav, while C:\Games\a.wav stays whole. The comparison is byte for byte, so a
    // difference in case also leaves the name as it is.
    if (name.size() > dir.size() && name.compare(0, dir.size(), dir) == 0 &&
        (name[dir.size()] == '\\' || name[dir.size()] == '/'))
        return name.substr(dir.size() + 1);
    return name;
}

FileHandle openLoose(std::string_view name) {
    if (name.empty() || name.size() > FileMaxName) return {};
    std::string path;
    HostFile file;
    uint64_t size = 0;
    // Sizes are 32-bit throughout the layer, so a loose file of 4 GiB or more is treated as not
    // found.
    if (!HOSTfindPath(relativeToProgram(name), path) || !HOSTopenRead(path, file) ||
        !HOSTfileInfo(file, &size, nullptr) || size > UINT32_MAX)
        return {};
    return FileHandle(std::move(file), 0, static_cast<uint32_t>(size), 0, 0);
}

FileHandle lookup(std::string_view name) {
    if (name.empty() || name.size() > FileMaxName) return {};
    const std::string terminated(name);
    // The first slot that holds the name and whose archive opens wins, so lower slots hide higher
    // ones and archives hide loose files.
    for (uint32_t s = 0; s < FpkSlotCount; ++s) {
        uint32_t index = 0;
        if (!FPKfind(terminated.c_str(), &index, s)) continue;
        const ArchiveSlot* slot = FPKslot(s);
        HostFile file;
        if (!HOSTopenRead(slot->hostPath, file)) continue;  // the next slot may hold it too
        const FpkEntry& e = slot->directory[index];
        // The handle covers just the entry's range inside the archive, and bit 0 of the entry
        // flags marks it as scrambled.
        return FileHandle(std::move(file), e.offset, e.size, 1, (e.flags & 1u) ? 1 : 0);
    }
    return openLoose(name);
}

bool isFbxName(std::string_view name) {
    const std::string terminated(name);
    const char* ext = FILEgetExt(terminated.c_str());
    // Setting bit 0x20 folds ASCII case, so FBX and fbx both match; the length test goes first to
    // keep the three indexes inside the string.
    return std::strlen(ext) == 3 && (ext[0] | 0x20) == 'f' && (ext[1] | 0x20) == 'b' && (ext[2] | 0x20) == 'x';
}

// The window [start, start + count) of `total` bytes: never beyond them.
void clampWindow(uint32_t total, uint32_t offset, uint32_t length, uint32_t& start, uint32_t& count) {
    // Clamping the start first keeps the subtraction from wrapping, and offset + length is never
    // formed, so it cannot overflow. With 100 bytes, offset 90 and length 20 give 10 bytes; offset
    // 200 gives none.
    start = offset < total ? offset : total;
    const uint32_t left = total - start;
    count = (length != 0 && length < left) ? length : left;
}

// Reads the window of an open lookup into `dst` (capacity bytes; when `dst` is
// null a MEMalloc block is made and returned through *block). A scrambled
// entry is read whole and unscrambled first, so any window of its plain bytes
// can be delivered. Sets FileErrorCode 33 on failure.
bool readWindow(const FileHandle& h, uint32_t offset, uint32_t length, uint8_t* dst, uint32_t capacity,
                void** block, uint32_t* delivered) {
    uint32_t start = 0, count = 0;
    if (!h.scrambled()) {
        clampWindow(h.size(), offset, length, start, count);
        uint8_t* target = dst;
        if (!dst) {
            target = static_cast<uint8_t*>(MEMalloc(HEAP_ZERO_MEMORY, count));
        } else if (count > capacity) {
            target = nullptr;
        }
        if (!target || !h.readAt(start, std::span<uint8_t>(target, count))) {
            // Only a block made here is freed; the caller's buffer stays the caller's.
            if (!dst) MEMfree(target);
            FileErrorCode = 33;
            return false;
        }
        if (block) *block = target;
        *delivered = count;
        return true;
    }
    auto* whole = static_cast<uint8_t*>(MEMalloc(HEAP_ZERO_MEMORY, h.size()));
    if (!whole || !h.readAt(0, std::span<uint8_t>(whole, h.size()))) {
        MEMfree(whole);
        FileErrorCode = 33;
        return false;
    }
    // The decoder may lower this to the plain size, so the window is clamped against the result
    // and not against the stored size.
    uint32_t plain = h.size();
    SCRAMBLEdecode(whole, &plain);  // a trailer that does not check leaves the bytes read
    clampWindow(plain, offset, length, start, count);
    if (dst) {
        const bool fits = count <= capacity;
        if (fits) std::memcpy(dst, whole + start, count);
        MEMfree(whole);
        if (!fits) {
            FileErrorCode = 33;
            return false;
        }
    } else {
        if (start != 0) std::memmove(whole, whole + start, count);
        // Clears what lies behind the window, including leftovers of the move and the trailer: a
        // 64-byte entry with a 20-byte window ends in 44 zero bytes.
        std::memset(whole + count, 0, h.size() - count);
        *block = whole;
    }
    *delivered = count;
    return true;
}

void* loadCp932(std::string_view name, uint32_t* size, uint32_t offset, uint32_t length) {
    FileErrorCode = 0;
    // FBX names are unpacked on the way, so this call never returns their packed bytes. There is
    // no recursion, because the FBX loader opens the file through lookup, which ignores the
    // extension.
    if (isFbxName(name)) return FBXload(std::string(name).c_str(), size, offset, length);
    FileHandle h = lookup(name);
    if (!h.isOpen()) {
        FileErrorCode = 32;
        return nullptr;
    }
    void* block = nullptr;
    uint32_t delivered = 0;
    // On failure readWindow has set the error and freed its block, and *size keeps its old value.
    if (!readWindow(h, offset, length, nullptr, 0, &block, &delivered)) return nullptr;
    if (size) *size = delivered;
    return block;
}

void readCp932(std::string_view name, void* buffer, uint32_t capacity, uint32_t* size, uint32_t offset,
               uint32_t length) {
    FileErrorCode = 0;
    if (isFbxName(name)) return FBXread(std::string(name).c_str(), buffer, capacity, size, offset, length);
    FileHandle h = lookup(name);
    if (!h.isOpen()) {
        FileErrorCode = 32;
        return;
    }
    // A null buffer has to stop here: readWindow takes a null dst as a request to allocate, and
    // this call passes no place to return a block.
    if (!buffer) {
        FileErrorCode = 33;
        return;
    }
    uint32_t delivered = 0;
    if (readWindow(h, offset, length, static_cast<uint8_t*>(buffer), capacity, nullptr, &delivered) && size)
        *size = delivered;
}

// Heap blocks carry their capacity and size in front of the data.
struct BlockHeader {
    size_t capacity;
    size_t size;
};
// Sixteen bytes keep the data at the same 16-byte alignment as the raw block, whatever the width
// of size_t.
constexpr size_t BlockHeaderSize = 16;
static_assert(sizeof(BlockHeader) <= BlockHeaderSize);
constexpr size_t BlockSlack = 16;  // room for a scrambler's padding and trailer

// Valid only for pointers that MEMalloc or MEMresize returned; any other address would yield a
// false header.
BlockHeader* headerOf(void* block) {
    return reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(block) - BlockHeaderSize);
}
}  // namespace

bool FileHandle::readAt(uint64_t offset, std::span<uint8_t> bytes) const {
    // Offsets count from the start of the entry, and the subtraction avoids an overflowing sum.
    // For a 100-byte entry at base 4096, 10 bytes at offset 90 are read from 4186, while 11 bytes
    // are refused.
    if (offset > size_ || bytes.size() > size_ - offset) return false;
    // A short read counts as a failure.
    return HOSTreadAt(file_, base_ + offset, bytes) == bytes.size();
}

bool FILEnameToCp932(const char16_t* name, std::string& cp932) {
    if (!name) return false;
    size_t units = 0;
    while (units <= FileMaxNameW && name[units] != 0) ++units;
    if (units > FileMaxNameW) return false;
    cp932 = HOSTutf16ToCp932(std::u16string_view(name, units));
    // Checked again after conversion because one UTF-16 unit can become two CP932 bytes.
    return cp932.size() <= FileMaxName;
}

std::string FILEprogramDirCp932() { return HOSTutf8ToCp932(HOSTprogramDir()); }

// Leaves FileErrorCode alone and writes *size only for an open handle; the FBX loader sets its own
// code.
FileHandle FILEopenCp932(const std::string& name, uint32_t* size) {
    FileHandle h = lookup(name);
    if (h.isOpen() && size) *size = h.size();
    return h;
}

FileHandle FILEopen(const char* name, uint32_t* size) {
    const std::string_view n = boundedName(name);
    return FILEopenCp932(std::string(n), size);
}

FileHandle FILEopenW(const char16_t* name, uint32_t* size) {
    std::string cp932;
    if (!FILEnameToCp932(name, cp932)) return {};
    return FILEopenCp932(cp932, size);
}

// Existence is tested by really opening the file, so one that cannot be opened counts as missing.
int32_t FILEexists(const char* name, FileFlags* flags) {
    FileHandle h = lookup(boundedName(name));
    if (flags) *flags = FileFlags{h.inArchive(), h.scrambled()};
    return h.isOpen() ? 1 : 0;
}

int32_t FILEexistsW(const char16_t* name, FileFlags* flags) {
    std::string cp932;
    if (!FILEnameToCp932(name, cp932)) {
        if (flags) *flags = FileFlags{};
        return 0;
    }
    return FILEexists(cp932.c_str(), flags);
}

int32_t FILEexistsLoose(const char* name) { return openLoose(boundedName(name)).isOpen() ? 1 : 0; }

int32_t FILEexistsLooseW(const char16_t* name) {
    std::string cp932;
    return FILEnameToCp932(name, cp932) && FILEexistsLoose(cp932.c_str());
}

FileHandle FILEopenLoose(const char* name) {
    FileHandle h = openLoose(boundedName(name));
    // Success does not clear the code, so callers should test the handle first.
    if (!h.isOpen()) FileErrorCode = 16;
    return h;
}

FileHandle FILEopenLooseW(const char16_t* name) {
    std::string cp932;
    if (!FILEnameToCp932(name, cp932)) {
        FileErrorCode = 16;
        return {};
    }
    return FILEopenLoose(cp932.c_str());
}

int32_t FILEgetTime(FileTime* lastWrite, const char* name) {
    FileErrorCode = 0;
    FileHandle h = lookup(boundedName(name));
    if (!h.isOpen()) {
        FileErrorCode = 32;
        return 0;
    }
    int64_t ns = 0;
    // For an archive entry the host file is the archive itself, so its time is returned for every
    // entry in it.
    if (!lastWrite || !HOSTfileInfo(h.hostFile(), nullptr, &ns)) {
        FileErrorCode = 33;
        return 0;
    }
    constexpr uint64_t EpochDifference = 116444736000000000ull;  // 1601 to 1970 in 100 ns
    // One second after the start of 1970 is 10^9 ns, or 10000000 ticks, giving 116444736010000000.
    const uint64_t ticks = static_cast<uint64_t>(ns / 100) + EpochDifference;
    lastWrite->lowDateTime = static_cast<uint32_t>(ticks);
    lastWrite->highDateTime = static_cast<uint32_t>(ticks >> 32);
    return 1;
}

// The caller owns the returned block and frees it with MEMfree. An offset at or past the end
// yields a valid block with size 0, so null alone means failure.
void* FILEload(const char* name, uint32_t* size, uint32_t offset, uint32_t length) {
    return loadCp932(boundedName(name), size, offset, length);
}

void* FILEloadW(const char16_t* name, uint32_t* size, uint32_t offset, uint32_t length) {
    std::string cp932;
    if (!FILEnameToCp932(name, cp932)) {
        FileErrorCode = 32;
        return nullptr;
    }
    return loadCp932(cp932, size, offset, length);
}

void FILEread(const char* name, void* buffer, uint32_t capacity, uint32_t* size, uint32_t offset,
              uint32_t length) {
    readCp932(boundedName(name), buffer, capacity, size, offset, length);
}

void FILEreadW(const char16_t* name, void* buffer, uint32_t capacity, uint32_t* size, uint32_t offset,
               uint32_t length) {
    std::string cp932;
    if (!FILEnameToCp932(name, cp932)) {
        FileErrorCode = 32;
        return;
    }
    readCp932(cp932, buffer, capacity, size, offset, length);
}

// Writes go to a loose file, never into an archive. Since lookup prefers archives, an entry of the
// same name still hides the new file from FILEload; the loose calls do see it.
void FILEwrite(const char* name, const void* buffer, uint32_t size) {
    FileErrorCode = 0;
    std::string path;
    const std::string_view n = boundedName(name);
    // Null data is accepted only together with size 0, which writes an empty file.
    if (n.empty() || n.size() > FileMaxName || (!buffer && size != 0) ||
        !HOSTmapForWrite(relativeToProgram(n), path)) {
        FileErrorCode = 48;
        return;
    }
    FileErrorCode = HOSTwriteFileAtomic(path, std::span<const uint8_t>(static_cast<const uint8_t*>(buffer), size));
}

int32_t FILEmakeDirs(const char* path) {
    const std::string_view p = boundedName(path);
    // The folder part ends at the last separator outside a double-byte character.
    size_t folderEnd = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // The second byte of a CP932 character can equal the backslash, as in 0x83 0x5C; without
        // this skip the folder name would be cut inside that character.
        if (HOSTisLeadByte(static_cast<uint8_t>(p[i])) && i + 1 < p.size()) {
            ++i;
            continue;
        }
        // The last part is always taken as a file name: save\a\b.dat leaves save\a, and save\a
        // leaves only save.
        if (p[i] == '\\' || p[i] == '/') folderEnd = i;
    }
    if (folderEnd == 0) return 1;  // a bare file name (or a root): nothing to create
    std::string utf8;
    if (!HOSTmapForWrite(relativeToProgram(p.substr(0, folderEnd)), utf8)) return 0;
    return HOSTmakeDirs(utf8) ? 1 : 0;
}

// Finds the last separator that has an ordinary character after it, so trailing separators and
// runs of dots are passed over. Returns start when there is none, which looks the same as a
// separator in first place; callers must allow for that.
const char* FILElastSep(const char* limit, const char* start) {
    const char* found = start;
    for (const char* p = start; p < limit && *p; ++p) {
        if (!isSepA(*p)) {
            if (HOSTisLeadByte(static_cast<uint8_t>(*p)) && p + 1 < limit && p[1]) ++p;
            continue;
        }
        if (p + 1 < limit && p[1] && !isSepA(p[1])) found = p;
    }
    return found;
}

const char16_t* FILElastSepW(const char16_t* limit, const char16_t* start) {
    const char16_t* found = start;
    // No lead-byte skip is needed here, since no half of a surrogate pair equals one of the
    // separators.
    for (const char16_t* p = start; p < limit && *p; ++p)
        if (isSepW(*p) && p + 1 < limit && p[1] && !isSepW(p[1])) found = p;
    return found;
}

const char* FILEgetExt(const char* path) {
    const char* end = path + std::strlen(path);
    const char* sep = FILElastSep(end, path);
    // Without an extension the result is the empty string at the path's end, never null. For a.b\c
    // the last separator is the backslash, so there is none; a leading dot as in .cfg does not
    // count either.
    return (sep > path && *sep == '.') ? sep + 1 : end;
}

const char16_t* FILEgetExtW(const char16_t* path) {
    const char16_t* end = path + std::char_traits<char16_t>::length(path);
    const char16_t* sep = FILElastSepW(end, path);
    return (sep > path && *sep == u'.') ? sep + 1 : end;
}

const char* FILEgetName(const char* path) {
    const char* name = path;
    const char* p = path;
    for (; *p; ++p) {
        if (HOSTisLeadByte(static_cast<uint8_t>(*p)) && p[1]) {
            ++p;
            continue;
        }
        // Neither '/' nor a dot ends a folder part here; a path that ends in a backslash gives an
        // empty name.
        if (*p == ':' || *p == '\\') name = p + 1;
    }
    return name;
}

const char16_t* FILEgetNameW(const char16_t* path) {
    const char16_t* name = path;
    for (const char16_t* p = path; *p; ++p)
        if (*p == u':' || *p == u'\\') name = p + 1;
    return name;
}

void* MEMalloc(uint32_t flags, size_t size) {
    // Refuses sizes for which the rounding, the slack and the header could wrap around.
    if (size > SIZE_MAX - BlockHeaderSize - 2 * BlockSlack) return nullptr;
    // Rounds up to 16 and adds the slack: 20 bytes get 32 + 16 = 48, and a size of 0 still gets a
    // real 16-byte block.
    const size_t capacity = ((size + 15) & ~size_t{15}) + BlockSlack;
    void* raw = (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, BlockHeaderSize + capacity)
                                           : std::malloc(BlockHeaderSize + capacity);
    if (!raw) return nullptr;
    auto* header = static_cast<BlockHeader*>(raw);
    header->capacity = capacity;
    header->size = size;
    return static_cast<uint8_t*>(raw) + BlockHeaderSize;
}

void MEMfree(void* block) {
    if (block) std::free(headerOf(block));
}

// In-place mode only adjusts the recorded size and never moves the block; otherwise the contents
// always go to a new block, even when shrinking. If that allocation fails, the old block stays
// valid; on success the old pointer is dead.
void* MEMresize(uint32_t flags, void* block, size_t oldSize, size_t newSize) {
    if (flags & HEAP_REALLOC_IN_PLACE_ONLY) {
        if (!block) return nullptr;
        BlockHeader* header = headerOf(block);
        // A block asked for with 20 bytes can grow to 48 where it stands; 49 is refused and
        // changes nothing.
        if (newSize > header->capacity) return nullptr;
        // Zeroing starts from the recorded size, as oldSize plays no part in this mode.
        if ((flags & HEAP_ZERO_MEMORY) && newSize > header->size)
            std::memset(static_cast<uint8_t*>(block) + header->size, 0, newSize - header->size);
        header->size = newSize;
        return block;
    }
    void* grown = MEMalloc(flags, newSize);
    if (!grown) return nullptr;
    if (block) {
        size_t keep = oldSize < newSize ? oldSize : newSize;
        // The header's size overrules a too large oldSize, so the copy stays within the old
        // block's data.
        if (keep > headerOf(block)->size) keep = headerOf(block)->size;
        std::memcpy(grown, block, keep);
        MEMfree(block);
    }
    return grown;
}
