// Gregorian date arithmetic of the calendar: the date record the host's local
// time fills, leap years, month lengths, day numbers, normalisation of dates
// whose fields ran out of range, and moving a date by whole days.
#pragma once

#include <cstdint>

#include "host/clock.h"

// The calendar's date is the host's date record, field by field (month
// 1..12, weekday 0 is Sunday). Normalisation reads the fields as signed 16-bit
// values, so a field may hold a negative or oversized value for a while.
using CalDate = HostDateTime;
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
