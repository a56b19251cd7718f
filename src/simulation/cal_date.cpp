// Gregorian date arithmetic: every loop here steps by at least 28 days, one
// unit or twelve months, so fields from scripts and files end it quickly.
#include "simulation/cal_date.h"

#include <array>

#include "host/numeric.h"

namespace {

// Brings dates whose fields ran out of range back to real ones and numbers days so that two dates
// can be subtracted. CALnormalize carries excess from milliseconds up to days and then lets
// settleDay walk the months; CALaddDays uses the same walk but leaves the time of day alone. No
// state is kept between calls.
constexpr std::array<int32_t, 12> MonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int32_t monthLength(int32_t year, int32_t month) {
    if (month < 1 || month > 12) return 31;
    if (month == 2 && CALisLeapYear(year)) return 29;
    return MonthDays[static_cast<size_t>(month - 1)];
}

void stepMonthBack(int32_t& year, int32_t& month) {
    if (--month < 1) {
        month = 12;
        --year;
    }
}

void stepMonthForward(int32_t& year, int32_t& month) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

// Moves a day outside its month into the months before or after it.
void settleDay(int32_t& year, int32_t& month, int32_t& day) {
    while (day < 1) {
        // The month steps first because the days to add are those of the month being entered: day
        // 0 of March 2005 becomes 0 + 28, 28 February.
        stepMonthBack(year, month);
        day += monthLength(year, month);
    }
    while (day > monthLength(year, month)) {
        day -= monthLength(year, month);
        stepMonthForward(year, month);
    }
}

// Moves `value` into 0..unit-1 by whole units, carrying into `carry`.
void carryInto(int32_t& value, int32_t unit, int32_t& carry) {
    while (value < 0) {
        value += unit;
        --carry;
    }
    while (value >= unit) {
        value -= unit;
        ++carry;
    }
}

uint16_t low16(int32_t value) { return static_cast<uint16_t>(static_cast<uint32_t>(value)); }
int32_t signed16(uint16_t field) { return static_cast<int16_t>(field); }

}  // namespace

int CALisLeapYear(int32_t year) {
    if (year % 400 == 0) return 1;
    if (year % 4 != 0) return 0;
    return year % 100 != 0 ? 1 : 0;
}

int32_t CALdaysInMonth(const CalDate& date) { return monthLength(date.year, date.month); }

int32_t CALdayNumber(const CalDate& date) {
    const int32_t y = static_cast<int32_t>(date.year) - 1;
    // Whole years before this one plus their leap days: for 2005-03-15, 731460 + 501 - 20 + 5 =
    // 731946, and 31 + 28 + 15 then brings it to 732020.
    int32_t number = 365 * y + y / 4 - y / 100 + y / 400;
    for (int32_t month = 1; month < date.month && month <= 12; ++month) number += monthLength(date.year, month);
    return number + date.day;
}

int CALnormalize(CalDate* date) {
    if (date == nullptr) return 0;
    int32_t year = signed16(date->year), month = signed16(date->month), day = signed16(date->day);
    int32_t hour = signed16(date->hour), minute = signed16(date->minute);
    int32_t second = signed16(date->second), ms = signed16(date->millisecond);

    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    // Smallest unit first, since each carry can push the next unit out of range: second -1 becomes
    // 59 and takes one minute.
    carryInto(ms, 1000, second);
    carryInto(second, 60, minute);
    carryInto(minute, 60, hour);
    carryInto(hour, 24, day);
    settleDay(year, month, day);
    if (year < 1) {
        year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, ms = 0;
    } else if (year > 9999) {
        year = 9999, month = 12, day = 31, hour = 23, minute = 59, second = 59, ms = 999;
    }

    *date = {low16(year), low16(month), 0, low16(day), low16(hour), low16(minute), low16(second), low16(ms)};
    // Day 1 of the count is a Monday, so the remainder is the weekday with Sunday as 0: 732020 % 7
    // = 2, a Tuesday.
    date->weekday = low16(CALdayNumber(*date) % 7);
    return 1;
}

int CALaddDays(CalDate* date, int32_t days) {
    // A negative move becomes a forward turn of 1..7, so the sum stays positive: weekday 2 moved
    // by -1 gives (2 + 6) % 7 = 1. Negating in 64 bits holds even for the lowest int32_t.
    const int64_t turn = days >= 0 ? static_cast<int64_t>(days) % 7 : 7 - (-static_cast<int64_t>(days)) % 7;
    date->weekday = low16(static_cast<int32_t>((date->weekday + turn) % 7));

    int32_t year = date->year, month = date->month;
    int32_t day = wrapAdd(date->day, days);
    settleDay(year, month, day);
    date->year = low16(year);
    date->month = low16(month);
    date->day = low16(day);
    return 1;
}
