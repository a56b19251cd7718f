// The event simulation's script command EvtCtrl: the calendar's sub-commands
// (load, free, set, move and read its dates) and, as the event definitions and
// the day schedule land, theirs; sub-commands not built do nothing.
#pragma once

#include <cstdint>

struct ArgCursor;

// Sub-commands of EvtCtrl that belong to the calendar.
enum EvtCtrlCalendar : int32_t {
    EvtLoadCalendar = 0x00,
    EvtFreeCalendar = 0x1f,
    EvtMoveDates = 0x40,
    EvtSetDates = 0x41,
    EvtReadDates = 0x42,
};

// Bits of the date-field mask of sub-commands 0x40 to 0x42, in register order.
enum DateFieldBits : uint32_t {
    DateYear = 0x1,
    DateMonth = 0x2,
    DateDay = 0x4,
    DateWeekday = 0x8,  // read only
    DateHour = 0x10,
    DateMinute = 0x20,
    DateSecond = 0x40,
    DateMillisecond = 0x80,
    DateRokuyo = 0x100,              // read only
    DateDayFlags = 0x200,            // read only
    DateWeekdayName = 0x400,         // read only, one register
    DateRokuyoName = 0x800,          // read only, two registers
    DateDaysFromPageStart = 0x2000,  // read only
    DatePageStart = 0x80000000,      // the fields are the page start's, else today's
};

namespace cmd {
void EvtCtrl(ArgCursor* cursor);
}  // namespace cmd
