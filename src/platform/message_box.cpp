// Message boxes captioned with the product title.
#include "platform/message_box.h"

#include "host/window.h"

MessageBoxState gMessageBox;

BoxAnswer WNDmessageBox(const char* text, BoxButtons buttons, BoxIcon icon, int defaultButton) {
    const BoxAnswer answer = HOSTmessageBox(text ? text : "", ProductTitle, buttons, icon, defaultButton);
    // The focus comes back to the window later; its loss meanwhile was ours.
    if (HOSTwindowState().exists && !HOSTwindowState().focused) gMessageBox.MessageBoxTookFocus = 1;
    return answer;
}

void WNDmessageBoxReset() { gMessageBox = {}; }
