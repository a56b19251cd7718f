// The host event queues; the SDL backend fills them when they are polled.
#include "host/events.h"

#include <deque>

#include "host/backend.h"
#include "host/sdl/sdl_services.h"

namespace {
std::deque<HostEvent> gWindowEvents;
std::deque<HostEvent> gInputEvents;
}  // namespace

void HOSTpostEvent(const HostEvent& event) { gWindowEvents.push_back(event); }

bool HOSTpeekEvent() {
    if (HOSTbackend() == HostBackend::Sdl) sdlPumpEvents();
    return !gWindowEvents.empty();
}

bool HOSTtakeEvent(HostEvent& event) {
    if (gWindowEvents.empty()) return false;
    event = gWindowEvents.front();
    gWindowEvents.pop_front();
    return true;
}

void HOSTqueueInputEvent(const HostEvent& event) {
    gInputEvents.push_back(event);
    if (gInputEvents.size() > HostInputQueueLimit) gInputEvents.pop_front();
}

std::vector<HostEvent> HOSTtakeInputEvents() {
    std::vector<HostEvent> taken(gInputEvents.begin(), gInputEvents.end());
    gInputEvents.clear();
    return taken;
}

void HOSTclearEvents() {
    gWindowEvents.clear();
    gInputEvents.clear();
}
