// The host event queues; the SDL backend fills them when they are polled.
#include "host/events.h"

#include <deque>

#include "host/backend.h"
#include "host/input.h"
#include "host/process.h"
#include "host/sdl/sdl_services.h"

namespace {
// The two queues; both empty at start.
struct HostEventState {
    std::deque<HostEvent> windowEvents;
    std::deque<HostEvent> inputEvents;
};
HostEventState gHostEvents;
}  // namespace

void HOSTpostEvent(const HostEvent& event) { gHostEvents.windowEvents.push_back(event); }

bool HOSTpeekEvent() {
    if (HOSTtakeTerminationSignal()) HOSTpostEvent({HostEventKind::Close});  // as the window is told to close
    if (HOSTbackend() == HostBackend::Sdl) sdlPumpEvents();
    return !gHostEvents.windowEvents.empty();
}

bool HOSTtakeEvent(HostEvent& event) {
    if (gHostEvents.windowEvents.empty()) return false;
    event = gHostEvents.windowEvents.front();
    gHostEvents.windowEvents.pop_front();
    return true;
}

void HOSTqueueInputEvent(const HostEvent& event) {
    HOSTinputApply(event);
    gHostEvents.inputEvents.push_back(event);
    if (gHostEvents.inputEvents.size() > HostInputQueueLimit) gHostEvents.inputEvents.pop_front();
}

std::vector<HostEvent> HOSTtakeInputEvents() {
    std::vector<HostEvent> taken(gHostEvents.inputEvents.begin(), gHostEvents.inputEvents.end());
    gHostEvents.inputEvents.clear();
    return taken;
}

void HOSTclearEvents() { gHostEvents = {}; }
