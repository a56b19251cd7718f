// The text subsystem's tables that the layers below it reach: the 32 message
// windows, the hide lists and cursor-hide word, the face and choice-menu
// tables, the message key masks and settings, the scripts' input copies and
// the text layer's settings words.
// Records that the page snapshot stores have their byte sizes fixed here.
#pragma once

#include <array>
#include <cstddef>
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
    bool operator==(const MessageWindow&) const = default;
};
static_assert(sizeof(MessageWindow) == 596, "a message window is stored as 596 bytes");
constexpr int MessageWindowsBytes = MessageWindowCount * 596;
static_assert(MessageWindowsBytes == 19072);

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

constexpr int FontSlotCount = 16;
constexpr int FontSizeCount = 32;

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

// A font table of the given shape with every entry -1 (none).
template <std::size_t Rows, std::size_t Columns>
constexpr std::array<std::array<int32_t, Columns>, Rows> noFonts() {
    std::array<std::array<int32_t, Columns>, Rows> table{};
    for (auto& row : table) row.fill(-1);
    return table;
}

// The tables and words; the member initialisers are the start values.
struct TextServicesState {
    std::array<MessageWindow, MessageWindowCount> MessageWindows{};
    int32_t CurrentMsgWindow = 0;
    int32_t CurrentMsgWindowSprite = 0;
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
    using FontTable = std::array<std::array<int32_t, FontSizeCount>, FontSlotCount>;
    FontTable FontFaceMatch = noFonts<FontSlotCount, FontSizeCount>();     // -1 none
    FontTable FontFallbackUsed = noFonts<FontSlotCount, FontSizeCount>();  // -1 preferred
    std::array<std::array<int32_t, 16>, FontSlotCount> FontFallbackLists{};
    int32_t LatchedFontType = 0;
    // The scripts' copies of the live input.
    ScriptInput ScriptInputCopy{};
    int32_t InputInjection = 0;   // non-zero: the copies are not taken from the live input
    int32_t MenuGlideSwitch = 0;  // first value of MenuCtrl 0x2000: the cursor glide
    uint32_t VoiceWaitFlags = 0;
    std::array<int32_t, 4> VoiceWaitChannels{};
    std::array<std::array<int32_t, 4>, 2> TextRect{};
    std::array<int32_t, 4> CurrentVoiceRecord{};
    int32_t VoicePresent = 0;
    int32_t ReadState = 0;
    std::array<int32_t, 2> AutoWaitSetting{};  // ms: unread page, read page
    int32_t FacePlateState = 0;
    int32_t TextOffsetXY = 0;
    int32_t TextDrawOffset = 0;
    int32_t PageModeNibble = 0;
    bool operator==(const TextServicesState&) const = default;
};
static_assert(sizeof(TextServicesState::FaceConvTable) == 48);
extern TextServicesState gTextServices;

// Every table back to its start values (between in-process runs).
void TXTresetServices();
