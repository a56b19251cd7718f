// The message windows at work: the preamble every text command runs first,
// defining a window (TSet), selecting one for the running thread ("{" and
// "}"), printing text one glyph per step with the per-glyph wait (MsgOut),
// the text speeds, the backlog offsets the layout adds, and a log of the text
// printed into each window since it was last erased, which the headless
// runner reports (it is stored in no file).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/shared/text_services.h"

struct VmEntry;

// The member initialisers are the start values.
struct MessageTextState {
    std::array<int32_t, 2> TextSpeed{};          // ms per glyph: unread page, read page
    std::array<int32_t, 2> BacklogViewOffset{};  // x, y; set by the backlog control
    std::array<int32_t, 2> BacklogIndent{};      // x, y; set by the name plate's new line
    std::array<std::string, MessageWindowCount> PrintedText{};  // UTF-8, per window record
    bool operator==(const MessageTextState&) const = default;
};
extern MessageTextState gMessageText;

// TSet's eight arguments in order.
struct WindowDefinition {
    int32_t id, fontIndex, word3, word4, choiceLineHeight, colour, ignored, flags;
};

// The first step of every text command: ends the key-held auto and skip
// modes (clearing their keys from the button masks) and zeroes the backlog
// offsets; nothing for the thread that replays a history page.
void TextCommandPreamble();
// 1 while the replaying thread shows the page the replay marks; else 0.
int MSGisReplayMark();
// The running thread's window becomes the current one (none when its index
// names no record).
void MSGselectThreadWindow();
// The record the current window names, or null.
MessageWindow* MSGcurrent();
// Defines the window with this id (or takes the first free record; nothing
// when all 32 are in use). The replay guard is the caller's.
void MSGdefine(const WindowDefinition& definition);
// "{": selects the first window with the id (window 0 when none has it) for
// the running thread; a free record selects nothing.
void MSGopen(int32_t id);
// "}": no window is current; the thread keeps its window for later output.
void MSGclose();
// MsgOut with its operand (null when the script gave none): prints at most one
// glyph and sets gVm.VmStatus to come back for the next one.
void MSGout(const VmEntry* operand);
// The log of what was printed into window record `index`.
std::string MSGprintedText(int32_t index);
void MSGlogAppend(int32_t index, std::string_view utf8);
// Empties the log of a window (when it is erased).
void MSGlogClear(int32_t index);
// Every word and log back to its start (engine reset).
void MSGreset();
