// Glyph drawing: cutting the text into glyphs, the shadow pass, the main pass
// with its emphasis marks, icons and extents, and the icon sheet.
#include "text/glyphs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display/compositor.h"
#include "display/picture_load.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "host/fonts.h"
#include "host/numeric.h"
#include "host/text.h"
#include "text/fonts.h"
#include "text/message_windows.h"
#include "text/shared/text_services.h"
#include "text/text_colours.h"

namespace {

// Cuts a string into glyphs and draws them into the source surface of the current message window's
// display object. Both TEXTdrawString and TEXTdrawStringW run prepare, set the emphasis mark, cut
// the text and pass the glyphs to drawGlyphs, which runs the shadow passes, grows the two text
// extents, logs the text and runs the main pass. The passes share the window's pen and column:
// drawPass moves them on and the shadow loop puts them back. In-text icons come from the tables in
// gGlyphs and are painted by TEXTdrawIcon. TEXTiconSheetSet empties those tables, so it has to run
// before they are filled.
constexpr std::array<ShadowOffset, ShadowOffsetCount> makeShadowOffsets() {
    std::array<ShadowOffset, ShadowOffsetCount> table{};
    size_t n = 0;
    // Ring d has 8d entries, so four rings give 8 + 16 + 24 + 32 = 80, exactly ShadowOffsetCount.
    // Each side stops one short of its last corner, which the next side starts with, so no offset
    // appears twice. Changing the number of rings means changing the count too.
    for (int32_t d = 1; d <= 4; ++d) {
        for (int32_t y = d; y > -d; --y) table[n++] = {d, y};    // up the right column
        for (int32_t x = d; x > -d; --x) table[n++] = {x, -d};   // left along the top
        for (int32_t y = -d; y < d; ++y) table[n++] = {-d, y};   // down the left column
        for (int32_t x = -d; x < d; ++x) table[n++] = {x, d};    // right along the bottom
    }
    return table;
}

// One glyph of the text: what is drawn (UTF-16, empty for a lone lead byte),
// its width in half-width units and its icon (-1 none).
struct Glyph {
    std::u16string text;
    int32_t units = 1;
    int32_t icon = -1;
};

// What a pass draws with, worked out once per call.
struct Layout {
    MessageWindow* window = nullptr;
    int32_t surface = 0;
    int32_t sourceX = 0, sourceY = 0;
    int32_t scale = 1;
    int32_t mainFont = 0;
    int32_t slot = -1, size = -1;  // the window's font pair, -1 none
    bool emphasis = false;
    std::u16string mark;
    int32_t markFont = 0;
    int32_t markPitch = 0;   // e: the ruby pitch, scaled
    int32_t markHeight = 0;  // h: the ruby line pitch, scaled
    bool shadowPass = false;
};

// ASCII is widened directly and the rest goes through the CP932 conversion, including single bytes
// from 0x80 up that are not lead bytes. An empty result still takes up its advance in drawPass.
std::u16string cp932Glyph(const char* bytes, size_t length) {
    if (length == 1) {
        const auto b = static_cast<uint8_t>(bytes[0]);
        if (HOSTisLeadByte(b)) return {};  // half a character: nothing to draw
        if (b < 0x80) return std::u16string(1, static_cast<char16_t>(b));
    }
    return HOSTcp932ToUtf16(std::string_view(bytes, length));
}

// Cuts Shift-JIS text into glyphs; a '#', '\' or lead byte just before the
// terminator is a glyph of its own and nothing past the terminator is read.
std::vector<Glyph> cutCp932(const char* text, const Layout& l) {
    std::vector<Glyph> glyphs;
    for (size_t i = 0; text[i];) {
        const char b = text[i];
        // A '#', '\' or lead byte takes a second byte only if that byte is not the terminator, so
        // i can land on the terminator but never step over it.
        const bool paired = text[i + 1] != '\0';
        Glyph g;
        size_t length = 1;
        if (b == '#' && paired) {
            g.icon = TEXTiconFind(text + i + 1, l.slot, l.size);
            // A code with no icon for this font counts as one unit, and the byte after the '#' is
            // then drawn as plain text. With an icon found, the text is kept but neither drawn nor
            // logged.
            g.units = g.icon >= 0 ? gGlyphs.IconGlyph[static_cast<size_t>(g.icon)].width : 1;
            g.text = cp932Glyph(text + i + 1, 1);
            length = 2;
        } else if (b == '\\' && paired) {
            // The escaped byte loses its special meaning: the bytes "\#" give one glyph showing
            // '#', with no icon lookup.
            g.text = cp932Glyph(text + i + 1, 1);
            length = 2;
        } else if (HOSTisLeadByte(static_cast<uint8_t>(b)) && paired) {
            g.text = cp932Glyph(text + i, 2);
            g.units = 2;
            length = 2;
        } else {
            g.text = cp932Glyph(text + i, 1);
        }
        glyphs.push_back(std::move(g));
        i += length;
    }
    return glyphs;
}

// Latin characters below U+0100 and the half-width katakana U+FF61 to U+FF9F take one unit;
// cutUtf16 gives other characters two.
bool halfWidthUnit(char16_t u) { return u < 0x100 || ((u >> 8) == 0xFF && (u & 0xFF) >= 0x61 && (u & 0xFF) <= 0x9F); }

// Follows the rules of cutCp932, but the width has to be worked out from the character, since the
// number of code units does not tell it.
std::vector<Glyph> cutUtf16(const char16_t* text, const Layout& l) {
    std::vector<Glyph> glyphs;
    for (size_t i = 0; text[i];) {
        const char16_t u = text[i];
        const bool paired = text[i + 1] != 0;
        Glyph g;
        size_t length = 1;
        if (u == u'#' && paired) {
            g.icon = TEXTiconFindW(text + i + 1, l.slot, l.size);
            g.units = g.icon >= 0 ? gGlyphs.IconGlyph[static_cast<size_t>(g.icon)].width : 1;
            g.text.assign(1, text[i + 1]);
            length = 2;
        } else if (u == u'\\' && paired) {
            g.text.assign(1, text[i + 1]);
            length = 2;
        } else if ((u & 0xFC00) == 0xD800) {
            // A high surrogate takes the next unit with it, so a character outside the basic plane
            // stays one glyph. At the very end of the text it has no partner: the glyph is empty
            // but still advances by two units.
            g.units = 2;
            if (paired) {
                g.text.assign(text + i, 2);
                length = 2;
            }
        } else {
            g.text.assign(1, u);
            g.units = halfWidthUnit(u) ? 1 : 2;
        }
        glyphs.push_back(std::move(g));
        i += length;
    }
    return glyphs;
}

// The window, its display object and source surface, made ready to draw on:
// false when there is nothing to draw into.
bool prepare(Layout& l) {
    // CurrentMsgWindow may hold NoMsgWindow, so it is checked before it is used as an index. Every
    // failure returns before the layout's window is set, and the callers then draw nothing.
    if (gTextServices.CurrentMsgWindow < 0 || gTextServices.CurrentMsgWindow >= MessageWindowCount) return false;
    MessageWindow& w = gTextServices.MessageWindows[static_cast<size_t>(gTextServices.CurrentMsgWindow)];
    if (w.id == 0) return false;  // a free record draws into no sprite
    const Sprite* sprite = SPRget(w.id);
    if (!sprite) return false;
    const Surface* s = DXGLgetSurf(sprite->source);
    if (!s) return false;
    if (!(s->flags & SurfDib)) {
        // Text is drawn on DIB-section surfaces only; another kind is made
        // one of the same size, cleared to the object's colour key.
        const int32_t width = s->width, height = s->height;
        if (!DXGLcreateSurf(static_cast<uint32_t>(sprite->source), width, height, SurfDib)) return false;
        DXGLfillRect(sprite->source, nullptr, sprite->colourKey);
    }
    l.window = &w;
    l.surface = sprite->source;
    l.sourceX = sprite->srcX;
    l.sourceY = sprite->srcY;
    l.scale = sprite->effectMode == 18 && gTextServices.TextScaleMode == 0 ? 2 : 1;  // effect mode 17, the half-size kernel
    l.mainFont = FONThandle(w.font, l.scale);
    // Without a font pair both indices are -1, which iconExists refuses, so '#' codes then find no
    // icon and show their character instead.
    if (!FONTpair(w.font, &l.slot, &l.size)) l.slot = l.size = -1;
    l.markFont = FONThandle(w.rubyFont, l.scale);
    // The mark's pitches are scaled here once, so the passes can use them directly with the pen,
    // which is in scaled pixels as well.
    l.markPitch = wrapMul(w.rubyPitch, l.scale);
    l.markHeight = wrapMul(w.rubyLinePitch, l.scale);
    l.shadowPass = (w.flags & MsgWindowShadowPass) != 0;
    return true;
}

// Locks the surface and describes its pixels for the font drawing; out is left as it was on
// failure.
bool target(const Layout& l, HostPixels& out) {
    const Surface* s = DXGLgetSurf(l.surface);
    uint8_t* pixels = s ? DXGLlockSurf(l.surface, 1) : nullptr;
    if (!pixels) return false;
    out = HostPixels{pixels, s->width, s->height, s->pitchBytes};
    return true;
}

// Colour number -1 means that no box is filled behind the glyph.
int64_t background(int32_t colourNumber) {
    return colourNumber == -1 ? HostNoBackground : static_cast<int64_t>(TEXTcolour(colourNumber));
}

// The glyph's advance: ((pitch x units + 1) / 2) x scale.
int32_t advanceOf(const Layout& l, const Glyph& g) {
    // The pitch covers two half-width units. With pitch 25 and scale 2, one unit gives (25 + 1) /
    // 2 = 13, then 26; two units give 51 / 2 = 25, then 50. Rounding comes before scaling, so the
    // doubled advance is exactly twice the normal one.
    return wrapMul(wrapAdd(wrapMul(l.window->pitch, g.units), 1) / 2, l.scale);
}

// Draws the glyphs from (x, y) with the pass's colours; false when the surface
// went away under an icon.
bool drawPass(const Layout& l, const std::vector<Glyph>& glyphs, int32_t x, int32_t y, bool shadow,
              bool backgrounds) {
    MessageWindow& w = *l.window;
    HostPixels pixels;
    if (!target(l, pixels)) return false;
    const uint32_t colour = TEXTcolour(shadow ? w.style.shadowColour : w.style.colour);
    const uint32_t markColour = TEXTcolour(shadow ? w.rubyStyle.shadowColour : w.rubyStyle.colour);
    const int64_t glyphBox = backgrounds ? background(w.style.background) : HostNoBackground;
    const int64_t markBox = backgrounds ? background(w.rubyStyle.background) : HostNoBackground;
    for (const Glyph& g : glyphs) {
        const int32_t a = advanceOf(l, g);
        // The mark is centred over the glyph's advance: with an advance of 24 and a mark pitch of
        // 12 it starts 6 pixels to the right of x. A mark wider than the glyph starts to its left.
        if (l.emphasis && l.markFont)
            HOSTfontDraw(l.markFont, pixels, wrapAdd(x, wrapSub(a, l.markPitch) / 2), wrapSub(y, l.markHeight), l.mark,
                         markColour, markBox);
        if (g.icon >= 0) {
            TEXTdrawIcon(l.surface, x, y, g.icon, l.slot, l.size, l.scale == 2 ? 1 : 0, shadow ? 1 : 0, colour);
            if (!target(l, pixels)) return false;  // the sheet may have been loaded over the surface
        } else if (l.mainFont && !g.text.empty()) {
            HOSTfontDraw(l.mainFont, pixels, x, y, g.text, colour, glyphBox);
        }
        // The drawing position and the window's pen move by the same advance even where nothing
        // was drawn, so a missing font or an empty glyph leaves a gap and the later text keeps its
        // place.
        x = wrapAdd(x, a);
        w.penX = wrapAdd(w.penX, a);
        w.column = wrapAdd(w.column, g.units);
    }
    return true;
}

// Has to run before the main pass, while the pen is still at the start of the text. The pen is
// divided by the scale because the extents are kept in unscaled pixels.
void growBefore(TextExtent& e, const Layout& l) {
    const MessageWindow& w = *l.window;
    if (l.emphasis) e.top = std::min(e.top, wrapSub(w.penY, l.markHeight) / l.scale);
    const int32_t x = w.penX / l.scale, y = w.penY / l.scale;
    e.left = std::min(e.left, x);
    // Text above the first line known so far becomes the new first line and replaces its left
    // edge; text on the same line can only move that edge further left.
    if (y < e.firstLineTop) {
        e.firstLineTop = y;
        e.firstLineLeft = x;
    } else if (y == e.firstLineTop) {
        e.firstLineLeft = std::min(e.firstLineLeft, x);
    }
}

// Has to run after the main pass, when the pen is at the end of the text. The line pitch is
// unscaled, so it is added after the division: with penY 40, scale 2 and line pitch 24 the bottom
// is 20 + 24 = 44.
void growAfter(TextExtent& e, const Layout& l) {
    const MessageWindow& w = *l.window;
    const int32_t x = w.penX / l.scale;
    const int32_t bottom = wrapAdd(w.penY / l.scale, w.linePitch);
    e.right = std::max(e.right, x);
    e.bottom = std::max(e.bottom, bottom);
    if (bottom > e.lastLineBottom) {
        e.lastLineBottom = bottom;
        e.lastLineRight = x;
    } else if (bottom == e.lastLineBottom) {
        e.lastLineRight = std::max(e.lastLineRight, x);
    }
}

// Icons have no text of their own and are left out. Called once per string, outside the shadow
// loop, so the shadow copies do not repeat the text in the log.
void logText(const std::vector<Glyph>& glyphs) {
    std::u16string text;
    for (const Glyph& g : glyphs)
        if (g.icon < 0) text += g.text;
    MSGlogAppend(gTextServices.CurrentMsgWindow, HOSTutf16ToUtf8(text));
}

void drawGlyphs(Layout& l, const std::vector<Glyph>& glyphs) {
    // With no glyphs the extents stay as they are; otherwise an empty string would stretch them to
    // the pen.
    if (glyphs.empty()) return;
    MessageWindow& w = *l.window;
    if (l.shadowPass) {
        // drawPass moves the pen for each shadow copy, so the start is saved here; without it the
        // copies would trail along the line.
        const int32_t column = w.column, line = w.line, penX = w.penX, penY = w.penY;
        // Entries past the table's end are never read.
        const int32_t first = std::max(w.style.shadowFirst, 0);
        const int32_t last = std::min(w.style.shadowLast, ShadowOffsetCount - 1);
        // A negative shadowFirst starts the loop beyond last, so no shadow is drawn. Entries 0 to
        // 7 are the ring at distance 1, so a range of 0 to 7 draws eight copies.
        for (int32_t i = w.style.shadowFirst < 0 ? last + 1 : first; i <= last; ++i) {
            const ShadowOffset& o = ShadowOffsets[static_cast<size_t>(i)];
            const int32_t x = wrapAdd(wrapAdd(l.sourceX, w.penX), wrapMul(o.dx, l.scale));
            const int32_t y = wrapAdd(wrapAdd(l.sourceY, w.penY), wrapMul(o.dy, l.scale));
            const bool drawn = drawPass(l, glyphs, x, y, true, true);
            w.column = column;
            w.line = line;
            w.penX = penX;
            w.penY = penY;
            // The pen is already back at its start here, so an abandoned shadow leaves the
            // window's position, log and extents unchanged.
            if (!drawn) return;
        }
    }
    growBefore(gGlyphs.MsgExtentRect, l);
    growBefore(gGlyphs.TextRect, l);
    logText(glyphs);
    // After a shadow pass the boxes are left out, since the shadow copies have filled them already
    // and filling them again would paint over the shadow.
    drawPass(l, glyphs, wrapAdd(l.sourceX, w.penX), wrapAdd(l.sourceY, w.penY), false, !l.shadowPass);
    growAfter(gGlyphs.MsgExtentRect, l);
    growAfter(gGlyphs.TextRect, l);
}

// The ranges are tested before the table is read, so callers can pass -1 for an icon or a font
// index. The table's order is size before slot, unlike the parameters.
bool iconExists(int32_t icon, int32_t slot, int32_t size) {
    if (icon < 0 || icon >= IconCount || slot < 0 || slot >= 16 || size < 0 || size >= 32) return false;
    return gGlyphs.IconCellIndex[static_cast<size_t>(icon)][static_cast<size_t>(size)][static_cast<size_t>(slot)] >= 0;
}

}  // namespace

// In the zeroed start state IconCellIndex holds cell 0 rather than -1, but the icon codes are
// empty and TEXTiconFind does not match an empty code. TEXTiconSheetSet writes the -1 entries.
GlyphState gGlyphs{};
// Built from a constant expression, so the table is ready before any dynamic initialiser runs.
const std::array<ShadowOffset, ShadowOffsetCount> ShadowOffsets = makeShadowOffsets();

void TEXTdrawString(const char* text) {
    Layout l;
    // prepare has to come before the cutting, because the icon lookup needs the font pair it puts
    // in the layout.
    if (!text || !prepare(l)) return;
    const MessageWindow& w = *l.window;
    const size_t markLength = HOSTfieldText(w.emphasisMark.data(), w.emphasisMark.size()).size();
    l.emphasis = markLength > 0;
    if (l.emphasis) l.mark = cp932Glyph(w.emphasisMark.data(), markLength);
    drawGlyphs(l, cutCp932(text, l));
}

void TEXTdrawStringW(const char16_t* text) {
    Layout l;
    if (!text || !prepare(l)) return;
    const MessageWindow& w = *l.window;
    // The mark is one wide character and its terminator in the same four bytes.
    char16_t mark = 0;
    // Copied bytewise because the field is a char array, which need not be aligned for a char16_t.
    std::memcpy(&mark, w.emphasisMark.data(), sizeof mark);
    l.emphasis = mark != 0;
    if (l.emphasis) l.mark.assign(1, mark);
    drawGlyphs(l, cutUtf16(text, l));
}

int32_t TEXTiconFind(const char* code, int32_t slot, int32_t size) {
    if (!code || code[0] == '\0') return -1;
    for (int32_t icon = 0; icon < IconCount; ++icon) {
        const char first = gGlyphs.IconGlyph[static_cast<size_t>(icon)].code[0];
        // Several icons may share a first byte. One that lacks a cell for this font is passed
        // over, and the search goes on to the next.
        if (first != '\0' && first == code[0] && iconExists(icon, slot, size)) return icon;
    }
    return -1;
}

int32_t TEXTiconFindW(const char16_t* text, int32_t slot, int32_t size) {
    if (!text) return -1;
    size_t units = 0;
    while (units < 3 && text[units]) ++units;
    const std::string ansi = HOSTutf16ToCp932(std::u16string_view(text, units));
    char code[4] = {};
    // Three wide characters can become six CP932 bytes, while code has room for three and a
    // terminator. The array starts zeroed, so the terminator is there after any cut.
    std::memcpy(code, ansi.data(), HOSTsafeCut(ansi, 3));
    return TEXTiconFind(code, slot, size);
}

void TEXTdrawIcon(int32_t surface, int32_t x, int32_t y, int32_t icon, int32_t slot, int32_t size, int32_t doubled,
                  int32_t shadow, uint32_t colour) {
    if (surface < 0 || surface >= PrimarySurface || !iconExists(icon, slot, size)) return;
    const Surface* s = DXGLgetSurf(surface);
    const int32_t cell =
        gGlyphs.IconCellIndex[static_cast<size_t>(icon)][static_cast<size_t>(size)][static_cast<size_t>(slot)];
    // iconExists checks only that the cell number is not negative, so the upper bound is tested
    // here before IconCells is indexed.
    if (!s || cell >= IconCellCount) return;
    TEXTiconSheetEnsure();
    const IconCell& c = gGlyphs.IconCells[static_cast<size_t>(cell)][doubled ? 1 : 0][shadow ? 1 : 0];
    const uint32_t keeps = gGlyphs.IconGlyph[static_cast<size_t>(icon)].flags & (shadow ? IconKeepsShadowColours : IconKeepsColours);
    // The main context's record is set aside while its id serves the icon, and
    // comes back untouched.
    Sprite* mainContext = SPRsetAside(MainContextId);
    if (Sprite* t = SPRalloc(MainContextId)) {
        t->target = surface;
        if (const Surface* d = DXGLgetSurf(surface)) SPRsetClip(MainContextId, Rect{0, 0, d->width, d->height});
        t->source = gGlyphs.IconSheetSurface;
        t->srcX = c.x;
        t->srcY = c.y;
        t->srcW = c.w;
        t->srcH = c.h;
        t->originX = c.originX;
        t->originY = c.originY;
        t->x = x;
        t->y = y;
        t->colourKey = IconSheetKey;
        t->visible = 1;
        if (!keeps) {
            // The mask drops the top byte of the colour, leaving 0x00RRGGBB. Icons that keep their
            // colours skip this and show the sheet's own pixels.
            t->toneLevel = 0;
            t->toneColour = colour & 0x00FFFFFFu;
        }
        CMPdrawSprite(surface, MainContextId, nullptr);
    }
    // Runs even when SPRalloc gave no sprite; otherwise the main context's record would stay set
    // aside.
    SPRputBack(MainContextId, mainContext);
}

void TEXTiconSheetEnsure() {
    const int32_t id = gGlyphs.IconSheetSurface;
    // An id of 0 means there is no sheet. A surface that already exists is taken as loaded,
    // whatever picture it holds.
    if (id <= 0 || DXGLisSurf(id)) return;
    DXGLloadSurf(static_cast<uint32_t>(id), gGlyphs.IconSheetFile.data(), 0);
}

void TEXTiconSheetRelease() {
    const int32_t id = gGlyphs.IconSheetSurface;
    // The id and file name are kept, so the next TEXTiconSheetEnsure loads the sheet again.
    if (id > 0 && DXGLgetSurf(id)) DXGLreleaseSurf(id);
}

void TEXTiconSheetSet(int32_t surface, const char* file) {
    if (surface < 0 || surface >= SurfaceCount) return;
    gGlyphs.IconSheetSurface = surface;
    HOSTcopyField(gGlyphs.IconSheetFile.data(), gGlyphs.IconSheetFile.size(), file ? file : "");
    // The old surface must go before the load, since TEXTiconSheetEnsure leaves an existing
    // surface alone and the old picture would stay.
    if (DXGLgetSurf(surface)) DXGLreleaseSurf(surface);
    TEXTiconSheetEnsure();
    for (auto& cell : gGlyphs.IconCells)
        for (auto& pass : cell) pass.fill(IconCell{});
    gGlyphs.IconGlyph.fill(IconGlyphRecord{});
    for (auto& icon : gGlyphs.IconCellIndex)
        for (auto& size : icon) size.fill(-1);
}

// Clears the sheet's id without releasing its surface. TEXTiconSheetRelease has to run first if
// the surface should go too, because afterwards it no longer knows the id.
void TEXTglyphsReset() { gGlyphs = {}; }
