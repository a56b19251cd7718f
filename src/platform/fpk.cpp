// FPK archive slots: mounting (breadth-first over nested archives), reading a
// header and directory with every field checked against the enclosing bytes,
// and the lookup of a full name in a slot's sorted directory.
#include "platform/fpk.h"

#include <cstring>
#include <new>

#include "host/bytes.h"
#include "host/text.h"
#include "platform/file_layer.h"

// Fills a fixed table of archive slots and answers name lookups from it. A mount reads the outer
// archive's directory into the first slot, then walks the slots it has filled, giving each entry
// that is itself an archive the next slot; nested archives thus share one open file and differ by
// byte region and name prefix. A slot is written only after its header and directory have passed
// their bounds checks. A lookup searches one slot, so trying several in order is up to the caller.
// Nothing here locks the table, so mounting must not overlap with lookups on other threads.
FpkState gFpk;

namespace {

constexpr uint8_t FpkSignature[4] = {'F', 'P', 'K', 0};
constexpr uint8_t FpkVersion[4] = {'0', '1', '0', '0'};

inline uint8_t fold(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + 32) : c; }

// Compares prefix + entry name with `request` as FPKcompareNames does.
int compareFull(std::string_view prefix, std::string_view entry, std::string_view request) {
    const size_t total = prefix.size() + entry.size();
    for (size_t i = 0; i < total && i < request.size(); ++i) {
        // Reads the two parts as if joined, without building the string: with a 5-byte prefix,
        // position 5 is entry[0].
        const auto a = fold(static_cast<uint8_t>(i < prefix.size() ? prefix[i] : entry[i - prefix.size()]));
        const auto b = fold(static_cast<uint8_t>(request[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    if (total == request.size()) return 0;
    return total < request.size() ? -1 : 1;
}

bool hasArchiveExtension(std::string_view entryName) {
    // The view may come from a 12-byte name without a NUL, and FILEgetExt needs a terminated
    // string.
    const std::string name(entryName);
    const char* ext = FILEgetExt(name.c_str());
    return std::strlen(ext) == 3 && fold(static_cast<uint8_t>(ext[0])) == 'f' &&
           fold(static_cast<uint8_t>(ext[1])) == 'p' && fold(static_cast<uint8_t>(ext[2])) == 'k';
}

// The 0 serves both as "failed" and as "no slots filled". Nothing here clears the code on success,
// so it has meaning only after a 0 result.
int32_t fail(int32_t code) {
    FileErrorCode = code;
    return 0;
}

int32_t readDir(const HostFile& file, uint32_t slot, const std::string& pathA, const std::u16string& pathW,
                const char* prefix, uint64_t base, uint64_t limit) {
    if (slot >= FpkSlotCount) return fail(242);
    // The old content goes before any check, so a failed read leaves the slot empty, not holding
    // the previous archive.
    FPKunmount(slot);
    if (limit < base) return fail(241);
    const uint64_t available = limit - base;
    std::array<uint8_t, FpkMaxHeader> header{};
    // The first 12 bytes hold signature, version and header size; the size has to be known and
    // range-checked before the rest is read into the fixed buffer.
    if (available < 12 || HOSTreadAt(file, base, std::span<uint8_t>(header.data(), 12)) != 12)
        return fail(241);
    if (std::memcmp(header.data(), FpkSignature, 4) != 0 || std::memcmp(header.data() + 4, FpkVersion, 4) != 0)
        return fail(243);
    const uint32_t headerSize = loadU32(header.data() + 8);
    if (headerSize < FpkMinHeader || headerSize > FpkMaxHeader || headerSize > available) return fail(241);
    const size_t rest = headerSize - 12;
    if (HOSTreadAt(file, base + 12, std::span<uint8_t>(header.data() + 12, rest)) != rest) return fail(241);
    const uint32_t count = loadU32(header.data() + 12);
    const uint32_t reserved = loadU32(header.data() + 16);
    const auto* own = reinterpret_cast<const char*>(header.data() + FpkMinHeader);
    // The archive's own prefix follows the 20 fixed bytes and must end in a NUL within the header.
    // A header of exactly 20 bytes has no room for one and is refused.
    const size_t ownLength = strnlen(own, headerSize - FpkMinHeader);
    if (ownLength == headerSize - FpkMinHeader) return fail(241);  // no NUL inside the header
    const std::string fullPrefix = std::string(prefix ? prefix : "") + std::string(own, ownLength);
    if (fullPrefix.size() > FpkMaxPrefix) return fail(241);
    // The product is taken in 64 bits: 178956971 entries need 4294967304 bytes, which would wrap
    // to 8 in 32 bits and pass the next check. That check also keeps a false count from causing a
    // huge allocation.
    const uint64_t dirBytes = uint64_t{count} * FpkEntrySize;
    if (dirBytes > available - headerSize) return fail(241);

    std::vector<uint8_t> raw;
    std::vector<FpkEntry> directory;
    try {
        raw.resize(static_cast<size_t>(dirBytes));
        directory.resize(count);
    } catch (const std::bad_alloc&) {
        return fail(242);
    }
    if (HOSTreadAt(file, base + headerSize, raw) != raw.size()) return fail(241);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = raw.data() + size_t{i} * FpkEntrySize;
        FpkEntry& e = directory[i];
        e.flags = loadU32(p);
        const uint32_t offset = loadU32(p + 4);
        e.size = loadU32(p + 8);
        std::memcpy(e.name.data(), p + 12, FpkNameSize);
        // The stored offset is relative to this archive. The 64-bit sum keeps offset 0xFFFFFFF0
        // plus size 0x20 from wrapping to 0x10 and looking valid.
        if (uint64_t{offset} + e.size > available) return fail(241);
        // Made absolute here, so a nested archive's entry can be read from the outer file without
        // knowing its parents.
        e.offset = base + offset;
    }

    ArchiveSlot& s = gFpk.slots[slot];
    s.pathA = pathA;
    s.pathW = pathW;
    s.hasDirectory = true;
    s.directory = std::move(directory);
    s.entryCount = count;
    s.reserved = reserved;
    s.prefix = fullPrefix;
    s.regionBase = base;
    s.regionEnd = limit;
    return 1;
}

std::u16string widePath(const char* path) {
    std::u16string wide = HOSTcp932ToUtf16(path ? path : "");
    if (wide.size() > FileMaxNameW) {
        size_t cut = FileMaxNameW;
        // When the first dropped unit is a low surrogate, its high half goes too, leaving 518
        // units.
        if (wide[cut] >= 0xDC00 && wide[cut] <= 0xDFFF) --cut;  // keep a surrogate pair whole
        wide.resize(cut);
    }
    return wide;
}

std::string cp932Path(const char16_t* path) {
    std::string cp932 = HOSTutf16ToCp932(path ? std::u16string_view(path) : std::u16string_view());
    cp932.resize(HOSTsafeCut(cp932, FileMaxName));
    return cp932;
}

void unmountRange(uint32_t first, uint32_t last) {
    for (uint32_t s = first; s <= last && s < FpkSlotCount; ++s) FPKunmount(s);
}
}  // namespace

int FPKcompareNames(std::string_view a, std::string_view b) { return compareFull({}, a, b); }

std::string_view FPKentryName(const FpkEntry& entry) {
    // A name that fills all 12 bytes has no NUL, so the scan is bounded by the field.
    return std::string_view(entry.name.data(), strnlen(entry.name.data(), FpkNameSize));
}

int32_t FPKreadDir(const HostFile& file, uint32_t slot, const char* path, const char* prefix, uint64_t base,
                   uint64_t limit) {
    std::string cp932(path ? path : "");
    cp932.resize(HOSTsafeCut(cp932, FileMaxName));
    return readDir(file, slot, cp932, widePath(path), prefix, base, limit);
}

int32_t FPKreadDirW(const HostFile& file, uint32_t slot, const char16_t* path, const char* prefix,
                    uint64_t base, uint64_t limit) {
    std::u16string wide(path ? path : u"");
    if (wide.size() > FileMaxNameW) wide.resize(FileMaxNameW);
    return readDir(file, slot, cp932Path(path), wide, prefix, base, limit);
}

uint32_t FPKmountFile(const HostFile& file, const char* name, uint32_t firstSlot) {
    if (firstSlot >= FpkSlotCount) return fail(242);
    uint64_t fileSize = 0;
    if (!HOSTfileInfo(file, &fileSize, nullptr)) return fail(241);
    const char* fileName = FILEgetName(name);
    // Keeps the folder part, separator included, so entries are found under the folder the archive
    // was named with.
    const std::string startPrefix(name, static_cast<size_t>(fileName - name));
    if (!FPKreadDir(file, firstSlot, name, startPrefix.c_str(), 0, fileSize)) return 0;
    uint32_t last = firstSlot;
    // `last` grows inside the loop, so newly added slots are visited in turn until none holds an
    // unvisited archive. Slots after firstSlot are overwritten as needed, so a later mount should
    // start past the slots this one reports as filled.
    for (uint32_t s = firstSlot; s <= last; ++s) {
        for (uint32_t i = 0; i < gFpk.slots[s].entryCount; ++i) {
            const FpkEntry entry = gFpk.slots[s].directory[i];
            if (!hasArchiveExtension(FPKentryName(entry))) continue;
            const uint64_t end = entry.offset + entry.size;
            // An entry covering its parent's entire region would nest without end. As entries lie
            // inside their parent, refusing equality makes each level strictly smaller.
            const bool whole = entry.offset == gFpk.slots[s].regionBase && end == gFpk.slots[s].regionEnd;
            if (whole || last + 1 >= FpkSlotCount) {  // a nested archive must be smaller than its parent
                unmountRange(firstSlot, last);
                return fail(whole ? 241 : 242);
            }
            const std::string prefix = gFpk.slots[s].prefix;
            // One unreadable nested archive fails the whole mount, and FileErrorCode keeps the
            // reason set by this call.
            if (!FPKreadDir(file, last + 1, name, prefix.c_str(), entry.offset, end)) {
                unmountRange(firstSlot, last + 1);
                return 0;
            }
            ++last;
        }
    }
    return last - firstSlot + 1;
}

uint32_t FPKmount(const char* name, uint32_t firstSlot) {
    std::string hostPath;
    HostFile file;
    if (!name || std::strlen(name) > FileMaxName || !HOSTfindPath(name, hostPath) ||
        !HOSTopenRead(hostPath, file))
        return fail(240);
    const uint32_t filled = FPKmountFile(file, name, firstSlot);
    // Directory reading never sees the host path, so it is added to each filled slot afterwards;
    // after a failure the count is 0 and the loop does nothing.
    for (uint32_t s = firstSlot; s < firstSlot + filled; ++s) gFpk.slots[s].hostPath = hostPath;
    return filled;
}

int32_t FPKfind(const char* name, uint32_t* index, uint32_t slot) {
    if (!name || slot >= FpkSlotCount) return 0;
    const ArchiveSlot& s = gFpk.slots[slot];
    // With no entries, entryCount - 1 would wrap to the largest 32-bit value.
    if (!s.hasDirectory || s.entryCount == 0) return 0;
    const size_t length = strnlen(name, FileMaxName + 1);
    if (length > FileMaxName) return 0;
    const std::string_view request(name, length);
    // The search relies on the directory being stored in FPKcompareNames order; mounting keeps the
    // file's order and does not sort. The shared prefix does not affect the order within a slot.
    uint32_t lo = 0, hi = s.entryCount - 1, mid = hi / 2;
    while (lo < hi) {
        const int c = compareFull(s.prefix, FPKentryName(s.directory[mid]), request);
        if (c == 0) break;
        if (c < 0) lo = mid + 1;
        else hi = mid;
        mid = (lo + hi) / 2;
    }
    // The loop also ends when one candidate is left uncompared. With 4 entries and the match last,
    // mid goes 1, 2, 3 and stops there, so this test decides.
    if (compareFull(s.prefix, FPKentryName(s.directory[mid]), request) != 0) return 0;
    if (index) *index = mid;
    return 1;
}

int32_t FPKfindW(const char16_t* name, uint32_t* index, uint32_t slot) {
    std::string cp932;
    if (!FILEnameToCp932(name, cp932)) return 0;
    return FPKfind(cp932.c_str(), index, slot);
}

void FPKunmount(uint32_t slot) {
    // Assigning a fresh record resets every field together; slot numbers out of range are ignored.
    if (slot < FpkSlotCount) gFpk.slots[slot] = ArchiveSlot{};
}

void FPKunmountAll() { gFpk = {}; }

// The pointer refers to the live record, so a later mount or unmount of that slot changes what it
// shows.
const ArchiveSlot* FPKslot(uint32_t slot) { return slot < FpkSlotCount ? &gFpk.slots[slot] : nullptr; }
