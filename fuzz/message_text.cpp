// Fuzz target: outside bytes as message text. The first bytes choose the
// window's pitch, shadow range, flags and emphasis mark; the rest is the text,
// printed glyph by glyph by MsgOut from the last register cells (so it may run
// into the end of the register file without a terminator), then drawn whole
// as Shift-JIS and as UTF-16 on the fake fonts, with an icon defined.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "display/compositor.h"
#include "display/kernel_table.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "host/fonts.h"
#include "script/shared/registers.h"
#include "script/vm.h"
#include "text/fonts.h"
#include "text/glyphs.h"
#include "text/message_windows.h"

namespace {

constexpr int kObject = 30, kSurface = 20, kSheet = 5;
constexpr size_t kSettings = 8;

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    HostFakeFonts fake;
    fake.faces = {{"Gothic", HostFontTrueType, HostCharsetShiftJis, HostPitchFixed}};
    HOSTfontUseFake(fake);
    BLTinitTable();
    LAYresetFrame();
    gFonts.FontSlotEnabled[0] = 1;
    std::memcpy(gFonts.FontSlotNames[0][0].data(), "Gothic", 7);
    gFonts.FontSizeRecords[0] = FontSizeRecord{12, 6, {400}};
    FONTsetup();
    DXGLcreateSurf(kSheet, 16, 16, SurfHeap);
    SPRalloc(MainContextId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    if (size < kSettings) return 0;
    DXGLcreateSurf(kSurface, 64, 32, data[0] & 1 ? SurfHeap : SurfDib);
    Sprite* object = SPRalloc(kObject);
    object->source = kSurface;
    object->effectMode = data[0] & 2 ? 18 : 0;
    gTextServices.MessageWindows.fill(MessageWindow{});
    MessageWindow& w = gTextServices.MessageWindows[0];
    w.id = kObject;
    w.flags = data[0] >> 7;
    w.pitch = static_cast<int8_t>(data[1]);
    w.linePitch = static_cast<int8_t>(data[2]);
    w.style = TextStyle{data[3], static_cast<int8_t>(data[4]), 2, -1, -1, static_cast<int8_t>(data[5]), data[6]};
    w.rubyPitch = w.rubyLinePitch = static_cast<int8_t>(data[7]);
    w.emphasisMark = {static_cast<char>(data[7] & 0x40 ? '*' : 0), 0, 0, 0};
    w.penX = static_cast<int8_t>(data[2]);
    gGlyphs.IconSheetSurface = kSheet;
    gGlyphs.IconGlyph[0] = IconGlyphRecord{{'a', 0, 0, 0}, 0, static_cast<int8_t>(data[6])};
    gGlyphs.IconCellIndex[0][0][0] = data[5] * 2;  // past the cell table at times
    gGlyphs.IconCells[data[5]][0][0] = IconCell{0, 0, 8, 8, static_cast<int8_t>(data[3]), 0};

    // MsgOut from the last cells of the registers.
    const size_t textSize = std::min<size_t>(size - kSettings, 64);
    const int32_t cell = RegisterCount - static_cast<int32_t>((textSize + 3) / 4);
    std::memset(&gRegisters.Register[static_cast<size_t>(cell)], 0, (textSize + 3) / 4 * 4);
    std::memcpy(&gRegisters.Register[static_cast<size_t>(cell)], data + kSettings, textSize);
    gVm.RunningThread = MainContextId;
    gVm.RunningSprite = SPRget(MainContextId);
    gVm.RunningSprite->windowIndex = 0;
    gVm.RunningSprite->textPos = 0;
    const VmEntry operand{0, 0, KindInt, static_cast<uint32_t>(cell)};
    for (int i = 0; i < 200; ++i) {
        gVm.VmStatus = 0;
        MSGout(&operand);
        if (!(gVm.VmStatus & StatusRerun) || gVm.RunningSprite->textPos == 0) break;
    }

    // The whole text at once, in both encodings.
    gTextServices.CurrentMsgWindow = 0;
    std::vector<char> text(data + kSettings, data + size);
    text.push_back('\0');
    TEXTdrawString(text.data());
    std::vector<char16_t> wide((size - kSettings) / 2 + 1, 0);
    std::memcpy(wide.data(), data + kSettings, (size - kSettings) / 2 * 2);
    TEXTdrawStringW(wide.data());
    MSGlogClear(0);
    HOSTfontClearCalls();
    return 0;
}
