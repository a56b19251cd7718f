// Message boxes captioned with the product title.
#include "platform/message_box.h"

BoxAnswer WNDmessageBox(const char* text, BoxButtons buttons) {
    return HOSTmessageBox(text ? text : "", ProductTitle, buttons);
}
