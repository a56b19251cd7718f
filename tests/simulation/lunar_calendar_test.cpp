// The lunisolar astronomy: day-number conversions, angle normalisation, the
// equinox days, known lunisolar dates (leap months included), and the new
// moons and month starts of 1900 to 2100 against an independent ephemeris.
#include "simulation/lunar_calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "simulation/cal_date_support.h"

namespace {

LunarDate lunarOf(int year, int month, int day) {
    LunarDate lunar;
    EXPECT_EQ(CALlunar(CALtoJulian(dateOf(year, month, day)), &lunar), 1);
    return lunar;
}

TEST(LunarCalendar, DayNumbersAndBack) {
    struct Case {
        CalDate date;
        double dayNumber;
    };
    const Case cases[] = {
        {dateOf(2000, 1, 1), 2451544.0},
        {dateOf(2000, 1, 1, 12), 2451544.5},
        {dateOf(2024, 2, 29), 2460369.0},  // the February correction
        {dateOf(2024, 3, 1), 2460370.0},
        {dateOf(2023, 2, 28), 2460003.0},
        {dateOf(1900, 3, 1), 2415079.0},
        {dateOf(1, 1, 1), 1721425.0},
        {dateOf(9999, 12, 31, 18, 30, 15, 250), 5373483.0 + (18 * 3600 + 30 * 60 + 15.25) / 86400.0},
    };
    for (const Case& c : cases) {
        const double number = CALtoJulian(c.date);
        EXPECT_NEAR(number, c.dayNumber, 1e-9) << c.date.year << "-" << c.date.month << "-" << c.date.day;
        CalDate back;
        back.weekday = 77;
        CALfromJulian(&back, number);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
        EXPECT_EQ(back.hour, c.date.hour);
        EXPECT_EQ(back.minute, c.date.minute);
        EXPECT_NEAR(back.second * 1000 + back.millisecond, c.date.second * 1000 + c.date.millisecond, 1);
        EXPECT_EQ(back.weekday, 77) << "the weekday is left alone";
    }
    EXPECT_DOUBLE_EQ(CALtoJulian(dateOf(2000, 1, 1)), 2451544.0);
}

TEST(LunarCalendar, EveryDayOfFourCenturiesConvertsBack) {
    CalDate date = dateOf(1899, 12, 31);
    for (double number = CALtoJulian(date); number < CALtoJulian(dateOf(2300, 1, 1)); number += 1) {
        CalDate back;
        CALfromJulian(&back, number);
        const double again = CALtoJulian(back);
        ASSERT_EQ(again, number) << back.year << "-" << back.month << "-" << back.day;
        ASSERT_GE(back.day, 1);
        ASSERT_LE(back.day, back.month == 2 ? 28 + CALisLeapYear(back.year) : 31);
    }
}

TEST(LunarCalendar, AnglesNormalise) {
    struct Case {
        double angle, normalised;
    };
    const Case cases[] = {{720, 0}, {-30, 330}, {-360, 360}, {0, 0}, {359.5, 359.5}, {400, 40}, {-725, 355}};
    for (const Case& c : cases) EXPECT_NEAR(CALnormDeg(c.angle), c.normalised, 1e-9) << c.angle;
}

TEST(LunarCalendar, LongitudesAtTheEpoch) {
    // The sun near 280.4 degrees and the moon near 223 degrees at 2000-01-01 12:00 TT.
    EXPECT_NEAR(CALsunLongitude(0.0), 280.37, 0.02);
    EXPECT_NEAR(CALmoonLongitude(0.0), 223.32, 0.05);
    for (double t = -20; t <= 80; t += 0.37) {
        EXPECT_GE(CALsunLongitude(t), 0.0);
        EXPECT_LT(CALsunLongitude(t), 360.0);
        EXPECT_GE(CALmoonLongitude(t), 0.0);
        EXPECT_LT(CALmoonLongitude(t), 360.0);
    }
}

TEST(LunarCalendar, EquinoxDays) {
    struct Case {
        CalDate date;
        double degrees;
        int isTerm;
    };
    const Case cases[] = {
        {dateOf(2005, 3, 19), 0, 0},         {dateOf(2005, 3, 20), 0, 1},   {dateOf(2005, 3, 21), 0, 0},
        {dateOf(2005, 9, 22), 180, 0},       {dateOf(2005, 9, 23), 180, 1}, {dateOf(2005, 9, 24), 180, 0},
        {dateOf(2005, 3, 20), 360, 1},        // the target is normalised
        {dateOf(2005, 3, 20, 23, 59), 0, 1},  // only the day counts, not its time
        {dateOf(2024, 3, 20), 0, 1},         {dateOf(2024, 9, 22), 180, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CALisTerm(CALtoJulian(c.date), c.degrees), c.isTerm)
            << c.date.year << "-" << c.date.month << "-" << c.date.day << " at " << c.degrees;
}

TEST(LunarCalendar, SolarTermSearches) {
    // The 2005 March equinox fell at 2005-03-20 21:33 JST; the principal term
    // before 2005-03-15 is the sun at 330 degrees on 2005-02-18.
    SolarTerm term;
    EXPECT_EQ(CALlastSolsticeEquinox(CALtoJulian(dateOf(2005, 4, 1)), &term), 1);
    EXPECT_EQ(term.longitude, 0.0);
    EXPECT_NEAR(term.moment, CALtoJulian(dateOf(2005, 3, 20, 21, 33)), 10.0 / 1440);
    EXPECT_EQ(CALlastPrincipalTerm(CALtoJulian(dateOf(2005, 3, 15)), &term), 1);
    EXPECT_EQ(term.longitude, 330.0);
    EXPECT_EQ(std::trunc(term.moment), CALtoJulian(dateOf(2005, 2, 18)));
    EXPECT_EQ(CALlastSolsticeEquinox(CALtoJulian(dateOf(2005, 3, 15)), &term), 1);
    EXPECT_EQ(term.longitude, 270.0);
    EXPECT_EQ(std::trunc(term.moment), CALtoJulian(dateOf(2004, 12, 21)));
}

TEST(LunarCalendar, KnownLunisolarDates) {
    struct Case {
        CalDate date;
        LunarDate lunar;  // year, leap, month, day, month length, rokuyo
    };
    const Case cases[] = {
        {dateOf(2023, 1, 22), {2023, 0, 1, 1, 29, 0}},
        {dateOf(2023, 3, 21), {2023, 0, 2, 30, 30, 0}},
        {dateOf(2023, 3, 22), {2023, 1, 2, 1, 29, 1}},
        {dateOf(2023, 4, 20), {2023, 0, 3, 1, 30, 2}},
        {dateOf(2020, 5, 23), {2020, 1, 4, 1, 29, 3}},
        {dateOf(2005, 3, 15), {2005, 0, 2, 6, 30, 0}},
        // The fifth month of the window: its length is the true one.
        {dateOf(2020, 6, 21), {2020, 0, 5, 1, 30, 4}},
        {dateOf(2020, 7, 20), {2020, 0, 5, 30, 30, 3}},
        // A lunisolar year that begins after the Gregorian one.
        {dateOf(2023, 1, 21), {2022, 0, 12, 30, 30, 4}},
        {dateOf(2000, 1, 1), {1999, 0, 11, 25, 30, 4}},
    };
    for (const Case& c : cases) {
        const LunarDate got = lunarOf(c.date.year, c.date.month, c.date.day);
        const std::string at =
            std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" + std::to_string(c.date.day);
        EXPECT_EQ(got.year, c.lunar.year) << at;
        EXPECT_EQ(got.leap, c.lunar.leap) << at;
        EXPECT_EQ(got.month, c.lunar.month) << at;
        EXPECT_EQ(got.day, c.lunar.day) << at;
        EXPECT_EQ(got.monthLength, c.lunar.monthLength) << at;
        EXPECT_EQ(got.rokuyo, c.lunar.rokuyo) << at;
    }
}

TEST(LunarCalendar, RokuyoIndexAndNames) {
    struct Case {
        int32_t month, day, rokuyo;
    };
    const Case cases[] = {{1, 1, 0}, {1, 2, 1}, {2, 1, 1}, {6, 1, 5}, {12, 30, 4}, {7, 1, 0}, {0, 1, 5}};
    for (const Case& c : cases) EXPECT_EQ(CALrokuyo(c.month, c.day), c.rokuyo) << c.month << "/" << c.day;
    EXPECT_EQ(RokuyoNames[0], "\x90\xe6\x8f\x9f");  // 先勝
    EXPECT_EQ(RokuyoNames[3], "\x95\xa7\x96\xc5");  // 仏滅
    EXPECT_EQ(RokuyoNames[5], "\x90\xd4\x8c\xfb");  // 赤口
}

// New moons (Japan Standard Time) and the months they start, 1900 to 2100.
struct ReferenceMonth {
    int year, month, day, hour, minute;
    int32_t lunarMonth, leap;
};
const ReferenceMonth ReferenceMonths[] = {
#include "simulation/lunisolar_reference.inc"
};

// The month starts where the series disagree with the ephemeris: a new moon
// within minutes of midnight, and the months of 2033, where the first month
// without a principal term is not the one the ephemeris's rule makes leap.
// What the series give on the ephemeris's start day:
struct PinnedStart {
    int year, month, day;
    int32_t lunarMonth, leap, lunarDay;
};
const PinnedStart PinnedStarts[] = {
    {1908, 9, 25, 8, 0, 30}, {2017, 2, 26, 1, 0, 30}, {2033, 8, 25, 7, 1, 1},
    {2033, 9, 23, 8, 0, 1},  {2033, 10, 23, 9, 0, 1}, {2033, 11, 22, 10, 0, 1},
    {2051, 11, 3, 9, 0, 30}, {2074, 8, 22, 6, 1, 30}, {2097, 1, 13, 11, 0, 30},
};

const PinnedStart* pinnedAt(const ReferenceMonth& row) {
    for (const PinnedStart& pin : PinnedStarts)
        if (pin.year == row.year && pin.month == row.month && pin.day == row.day) return &pin;
    return nullptr;
}

TEST(LunarCalendar, NewMoonsAgreeWithTheEphemerisWithinMinutes) {
    for (const ReferenceMonth& row : ReferenceMonths) {
        const double moment = CALtoJulian(dateOf(row.year, row.month, row.day, row.hour, row.minute));
        const double found = CALnewMoon(moment + 0.5);
        ASSERT_NEAR(found, moment, 6.0 / 1440) << row.year << "-" << row.month << "-" << row.day;
    }
}

TEST(LunarCalendar, MonthStartsAgreeWithTheEphemerisButThePinnedOnes) {
    const std::span<const ReferenceMonth> rows(ReferenceMonths);
    ASSERT_EQ(rows.front().year, 1900);
    ASSERT_EQ(rows.back().year, 2100);
    for (size_t i = 0; i < rows.size(); ++i) {
        const ReferenceMonth& row = rows[i];
        const LunarDate got = lunarOf(row.year, row.month, row.day);
        const std::string at =
            std::to_string(row.year) + "-" + std::to_string(row.month) + "-" + std::to_string(row.day);
        if (const PinnedStart* pin = pinnedAt(row)) {
            EXPECT_EQ(got.month, pin->lunarMonth) << at;
            EXPECT_EQ(got.leap, pin->leap) << at;
            EXPECT_EQ(got.day, pin->lunarDay) << at;
            continue;
        }
        EXPECT_EQ(got.day, 1) << at;
        EXPECT_EQ(got.month, row.lunarMonth) << at;
        EXPECT_EQ(got.leap, row.leap) << at;
        EXPECT_EQ(got.rokuyo, CALrokuyo(row.lunarMonth, 1)) << at;
        if (i + 1 < rows.size() && pinnedAt(rows[i + 1]) == nullptr) {
            const ReferenceMonth& next = rows[i + 1];
            const double length = CALtoJulian(dateOf(next.year, next.month, next.day)) -
                CALtoJulian(dateOf(row.year, row.month, row.day));
            EXPECT_EQ(got.monthLength, length) << at;
        }
    }
}

TEST(LunarCalendar, DatesStayInRangeOverEveryYear) {
    // One day in each month of every twentieth year from 1 to 9999: the searches
    // end and give a month and day the page builder can count with.
    for (int year = 1; year <= 9999; year += 20)
        for (int month = 1; month <= 12; ++month) {
            const LunarDate got = lunarOf(year, month, 14);
            ASSERT_GE(got.month, 1) << year << "-" << month;
            ASSERT_LE(got.month, 12) << year << "-" << month;
            ASSERT_GE(got.day, 1) << year << "-" << month;
            ASSERT_LE(got.day, got.monthLength) << year << "-" << month;
            ASSERT_GE(got.monthLength, 29) << year << "-" << month;
            ASSERT_LE(got.monthLength, 30) << year << "-" << month;
        }
}

}  // namespace
