// Fonts: the faces the host enumerates, the 16 font slots (preferred and
// excluded face-name fragments, mode, fallback slots), the 32 sizes, the 64
// font indices that name a (slot, size) pair, the normal and double-size
// fonts built for every pair, the preset sizes, and the user's font type that
// negative font indices take. FontCtrl fills the tables; FONTsetup builds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int FontSlotCount = 16;
constexpr int FontSizeCount = 32;
constexpr int FontIndexCount = 64;    // entries of FontPairTable
constexpr int FontPresetCount = 39;   // 13 size rows x 3 font types
constexpr int FontNameEntries = 32;   // 0-15 preferred fragments, 16-31 excluded ones
constexpr int FontNameSize = 128;
constexpr int FontFallbackCount = 16;
constexpr int FaceNameSize = 32;

// The parameters of one font, in the order of the platform's font-creation
// call; `face` is an index into FaceList (-1 none) where that call takes a name.
struct FontParams {
    int32_t height, width, escapement, orientation, weight, italic, underline, strikeout;
    int32_t charset, outPrecision, clipPrecision, quality, pitchAndFamily;
    int32_t face;
    int32_t nominalWidth, nominalHeight;  // what the fitting loops aim at
};

// A usable face: the first 60 bytes of the enumerated description.
struct FontFace {
    int32_t height, width, escapement, orientation, weight;
    uint8_t italic, underline, strikeout, charset, outPrecision, clipPrecision, quality, pitchAndFamily;
    std::array<char, FaceNameSize> name;  // CP932, NUL-terminated
    uint32_t fontType;                    // as enumerated (the TrueType bit 4)
    bool operator==(const FontFace&) const = default;
};

// Height, width and a weight per slot; unusable while a height, width or the
// first weight is negative.
struct FontSizeRecord {
    int32_t height, width;
    std::array<int32_t, FontSlotCount> weight;
    bool operator==(const FontSizeRecord&) const = default;
};

struct FontPair {
    int32_t slot, size;  // -1 unset
    bool operator==(const FontPair&) const = default;
};

// Host font ids; 0 none.
struct FontHandlePair {
    int32_t normal, doubled;
    bool operator==(const FontHandlePair&) const = default;
};

using FontSlotSizeTable = std::array<std::array<int32_t, FontSizeCount>, FontSlotCount>;
// A (slot, size) table with every entry -1 (none).
constexpr FontSlotSizeTable noFaceTable() {
    FontSlotSizeTable table{};
    for (auto& row : table) row.fill(-1);
    return table;
}

// The tables and words; the member initialisers are the start values (every
// table zeroed, so no slot is enabled and every fallback list is empty; no
// pair has a face until the first build).
struct FontState {
    std::vector<FontFace> FaceList;
    std::array<int32_t, FontSlotCount> FontSlotEnabled{};
    std::array<int32_t, FontSlotCount> FontSlotMode{};  // low byte 1/2/3 orientation 900/1800/2700; bit 24 italic
    std::array<std::array<std::array<char, FontNameSize>, FontNameEntries>, FontSlotCount> FontSlotNames{};
    std::array<std::array<int32_t, FontFallbackCount>, FontSlotCount> FontFallbackLists{};  // 0 ends a list
    std::array<FontSizeRecord, FontSizeCount> FontSizeRecords{};
    std::array<FontPair, FontIndexCount> FontPairTable{};
    std::array<std::array<FontHandlePair, FontSizeCount>, FontSlotCount> FontHandles{};
    FontSlotSizeTable FontFaceMatch = noFaceTable();     // FaceList index of the face of (slot, size), -1 none
    FontSlotSizeTable FontFallbackUsed = noFaceTable();  // position in the fallback list that gave it, -1 the slot's own
    int32_t ActiveFontType = 0;            // the font type negative indices take
    bool operator==(const FontState&) const = default;
};
extern FontState gFonts;

constexpr uint32_t FontModeItalic = 0x1000000u;

// The preset sizes: 13 rows of 3 equal entries, entry 3 x row + font type.
extern const std::array<FontParams, FontPresetCount> FontPreset;

// Deletes every font (setting the handles to none) and frees the face list.
void FONTdeleteAll();
// Rebuilds every font: enumerates the faces, matches one per slot and size
// (the slot's fragments, then its fallback slots) and creates both fonts.
void FONTsetup();
// Replaces FaceList with the host's faces that are TrueType, Japanese, fixed
// pitch and not vertical ('@'), in the host's order.
void FONTenumerate();
// The FaceList index of the first face that a preferred fragment of the slot
// names (fragment order first, then face order) and no excluded fragment
// does, with params filled for it; -1 none.
int32_t FONTmatch(FontParams& params, int32_t slot, int32_t size);
// Fills params for (slot, size) with the face.
void FONTfillParams(FontParams& params, int32_t slot, int32_t size, int32_t face);
// Creates the pair's normal and double-size fonts, fitting their widths.
void FONTcreate(FontParams& params, int32_t slot, int32_t size);
// 1 when the NUL-terminated text holds the NUL-terminated pattern (both
// non-empty), byte for byte; else 0.
int FONTstrContains(const char* text, const char* pattern);

// A font index as drawing uses it: an index >= 0 unchanged; a negative one
// becomes ActiveFontType + 3 x trunc(-index / 3), in wrapping 32-bit
// arithmetic as the scripts' platform computed it.
int32_t FONTresolveIndex(int32_t index);
// The preset of a resolved index, or null outside 0..38.
const FontParams* FONTpreset(int32_t font);
// The (slot, size) of a resolved index: 1, or 0 when the index lies outside
// 0..63 or its pair is unset or out of range.
int FONTpair(int32_t font, int32_t* slot, int32_t* size);
// The host font that draws a resolved index at scale 1 or 2; 0 none.
int32_t FONThandle(int32_t font, int32_t scale);
// The fonts chosen for the three font types, as the system settings report
// them: byte 3 the active font type; bytes 0, 1 and 2 for slots 0, 1 and 2:
// 0xFF when no size of the slot found a face, the slot itself when its own
// fragments served the first size that found one, else the fallback slot that
// did.
uint32_t FONTchosenFonts();
// Deletes the fonts and puts every table back to its start (engine reset).
void FONTreset();
