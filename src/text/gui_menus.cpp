// The menu step with no menu defined.
#include "text/gui_menus.h"

#include "platform/window/input.h"
#include "text/shared/text_services.h"

void GUIupdate() {
    if (gTextServices.MenuGlideSwitch == 0) {
        gInput.KeyMouseMode &= ~0x80000000u;
    } else {
        gInput.KeyMouseMode |= 0x80000000u;
    }
    INPcopyForScripts();
}
