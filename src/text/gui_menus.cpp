// The menu step with no menu defined.
#include "text/gui_menus.h"

#include "platform/window/input.h"
#include "text/shared/text_services.h"

void GUIupdate() {
    if (MenuGlideSwitch == 0) {
        KeyMouseMode &= ~0x80000000u;
    } else {
        KeyMouseMode |= 0x80000000u;
    }
    INPcopyForScripts();
}
