// Shared set-up of the text tests: a fresh engine with the fake host fonts
// and a small face list and the kernel table for the icon draws, and helpers
// that make a window with its display object and surface, give it a font, and
// read the fake's drawing log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/compositor.h"
#include "display/effect_params.h"
#include "display/kernel_table.h"
#include "display/compositor_support.h"
#include "display/display_script_fixture.h"
#include "host/fonts.h"
#include "host/text.h"
#include "platform/window/input.h"
#include "script/shared/play_mode.h"
#include "text/fonts.h"
#include "text/glyphs.h"
#include "text/message_windows.h"
#include "text/shared/text_services.h"
#include "text/text_colours.h"

namespace texttest {

constexpr int kWindowSprite = 30;
constexpr int kWindowSurface = 20;
constexpr uint32_t kPaper = 0x00F0E8D8u;

// The faces the fake lists: usable ones and ones the filter leaves out.
inline std::vector<HostFaceInfo> fakeFaces() {
    const auto face = [](const char* utf8, uint32_t type, uint8_t charset, uint8_t pitch) {
        return HostFaceInfo{HOSTutf8ToCp932(utf8), type, charset, pitch};
    };
    return {
        face("Alpha Gothic", HostFontTrueType, HostCharsetShiftJis, HostPitchFixed),
        face("@Alpha Gothic", HostFontTrueType, HostCharsetShiftJis, HostPitchFixed),
        face("Beta Gothic Bold", HostFontTrueType, HostCharsetShiftJis, HostPitchFixed),
        face("Gamma PGothic", HostFontTrueType, HostCharsetShiftJis, HostPitchVariable),
        face("Delta Mincho", HostFontTrueType, HostCharsetShiftJis, HostPitchFixed),
        face("Epsilon Bitmap Mincho", 0, HostCharsetShiftJis, HostPitchFixed),
        face("Zeta Latin Mincho", HostFontTrueType, 0, HostPitchFixed),
    };
}

// The fake's draw calls, in order.
inline std::vector<HostFontCall> draws() {
    std::vector<HostFontCall> out;
    for (const HostFontCall& c : HOSTfontCalls())
        if (c.kind == HostFontCall::Kind::Draw) out.push_back(c);
    return out;
}

class TextTest : public DisplayScriptTest {
protected:
    void SetUp() override {
        HostFakeFonts fake;
        fake.faces = fakeFaces();
        HOSTfontUseFake(fake);
        BLTinitTable();
        DisplayScriptTest::SetUp();
    }
    void TearDown() override {
        DisplayScriptTest::TearDown();
        HOSTfontUseReal();
    }

    // Compiles `source` under a name of its own (loaded scripts stay cached
    // by name), runs it as the main script for `frames` frames and leaves it
    // waiting at its end.
    void run(const std::string& source, int frames = 1) {
        // The name built by appending: GCC 12 at -O3 takes "s" + a temporary
        // for an overlapping copy (a false -Wrestrict).
        std::string name = "s";
        name += std::to_string(++scriptCount_);
        startMain(compile(":start\n" + source + "\n:idle_end\nWait 1000\nJump \"idle_end\"\n"), name);
        for (int i = 0; i < frames; ++i) ASSERT_EQ(VMframe(), 0) << "frame " << i;
    }

    // Slot 0 matches "Gothic"; size 0 is height x width; font index `index`
    // names (0, 0); the fonts are built.
    void buildFont(int32_t height, int32_t width, int32_t index = 0) {
        gFonts.FontSlotEnabled[0] = 1;
        copyName(gFonts.FontSlotNames[0][0], "Gothic");
        gFonts.FontSizeRecords[0] = FontSizeRecord{height, width, {400}};
        gFonts.FontPairTable[static_cast<size_t>(index)] = FontPair{0, 0};
        FONTsetup();
        HOSTfontClearCalls();
    }

    static void copyName(std::array<char, FontNameSize>& entry, const char* utf8) {
        HOSTcopyField(entry.data(), entry.size(), HOSTutf8ToCp932(utf8));
    }

    // Window record `index` for the display object kWindowSprite showing
    // surface kWindowSurface (w x h, kind), current for drawing.
    MessageWindow& makeWindow(int32_t w = 200, int32_t h = 60, uint32_t kind = SurfDib, int32_t index = 0) {
        EXPECT_EQ(DXGLcreateSurf(kWindowSurface, w, h, kind), 1);
        DXGLfillRect(kWindowSurface, nullptr, kPaper);
        Sprite* s = SPRalloc(kWindowSprite);
        s->source = kWindowSurface;
        s->srcW = w;
        s->srcH = h;
        s->visible = 1;
        MessageWindow& window = gTextServices.MessageWindows[static_cast<size_t>(index)];
        window = MessageWindow{};
        window.id = kWindowSprite;
        window.font = 0;
        window.pitch = 20;
        window.linePitch = 24;
        window.style = TextStyle{1, -1, 2, -1, -1, 0, 0};
        gTextServices.CurrentMsgWindow = index;
        gTextServices.CurrentMsgWindowSprite = kWindowSprite;
        return window;
    }

    static uint32_t pixel(int n, int32_t x, int32_t y) { return ct::pixelAt(n, x, y); }

    static std::string cp932(const char* utf8) { return HOSTutf8ToCp932(utf8); }

private:
    int scriptCount_ = 0;
};

}  // namespace texttest
