// The text subsystem's tables that the layers below it reach: the 32 message
// windows, the hide lists and cursor-hide word, the face and choice-menu
// tables, the message key masks and settings, the scripts' input copies and
// the text layer's settings words.
// Records that the page snapshot stores have their byte sizes fixed here.
#pragma once

#include <array>
#include <cstdint>

// A message window: 149 words (596 bytes). The base reads the fields named
// below; the snapshot copies the whole record, word by word, in index order.
constexpr int MessageWindowWords = 149;
constexpr int MessageWindowCount = 32;
enum MessageWindowField : int {
    MwId = 0,              // the sprite the window draws on
    MwFlags = 1,           // bit 31: exempt from hiding
    MwPenX = 2,
    MwPenY = 3,
    MwWaiting = 4,
    MwClickWaitStarted = 5,
    MwIconX = 6,
    MwIconY = 7,
    MwIconKind = 8,        // the icon uses CursorShape[1 + kind]
    MwIconFlag = 9,        // non-zero: the window shows the animated wait icon
    MwIconFlagsXY = 10,    // byte 0 the x-flags, byte 1 the y-flags
    MwIconOffsetX = 11,
    MwIconOffsetY = 12,
};
struct MessageWindow {
    std::array<int32_t, MessageWindowWords> words;
};
static_assert(sizeof(MessageWindow) == 596, "a message window is stored as 596 bytes");
extern std::array<MessageWindow, MessageWindowCount> MessageWindows;
constexpr int MessageWindowsBytes = MessageWindowCount * 596;
static_assert(MessageWindowsBytes == 19072);

extern int32_t CurrentMsgWindow;
extern int32_t CurrentMsgWindowSprite;

// Hide lists and the cursor-hide word: stored in this order, 276 bytes.
struct MsgHideEntry {
    int32_t spriteId;
    int32_t mode;
};
extern std::array<MsgHideEntry, 32> MsgHideList;
extern int32_t MsgHideListCount;
extern std::array<int32_t, 2> MsgHideRequests;  // hide request, show request
extern int32_t MsgHideState;
extern uint32_t CursorHide;
// CursorHide parts: byte 0 hides the mouse cursor, byte 1 the wait icon; while
// any bit of byte 2 is set the skip and auto keys are ignored and page ends wait.
constexpr uint32_t CursorHideMouse = 0xFF;
constexpr uint32_t CursorHideWaitIcon = 0xFF00;
constexpr uint32_t CursorHideKeysBlocked = 0xFF0000;
constexpr int MsgHideBlockBytes = 32 * 8 + 4 + 2 * 4 + 4 + 4;
static_assert(MsgHideBlockBytes == 276);

extern int32_t TextScaleMode;
extern int32_t SavedTextScaleMode;

// Two records of six words (48 bytes).
extern std::array<std::array<int32_t, 6>, 2> FaceConvTable;
static_assert(sizeof(FaceConvTable) == 48);

// Choice-menu set A of the Menu commands.
struct ChoiceMenuSet {
    std::array<int32_t, 32> objectIds;
    std::array<int32_t, 32> enables;     // 0 = item undefined
    std::array<int32_t, 32> companions;  // MenuCSet uses the first 16
    int32_t companionCount;
    std::array<uint32_t, 32> flags;
    std::array<int32_t, 4> cancelRect;   // left, top, right, bottom
};
constexpr int ChoiceMenuSetBytes = 32 * 4 * 4 + 4 + 4 * 4;
static_assert(sizeof(ChoiceMenuSet) == ChoiceMenuSetBytes);
extern ChoiceMenuSet ChoiceMenuSetA;

extern uint32_t MsgNoWaitAll;
extern std::array<uint32_t, 6> MessageKeyMasks;  // 0xA010, 0xA010, 0x8000, 0xA03F, 0x2000, 0xA03F
extern uint32_t MessageKeyState;                 // 0xCF
// MessageKeyMasks entries with a use in the base.
constexpr int MsgKeyMaskAdvance = 1;     // ends a page wait
constexpr int MsgKeyMaskSkipToggle = 2;  // the skip toggle key
constexpr int MsgKeyMaskSkipHeld = 3;    // skip while held
constexpr int MsgKeyMaskAutoToggle = 4;  // the auto toggle key
constexpr int MsgKeyMaskAutoHeld = 5;    // auto while held; also stops auto
// MessageKeyState bits.
constexpr uint32_t MsgKeyClickEndsWait = 0x2;  // a click may end a page wait
constexpr uint32_t MsgKeySkipToggle = 0x4;     // the skip toggle key is enabled
constexpr uint32_t MsgKeySkipHeld = 0x8;       // key-held skip is enabled
constexpr uint32_t MsgKeyAutoToggle = 0x40;    // the auto toggle key is enabled
constexpr uint32_t MsgKeyAutoHeld = 0x80;      // key-held auto is enabled and the auto key stops auto

extern int32_t TextSmoothOff;       // 1 when global value 32 is 0 at start
extern int32_t GlobalValue31Copy;   // global value 31 as the text renderers read it

constexpr int FontSlotCount = 16;
constexpr int FontSizeCount = 32;
extern std::array<std::array<int32_t, FontSizeCount>, FontSlotCount> FontFaceMatch;     // -1 none
extern std::array<std::array<int32_t, FontSizeCount>, FontSlotCount> FontFallbackUsed;  // -1 preferred
extern std::array<std::array<int32_t, 16>, FontSlotCount> FontFallbackLists;
extern int32_t LatchedFontType;

// The scripts' copies of the live input.
constexpr int InputArrayBytes = 352;
struct ScriptInput {
    std::array<uint8_t, InputArrayBytes> current;
    std::array<uint8_t, InputArrayBytes> pressed;
    std::array<uint8_t, InputArrayBytes> released;
    std::array<uint32_t, 4> mouseButtons;
    std::array<uint32_t, 5> buttonMasks;
};
extern ScriptInput ScriptInputCopy;
extern int32_t InputInjection;      // non-zero: the copies are not taken from the live input
extern int32_t MenuGlideSwitch;     // first value of MenuCtrl 0x2000: the cursor glide

extern uint32_t VoiceWaitFlags;
extern std::array<int32_t, 4> VoiceWaitChannels;
extern std::array<std::array<int32_t, 4>, 2> TextRect;
extern std::array<int32_t, 4> CurrentVoiceRecord;
extern int32_t VoicePresent;
extern int32_t ReadState;
extern std::array<int32_t, 2> AutoWaitSetting;  // ms: unread page, read page
extern int32_t FacePlateState;
extern int32_t TextOffsetXY;
extern int32_t TextDrawOffset;
extern int32_t PageModeNibble;

// Every table back to its start values (between in-process runs).
void TXTresetServices();
