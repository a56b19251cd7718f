// Gregorian date arithmetic: leap years, month lengths, day numbers and
// weekdays, normalisation with its clamps, and moving by days.
#include "simulation/cal_date.h"

#include <gtest/gtest.h>

#include "simulation/cal_date_support.h"

namespace {

// A year divisible by 4 is a leap year, except for full centuries not divisible by 400: 1900 and
// 2100 have 28 days in February, 2000 and 2400 have 29. Months outside 1 to 12 count as 31 days
// long.
TEST(CalDate, MonthLengths) {
    struct Case {
        int year, month, days;
    };
    const Case cases[] = {{2000, 2, 29}, {1900, 2, 28}, {2004, 2, 29},  {2005, 2, 28}, {2400, 2, 29}, {2100, 2, 28},
                          {2005, 1, 31}, {2005, 4, 30}, {2005, 12, 31}, {2005, 0, 31}, {2005, 13, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(CALdaysInMonth(dateOf(c.year, c.month, 1)), c.days) << c.year << "-" << c.month;
}

// Days are numbered from 1 January of year 1, which is day 1. Year 1 has 365 days, so year 2 opens
// with 366.
TEST(CalDate, DayNumbersAndWeekdays) {
    EXPECT_EQ(CALdayNumber(dateOf(1, 1, 1)), 1);
    EXPECT_EQ(CALdayNumber(dateOf(1, 12, 31)), 365);
    EXPECT_EQ(CALdayNumber(dateOf(2, 1, 1)), 366);
    EXPECT_EQ(CALdayNumber(dateOf(2005, 3, 1)) - CALdayNumber(dateOf(2005, 2, 28)), 1);
    // In a leap year 29 February lies between the two dates, so they are two days apart instead of
    // one.
    EXPECT_EQ(CALdayNumber(dateOf(2004, 3, 1)) - CALdayNumber(dateOf(2004, 2, 28)), 2);
    struct Case {
        int year, month, day, weekday;
    };
    // Weekdays run from 0 for Sunday to 6 for Saturday and equal the day number modulo 7: day 1 is
    // a Monday.
    const Case cases[] = {{1, 1, 1, 1},     {2005, 3, 15, 2}, {2005, 3, 31, 4},
                          {2000, 2, 29, 2}, {2024, 1, 1, 1},  {9999, 12, 31, 5}};
    for (const Case& c : cases) {
        // dateOf leaves the weekday at 0; the value checked below is the one CALnormalize fills
        // in.
        CalDate date = dateOf(c.year, c.month, c.day);
        ASSERT_EQ(CALnormalize(&date), 1);
        EXPECT_EQ(date.weekday, c.weekday) << dateText(date);
    }
}

TEST(CalDate, Normalisation) {
    struct Case {
        CalDate in, out;
    };
    // dateOf stores a negative field in 16 unsigned bits, -1 as 65535, and normalising has to read
    // it back as signed. Carries go both ways: 28800 minutes are 20 days, so 15 March becomes 35
    // March and then 4 April. A year outside 1 to 9999 replaces the whole date with the first or
    // last moment of the range, which is why 15 June of year 0 gives 1 January of year 1.
    const Case cases[] = {
        {dateOf(2005, 1, 0), dateOf(2004, 12, 31)},
        {dateOf(2005, 13, 1), dateOf(2006, 1, 1)},
        {dateOf(2005, 12, 31, 23, 59, 59, 1000), dateOf(2006, 1, 1)},
        {dateOf(2005, 3, 1, 0, 0, 0, -1), dateOf(2005, 2, 28, 23, 59, 59, 999)},
        {dateOf(2005, 3, 15, 0, 24 * 60 * 20), dateOf(2005, 4, 4)},
        {dateOf(2005, 3, 10, 0, -90), dateOf(2005, 3, 9, 22, 30)},
        {dateOf(2005, -1, 31), dateOf(2004, 12, 1)},      // month first, then the 31st of November carries
        {dateOf(2004, 2, 30 + 365), dateOf(2005, 3, 1)},  // across a leap February
        {dateOf(2005, 3, -59), dateOf(2004, 12, 31)},
        {dateOf(0, 6, 15), dateOf(1, 1, 1)},
        {dateOf(10000, 1, 1), dateOf(9999, 12, 31, 23, 59, 59, 999)},
        {dateOf(9999, 12, 32), dateOf(9999, 12, 31, 23, 59, 59, 999)},
        {dateOf(1, 1, 0), dateOf(1, 1, 1)},
        {dateOf(32767, 32767, 32767, 32767, 32767, 32767, 32767), dateOf(9999, 12, 31, 23, 59, 59, 999)},
        {dateOf(-32768, -32768, -32768, -32768, -32768, -32768, -32768), dateOf(1, 1, 1)},
    };
    for (const Case& c : cases) {
        CalDate date = c.in;
        ASSERT_EQ(CALnormalize(&date), 1);
        CalDate expected = c.out;
        // The expected dates come from dateOf without a weekday, and dateText prints it, so it is
        // worked out from the day number first.
        expected.weekday = static_cast<uint16_t>(CALdayNumber(expected) % 7);
        EXPECT_EQ(dateText(date), dateText(expected)) << "from " << dateText(c.in);
    }
    EXPECT_EQ(CALnormalize(nullptr), 0);
}

TEST(CalDate, AddingDaysKeepsTheWeekdayInStep) {
    struct Case {
        CalDate from;
        int32_t days;
        CalDate to;
    };
    // The target dates are left as dateOf gives them; normalising the last one would clamp year
    // 10000 back to 9999.
    const Case cases[] = {
        {dateOf(2005, 3, 13), -1, dateOf(2005, 3, 12)},  // a Sunday back to a Saturday
        {dateOf(2005, 3, 13), 7, dateOf(2005, 3, 20)},   {dateOf(2005, 3, 13), -7, dateOf(2005, 3, 6)},
        {dateOf(2005, 3, 13), -14, dateOf(2005, 2, 27)}, {dateOf(2004, 12, 31), 1, dateOf(2005, 1, 1)},
        {dateOf(2005, 1, 1), -1, dateOf(2004, 12, 31)},  {dateOf(2004, 2, 28), 1, dateOf(2004, 2, 29)},
        {dateOf(2005, 2, 28), 1, dateOf(2005, 3, 1)},    {dateOf(2005, 3, 15), 400, dateOf(2006, 4, 19)},
        {dateOf(2005, 3, 15), -400, dateOf(2004, 2, 9)}, {dateOf(2005, 3, 15), 0, dateOf(2005, 3, 15)},
        {dateOf(9999, 12, 31), 1, dateOf(10000, 1, 1)},  // years are not clamped
    };
    for (const Case& c : cases) {
        CalDate date = c.from;
        CALnormalize(&date);
        // The weekday is saved before the move, as CALaddDays changes it in place.
        const uint16_t weekday = date.weekday;
        ASSERT_EQ(CALaddDays(&date, c.days), 1);
        EXPECT_EQ(date.year, c.to.year) << dateText(c.from) << " + " << c.days;
        EXPECT_EQ(date.month, c.to.month) << dateText(c.from) << " + " << c.days;
        EXPECT_EQ(date.day, c.to.day) << dateText(c.from) << " + " << c.days;
        // In C++ the remainder of a negative number is negative, so 7 is added and the remainder
        // taken again: a Sunday minus one day gives -1, then 6, a Saturday.
        EXPECT_EQ(date.weekday, ((weekday + c.days) % 7 + 7) % 7) << dateText(c.from) << " + " << c.days;
    }
    CalDate sunday = dateOf(2005, 3, 13);
    CALnormalize(&sunday);
    ASSERT_EQ(sunday.weekday, 0);
    CALaddDays(&sunday, -1);
    EXPECT_EQ(sunday.weekday, 6);
}

TEST(CalDate, AddingDaysToAMonthOutOfRangeEnds) {
    // Fields set from script registers without normalising may hold any month.
    for (int month : {0, 13, 99, 65535}) {
        CalDate date = dateOf(2005, month, 20);
        // Day 20 plus 40 is 60, more than the longest month, so at least one step to another month
        // is forced from the bad month value.
        CALaddDays(&date, 40);
        // Only the bounds are checked: whatever month came in, the loop has to end on a real month
        // and a day that exists in it.
        EXPECT_GE(date.month, 1) << month;
        EXPECT_LE(date.month, 12) << month;
        EXPECT_LE(date.day, CALdaysInMonth(date)) << month;
    }
}

}  // namespace
