// The calendar's plan files: the search for each file under the calendar's
// two folders (as named, as an FBX container, as CPD), the token reader of
// their comma-separated CP932 text, the parser that turns 14 fields into
// a schedule entry, and the loader that fills the calendar from the four files
// and sets today and the page start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "simulation/calendar.h"

// The four plan files in load order, with the mask each ORs into its kind
// words; bit 31 of a mask only keeps the search out of the second folder
// alone when a first folder is set.
struct PlanFile {
    const char* name;
    uint32_t mask;
};
constexpr uint32_t PlanMaskFirstFolderOnly = 0x80000000;
inline constexpr PlanFile PlanFiles[4] = {
    {"AS_PlanS.CPD", 0x01000000},
    {"AS_PlanE.CPD", 0x82000000},
    {"AS_PlanA.CPD", 0x84000000},
    {"AS_Plan.CPD", 0x08000000},
};

// Token reader over NUL-terminated text. A token is a quoted text (with the
// escapes \n for CR LF, \t for TAB, \x for x) or a word (one character and the
// ASCII letters, digits and '_' after it); each returns the position after
// the token and the blanks and comments behind it.
const char* CALskipToken(const char* text);
// Reads the whole token into *out.
const char* CALreadToken(std::string* out, const char* text);
// Reads at most buffer.size() - 1 bytes of the token and a NUL into buffer
// (nothing for an empty buffer); never splits a double-byte character or a CR LF.
const char* CALreadTokenN(std::span<char> buffer, const char* text);
// The buffer size the token needs: its output bytes and a NUL, never too small.
size_t CALtokenSize(const char* text);

// Parses plan-file text (ended by a NUL) and appends its good entries to the
// calendar with the mask (without bit 31) ORed into each kind word; a bad
// field drops its entry and the rest of its line. Returns the entries added.
int32_t CALparsePlan(Calendar* calendar, const char* text, uint32_t mask);
// Finds, reads and parses one plan file; 1 when a file was found and read
// (also when some entries were bad), 0 when none was found or it could not be read.
int CALloadFile(Calendar* calendar, const char* name, uint32_t mask);
// Loads the four plan files, sets today (the local time when null) and the
// page start (when null: the Sunday on or before today, 15 days back), and
// builds the page; 1.
int CALload(Calendar* calendar, const CalDate* pageStart, const CalDate* today);
