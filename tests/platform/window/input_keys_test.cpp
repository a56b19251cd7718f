// The skip and auto keys turning into play modes, and the scan-code table
// that the SDL backend uses (the Japanese keys among them).
#include <SDL.h>

#include "host/sdl/sdl_services.h"
#include "platform/window/input_fixture.h"
#include "script/shared/play_mode.h"
#include "script/shared/registers.h"
#include "text/shared/text_services.h"

namespace {

constexpr int kE = 0x12;   // button 15: the skip toggle mask (2)
constexpr int kD = 0x20;   // button 13: the auto toggle and key-held auto masks (4, 5)

// A requested mode with its running bit and the request mark.
constexpr uint32_t SkipRunning = PlayModeSkipRequest | PlayModeSkipping | PlayModeRequestMark;
constexpr uint32_t AutoRunning = PlayModeAutoRequest | PlayModeAutoRunning | PlayModeRequestMark;

TEST_F(InputTest, SkipAndAutoKeysChangeThePlayMode) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t cursorHide;
        int key;
        bool tap;          // pressed in one frame, released in the next; else held
        uint32_t expected;
    };
    constexpr uint32_t SkipKey = PlayModeSkipToggleKey, AutoKey = PlayModeAutoToggleKey;
    constexpr uint32_t AutoUnmarked = PlayModeAutoRequest | PlayModeAutoRunning;
    const Case cases[] = {
        {"skip toggle", SkipKey, 0, kE, true, SkipKey | SkipRunning},
        {"skip toggle blocked while the menus hide", SkipKey, 0x10000, kE, true, SkipKey},
        {"skip toggle not offered", SkipKey | PlayModeSkipToggleKeyOff, 0, kE, true,
         SkipKey | PlayModeSkipToggleKeyOff},
        // A running mode carries the request mark, so holding the key does not
        // turn it into a key-held mode first.
        {"skip toggle ends auto", SkipKey | AutoRunning, 0, kE, true, SkipKey | SkipRunning},
        {"holding a key of mask 5 while auto runs unmarked makes it key-held", SkipKey | AutoUnmarked, 0, kE, false,
         SkipKey | PlayModeAutoKeyHeld | AutoUnmarked},
        {"auto toggle", AutoKey, 0, kD, true, AutoKey | AutoRunning},
        {"auto toggle while skipping only stops the skip", AutoKey | SkipRunning, 0, kD, true, AutoKey},
        {"key-held auto", AutoUnmarked, 0, kD, false, PlayModeAutoKeyHeld | AutoRunning},
    };
    for (const Case& c : cases) {
        restart();
        gPlayMode.PlayModeFlags = c.flags;
        gTextServices.CursorHide = c.cursorHide;
        keyDown(c.key);
        frame();
        if (c.tap) {
            keyUp(c.key);
            frame();
        }
        EXPECT_EQ(gPlayMode.PlayModeFlags & ~PlayModeRequestMark, c.expected & ~PlayModeRequestMark) << c.name;
    }
}

// The mark that a toggle sets in a frame stays for that frame, whatever the
// keys do: only a later frame that finds it and sees a key up clears it.
TEST_F(InputTest, ARequestMarkSetByThisFramesToggleStaysForTheFrame) {
    struct Case {
        const char* name;
        uint32_t flags;
        int key;
        uint32_t request;
    };
    const Case cases[] = {
        {"skip toggle", PlayModeSkipToggleKey, kE, PlayModeSkipRequest},
        {"auto toggle", PlayModeAutoToggleKey, kD, PlayModeAutoRequest},
    };
    for (const Case& c : cases) {
        SetUp();
        gTextServices.MessageKeyState = MsgKeySkipToggle | MsgKeyAutoToggle | MsgKeySkipHeld | MsgKeyAutoHeld;
        gPlayMode.PlayModeFlags = c.flags;
        keyDown(c.key);
        frame();
        keyUp(c.key);  // released: the toggle acts, and no key of masks 2 to 5 is down
        frame();
        EXPECT_EQ(gPlayMode.PlayModeFlags & (c.request | PlayModeRequestMark), c.request | PlayModeRequestMark) << c.name;
        frame();  // the next frame finds the mark with the keys up
        EXPECT_EQ(gPlayMode.PlayModeFlags & PlayModeRequestMark, 0u) << c.name;
        EXPECT_EQ(gPlayMode.PlayModeFlags & c.request, c.request) << c.name;
    }
}

TEST_F(InputTest, RequestMarkClearsOnceAnEnabledKeyIsUp) {
    gPlayMode.PlayModeFlags = SkipRunning;
    keyDown(kE);
    keyDown(kD);  // with E every mask 2 to 5 is met
    frame();
    frame();
    EXPECT_TRUE(gPlayMode.PlayModeFlags & PlayModeRequestMark);
    keyUp(kD);
    frame();
    EXPECT_FALSE(gPlayMode.PlayModeFlags & PlayModeRequestMark);
    EXPECT_FALSE(gPlayMode.PlayModeFlags & PlayModeSkipKeyHeld) << "the mark still stood when the key-held test ran";
    // Key-held skip (E is in mask 3) also waits for register 150 to be 0.
    REGset(RegHeldKeysOff, 1);
    frame();
    EXPECT_FALSE(gPlayMode.PlayModeFlags & PlayModeSkipKeyHeld);
    REGset(RegHeldKeysOff, 0);
    frame();
    EXPECT_TRUE(gPlayMode.PlayModeFlags & PlayModeSkipKeyHeld);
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
