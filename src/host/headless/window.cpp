// The headless backend's window: only its state.
#include "host/headless/headless_services.h"

HostWindowState& headlessWindow() {
    static HostWindowState state;
    return state;
}
