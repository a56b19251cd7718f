// The host font service: the installed Japanese faces as the engine's font
// code enumerates them (CP932 names), fonts made from a face name and a size
// with the sizing rules of the platform the engine was written for, their
// metrics, and text drawn into 32-bit pixels without any smoothing.
// FreeType and fontconfig serve both backends; tests put in a fake instead
// (an injected face list, fixed metrics, a raster derived from the code point
// and a log of every call).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the enumeration tells of a face, as the engine's filter reads it.
struct HostFaceInfo {
    std::string name;       // CP932, at most 31 bytes
    uint32_t fontType = 0;  // HostFontTrueType for an outline face
    uint8_t charset = 0;    // HostCharsetShiftJis for a face that covers Japanese
    uint8_t pitch = 0;      // HostPitchFixed or HostPitchVariable
    bool operator==(const HostFaceInfo&) const = default;
};
constexpr uint32_t HostFontTrueType = 4;
constexpr uint8_t HostCharsetShiftJis = 128;
constexpr uint8_t HostPitchFixed = 1;     // mono or dual width: half-width ASCII, full-width kana and kanji
constexpr uint8_t HostPitchVariable = 2;  // proportional, or no spacing recorded
constexpr size_t HostFaceNameMax = 31;

// A font as the engine asks for it. Only the escapement would turn glyphs
// (the orientation alone does not), and the engine always passes 0, so
// rotation has no field here.
struct HostFontRequest {
    int32_t height = 0;  // > 0 the cell height, < 0 the character (em) height, 0 a 16-pixel cell
    int32_t width = 0;   // the average character width; 0 keeps the face's own proportions
    int32_t weight = 0;  // 100..900; 600 and above draw a bolder stroke
    int32_t italic = 0;  // non-zero slants the glyphs
    std::string face;    // a name from HOSTfontFaces
    bool operator==(const HostFontRequest&) const = default;
};

// A font's measurements in pixels: the cell height, the part above the
// baseline, the average (half-width) and the widest character width.
struct HostFontMetrics {
    int32_t height = 0, ascent = 0, aveCharWidth = 0, maxCharWidth = 0;
    bool operator==(const HostFontMetrics&) const = default;
};

// 32-bit pixels to draw into (4 bytes a pixel, rows `pitchBytes` apart).
struct HostPixels {
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0, pitchBytes = 0;
};
constexpr int64_t HostNoBackground = -1;

// The usable faces in their documented order (see font_freetype.cpp): an
// alias table first, then the installed Japanese faces. Stays the same for
// the whole process.
const std::vector<HostFaceInfo>& HOSTfontFaces();
// Makes a font; its id (> 0), or 0 when the face is unknown.
int32_t HOSTfontCreate(const HostFontRequest& request);
// Deletes a font (0 and unknown ids are ignored).
void HOSTfontDelete(int32_t font);
// The font's metrics; 1, or 0 for an unknown font.
int HOSTfontMetrics(int32_t font, HostFontMetrics* out);
// Draws UTF-16 text with the top-left of its first cell at (x, y): every inked
// pixel becomes `colour` (0x00RRGGBB, alpha byte 0); with a background
// (0x00RRGGBB) the boxes of the glyphs' advances by the cell height are filled
// first. Pixels outside the target are left alone. Returns the advance.
int32_t HOSTfontDraw(int32_t font, const HostPixels& target, int32_t x, int32_t y, std::u16string_view text,
                     uint32_t colour, int64_t background);
// Deletes every font and empties the log (between in-process runs).
void HOSTfontReset();

// The fake: its faces, how much wider than twice the average width its widest
// glyph is, and whether measuring fails.
struct HostFakeFonts {
    std::vector<HostFaceInfo> faces;
    int32_t extraMaxWidth = 0;
    bool failMetrics = false;
};
// Puts the fake in place of the real fonts (every font made so far is deleted).
void HOSTfontUseFake(HostFakeFonts fake);
// Back to the real fonts.
void HOSTfontUseReal();

// One call the fake served, in order.
struct HostFontCall {
    enum class Kind { Create, Delete, Metrics, Draw } kind = Kind::Create;
    int32_t font = 0;          // the id made, deleted, measured or drawn with
    HostFontRequest request;   // Create
    int32_t x = 0, y = 0;      // Draw
    std::u16string text;       // Draw
    uint32_t colour = 0;       // Draw
    int64_t background = HostNoBackground;  // Draw
};
const std::vector<HostFontCall>& HOSTfontCalls();
void HOSTfontClearCalls();

// The fake's raster: 1 when character c inks pixel (i, j) of its cell (its
// advance wide, the cell height high), else 0. Full-width characters advance
// twice the average width, the others (below U+0100 and the half-width
// katakana) once; the fake's ascent is the cell height less a fifth.
int HOSTfakeFontInk(char32_t c, int32_t i, int32_t j);
// 1 when the fake draws c at full width.
int HOSTfakeFontFullWidth(char32_t c);
