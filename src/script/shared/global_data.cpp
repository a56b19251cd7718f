// The global flags and values, read marks and choice records, their file and
// the save-file family names. A change marks the file due; the end of the
// logic frame (and the shutdown) writes it whole through the atomic writer,
// so a run of changes in one frame costs one write and a kill never leaves a
// half-written file.
#include "script/shared/global_data.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/bytes.h"
#include "host/clock.h"
#include "host/debug.h"
#include "host/text.h"
#include "platform/file_layer.h"
#include "platform/scrambler.h"

// Holds the persistent tables in one global and carries them to and from a fixed-size file image.
// The flag, value and mark setters return early when nothing changes; otherwise GBLwrite raises a
// pending mark, and GBLflush later builds the image and writes it. GBLread goes the other way
// through GBLparseFile, which finishes its checks before it fills a table. Both directions take
// the path and the magic from SAVbuildPath, so names given to SAVsetNames for family 0 must be in
// place before the file is read or flushed.
GlobalDataState gGlobalData;

std::array<SaveFileName, SaveFamilyCount> defaultSaveFileNames() {
    std::array<SaveFileName, SaveFamilyCount> names{};
    auto set = [](SaveFileName& f, const char* folder, const char* name, const char* ext, const char* magic) {
        HOSTcopyField(f.folder.data(), f.folder.size(), folder);
        HOSTcopyField(f.name.data(), f.name.size(), name);
        HOSTcopyField(f.ext.data(), f.ext.size(), ext);
        // The magic is a plain 8-byte field without a NUL: "ZOR1G100" fills it exactly, and a
        // shorter text would leave zeros behind it.
        std::memcpy(f.magic.data(), magic, std::strlen(magic) < SaveMagicSize ? std::strlen(magic) : SaveMagicSize);
    };
    set(names[0], "", "ZOR_gbl", "dat", "ZOR1G100");
    set(names[1], "Save", "ZOR_s", "dat", "ZOR1S100");
    return names;  // family 2: all empty, eight zero magic bytes
}

namespace {

bool flagInRange(int32_t n) { return n >= 0 && n < GlobalFlagCount; }
bool pageInRange(int32_t p) { return p >= 0 && p < ReadMarkPageCount; }
// Flag 37 is bit 5 of word 1: 37 % 32 = 5 and 37 / 32 = 1. Read marks use the same layout.
uint32_t bitOf(int32_t n) { return 1u << (static_cast<uint32_t>(n) % 32u); }
// The index is not checked here, and a negative n would turn into a huge one, so callers test
// flagInRange first; markWord relies on pageInRange in the same way.
uint32_t& flagWord(int32_t n) { return gGlobalData.GlobalFlags[static_cast<size_t>(n) / 32]; }
uint32_t& markWord(int32_t p) { return gGlobalData.ReadMarks[static_cast<size_t>(p) / 32]; }

template <size_t N>
void putWords(std::span<uint8_t> out, size_t offset, const std::array<uint32_t, N>& words) {
    for (size_t i = 0; i < N; ++i) storeU32(out.data() + offset + 4 * i, words[i]);
}
template <size_t N>
void getWords(std::span<const uint8_t> in, size_t offset, std::array<uint32_t, N>& words) {
    for (size_t i = 0; i < N; ++i) words[i] = loadU32(in.data() + offset + 4 * i);
}

// True when the text ends with a backslash that is a character of its own
// (not the second byte of a double-byte character).
bool endsWithBackslash(std::string_view text) {
    bool last = false;
    for (size_t i = 0; i < text.size(); ++i) {
        last = text[i] == '\\';
        // The second byte of a CP932 character can have the value of a backslash. Stepping over it
        // with its lead byte keeps such a character at the end of a folder name from passing for a
        // separator.
        if (HOSTisLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size()) ++i, last = false;
    }
    return last;
}

// True when a script-given part of a path would leave the program folder: an
// absolute start, a drive prefix or a component of dots (and the spaces that
// Windows drops) that climbs.
bool climbsOut(std::string_view part) {
    if (part.empty()) return false;
    // A plain search for ':' is enough, because second bytes in CP932 start at 0x40, above the
    // code of ':'.
    if (part[0] == '\\' || part[0] == '/' || part.find(':') != std::string_view::npos) return true;
    size_t start = 0;
    // The loop runs one step past the last byte so that the end of the text closes the last
    // component just as a separator would.
    for (size_t i = 0; i <= part.size(); ++i) {
        if (i < part.size() && HOSTisLeadByte(static_cast<uint8_t>(part[i])) && i + 1 < part.size()) {
            ++i;
            continue;
        }
        if (i < part.size() && part[i] != '\\' && part[i] != '/') continue;
        const std::string_view component = part.substr(start, i - start);
        // Both tests are needed: "a..b" contains ".." but also other characters and passes, while
        // "..", "..." and ".. " consist of dots and spaces alone and are refused.
        if (component.find("..") != std::string_view::npos &&
            component.find_first_not_of(". ") == std::string_view::npos)
            return true;
        start = i + 1;
    }
    return false;
}

}  // namespace

int32_t GBLflagGet(int32_t n) { return flagInRange(n) && (flagWord(n) & bitOf(n)) ? 1 : 0; }

void GBLflagSet(int32_t n) {
    // Setting a flag that is already set ends here, so a script that repeats it every frame causes
    // no file write.
    if (!flagInRange(n) || (flagWord(n) & bitOf(n))) return;
    flagWord(n) |= bitOf(n);
    GBLwrite();
}

void GBLflagClear(int32_t n) {
    if (!flagInRange(n) || !(flagWord(n) & bitOf(n))) return;
    flagWord(n) &= ~bitOf(n);
    GBLwrite();
}

int32_t GBLvalGet(int32_t n) {
    return n >= 0 && n < GlobalValueCount ? gGlobalData.GlobalValues[static_cast<size_t>(n)] : 0;
}

void GBLvalSet(int32_t n, int32_t value) {
    if (n < 0 || n >= GlobalValueCount || gGlobalData.GlobalValues[static_cast<size_t>(n)] == value) return;
    gGlobalData.GlobalValues[static_cast<size_t>(n)] = value;
    GBLwrite();
}

int32_t GBLisRead(int32_t page) { return pageInRange(page) && (markWord(page) & bitOf(page)) ? 1 : 0; }

void GBLmarkRead(int32_t page) {
    if (!pageInRange(page) || (markWord(page) & bitOf(page))) return;
    markWord(page) |= bitOf(page);
    GBLwrite();
}

int32_t GBLchoiceFind(uint32_t page) {
    // Page 0 marks a free record, so a search for it would return the first free record as if it
    // belonged to a page.
    if (page == 0) return -1;
    for (int32_t i = 0; i < ChoiceRecordCount; ++i)
        if (gGlobalData.ChoiceRecords[static_cast<size_t>(i)].page == page) return i;
    return -1;
}

int32_t GBLchoiceTake(uint32_t page) {
    // Looking for an existing record first keeps a page from getting a second one.
    const int32_t found = GBLchoiceFind(page);
    if (found >= 0 || page == 0) return found;
    for (int32_t i = 0; i < ChoiceRecordCount; ++i) {
        ChoiceRecord& r = gGlobalData.ChoiceRecords[static_cast<size_t>(i)];
        if (r.page != 0) continue;
        // Taking a record does not call GBLwrite. The write is raised when GBLchoiceSetBits stores
        // bits other than the 0 set here.
        r = {page, 0};
        return i;
    }
    return -1;
}

uint32_t GBLchoiceBits(uint32_t page) {
    const int32_t i = GBLchoiceFind(page);
    return i < 0 ? 0 : gGlobalData.ChoiceRecords[static_cast<size_t>(i)].bits;
}

void GBLchoiceSetBits(int32_t index, uint32_t bits) {
    if (index < 0 || index >= ChoiceRecordCount) return;
    ChoiceRecord& r = gGlobalData.ChoiceRecords[static_cast<size_t>(index)];
    // A free record refuses bits, so an index kept after GBLchoiceFree cannot put data into a
    // record without a page.
    if (r.page == 0 || r.bits == bits) return;
    r.bits = bits;
    GBLwrite();
}

void GBLchoiceFree(uint32_t page) {
    const int32_t i = GBLchoiceFind(page);
    if (i < 0) return;
    // Clearing both fields frees the record and leaves no old bits in it.
    gGlobalData.ChoiceRecords[static_cast<size_t>(i)] = {};
    GBLwrite();
}

int32_t GBLwrite() {
    // A change made while writing is disabled stays in the tables but leaves no pending mark. It
    // reaches the file with the next change after writing is enabled, since the image holds the
    // whole tables.
    if (!gGlobalData.GlobalFileWriteEnable) return 0;
    gGlobalData.GlobalFilePending = 1;
    return 1;
}

bool GBLbuildFile(std::span<uint8_t, GlobalFileSize> image) {
    std::memset(image.data(), 0, image.size());
    const HostDateTime now = HOSTlocalTime();
    const uint16_t date[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    for (size_t i = 0; i < 6; ++i) storeU16(image.data() + 2 * i, date[i]);
    // With a null path only the magic is copied, to bytes 12 to 19, right behind the 12 bytes of
    // the date.
    SAVbuildPath(nullptr, image.data() + GlobalFileMagicOffset, GlobalFileSlot, 0);
    // The size goes in as the 20 bytes of date and magic and must come back as 28, the 8 more
    // being the trailer. The tables start at byte 28, so any other size would not fit the layout.
    uint32_t size = GlobalFileTrailerOffset;
    if (!SCRAMBLEencode(image.data(), &size, 0) || size != GlobalFileScrambledSize) return false;
    // The tables lie end to end: 1250 mark words from 28 to 5028, 100 flag words to 5428, 400
    // values to 7028 and 200 records of 8 bytes to 8628, the file size. Changing a table's count
    // moves every offset after it.
    putWords(image, GlobalFileReadMarksOffset, gGlobalData.ReadMarks);
    putWords(image, GlobalFileFlagsOffset, gGlobalData.GlobalFlags);
    for (size_t i = 0; i < GlobalValueCount; ++i)
        storeU32(image.data() + GlobalFileValuesOffset + 4 * i, static_cast<uint32_t>(gGlobalData.GlobalValues[i]));
    for (size_t i = 0; i < ChoiceRecordCount; ++i) {
        storeU32(image.data() + GlobalFileChoicesOffset + 8 * i, gGlobalData.ChoiceRecords[i].page);
        storeU32(image.data() + GlobalFileChoicesOffset + 8 * i + 4, gGlobalData.ChoiceRecords[i].bits);
    }
    return true;
}

int32_t GBLflush() {
    if (!gGlobalData.GlobalFilePending) return 1;
    gGlobalData.GlobalFilePending = 0;  // a failure waits for the next change
    std::array<uint8_t, GlobalFileSize> image{};
    char path[SavePathSize] = {};
    bool ok = GBLbuildFile(image) && SAVbuildPath(path, nullptr, GlobalFileSlot, 1);
    if (ok) {
        FILEwrite(path, image.data(), static_cast<uint32_t>(image.size()));
        // The outcome is taken from FileErrorCode, so no other file call may come between the
        // write and this test.
        ok = FileErrorCode == 0;
    }
    gGlobalData.GlobalFileWriteFailed = ok ? 0 : 1;
    if (!ok) HOSTdebugString("GBLwrite : the global data file was not written\n");
    return ok ? 1 : 0;
}

bool GBLparseFile(std::span<uint8_t> image) {
    if (image.size() != GlobalFileSize) return false;
    uint32_t size = GlobalFileScrambledSize;
    if (!SCRAMBLEdecode(image.data(), &size)) return false;
    uint8_t magic[SaveMagicSize];
    SAVbuildPath(nullptr, magic, GlobalFileSlot, 0);
    // The comparison uses the magic family 0 has now, so a file written under another magic is
    // refused. The tables are filled only below this point, which keeps them whole on every
    // failure.
    if (std::memcmp(image.data() + GlobalFileMagicOffset, magic, SaveMagicSize) != 0) return false;
    getWords(image, GlobalFileReadMarksOffset, gGlobalData.ReadMarks);
    getWords(image, GlobalFileFlagsOffset, gGlobalData.GlobalFlags);
    for (size_t i = 0; i < GlobalValueCount; ++i)
        gGlobalData.GlobalValues[i] = static_cast<int32_t>(loadU32(image.data() + GlobalFileValuesOffset + 4 * i));
    for (size_t i = 0; i < ChoiceRecordCount; ++i) {
        gGlobalData.ChoiceRecords[i].page = loadU32(image.data() + GlobalFileChoicesOffset + 8 * i);
        gGlobalData.ChoiceRecords[i].bits = loadU32(image.data() + GlobalFileChoicesOffset + 8 * i + 4);
    }
    return true;
}

int32_t GBLread() {
    char path[SavePathSize] = {};
    if (!SAVbuildPath(path, nullptr, GlobalFileSlot, 0)) return 0;
    // The loose file is the one the system writes: an archive copy only
    // stands in while none has been written.
    if (FileHandle loose = FILEopenLoose(path); loose.isOpen()) {
        // A loose file of the wrong size, or one that fails its checks, ends the read with 0; the
        // archive copy is not tried in its place.
        if (loose.size() != GlobalFileSize) return 0;
        std::array<uint8_t, GlobalFileSize> image{};
        return loose.readAt(0, image) && GBLparseFile(image) ? 1 : 0;
    }
    uint32_t size = 0;
    auto* block = static_cast<uint8_t*>(FILEload(path, &size, 0, 0));
    if (!block) return 0;
    const bool ok = GBLparseFile(std::span<uint8_t>(block, size));
    // GBLparseFile has copied what it needs into the tables, so the block is released whether or
    // not the parse succeeded.
    MEMfree(block);
    return ok ? 1 : 0;
}

// This also drops a pending write, so changes that must reach the file need GBLflush first.
void GBLreset() { gGlobalData = {}; }

int SAVfamily(int32_t slot) {
    // The test for -1 has to come first, since -1 is also below 0x10000 and would fall into family
    // 1.
    if (slot == GlobalFileSlot) return 0;
    return slot < 0x10000 ? 1 : 2;
}

int32_t SAVbuildPath(char* path, uint8_t* magic, int32_t slot, int32_t createFolders) {
    const SaveFileName& f = gGlobalData.SaveFileNames[static_cast<size_t>(SAVfamily(slot))];
    if (magic) std::memcpy(magic, f.magic.data(), SaveMagicSize);
    if (!path) return 1;
    std::string built;
    const std::string_view folder = HOSTfieldText(f.folder.data(), f.folder.size());
    if (!folder.empty()) {
        built.append(folder);
        if (!endsWithBackslash(built)) built.push_back('\\');
    }
    built.append(HOSTfieldText(f.name.data(), f.name.size()));
    if (SAVfamily(slot) != 0) {
        char digits[3];
        // Only the low byte of the slot is used, which keeps the text to two digits and a NUL.
        // With the default names slot 10 gives "Save\ZOR_s0A.dat"; slot 0x10005 gives "05" after
        // the name of family 2.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(static_cast<uint32_t>(slot) & 0xFFu));
        built.append(digits);
    }
    built.push_back('.');
    built.append(HOSTfieldText(f.ext.data(), f.ext.size()));
    // The copy below needs one byte more than the text for its NUL, so 259 bytes fit and 260 do
    // not.
    if (built.size() >= SavePathSize) {
        path[0] = '\0';
        return 0;
    }
    std::memcpy(path, built.c_str(), built.size() + 1);
    if (createFolders) FILEmakeDirs(path);  // failures show in the write that follows
    return 1;
}

int32_t SAVsetNames(int32_t mode, const char* folder, const char* name, const char* ext, const char* magic) {
    if (mode < 0 || mode >= SaveFamilyCount) return 0;
    const std::string_view parts[3] = {folder ? folder : "", name ? name : "", ext ? ext : ""};
    // All three parts are tested before the first field is written, so a refusal leaves the family
    // as it was.
    for (const std::string_view part : parts)
        if (climbsOut(part)) return 0;
    SaveFileName& f = gGlobalData.SaveFileNames[static_cast<size_t>(mode)];
    HOSTcopyField(f.folder.data(), f.folder.size(), parts[0]);
    HOSTcopyField(f.name.data(), f.name.size(), parts[1]);
    HOSTcopyField(f.ext.data(), f.ext.size(), parts[2]);
    // The copy below writes only the bytes given, so the old magic is cleared first: "AB" becomes
    // two letters and six zeros.
    f.magic.fill(0);
    const std::string_view m = magic ? std::string_view(magic) : std::string_view();
    std::memcpy(f.magic.data(), m.data(), m.size() < SaveMagicSize ? m.size() : SaveMagicSize);
    return 1;
}
