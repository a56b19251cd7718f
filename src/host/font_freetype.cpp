// The real fonts: faces found through fontconfig, glyphs from FreeType drawn
// in monochrome (no smoothing of any kind), and the sizing rules of the
// platform the engine was written for.
//
// The face list, in this fixed order:
//  1. The alias table: the names the platform gives its fixed-pitch Japanese
//     Gothic and Mincho faces, as scripts write them in Shift-JIS, each served
//     by an installed family (IPAGothic, IPAMincho) when that family exists.
//  2. Every installed face whose languages include Japanese (fontconfig's
//     ":lang=ja"), one per family (the upright style nearest to regular
//     weight, then the first file), families sorted by their first name; each
//     is listed under its Japanese family names first and then its others.
//     Names that do not convert to CP932 exactly are left out, as are names
//     already listed; names are cut to 31 bytes.
// Each face reports: TrueType when fontconfig calls it an outline face;
// charset Shift-JIS (they all cover Japanese); fixed pitch when its spacing is
// mono (100) or dual (90), as the Japanese fixed-pitch faces are dual width
// (full-width kana and kanji, half-width ASCII), and variable pitch for the
// proportional ones and for faces that record no spacing at all.
// Under the headless backend only the IPA families are listed, so that runs
// repeat on any machine that has them, whatever else is installed.
//
// Sizes: a positive height is the cell height, the face's Windows ascent plus
// descent scaled to it; a negative height is the em height; a width is the
// face's average character width (OS/2 xAvgCharWidth) scaled to it.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "host/backend.h"
#include "host/font_services.h"
#include "host/text.h"

namespace {

constexpr int32_t kMaxPixelsPerEm = 2048;  // scripts choose sizes; a bitmap stays bounded
constexpr int32_t kDefaultCellHeight = 16;

// The platform's names for its fixed-pitch Gothic and Mincho faces (UTF-8 here,
// CP932 in the list) and the family that stands in for each.
struct Alias {
    const char* name;
    const char* family;
};
constexpr Alias kAliases[] = {
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", "IPAGothic"},  // ＭＳ ゴシック
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D", "IPAMincho"},                          // ＭＳ 明朝
};
constexpr const char* kHeadlessFamilies[] = {"IPAGothic", "IPAMincho", "IPAPGothic", "IPAPMincho"};

// One family as fontconfig reports it, with the file chosen for it.
struct Family {
    std::vector<std::string> names;  // Japanese names first
    std::string file;
    int index = 0;
    bool outline = false;
    bool fixedPitch = false;
};

struct Face {
    HostFaceInfo info;
    std::string file;
    int index = 0;
};

struct RealFont {
    FT_Face face = nullptr;
    FT_Size size = nullptr;
    HostFontMetrics metrics;
    bool bold = false;
    bool italic = false;
    int32_t boldPixels = 0;
};

struct RealState {
    bool listed = false;
    HostBackend listedFor = HostBackend::Sdl;  // the list depends on the backend
    std::vector<Face> faces;
    std::vector<HostFaceInfo> infos;
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> openFaces;
    std::map<int32_t, RealFont> fonts;
    int32_t nextId = 1;
};

// Kept for the process: the face list and the open faces; the fonts go at
// every engine reset.
RealState gHostFonts;

RealState& real() { return gHostFonts; }

std::string patternString(FcPattern* p, const char* object, int n) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, n, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

// How far a pattern is from the upright regular style; lower is better.
int styleDistance(FcPattern* p) {
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    return std::abs(weight - FC_WEIGHT_REGULAR) + (slant != FC_SLANT_ROMAN ? 1000 : 0);
}

// The Japanese families, keyed by their first family name.
std::map<std::string, Family> listFamilies() {
    std::map<std::string, Family> families;
    std::map<std::string, int> chosenDistance;
    if (!FcInit()) return families;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_OUTLINE, FC_SPACING,
                                            FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = query && objects ? FcFontList(nullptr, query, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        const std::string first = patternString(p, FC_FAMILY, 0);
        const std::string file = patternString(p, FC_FILE, 0);
        if (first.empty() || file.empty()) continue;
        int index = 0;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        const int distance = styleDistance(p);
        auto known = families.find(first);
        if (known != families.end()) {
            const Family& f = known->second;
            const int best = chosenDistance[first];
            if (distance > best || (distance == best && std::make_pair(file, index) >= std::make_pair(f.file, f.index)))
                continue;
        }
        Family f;
        std::vector<std::string> others;
        for (int n = 0;; ++n) {
            const std::string name = patternString(p, FC_FAMILY, n);
            if (name.empty()) break;
            const std::string lang = patternString(p, FC_FAMILYLANG, n);
            (lang == "ja" ? f.names : others).push_back(name);
        }
        f.names.insert(f.names.end(), others.begin(), others.end());
        f.file = file;
        f.index = index;
        FcBool outline = FcFalse;
        FcPatternGetBool(p, FC_OUTLINE, 0, &outline);
        f.outline = outline == FcTrue;
        int spacing = -1;
        f.fixedPitch = FcPatternGetInteger(p, FC_SPACING, 0, &spacing) == FcResultMatch &&
                       (spacing == FC_MONO || spacing == FC_DUAL);
        families[first] = std::move(f);
        chosenDistance[first] = distance;
    }
    if (set) FcFontSetDestroy(set);
    if (objects) FcObjectSetDestroy(objects);
    if (query) FcPatternDestroy(query);
    return families;
}

// The name in CP932 when it converts exactly, cut to the face-name field.
bool cp932Name(const std::string& utf8, std::string& out) {
    const std::string cp932 = HOSTutf8ToCp932(utf8);
    if (cp932.empty() || HOSTcp932ToUtf8(cp932) != utf8) return false;
    out = cp932.substr(0, HOSTsafeCut(cp932, HostFaceNameMax));
    return !out.empty();
}

bool hasName(const Family& f, const char* name) { return std::find(f.names.begin(), f.names.end(), name) != f.names.end(); }

void addFace(RealState& s, const std::string& utf8, const Family& f) {
    std::string name;
    if (!cp932Name(utf8, name)) return;
    for (const Face& known : s.faces)
        if (known.info.name == name) return;
    Face face;
    face.info.name = name;
    face.info.fontType = f.outline ? HostFontTrueType : 0;
    face.info.charset = HostCharsetShiftJis;
    face.info.pitch = f.fixedPitch ? HostPitchFixed : HostPitchVariable;
    face.file = f.file;
    face.index = f.index;
    s.faces.push_back(face);
    s.infos.push_back(face.info);
}

void listFaces(RealState& s) {
    s.listed = true;
    s.listedFor = HOSTbackend();
    s.faces.clear();
    s.infos.clear();
    std::map<std::string, Family> families = listFamilies();
    if (HOSTbackend() == HostBackend::Headless) {
        std::erase_if(families, [](const auto& entry) {
            return std::none_of(std::begin(kHeadlessFamilies), std::end(kHeadlessFamilies),
                                [&](const char* name) { return hasName(entry.second, name); });
        });
    }
    for (const Alias& alias : kAliases)
        for (const auto& [first, family] : families)
            if (hasName(family, alias.family)) {
                addFace(s, alias.name, family);
                break;
            }
    for (const auto& [first, family] : families)
        for (const std::string& name : family.names) addFace(s, name, family);
}

FT_Face openFace(RealState& s, const Face& f) {
    if (!s.library && FT_Init_FreeType(&s.library) != 0) {
        s.library = nullptr;
        return nullptr;
    }
    const auto key = std::make_pair(f.file, f.index);
    if (auto it = s.openFaces.find(key); it != s.openFaces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(s.library, f.file.c_str(), f.index, &face) != 0) face = nullptr;
    s.openFaces[key] = face;  // a file that does not open is not tried again
    return face;
}

int32_t roundedScale(int64_t units, int64_t numerator, int64_t denominator) {
    if (denominator <= 0) return 0;
    const int64_t v = (units * numerator * 2 + denominator) / (denominator * 2);
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The face's vertical extent in font units: Windows ascent and descent, or the
// horizontal header's when the face has no OS/2 table.
void verticalUnits(FT_Face face, int64_t& ascent, int64_t& descent) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        descent = -int64_t{face->descender};
    }
    if (ascent + descent <= 0) {
        ascent = face->units_per_EM;
        descent = 0;
    }
}

int64_t averageUnits(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
    return face->units_per_EM / 2 > 0 ? face->units_per_EM / 2 : 1;
}

// The font for a request on an open face: its pixel sizes and metrics.
bool sizeFont(FT_Face face, const HostFontRequest& r, RealFont& font) {
    const int64_t em = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    int64_t ascentUnits = 0, descentUnits = 0;
    verticalUnits(face, ascentUnits, descentUnits);
    const int64_t cellUnits = ascentUnits + descentUnits;
    HostFontMetrics& m = font.metrics;
    int64_t yPpem = 0;
    if (r.height > 0) {
        m.height = r.height;
        yPpem = roundedScale(r.height, em, cellUnits);
        m.ascent = roundedScale(r.height, ascentUnits, cellUnits);
    } else {
        yPpem = r.height < 0 ? -int64_t{r.height} : roundedScale(kDefaultCellHeight, em, cellUnits);
        yPpem = std::min<int64_t>(yPpem, INT32_MAX);
        m.ascent = roundedScale(yPpem, ascentUnits, em);
        m.height = m.ascent + roundedScale(yPpem, descentUnits, em);
    }
    const int64_t average = averageUnits(face);
    const int64_t xPpem = r.width > 0 ? roundedScale(r.width, em, average) : yPpem;
    m.aveCharWidth = roundedScale(xPpem, average, em);
    m.maxCharWidth = roundedScale(xPpem, face->max_advance_width > 0 ? face->max_advance_width : em, em);
    const auto clampPpem = [](int64_t v) { return static_cast<FT_UInt>(std::clamp<int64_t>(v, 1, kMaxPixelsPerEm)); };
    if (FT_New_Size(face, &font.size) != 0) return false;
    FT_Activate_Size(font.size);
    if (FT_Set_Pixel_Sizes(face, clampPpem(xPpem), clampPpem(yPpem)) != 0) {
        FT_Done_Size(font.size);
        font.size = nullptr;
        return false;
    }
    font.face = face;
    font.bold = r.weight >= 600;
    font.boldPixels = static_cast<int32_t>(std::max<int64_t>(1, (std::min<int64_t>(xPpem, kMaxPixelsPerEm) + 12) / 24));
    font.italic = r.italic != 0;
    return true;
}

// Loads one glyph of the font, outlined, slanted and thickened as asked.
bool loadGlyph(const RealFont& font, char32_t c) {
    FT_Activate_Size(font.size);
    FT_Matrix shear{0x10000, font.italic ? 0x3400 : 0, 0, 0x10000};  // about 11.5 degrees
    FT_Set_Transform(font.face, &shear, nullptr);
    const FT_UInt index = FT_Get_Char_Index(font.face, c);
    if (FT_Load_Glyph(font.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
    FT_GlyphSlot slot = font.face->glyph;
    if (font.bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_EmboldenXY(&slot->outline, font.boldPixels * 64, 0);
    return true;
}

int32_t glyphAdvance(const RealFont& font) {
    const int64_t advance = (font.face->glyph->advance.x + 32) / 64 + (font.bold ? font.boldPixels : 0);
    return static_cast<int32_t>(std::clamp<int64_t>(advance, 0, kMaxPixelsPerEm * 4));
}

void drawGlyph(const RealFont& font, const HostPixels& target, int64_t penX, int64_t baseline, uint32_t colour) {
    FT_GlyphSlot slot = font.face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& b = slot->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_MONO || !b.buffer) return;
    const int64_t left = penX + slot->bitmap_left, top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < b.rows; ++row) {
        const unsigned char* bits = b.buffer + static_cast<int64_t>(row) * b.pitch;
        for (unsigned col = 0; col < b.width; ++col)
            if (bits[col / 8] & (0x80 >> (col % 8))) hostfonts::putPixel(target, left + col, top + row, colour);
    }
}

}  // namespace

namespace hostfonts {

const std::vector<HostFaceInfo>& realFaces() {
    RealState& s = real();
    if (!s.listed || s.listedFor != HOSTbackend()) listFaces(s);
    return s.infos;
}

int32_t realCreate(const HostFontRequest& request) {
    RealState& s = real();
    realFaces();
    const auto it = std::find_if(s.faces.begin(), s.faces.end(), [&](const Face& f) { return f.info.name == request.face; });
    if (it == s.faces.end()) return 0;
    FT_Face face = openFace(s, *it);
    if (!face) return 0;
    RealFont font;
    if (!sizeFont(face, request, font)) return 0;
    const int32_t id = s.nextId++;
    if (s.nextId <= 0) s.nextId = 1;
    s.fonts[id] = font;
    return id;
}

void realDelete(int32_t font) {
    RealState& s = real();
    const auto it = s.fonts.find(font);
    if (it == s.fonts.end()) return;
    FT_Done_Size(it->second.size);
    s.fonts.erase(it);
}

int realMetrics(int32_t font, HostFontMetrics* out) {
    const RealState& s = real();
    const auto it = s.fonts.find(font);
    if (it == s.fonts.end()) return 0;
    *out = it->second.metrics;
    return 1;
}

int32_t realDraw(int32_t font, const HostPixels& target, int32_t x, int32_t y, std::u16string_view text,
                 uint32_t colour, int64_t background) {
    const RealState& s = real();
    const auto it = s.fonts.find(font);
    if (it == s.fonts.end()) return 0;
    const RealFont& f = it->second;
    const std::vector<char32_t> chars = codePoints(text);
    std::vector<int32_t> advances;
    int64_t total = 0;
    for (char32_t c : chars) {
        advances.push_back(loadGlyph(f, c) ? glyphAdvance(f) : 0);
        total += advances.back();
    }
    if (background != HostNoBackground)
        fillBox(target, x, y, int64_t{x} + total, int64_t{y} + f.metrics.height, static_cast<uint32_t>(background));
    int64_t pen = x;
    const int64_t baseline = int64_t{y} + f.metrics.ascent;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (loadGlyph(f, chars[i])) drawGlyph(f, target, pen, baseline, colour);
        pen += advances[i];
    }
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

void realReset() {
    RealState& s = real();
    for (auto& [id, font] : s.fonts) FT_Done_Size(font.size);
    s.fonts.clear();
    s.nextId = 1;
}

}  // namespace hostfonts

// What the leak check of the sanitizer builds must not count, as one list for
// every program: fontconfig's configuration parser loses a block of its own
// the first time it runs; libvorbisenc keeps one setup block of every encoder
// of more than two channels (the tools' and tests' encoder cannot free it).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:vorbis_encode_setup_init\n";
}
