// The engine's message boxes: captioned with the product title, used for
// script errors, the quit confirmation and the scripts' own boxes.
#pragma once

#include "host/message_box.h"

inline constexpr const char* ProductTitle = "Velmora";

struct MessageBoxState {
    // 1 while a box of ours may have taken the focus from the main window: set
    // when one is shown and the window lost the focus to it, cleared by the
    // window when it is active again (a box is not another program).
    int32_t MessageBoxTookFocus = 0;
    bool operator==(const MessageBoxState&) const = default;
};
extern MessageBoxState gMessageBox;

// The message boxes' word back to its start (between in-process runs).
void WNDmessageBoxReset();

// Shows CP932 text in a box captioned with the product title.
BoxAnswer WNDmessageBox(const char* text, BoxButtons buttons = BoxButtons::Ok, BoxIcon icon = BoxIcon::None,
                        int defaultButton = 0);
