// The skip and auto keys turning into play modes, and the scan-code table
// that the SDL backend uses (the Japanese keys among them).
#include <SDL.h>

#include "host/sdl/sdl_services.h"
#include "platform/window/input_fixture.h"
#include "script/shared/registers.h"
#include "text/shared/text_services.h"

namespace {

constexpr int kE = 0x12;   // button 15: the skip toggle mask (2)
constexpr int kD = 0x20;   // button 13: the auto toggle and key-held auto masks (4, 5)

TEST_F(InputTest, SkipAndAutoKeysChangeThePlayMode) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t cursorHide;
        int key;
        bool tap;          // pressed in one frame, released in the next; else held
        uint32_t expected;
    };
    const Case cases[] = {
        {"skip toggle", 0x1000000, 0, kE, true, 0x1000000 | 0x10000 | 0x100 | 0x10},
        {"skip toggle blocked while the menus hide", 0x1000000, 0x10000, kE, true, 0x1000000},
        {"skip toggle not offered", 0x1000000 | 0x10000000, 0, kE, true, 0x1000000 | 0x10000000},
        // A running mode carries the request mark, so holding the key does not
        // turn it into a key-held mode first.
        {"skip toggle ends auto", 0x1000000 | 0x20000 | 0x200 | 0x10, 0, kE, true, 0x1000000 | 0x10000 | 0x100 | 0x10},
        {"holding a key of mask 5 while auto runs unmarked makes it key-held", 0x1000000 | 0x20000 | 0x200, 0, kE,
         false, 0x1000000 | 0x200000 | 0x20000 | 0x200},
        {"auto toggle", 0x2000000, 0, kD, true, 0x2000000 | 0x20000 | 0x200 | 0x10},
        {"auto toggle while skipping only stops the skip", 0x2000000 | 0x10000 | 0x100 | 0x10, 0, kD, true, 0x2000000},
        {"key-held auto", 0x20000 | 0x200, 0, kD, false, 0x200000 | 0x20000 | 0x200 | 0x10},
    };
    for (const Case& c : cases) {
        SetUp();
        PlayModeFlags = c.flags;
        CursorHide = c.cursorHide;
        keyDown(c.key);
        frame();
        if (c.tap) {
            keyUp(c.key);
            frame();
        }
        EXPECT_EQ(PlayModeFlags & ~0x10u, c.expected & ~0x10u) << c.name;
    }
}

TEST_F(InputTest, RequestMarkClearsOnceAnEnabledKeyIsUp) {
    PlayModeFlags = 0x10000 | 0x100 | 0x10;
    keyDown(kE);
    keyDown(kD);  // with E every mask 2 to 5 is met
    frame();
    frame();
    EXPECT_TRUE(PlayModeFlags & 0x10);
    keyUp(kD);
    frame();
    EXPECT_FALSE(PlayModeFlags & 0x10);
    EXPECT_FALSE(PlayModeFlags & 0x100000) << "the mark still stood when the key-held test ran";
    // Key-held skip (E is in mask 3) also waits for register 150 to be 0.
    REGset(150, 1);
    frame();
    EXPECT_FALSE(PlayModeFlags & 0x100000);
    REGset(150, 0);
    frame();
    EXPECT_TRUE(PlayModeFlags & 0x100000);
}

TEST(ScanCodes, SdlKeysMapToPcScanCodes) {
    const std::pair<SDL_Scancode, int32_t> sample[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_LANG5, 0x94},          // Kanji (hankaku/zenkaku)
        {SDL_SCANCODE_INTERNATIONAL4, 0x79}, // Convert
        {SDL_SCANCODE_INTERNATIONAL5, 0x7B}, // NoConvert
        {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, // Yen
        {SDL_SCANCODE_INTERNATIONAL2, 0x70}, // Kana
        {SDL_SCANCODE_F13, 0},               // no PC code
    };
    for (const auto& [sdl, pc] : sample) EXPECT_EQ(sdlPcScanCode(sdl), pc) << SDL_GetScancodeName(sdl);
    EXPECT_EQ(sdlPcScanCode(-1), 0);
    EXPECT_EQ(sdlPcScanCode(SDL_NUM_SCANCODES), 0);
}

}  // namespace
