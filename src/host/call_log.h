// The host's call log: one short entry for each call the engine makes that the
// world outside the program sees, in order: the component services, the
// single-instance lock, the current folder, the window made, shown, hidden,
// placed and destroyed, the pointer moved, the video and audio devices opened
// and closed, the input devices, and each present. Kept while a test turns it
// on; the engine reset leaves it alone, so a test can watch a whole run.
#pragma once

#include <string>
#include <vector>

// On: the log is cleared and records; off: nothing is recorded.
void HOSTlogEnable(bool on);
// Records one entry while the log is on (the host services call it).
void HOSTlogCall(const char* entry);
// The entries recorded since the log was turned on.
const std::vector<std::string>& HOSTlogCalls();
