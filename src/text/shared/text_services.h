// The text subsystem's tables that the layers below it reach: the 32 message
// windows, the hide lists and cursor-hide word, the face and choice-menu
// tables, the message key masks and settings, the scripts' input copies and
// the text layer's settings words.
// Records that the page snapshot stores have their byte sizes fixed here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A text style: colours are colour numbers (0..255) in the active text palette.
struct TextStyle {
    int32_t colour;        // text colour
    int32_t background;    // background box colour; -1 transparent (no box)
    int32_t shadowColour;  // colour of the shadow pass
    int32_t spare1;        // kept and copied with the style; drawing does not read it
    int32_t spare2;
    int32_t shadowFirst;   // first ShadowOffsets entry of the shadow pass; < 0 none
    int32_t shadowLast;    // last entry, inclusive
    bool operator==(const TextStyle&) const = default;
};
static_assert(sizeof(TextStyle) == 7 * 4);

// A message window: the text state of one display object, 149 words (596
// bytes). The page snapshot stores the 32 records byte for byte, so word n of
// the record lies at byte 4 * (n - 1), as the asserts below pin. A record is
// free while its id is 0.
struct MessageWindow {
    int32_t id;                      // 1: the sprite the window draws into; 0 free
    int32_t defFont;                 // 2: default font index, unresolved
    int32_t defGlyphW, defGlyphH;    // 3-4: default glyph size overrides (> 0 replaces the preset)
    int32_t defPitch, defLinePitch;  // 5-6: default advance and line pitch overrides
    int32_t defRubyFont;             // 7
    int32_t defRubyGlyphW, defRubyGlyphH, defRubyPitch, defRubyLinePitch;  // 8-11
    int32_t tsetWord1, tsetWord2;    // 12-13: kept from TSet, read by nothing
    int32_t choiceLineHeight;        // 14
    TextStyle defStyle;              // 15-21
    TextStyle defRubyStyle;          // 22-28
    int32_t reserved1;               // 29
    int32_t glyphWait;               // 30: per-glyph wait in ms; <= 0 none
    uint32_t flags;                  // 31: MsgWindowShadowPass, MsgWindowNoHide
    int32_t font;                    // 32: current font index, resolved
    int32_t glyphW, glyphH;          // 33-34
    int32_t pitch;                   // 35: advance of a full-width glyph; half width (pitch + 1) / 2
    int32_t linePitch;               // 36
    TextStyle style;                 // 37-43
    int32_t reserved2[2];            // 44-45
    int32_t rubyFont;                // 46: ruby text and emphasis marks
    int32_t rubyGlyphW, rubyGlyphH, rubyPitch, rubyLinePitch;  // 47-50
    TextStyle rubyStyle;             // 51-57
    int32_t reserved3[2];            // 58-59
    int32_t originX, originY;        // 60-61: text origin inside the source rectangle
    int32_t lineStartColumn;         // 62
    int32_t lineStartX;              // 63: scaled
    int32_t column;                  // 64: half-width units on the current line
    int32_t line;                    // 65
    int32_t penX, penY;              // 66-67: scaled pixels from the source rectangle's corner
    int32_t reserved4;               // 68
    std::array<char, 4> emphasisMark;  // 69: a character and its NUL; empty = off
    int32_t reserved5;               // 70
    std::array<std::array<int32_t, 2>, 35> faceLayout;  // 71-140: per item, side 0 and side 1
    int32_t noWait;                  // 141
    int32_t waiting;                 // 142
    int32_t clickWaitStarted;        // 143: the software cursor draws this window's wait icon
    int32_t waitIconX, waitIconY;    // 144-145
    int32_t waitIconKind;            // 146: the icon uses CursorShape[1 + kind]
    uint8_t waitIconXFlags, waitIconYFlags;  // 147 with two reserved bytes
    uint8_t reserved6[2];
    int32_t waitIconOffsetX, waitIconOffsetY;  // 148-149
    bool operator==(const MessageWindow&) const = default;
};
constexpr int MessageWindowWords = 149;
constexpr int MessageWindowCount = 32;
constexpr uint32_t MsgWindowShadowPass = 0x1;       // flags: draw the shadow pass
constexpr uint32_t MsgWindowNoHide = 0x80000000u;   // flags: exempt from hiding
static_assert(sizeof(MessageWindow) == 4 * MessageWindowWords, "a message window is stored as 596 bytes");
static_assert(offsetof(MessageWindow, defStyle) == 4 * 14 && offsetof(MessageWindow, glyphWait) == 4 * 29 &&
              offsetof(MessageWindow, font) == 4 * 31 && offsetof(MessageWindow, style) == 4 * 36 &&
              offsetof(MessageWindow, rubyFont) == 4 * 45 && offsetof(MessageWindow, rubyStyle) == 4 * 50 &&
              offsetof(MessageWindow, originX) == 4 * 59 && offsetof(MessageWindow, penX) == 4 * 65 &&
              offsetof(MessageWindow, emphasisMark) == 4 * 68 && offsetof(MessageWindow, faceLayout) == 4 * 70 &&
              offsetof(MessageWindow, noWait) == 4 * 140 && offsetof(MessageWindow, clickWaitStarted) == 4 * 142 &&
              offsetof(MessageWindow, waitIconKind) == 4 * 145 && offsetof(MessageWindow, waitIconXFlags) == 4 * 146 &&
              offsetof(MessageWindow, waitIconOffsetY) == 4 * 148);
constexpr int MessageWindowsBytes = MessageWindowCount * 596;
static_assert(MessageWindowsBytes == 19072);

// No current message window (CurrentMsgWindow is an index into MessageWindows).
constexpr int32_t NoMsgWindow = -1;

// Hide lists and the cursor-hide word (MsgHideList to CursorHide below) are
// stored in this order, 276 bytes.
struct MsgHideEntry {
    int32_t spriteId;
    int32_t mode;
    bool operator==(const MsgHideEntry&) const = default;
};
// CursorHide parts: byte 0 hides the mouse cursor, byte 1 the wait icon; while
// any bit of byte 2 is set the skip and auto keys are ignored and page ends wait.
constexpr uint32_t CursorHideMouse = 0xFF;
constexpr uint32_t CursorHideWaitIcon = 0xFF00;
constexpr uint32_t CursorHideKeysBlocked = 0xFF0000;
constexpr int MsgHideBlockBytes = 32 * 8 + 4 + 2 * 4 + 4 + 4;
static_assert(MsgHideBlockBytes == 276);

// Choice-menu set A of the Menu commands.
struct ChoiceMenuSet {
    std::array<int32_t, 32> objectIds;
    std::array<int32_t, 32> enables;     // 0 = item undefined
    std::array<int32_t, 32> companions;  // MenuCSet uses the first 16
    int32_t companionCount;
    std::array<uint32_t, 32> flags;
    std::array<int32_t, 4> cancelRect;   // left, top, right, bottom
    bool operator==(const ChoiceMenuSet&) const = default;
};
constexpr int ChoiceMenuSetBytes = 32 * 4 * 4 + 4 + 4 * 4;
static_assert(sizeof(ChoiceMenuSet) == ChoiceMenuSetBytes);

// MessageKeyMasks entries with a use in the base.
constexpr int MsgKeyMaskFastForward = 0; // draws the rest of a message without glyph waits
constexpr int MsgKeyMaskAdvance = 1;     // ends a page wait
constexpr int MsgKeyMaskSkipToggle = 2;  // the skip toggle key
constexpr int MsgKeyMaskSkipHeld = 3;    // skip while held
constexpr int MsgKeyMaskAutoToggle = 4;  // the auto toggle key
constexpr int MsgKeyMaskAutoHeld = 5;    // auto while held; also stops auto
// MessageKeyState bits.
constexpr uint32_t MsgKeyFastForward = 0x1;    // the fast-forward keys are enabled
constexpr uint32_t MsgKeyClickEndsWait = 0x2;  // a click may end a page wait
constexpr uint32_t MsgKeySkipToggle = 0x4;     // the skip toggle key is enabled
constexpr uint32_t MsgKeySkipHeld = 0x8;       // key-held skip is enabled
constexpr uint32_t MsgKeyAutoToggle = 0x40;    // the auto toggle key is enabled
constexpr uint32_t MsgKeyAutoHeld = 0x80;      // key-held auto is enabled and the auto key stops auto

// The scripts' copies of the live input.
constexpr int InputArrayBytes = 352;
struct ScriptInput {
    std::array<uint8_t, InputArrayBytes> current;
    std::array<uint8_t, InputArrayBytes> pressed;
    std::array<uint8_t, InputArrayBytes> released;
    std::array<uint32_t, 4> mouseButtons;
    std::array<uint32_t, 5> buttonMasks;
    bool operator==(const ScriptInput&) const = default;
};

// The tables and words; the member initialisers are the start values.
struct TextServicesState {
    std::array<MessageWindow, MessageWindowCount> MessageWindows{};
    int32_t CurrentMsgWindow = NoMsgWindow;  // the window the running text command works on
    int32_t CurrentMsgWindowSprite = 0;      // that window's id, 0 none
    std::array<MsgHideEntry, 32> MsgHideList{};
    int32_t MsgHideListCount = 0;
    std::array<int32_t, 2> MsgHideRequests{};  // hide request, show request
    int32_t MsgHideState = 0;
    uint32_t CursorHide = 0;
    int32_t TextScaleMode = 0;
    int32_t SavedTextScaleMode = 0;
    std::array<std::array<int32_t, 6>, 2> FaceConvTable{};  // two records of six words (48 bytes)
    ChoiceMenuSet ChoiceMenuSetA{};
    uint32_t MsgNoWaitAll = 0;
    std::array<uint32_t, 6> MessageKeyMasks = {0xA010, 0xA010, 0x8000, 0xA03F, 0x2000, 0xA03F};
    uint32_t MessageKeyState = 0xCF;
    int32_t TextSmoothOff = 0;      // 1 when global value 32 is 0 at start
    int32_t GlobalValue31Copy = 0;  // global value 31 as the text renderers read it
    // The scripts' copies of the live input.
    ScriptInput ScriptInputCopy{};
    int32_t InputInjection = 0;   // non-zero: the copies are not taken from the live input
    int32_t MenuGlideSwitch = 0;  // first value of MenuCtrl 0x2000: the cursor glide
    uint32_t VoiceWaitFlags = 0;
    std::array<int32_t, 4> VoiceWaitChannels{};
    std::array<int32_t, 4> CurrentVoiceRecord{};
    int32_t VoicePresent = 0;
    int32_t ReadState = 0;
    std::array<int32_t, 2> AutoWaitSetting{};  // ms: unread page, read page
    int32_t FacePlateState = 0;
    int32_t PageModeNibble = 0;
    bool operator==(const TextServicesState&) const = default;
};
static_assert(sizeof(TextServicesState::FaceConvTable) == 48);
extern TextServicesState gTextServices;

// Every table back to its start values (between in-process runs).
void TXTresetServices();
