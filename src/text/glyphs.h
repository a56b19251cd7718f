// Glyph drawing: Shift-JIS (and UTF-16) text drawn into the source surface of
// the current message window's display object at the window's pen, with the
// window's font and style colours, a shadow pass over rings of offsets,
// emphasis marks above the glyphs, in-text icons for '#' codes and escaped
// bytes for '\'; the pen, the column and the two text extents it grows; the
// in-text icon tables that FontCtrl fills and the icon sheet they draw from.
#pragma once

#include <array>
#include <cstdint>

constexpr int IconCount = 64;
constexpr int IconCellCount = 256;
constexpr int IconSheetFileSize = 260;
constexpr int ShadowOffsetCount = 80;
constexpr uint32_t IconSheetKey = 0xFF00FF00u;    // opaque pure green is transparent on the sheet
constexpr uint32_t IconKeepsColours = 0x1;        // IconGlyph flags: own colours in the main pass
constexpr uint32_t IconKeepsShadowColours = 0x10000;  // and in the shadow pass

// Eight words in unscaled pixels from the window's source origin.
struct TextExtent {
    int32_t left, top, right, bottom;
    int32_t firstLineLeft, firstLineTop, lastLineRight, lastLineBottom;
    bool operator==(const TextExtent&) const = default;
};

// An icon: its code (only the first byte is looked up), flags and width in
// half-width units (the pen advance).
struct IconGlyphRecord {
    std::array<char, 4> code;
    uint32_t flags;
    int32_t width;
    bool operator==(const IconGlyphRecord&) const = default;
};

// A rectangle of the icon sheet with the origin the icon is placed by.
struct IconCell {
    int32_t x, y, w, h, originX, originY;
    bool operator==(const IconCell&) const = default;
};

// The member initialisers are the start values (all zero).
struct GlyphState {
    std::array<IconGlyphRecord, IconCount> IconGlyph{};
    // The sheet cell of icon i drawn with font (slot, size): [icon][size][slot], -1 none.
    std::array<std::array<std::array<int32_t, 16>, 32>, IconCount> IconCellIndex{};
    // [cell][double size][shadow pass]
    std::array<std::array<std::array<IconCell, 2>, 2>, IconCellCount> IconCells{};
    int32_t IconSheetSurface = 0;
    std::array<char, IconSheetFileSize> IconSheetFile{};
    TextExtent MsgExtentRect{};  // the text since the window was last erased
    TextExtent TextRect{};       // the current history line
    bool operator==(const GlyphState&) const = default;
};
extern GlyphState gGlyphs;

// The shadow offsets {dx, dy}: the rings at distance 1 to 4 around a glyph,
// ring d starting at entry 4d(d - 1) at (d, d), up the right column, left
// along the top, down the left column and right along the bottom.
struct ShadowOffset {
    int32_t dx, dy;
};
extern const std::array<ShadowOffset, ShadowOffsetCount> ShadowOffsets;

// Draws a NUL-terminated Shift-JIS string into the current message window.
void TEXTdrawString(const char* text);
// The same for a NUL-terminated UTF-16 string.
void TEXTdrawStringW(const char16_t* text);
// The first icon whose code's first byte is that of `code` (non-zero) and that
// exists for the font (slot, size); -1 none.
int32_t TEXTiconFind(const char* code, int32_t slot, int32_t size);
// The same for the start of a UTF-16 text (at most 3 of its bytes in CP932).
int32_t TEXTiconFindW(const char16_t* text, int32_t slot, int32_t size);
// Draws icon `icon` of font (slot, size) at (x, y) on surface 0..999 through a
// borrowed display object (id 1500), at double size or not, with the cell of
// the shadow pass or the main one; unless the icon keeps its colours in that
// pass its shape is painted in `colour` (0x00RRGGBB).
void TEXTdrawIcon(int32_t surface, int32_t x, int32_t y, int32_t icon, int32_t slot, int32_t size, int32_t doubled,
                  int32_t shadow, uint32_t colour);
// Loads the icon sheet into its surface when it has one (> 0) that is not loaded.
void TEXTiconSheetEnsure();
// Releases the icon sheet's surface when it has one (> 0) that exists.
void TEXTiconSheetRelease();
// The icon sheet becomes `file` on surface `surface`: the surface that has the
// id is released and the file loaded into it, and every icon table is emptied.
void TEXTiconSheetSet(int32_t surface, const char* file);
// Every table back to its start (engine reset).
void TEXTglyphsReset();
