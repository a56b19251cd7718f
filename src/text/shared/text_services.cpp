// The text subsystem's shared tables and their start values.
#include "text/shared/text_services.h"

std::array<MessageWindow, MessageWindowCount> MessageWindows;
int32_t CurrentMsgWindow;
int32_t CurrentMsgWindowSprite;
std::array<MsgHideEntry, 32> MsgHideList;
int32_t MsgHideListCount;
std::array<int32_t, 2> MsgHideRequests;
int32_t MsgHideState;
uint32_t CursorHide;
int32_t TextScaleMode;
int32_t SavedTextScaleMode;
std::array<std::array<int32_t, 6>, 2> FaceConvTable;
ChoiceMenuSet ChoiceMenuSetA;
uint32_t MsgNoWaitAll;
std::array<uint32_t, 6> MessageKeyMasks;
uint32_t MessageKeyState;
int32_t TextSmoothOff;
int32_t GlobalValue31Copy;
std::array<std::array<int32_t, FontSizeCount>, FontSlotCount> FontFaceMatch;
std::array<std::array<int32_t, FontSizeCount>, FontSlotCount> FontFallbackUsed;
std::array<std::array<int32_t, 16>, FontSlotCount> FontFallbackLists;
int32_t LatchedFontType;
ScriptInput ScriptInputCopy;
int32_t InputInjection;
int32_t MenuGlideSwitch;
uint32_t VoiceWaitFlags;
std::array<int32_t, 4> VoiceWaitChannels;
std::array<std::array<int32_t, 4>, 2> TextRect;
std::array<int32_t, 4> CurrentVoiceRecord;
int32_t VoicePresent;
int32_t ReadState;
std::array<int32_t, 2> AutoWaitSetting;
int32_t FacePlateState;
int32_t TextOffsetXY;
int32_t TextDrawOffset;
int32_t PageModeNibble;

void TXTresetServices() {
    MessageWindows = {};
    CurrentMsgWindow = CurrentMsgWindowSprite = 0;
    MsgHideList = {};
    MsgHideListCount = 0;
    MsgHideRequests = {};
    MsgHideState = 0;
    CursorHide = 0;
    TextScaleMode = SavedTextScaleMode = 0;
    FaceConvTable = {};
    ChoiceMenuSetA = {};
    MsgNoWaitAll = 0;
    MessageKeyMasks = {0xA010, 0xA010, 0x8000, 0xA03F, 0x2000, 0xA03F};
    MessageKeyState = 0xCF;
    TextSmoothOff = GlobalValue31Copy = 0;
    for (auto& slot : FontFaceMatch) slot.fill(-1);
    for (auto& slot : FontFallbackUsed) slot.fill(-1);
    FontFallbackLists = {};
    LatchedFontType = 0;
    ScriptInputCopy = {};
    InputInjection = MenuGlideSwitch = 0;
    VoiceWaitFlags = 0;
    VoiceWaitChannels = {};
    TextRect = {};
    CurrentVoiceRecord = {};
    VoicePresent = ReadState = 0;
    AutoWaitSetting = {};
    FacePlateState = TextOffsetXY = TextDrawOffset = PageModeNibble = 0;
}

namespace {
const bool gInitialised = (TXTresetServices(), true);
}  // namespace
