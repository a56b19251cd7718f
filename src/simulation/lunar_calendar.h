// The lunisolar calendar: day numbers with a time-of-day fraction, the sun's
// and the moon's ecliptic longitudes from truncated periodic series, the
// solar-term and new-moon searches, and the lunisolar date and six-day cycle
// (rokuyo) of a day. Day numbers are local time; the searches turn them into
// the astronomical time scale with a fixed nine-hour offset, so results never
// depend on the machine's time zone. Pure functions of their arguments.
//
// This file is compiled without fast-math and with -ffp-contract=off, and
// x86-64 computes doubles in SSE registers, so every product and sum rounds
// to double precision exactly as written here on every compiler.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "simulation/cal_date.h"

// A lunisolar date, six words in this order.
struct LunarDate {
    int32_t year = 0;
    int32_t leap = 0;         // 1: the month is a leap month
    int32_t month = 0;        // 1..12
    int32_t day = 0;          // 1..30
    int32_t monthLength = 0;  // days
    int32_t rokuyo = 0;       // 0..5
    bool operator==(const LunarDate&) const = default;
};

// A moment found by a solar-term search and the longitude reached there.
struct SolarTerm {
    double moment = 0.0;
    double longitude = 0.0;
};

// The six-day cycle's names (CP932), by rokuyo index.
extern const std::array<std::string_view, 6> RokuyoNames;

// Day number with fraction of a date (2000-01-01 00:00 is 2451544.0).
double CALtoJulian(const CalDate& date);
// Fills year, month, day and the time of day from a day number (not the weekday).
void CALfromJulian(CalDate* date, double dayNumber);
// The angle moved into [0, 360) by whole turns (a negative multiple of 360 gives 360).
double CALnormDeg(double angle);
// The sun's ecliptic longitude in degrees for T Julian centuries from day number 2451545.
double CALsunLongitude(double centuries);
// The moon's ecliptic longitude in degrees for T Julian centuries from day number 2451545.
double CALmoonLongitude(double centuries);
// 1 when the sun's longitude passes `degrees` during the day of `dayNumber`.
int CALisTerm(double dayNumber, double degrees);
// The last moment at or before `dayNumber` when the sun's longitude was a multiple of 90 degrees.
int CALlastSolsticeEquinox(double dayNumber, SolarTerm* out);
// The last moment at or before `dayNumber` when the sun's longitude was a multiple of 30 degrees.
int CALlastPrincipalTerm(double dayNumber, SolarTerm* out);
// The moment of the new moon at or before `dayNumber`.
double CALnewMoon(double dayNumber);
// The lunisolar date and rokuyo index of the day of `dayNumber`.
int CALlunar(double dayNumber, LunarDate* out);
// The rokuyo index of a lunisolar month and day: (month + day - 2) mod 6, in 0..5.
int32_t CALrokuyo(int32_t month, int32_t day);
