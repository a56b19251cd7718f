// The font tables, the face enumeration and matching, and the fitting loops
// that create a pair's two fonts.
#include "text/fonts.h"

#include <cstring>

#include "host/fonts.h"
#include "host/numeric.h"
#include "host/text.h"

namespace {

// The preset rows: height, width, weight.
constexpr std::array<std::array<int32_t, 3>, 13> kPresetRows = {{{6, 3, 600},
                                                                  {8, 4, 600},
                                                                  {10, 5, 600},
                                                                  {12, 6, 600},
                                                                  {16, 8, 600},
                                                                  {20, 10, 600},
                                                                  {24, 12, 600},
                                                                  {30, 15, 600},
                                                                  {40, 20, 900},
                                                                  {60, 30, 900},
                                                                  {80, 40, 900},
                                                                  {90, 45, 900},
                                                                  {120, 60, 900}}};

// Dividing by 3 gives three neighbouring entries the same row: entries 0 to 2 are 6 by 3, and
// entry 25 takes row 8, 40 by 20 with weight 900. FONTresolveIndex relies on this layout when it
// adds the font type to three times a row.
constexpr std::array<FontParams, FontPresetCount> makePresets() {
    std::array<FontParams, FontPresetCount> table{};
    for (int i = 0; i < FontPresetCount; ++i) {
        const auto& row = kPresetRows[static_cast<size_t>(i / 3)];
        table[static_cast<size_t>(i)] = FontParams{row[0], row[1], 0, 0, row[2], 0, 0, 0, 128, 7, 32, 2, 0, -1, 0, 0};
    }
    return table;
}

// The fitting loops end by the fit, a failed measurement, the requested width
// falling below 1, or after this many attempts.
constexpr int kFitAttempts = 256;

// Must agree with the 16 that FontCtrl passes to setFragments for excluded names.
constexpr int kFirstExcluded = 16;

// Does no range check; callers keep slot and k within the table.
const char* fragment(int32_t slot, int k) { return gFonts.FontSlotNames[static_cast<size_t>(slot)][static_cast<size_t>(k)].data(); }

bool slotInRange(int32_t slot) { return slot >= 0 && slot < FontSlotCount; }
bool sizeInRange(int32_t size) { return size >= 0 && size < FontSizeCount; }

// One font of the pair: requested widths from `start` down by `step` until the
// widest glyph is at most `widest`; each attempt takes the height the one
// before it measured. The last font made is kept; 0 when none could be made.
int32_t fitFont(const FontParams& params, int32_t height, int32_t start, int32_t step, int32_t widest) {
    // Needs a valid face index, which FONTcreate has checked.
    const FontFace& face = gFonts.FaceList[static_cast<size_t>(params.face)];
    HostFontRequest request;
    request.weight = params.weight;
    request.italic = params.italic;
    // The name sits in a fixed-size field, so its length is taken within that field.
    request.face = std::string(face.name.data(), HOSTfieldText(face.name.data(), face.name.size()).size());
    int32_t kept = 0;
    int32_t requested = start;
    for (int attempt = 0; attempt < kFitAttempts && requested >= 1; ++attempt) {
        request.height = height;
        request.width = requested;
        const int32_t font = HOSTfontCreate(request);
        if (!font) break;
        // The previous attempt is deleted only once its successor exists, so a failed creation
        // still leaves a font to return.
        HOSTfontDelete(kept);
        kept = font;
        HostFontMetrics m;
        // A font that cannot be measured is kept, but the search ends because there is nothing to
        // compare or to carry on.
        if (!HOSTfontMetrics(font, &m)) break;
        height = m.height;
        // This is the successful end. When the loop runs out instead, the narrowest request made
        // is returned even though its widest glyph is still over the limit.
        if (m.maxCharWidth <= widest) break;
        requested = wrapSub(requested, step);
    }
    return kept;
}

void deletePair(FontHandlePair& pair) {
    HOSTfontDelete(pair.normal);
    HOSTfontDelete(pair.doubled);
    // Setting both ids to 0 keeps a later call from deleting the same fonts again.
    pair = FontHandlePair{};
}

}  // namespace

FontState gFonts{};

const std::array<FontParams, FontPresetCount> FontPreset = makePresets();

// FontFaceMatch and FontFallbackUsed keep the results of the last build. Their face indices have
// no list behind them until FONTsetup enumerates again and rewrites every entry.
void FONTdeleteAll() {
    for (auto& slot : gFonts.FontHandles)
        for (FontHandlePair& pair : slot) deletePair(pair);
    gFonts.FaceList.clear();
    gFonts.FaceList.shrink_to_fit();
}

void FONTenumerate() {
    gFonts.FaceList.clear();
    for (const HostFaceInfo& info : HOSTfontFaces()) {
        // The charset is tested for its high bit, not compared with 128, so any charset with that
        // bit set passes this part.
        const bool usable = (info.fontType & HostFontTrueType) && (info.charset & 0x80) && !info.name.empty() &&
                            info.name[0] != '@' && (info.pitch & HostPitchFixed);
        if (!usable) continue;
        // Size, weight and style stay 0, since they come later from the size record and the slot
        // mode. Matching needs just the name.
        FontFace face{};
        face.charset = info.charset;
        face.pitchAndFamily = info.pitch;
        face.fontType = info.fontType;
        HOSTcopyField(face.name.data(), face.name.size(), info.name);
        gFonts.FaceList.push_back(face);
    }
}

int FONTstrContains(const char* text, const char* pattern) {
    // strstr finds an empty pattern in every text, so without this test an empty fragment would
    // match every face.
    if (!text || !pattern || !*text || !*pattern) return 0;
    return std::strstr(text, pattern) ? 1 : 0;
}

// Indexes its tables unchecked, so slot, size and face must be valid. When FONTsetup tries a
// fallback, `slot` is the fallback slot, and its mode and weight are the ones used.
void FONTfillParams(FontParams& params, int32_t slot, int32_t size, int32_t face) {
    const FontSizeRecord& record = gFonts.FontSizeRecords[static_cast<size_t>(size)];
    const int32_t mode = gFonts.FontSlotMode[static_cast<size_t>(slot)];
    const FontFace& f = gFonts.FaceList[static_cast<size_t>(face)];
    int32_t orientation = 0;
    // The low byte and the italic bit are independent: mode 0x1000002 gives orientation 1800 and
    // italic 1.
    switch (mode & 0xFF) {
        case 1: orientation = 900; break;
        case 2: orientation = 1800; break;
        case 3: orientation = 2700; break;
        default: break;
    }
    // The values are positional and must follow the member order of FontParams. The nominal pair
    // at the end is width then height, the reverse of the first two.
    params = FontParams{record.height,
                        record.width,
                        0,
                        orientation,
                        record.weight[static_cast<size_t>(slot)],
                        (mode & FontModeItalic) ? 1 : 0,
                        0,
                        0,
                        f.charset,
                        7,
                        32,
                        2,
                        f.pitchAndFamily,
                        face,
                        record.width,
                        record.height};
}

int32_t FONTmatch(FontParams& params, int32_t slot, int32_t size) {
    if (!slotInRange(slot) || !sizeInRange(size)) return -1;
    const FontSizeRecord& record = gFonts.FontSizeRecords[static_cast<size_t>(size)];
    // Zero passes here, so a cleared size record can still match a face; FONTcreate then makes no
    // font for it.
    if (record.height < 0 || record.width < 0 || record.weight[0] < 0) return -1;
    // A disabled slot has no face of its own, but FONTsetup still walks its fallback list, so it
    // can end up with fonts.
    if (gFonts.FontSlotEnabled[static_cast<size_t>(slot)] == 0) return -1;
    const int32_t faceCount = static_cast<int32_t>(gFonts.FaceList.size());
    // The first empty fragment ends the list. Fragments are the outer loop, so with fragments "B",
    // "A" and faces A, B the result is face 1. On failure params is left untouched.
    for (int k = 0; k < kFirstExcluded && fragment(slot, k)[0]; ++k) {
        for (int32_t face = 0; face < faceCount; ++face) {
            const char* name = gFonts.FaceList[static_cast<size_t>(face)].name.data();
            if (!FONTstrContains(name, fragment(slot, k))) continue;
            bool excluded = false;
            // Excluded fragments also end at the first empty entry, and one hit rules the face out
            // for this preferred fragment.
            for (int e = kFirstExcluded; e < FontNameEntries && fragment(slot, e)[0] && !excluded; ++e)
                excluded = FONTstrContains(name, fragment(slot, e)) != 0;
            if (excluded) continue;
            FONTfillParams(params, slot, size, face);
            return face;
        }
    }
    return -1;
}

// Slot and size say where the fonts are stored; params may have been filled from a fallback slot.
void FONTcreate(FontParams& params, int32_t slot, int32_t size) {
    if (!slotInRange(slot) || !sizeInRange(size)) return;
    FontHandlePair& pair = gFonts.FontHandles[static_cast<size_t>(slot)][static_cast<size_t>(size)];
    // Done before the checks on params, so a refused request leaves the pair empty rather than
    // holding old fonts.
    deletePair(pair);
    if (params.height < 1 || params.width < 1) return;
    if (params.face < 0 || params.face >= static_cast<int32_t>(gFonts.FaceList.size()) ||
        !gFonts.FaceList[static_cast<size_t>(params.face)].name[0])
        return;
    // Widths are below 1024 here (or no font is made), so the sums cannot wrap.
    const int64_t doubleWidth = int64_t{2} * params.width;
    // Both this test and the one for the normal font admit widths up to 511: 511 gives 2044 here,
    // while 512 gives 2048 and is refused.
    if (2 * doubleWidth < 2048) {
        const int32_t w = static_cast<int32_t>(doubleWidth);
        // For width 10 and height 20 this starts at height 40 and width 32, goes down by 2 and
        // accepts a widest glyph of 40.
        pair.doubled = fitFont(params, wrapMul(2, params.height), w + 12, 2, 2 * w);
    }
    // The same size starts here at width 16, goes down by 1 and accepts 20.
    if (int64_t{2} * params.width < 1024)
        pair.normal = fitFont(params, params.height, params.width + 6, 1, 2 * params.width);
}

void FONTsetup() {
    // The old fonts go first, and the faces must be listed before any matching, because a match is
    // an index into the new list.
    FONTdeleteAll();
    FONTenumerate();
    for (int32_t slot = 0; slot < FontSlotCount; ++slot) {
        for (int32_t size = 0; size < FontSizeCount; ++size) {
            int32_t& match = gFonts.FontFaceMatch[static_cast<size_t>(slot)][static_cast<size_t>(size)];
            int32_t& fallbackUsed = gFonts.FontFallbackUsed[static_cast<size_t>(slot)][static_cast<size_t>(size)];
            match = fallbackUsed = -1;
            FontParams params{};
            int32_t face = FONTmatch(params, slot, size);
            const auto& fallbacks = gFonts.FontFallbackLists[static_cast<size_t>(slot)];
            // The walk ends at a 0 entry; an unset or out-of-range entry is no
            // slot and ends it too.
            for (int p = 0; face < 0 && p < FontFallbackCount; ++p) {
                const int32_t other = fallbacks[static_cast<size_t>(p)];
                if (other <= 0 || other >= FontSlotCount) break;
                face = FONTmatch(params, other, size);
                // Stores the position in the list, not the slot: with fallbacks 3, 5 and a match
                // only in slot 5, it becomes 1. FONTchosenFonts looks the slot up from it.
                if (face >= 0) fallbackUsed = p;
            }
            match = face;
            // The fonts are stored under the requesting slot even when a fallback supplied the
            // face, so drawing never has to follow the list.
            if (face >= 0) FONTcreate(params, slot, size);
        }
    }
}

int32_t FONTresolveIndex(int32_t index) {
    if (index >= 0) return index;
    // With active type 1, index -7 gives 7 / 3 = 2 and so 1 + 6 = 7, the third preset row in type
    // 1. Indices -1 and -2 both give the active type itself.
    return wrapAdd(gFonts.ActiveFontType, wrapMul(3, safeDiv(wrapNeg(index), 3)));
}

const FontParams* FONTpreset(int32_t font) {
    if (font < 0 || font >= FontPresetCount) return nullptr;
    return &FontPreset[static_cast<size_t>(font)];
}

int FONTpair(int32_t font, int32_t* slot, int32_t* size) {
    if (font < 0 || font >= FontIndexCount) return 0;
    const FontPair& pair = gFonts.FontPairTable[static_cast<size_t>(font)];
    // On failure the two outputs are not written, so callers must not rely on them after a 0.
    if (!slotInRange(pair.slot) || !sizeInRange(pair.size)) return 0;
    *slot = pair.slot;
    *size = pair.size;
    return 1;
}

int32_t FONThandle(int32_t font, int32_t scale) {
    int32_t slot = 0, size = 0;
    if (!FONTpair(font, &slot, &size)) return 0;
    const FontHandlePair& pair = gFonts.FontHandles[static_cast<size_t>(slot)][static_cast<size_t>(size)];
    // Any scale other than 2 gets the normal font. The id may still be 0 for a valid pair whose
    // fonts were not made.
    return scale == 2 ? pair.doubled : pair.normal;
}

// With active type 1, slot 0 served by its own face, slot 1 by fallback slot 5 and slot 2 without
// a face, the word is 0x01FF0500.
uint32_t FONTchosenFonts() {
    uint32_t word = (static_cast<uint32_t>(gFonts.ActiveFontType) & 0xFFu) << 24;
    for (int32_t slot = 0; slot < 3; ++slot) {
        uint32_t chosen = 0xFF;
        for (int32_t size = 0; size < FontSizeCount; ++size) {
            if (gFonts.FontFaceMatch[static_cast<size_t>(slot)][static_cast<size_t>(size)] < 0) continue;
            const int32_t used = gFonts.FontFallbackUsed[static_cast<size_t>(slot)][static_cast<size_t>(size)];
            // The slot number is read from the fallback list as it stands now, so a list changed
            // since the last build alters the report.
            chosen = used < 0 || used >= FontFallbackCount
                         ? static_cast<uint32_t>(slot)
                         : static_cast<uint32_t>(gFonts.FontFallbackLists[static_cast<size_t>(slot)][static_cast<size_t>(used)]);
            break;
        }
        word |= (chosen & 0xFFu) << (8 * slot);
    }
    return word;
}

void FONTreset() {
    // Has to precede the reset, which would otherwise lose the host font ids.
    FONTdeleteAll();
    gFonts = {};
}
