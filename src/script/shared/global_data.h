// Global data: the state that outlives a play-through and every save slot —
// global flags and values (the persistent settings: full screen, window
// position, text settings, the scripts' own flags), read marks and choice
// records — with the global data file that keeps them between runs, and the
// names of the three save-file families with the path builder they share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr int GlobalFlagCount = 3200;   // stored as 100 words, flag n = bit n%32 of word n/32
constexpr int GlobalValueCount = 400;
constexpr int ReadMarkPageCount = 40000;  // pages 0..39999, one bit each in 1250 words
constexpr int ChoiceRecordCount = 200;

// Flags and values with a fixed meaning.
constexpr int32_t GflagCursorFiles = 11;      // set: cursor files are "ANI" (else "OVL")
constexpr int32_t GflagFullScreen = 21;       // start in full screen; follows the mode after each switch
constexpr int32_t GvalWindowX = 11;           // window position plus GvalWindowBias; 0: not stored yet
constexpr int32_t GvalWindowY = 12;
constexpr int32_t GvalWindowBias = 0x10000;
constexpr int32_t GvalEventWaitPress = 25;    // at least 1: event waits of the map screen need a press
constexpr int32_t GvalSystemVoiceMode = 27;   // how the exit voice and the extended-command voices are picked
constexpr int32_t GvalFontType = 31;          // the text renderers' font type
constexpr int32_t GvalTextSmoothing = 32;     // 0 turns text smoothing off

// The global data file: its size and where each table sits in it.
constexpr size_t GlobalFileSize = 8628;
constexpr size_t GlobalFileMagicOffset = 12;
constexpr size_t GlobalFileTrailerOffset = 20;
constexpr size_t GlobalFileScrambledSize = 28;  // date, magic and trailer; the tables follow plain
constexpr size_t GlobalFileReadMarksOffset = 28;
constexpr size_t GlobalFileFlagsOffset = 5028;
constexpr size_t GlobalFileValuesOffset = 5428;
constexpr size_t GlobalFileChoicesOffset = 7028;

// Save-file families: 0 the global data file (slot -1), 1 the save slots
// (slots below 0x10000), 2 the alternate family (slots 0x10000 and above).
constexpr int SaveFamilyCount = 3;
constexpr int32_t GlobalFileSlot = -1;
constexpr size_t SavePathSize = 260;     // a built path holds at most 259 bytes
constexpr size_t SaveFolderSize = 260;   // 259 bytes of CP932 text and a NUL
constexpr size_t SaveNameSize = 260;
constexpr size_t SaveExtSize = 4;        // 3 bytes and a NUL
constexpr size_t SaveMagicSize = 8;      // exactly 8 bytes, zero-padded

struct SaveFileName {
    std::array<char, SaveFolderSize> folder{};
    std::array<char, SaveNameSize> name{};
    std::array<char, SaveExtSize> ext{};
    std::array<uint8_t, SaveMagicSize> magic{};
    bool operator==(const SaveFileName&) const = default;
};

struct ChoiceRecord {
    uint32_t page = 0;  // 0: the record is free
    uint32_t bits = 0;  // bit k: option k chosen; bit 16 + k: marked by a script
    bool operator==(const ChoiceRecord&) const = default;
};

std::array<SaveFileName, SaveFamilyCount> defaultSaveFileNames();

// The tables, the write switch and the family names; everything starts clear
// (the shell sets the default flags and values at start-up).
struct GlobalDataState {
    std::array<uint32_t, GlobalFlagCount / 32> GlobalFlags{};
    std::array<int32_t, GlobalValueCount> GlobalValues{};
    std::array<uint32_t, ReadMarkPageCount / 32> ReadMarks{};
    std::array<ChoiceRecord, ChoiceRecordCount> ChoiceRecords{};
    int32_t GlobalFileWriteEnable = 0;  // scripts set it; never cleared afterwards
    int32_t GlobalFilePending = 0;      // a change waits for the frame's write
    int32_t GlobalFileWriteFailed = 0;  // the last write of the file failed
    std::array<SaveFileName, SaveFamilyCount> SaveFileNames = defaultSaveFileNames();
    bool operator==(const GlobalDataState&) const = default;
};
extern GlobalDataState gGlobalData;

// 1 when flag n is set; 0 for a clear flag or n outside 0..3199.
int32_t GBLflagGet(int32_t n);
// Sets flag n; a change calls GBLwrite. Numbers outside 0..3199 do nothing.
void GBLflagSet(int32_t n);
// Clears flag n; a change calls GBLwrite.
void GBLflagClear(int32_t n);
// Value n; 0 for n outside 0..399.
int32_t GBLvalGet(int32_t n);
// Stores value n; a change calls GBLwrite. Numbers outside 0..399 do nothing.
void GBLvalSet(int32_t n, int32_t value);

// 1 when the page's read mark is set; 0 when clear or outside 0..39999.
int32_t GBLisRead(int32_t page);
// Sets the page's read mark; a change calls GBLwrite. Pages outside 0..39999 do nothing.
void GBLmarkRead(int32_t page);

// Index of the first choice record of the page, or -1 (page 0 has none).
int32_t GBLchoiceFind(uint32_t page);
// The page's record, or the first free one taken for it; -1 for page 0 or
// when all records are in use.
int32_t GBLchoiceTake(uint32_t page);
// The bits of the page's record; 0 when it has none.
uint32_t GBLchoiceBits(uint32_t page);
// Stores the bits of record `index` (0..199); a change calls GBLwrite.
void GBLchoiceSetBits(int32_t index, uint32_t bits);
// Frees the page's record and calls GBLwrite; nothing when it has none.
void GBLchoiceFree(uint32_t page);

// Asks for the global data file to be written when writing is enabled: the
// changes of one logic frame are written together at its end (GBLflush),
// giving the file every change made. 1 when a write is due, 0 when writing
// is disabled.
int32_t GBLwrite();
// Writes the file now when a write is due: 1 written (or nothing due), 0 when
// the write failed (the old file stays whole; the next change tries again).
int32_t GBLflush();
// Loads the global data file over the tables (the loose file; an archive copy
// only when there is none); 0 (tables untouched) when it is missing or does
// not check (size, scrambler trailer, magic).
int32_t GBLread();
// The file image of the tables as written at `stamp` time (the bytes GBLflush
// writes); false when the scrambler refuses.
bool GBLbuildFile(std::span<uint8_t, GlobalFileSize> image);
// Takes the tables from a file image; false (tables untouched) when it does
// not check. The image is unscrambled in place.
bool GBLparseFile(std::span<uint8_t> image);
// Every table clear, writing disabled, the default family names (between runs).
void GBLreset();

// The family of a slot number: 0 for -1, 1 below 0x10000, 2 from 0x10000 on.
int SAVfamily(int32_t slot);
// Builds the slot's path into `path` (SavePathSize bytes; skipped when null)
// and copies the family's magic into `magic` (8 bytes; skipped when null);
// with `createFolders` the missing folders of the path are made (failures
// ignored). 1, or 0 (path empty) when the path would exceed 259 bytes.
int32_t SAVbuildPath(char* path, uint8_t* magic, int32_t slot, int32_t createFolders);
// Replaces the names of family `mode` (0..2): folder, name and extension cut
// to 259, 259 and 3 bytes on character boundaries, the magic's first 8 bytes
// zero-padded. 0 (nothing changed) for another mode, or a folder, name or
// extension that is absolute, has a drive prefix or a ".." component.
int32_t SAVsetNames(int32_t mode, const char* folder, const char* name, const char* ext, const char* magic);
