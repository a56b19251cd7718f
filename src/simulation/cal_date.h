// Gregorian date arithmetic of the calendar: the date record the host's local
// time fills, leap years, month lengths, day numbers, normalisation of dates
// whose fields ran out of range, and moving a date by whole days.
#pragma once

#include <cstdint>

// A date and time as the host's local time fills it, field by field. Weekday
// 0 is Sunday. Normalisation reads the fields as signed 16-bit values, so a
// field may hold a negative or oversized value for a while.
struct CalDate {
    uint16_t year = 0;
    uint16_t month = 0;  // 1..12
    uint16_t weekday = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t millisecond = 0;
    bool operator==(const CalDate&) const = default;
};
static_assert(sizeof(CalDate) == 16, "eight 16-bit fields, as the host's local time fills them");

// 1 for a Gregorian leap year (any year, negative ones included).
int CALisLeapYear(int32_t year);
// Length of the date's month (reads year and month); a month outside 1..12
// gives 31 so that loops stepping by month lengths always move on.
int32_t CALdaysInMonth(const CalDate& date);
// Day number of the date, 0001-01-01 being 1 (reads year, month and day).
int32_t CALdayNumber(const CalDate& date);
// Normalises the fields in place (months, time, days, then clamps to
// 0001-01-01 .. 9999-12-31) and sets the weekday; 0 for a null date.
int CALnormalize(CalDate* date);
// Moves the date by `days` and keeps the weekday in step; years are not clamped.
int CALaddDays(CalDate* date, int32_t days);
