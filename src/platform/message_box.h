// The engine's message boxes: captioned with the product title, used for
// script errors, the quit confirmation and the scripts' own boxes.
#pragma once

#include "host/message_box.h"

inline constexpr const char* ProductTitle = "Velmora";

// Shows CP932 text in a box captioned with the product title.
BoxAnswer WNDmessageBox(const char* text, BoxButtons buttons = BoxButtons::Ok);
