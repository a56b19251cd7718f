// The lunisolar astronomy. Every constant is the exact double written, every
// product is a product by that double (never a division by its reciprocal),
// and sums run in the order written: the results are part of what scripts see.
#include "simulation/lunar_calendar.h"

#include <cmath>

#include "host/numeric.h"

// Works out the lunisolar date of a day from the positions of the sun and moon. CALlunar gathers
// four solar terms and six new moons around the day, numbers the months between those moons, and
// picks the month holding the day. Each search measures how far the sun, or the moon relative to
// the sun, is past its target angle, turns that angle into days at the mean speed, and steps a
// SplitMoment back until a step is within one second. The longitudes are a mean position plus a
// table of cosine terms. Nothing is kept between calls.
const std::array<std::string_view, 6> RokuyoNames = {
    "\x90\xe6\x8f\x9f",  // 先勝
    "\x97\x46\x88\xf8",  // 友引
    "\x90\xe6\x95\x89",  // 先負
    "\x95\xa7\x96\xc5",  // 仏滅
    "\x91\xe5\x88\xc0",  // 大安
    "\x90\xd4\x8c\xfb",  // 赤口
};

namespace {

// One periodic term, amplitude * cos(rate * T + phase), with T in Julian centuries and all angles
// in degrees.
struct SeriesTerm {
    double amplitude;
    double rate;
    double phase;
};

// clang-format off
constexpr std::array<SeriesTerm, 14> SunTerms = {{
    {0.0004, 31557.0, 161.0}, {0.0004, 29930.0, 48.0},  {0.0005, 2281.0, 221.0},   {0.0005, 155.0, 118.0},
    {0.0006, 33718.0, 316.0}, {0.0007, 9038.0, 64.0},   {0.0007, 3035.0, 110.0},   {0.0007, 65929.0, 45.0},
    {0.0013, 22519.0, 352.0}, {0.0015, 45038.0, 254.0}, {0.0018, 445267.0, 208.0}, {0.0018, 19.0, 159.0},
    {0.002, 32964.0, 158.0},  {0.02, 71998.1, 265.1},
}};

// In increasing amplitude, the order they are summed in.
constexpr std::array<SeriesTerm, 61> MoonTerms = {{
    {0.0003, 2322131.0, 191.0}, {0.0003, 4067.0, 70.0},       {0.0003, 549197.0, 220.0},
    {0.0003, 1808933.0, 58.0},  {0.0003, 349472.0, 337.0},    {0.0003, 381404.0, 354.0},
    {0.0003, 958465.0, 340.0},  {0.0004, 12006.0, 187.0},     {0.0004, 39871.0, 223.0},
    {0.0005, 509131.0, 242.0},  {0.0005, 1745069.0, 24.0},    {0.0005, 1908795.0, 90.0},
    {0.0006, 2258267.0, 156.0}, {0.0006, 111869.0, 38.0},     {0.0007, 27864.0, 127.0},
    {0.0007, 485333.0, 186.0},  {0.0007, 405201.0, 50.0},     {0.0007, 790672.0, 114.0},
    {0.0008, 1403732.0, 98.0},  {0.0009, 858602.0, 129.0},    {0.0011, 1920802.0, 186.0},
    {0.0012, 1267871.0, 249.0}, {0.0016, 1856938.0, 152.0},   {0.0018, 401329.0, 274.0},
    {0.0021, 341337.0, 16.0},   {0.0021, 71998.0, 85.0},      {0.0021, 990397.0, 357.0},
    {0.0022, 818536.0, 151.0},  {0.0023, 922466.0, 163.0},    {0.0024, 99863.0, 122.0},
    {0.0026, 1379739.0, 17.0},  {0.0027, 918399.0, 182.0},    {0.0028, 1934.0, 145.0},
    {0.0037, 541062.0, 259.0},  {0.0038, 1781068.0, 21.0},    {0.004, 133.0, 29.0},
    {0.004, 1844932.0, 56.0},   {0.004, 1331734.0, 283.0},    {0.005, 481266.0, 205.0},
    {0.0052, 31932.0, 107.0},   {0.0068, 926533.0, 323.0},    {0.0079, 449334.0, 188.0},
    {0.0085, 826671.0, 111.0},  {0.01, 1431597.0, 315.0},     {0.0107, 1303870.0, 246.0},
    {0.011, 489205.0, 142.0},   {0.0125, 1443603.0, 52.0},    {0.0154, 75870.0, 41.0},
    {0.0304, 513197.9, 222.5},  {0.0347, 445267.1, 27.9},     {0.0409, 441199.8, 47.4},
    {0.0458, 854535.2, 148.2},  {0.0533, 1367733.1, 280.7},   {0.0571, 377336.3, 13.2},
    {0.0588, 63863.5, 124.2},   {0.1144, 966404.0, 276.5},    {0.1851, 35999.05, 87.53},
    {0.2136, 954397.74, 179.93}, {0.6583, 890534.22, 145.7},  {1.274, 413335.35, 10.74},
    {6.2888, 477198.868, 44.963},
}};
// clang-format on

constexpr double DegreesToRadians = 0.017453292519943295;
constexpr double PerCentury = 2.7378507871321012e-5;  // 1 / 36525
constexpr double Epoch = 2451545.0;
// Subtracted when a search starts and added back to its result, so callers only see local day
// numbers.
constexpr double NineHours = 0.375;
constexpr double OneSecond = 1.1574074074074073e-5;
// 365.2 / 360, the sun's mean pace.
constexpr double DaysPerSunDegree = 1.0144444444444445;
// 29.530589 / 360: the moon gains one full turn on the sun in a mean lunar month.
constexpr double DaysPerElongationDegree = 0.08202941388888889;
// The most steps a solar-term search takes; years 1 to 9999 converge within 6.
constexpr int SolarTermSearchCap = 64;
constexpr int NewMoonRestartPass = 15;
// Tested after the step with a greater-than, so pass 31 is the last one and the loop is bounded.
constexpr int NewMoonLastPass = 30;

double cosDegrees(double degrees) { return std::cos(CALnormDeg(degrees) * DegreesToRadians); }

// Adds in table order, smallest amplitudes first; reordering a table changes the rounding and so
// the result.
double seriesSum(const SeriesTerm* terms, size_t count, double centuries) {
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i)
        sum += terms[i].amplitude * cosDegrees(terms[i].rate * centuries + terms[i].phase);
    return sum;
}

// A moment kept as a whole day number and a fraction, the way the searches step it.
struct SplitMoment {
    // Only the sum of the two parts matters. The fraction can start below 0, as with 0.25 - 0.375
    // = -0.125.
    double whole;
    double fraction;

    // Day numbers turn over at midnight but the epoch counts from noon, hence the added half day.
    // The small and large parts are scaled separately so the fraction keeps its precision.
    double centuries() const { return (fraction + 0.5) * PerCentury + (whole - Epoch) * PerCentury; }
    // Steps back by x days; returns the step's size (its integer and fraction parts summed).
    double stepBack(double x) {
        const double wholeStep = std::trunc(x);
        const double fractionStep = x - wholeStep;
        whole -= wholeStep;
        fraction -= fractionStep;
        // Borrows a day: {10, 0.25} stepped back by 1.75 becomes {9, -0.5}, then {8, 0.5}. A
        // negative x moves forward and may leave the fraction at 1 or more, which needs no carry
        // because the parts are summed.
        if (fraction < 0) {
            whole -= 1;
            fraction += 1;
        }
        return std::fabs(wholeStep + fractionStep);
    }
};

// The search shared by the solstice/equinox and principal-term lookups.
SolarTerm lastMultipleOf(double dayNumber, double step, double inverseStep) {
    SplitMoment at{std::trunc(dayNumber), 0.0};
    at.fraction = dayNumber - at.whole - NineHours;
    // The multiple at or below the present longitude: 317 degrees with step 90 gives 270, so the
    // first step goes back about 47.7 days.
    const double target = step * std::trunc(CALsunLongitude(at.centuries()) * inverseStep);
    for (int iteration = 0; iteration < SolarTermSearchCap; ++iteration) {
        // The difference is taken the short way round. With target 0, an overshoot to 359.9 must
        // read as -0.1 and step forward, not as almost a full turn back.
        double delta = CALsunLongitude(at.centuries()) - target;
        if (delta > 180) delta -= 360;
        else if (delta < -180) delta += 360;
        if (at.stepBack(delta * DaysPerSunDegree) <= OneSecond) break;
    }
    return {(at.fraction + at.whole) + NineHours, target};
}

// The new moon that starts the month after the one starting at `previous`.
double nextNewMoon(double previous) {
    // A lunar month is shorter than 30 days, so searching back from there should meet the next new
    // moon. A result within 26 days of the previous one is not a new month, and the search is
    // repeated from further on.
    const double guess = CALnewMoon(previous + 30);
    if (std::fabs(std::trunc(previous) - std::trunc(guess)) <= 26) return CALnewMoon(previous + 35);
    return guess;
}

// The start is a whole day number, so months are compared by calendar day and not by the moon's
// exact moment.
struct LunarMonth {
    int32_t number;
    int32_t leap;
    double start;
};

}  // namespace

double CALtoJulian(const CalDate& date) {
    double y = date.year;
    double m = date.month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. For 2000-01-01: 730134 + 4 - 19 + 336 + 1721088 + 1 =
    // 2451544.
    if (m < 3) {
        y -= 1;
        m += 12;
    }
    double number = std::trunc(y * 365.25);
    number += std::trunc(y * 0.0025);
    number -= std::trunc(y * 0.01);
    // Days in the months since March, truncated: 30 for March, 61 for April, 91 for May, so the
    // differences give the 31 and 30 day months.
    number += std::trunc((m - 2) * 30.59);
    number += 1721088.0;
    number += date.day;
    number += date.hour * 0.041666666666666664;
    number += date.minute * 0.0006944444444444445;
    number += date.second * 1.1574074074074073e-5;
    number += date.millisecond * 1.1574074074074074e-8;
    return number;
}

void CALfromJulian(CalDate* date, double dayNumber) {
    // Peels off centuries (x1), years (x3) and months counted from March (x5). Day 2451544 gives
    // x1 = 68, x3 = 99, x4 = 337 and x5 = 11.
    const double x0 = std::trunc(dayNumber + 68570.0);
    const double x1 = std::trunc(x0 * 2.7379070069885075e-5);
    const double x2 = x0 - std::trunc(x1 * 36524.25 + 0.75);
    const double x3 = std::trunc((x2 + 1) * 0.002737907006988508);
    const double x4 = x2 - std::trunc(x3 * 365.25) + 31;
    const double x5 = std::trunc(x4 * 0.032690421706440015);
    // 1 for January and February, which end the March-based year: it takes 12 off the month and
    // adds 1 to the year. With x5 = 11 that yields month 1 of 2000.
    const double x6 = std::trunc(x5 * 0.09090909090909091);
    int32_t day = truncToInt(x4 - std::trunc(x5 * 30.59));
    const int32_t month = truncToInt(x5 - 12 * x6 + 2);
    const int32_t year = truncToInt(x3 + 100 * x1 + x6 - 4900);
    // The steps above give February 30 for every February 29 and for some February 28ths.
    if (month == 2 && day > 28) day = CALisLeapYear(year) ? 29 : 28;

    // Each unit is truncated, not rounded, so a fraction stored slightly under a millisecond comes
    // back as the one before.
    double t = (dayNumber - std::trunc(dayNumber)) * 86400000.0;
    const double hour = std::trunc(t * 2.7777777777777776e-7);
    t = t - hour * 3600000.0;
    const double minute = std::trunc(t * 1.6666666666666667e-5);
    t = t - minute * 60000.0;
    const double second = std::trunc(t * 0.001);
    const double millisecond = std::trunc(t - second * 1000.0);

    const auto field = [](double value) { return static_cast<uint16_t>(static_cast<uint32_t>(truncToInt(value))); };
    date->year = field(year);
    date->month = field(month);
    date->day = field(day);
    date->hour = field(hour);
    date->minute = field(minute);
    date->second = field(second);
    date->millisecond = field(millisecond);
}

double CALnormDeg(double angle) {
    if (angle >= 0) return angle - 360 * std::trunc(angle * 0.002777777777777778);
    // Reduces the magnitude, then counts back from a full turn: -750 becomes 360 - 30 = 330.
    return 360 - (-angle - 360 * std::trunc(-angle * 0.002777777777777778));
}

double CALsunLongitude(double centuries) {
    double sum = seriesSum(SunTerms.data(), SunTerms.size(), centuries);
    const double anomaly = cosDegrees(35999.05 * centuries + 267.52);
    // The yearly term's amplitude shrinks with time, so it cannot sit in the table of constant
    // terms.
    sum = sum - 0.0048 * centuries * anomaly;
    sum = sum + 1.9147 * anomaly;
    const double mean = CALnormDeg(CALnormDeg(36000.7695 * centuries) + 280.4659);
    return CALnormDeg(sum + mean);
}

double CALmoonLongitude(double centuries) {
    const double sum = seriesSum(MoonTerms.data(), MoonTerms.size(), centuries);
    const double mean = CALnormDeg(CALnormDeg(481267.8809 * centuries) + 218.3162);
    return CALnormDeg(sum + mean);
}

int CALisTerm(double dayNumber, double degrees) {
    const double day = std::trunc(dayNumber);
    // Local midnight is three hours into the astronomical day of the epoch's scale.
    const double start = CALsunLongitude((day - Epoch) * PerCentury + 3.4223134839151265e-6);
    const double end = CALsunLongitude((day + 1 - Epoch) * PerCentury + 3.4223134839151265e-6);
    const double target = CALnormDeg(degrees);
    // The end is excluded, so a longitude reached exactly at midnight belongs to the day that
    // begins there.
    if (start <= end) return start <= target && target < end ? 1 : 0;
    // The day crosses 360 degrees: from 359.5 to 0.5, a target of 0 matches through the second
    // test.
    return target >= start || target < end ? 1 : 0;
}

int CALlastSolsticeEquinox(double dayNumber, SolarTerm* out) {
    *out = lastMultipleOf(dayNumber, 90, 0.011111111111111112);
    return 1;
}

int CALlastPrincipalTerm(double dayNumber, SolarTerm* out) {
    *out = lastMultipleOf(dayNumber, 30, 0.03333333333333333);
    return 1;
}

double CALnewMoon(double dayNumber) {
    SplitMoment at{std::trunc(dayNumber), 0.0};
    at.fraction = dayNumber - at.whole - NineHours;
    for (int pass = 1;; ++pass) {
        const double sun = CALsunLongitude(at.centuries());
        const double moon = CALmoonLongitude(at.centuries());
        double delta = moon - sun;
        // The first pass must go back to the earlier new moon. Moon 100 and sun 130 give -30,
        // taken as 330 degrees or about 27.1 days; later passes may use a small negative
        // difference to step forward.
        if (pass == 1 && delta < 0) delta = CALnormDeg(delta);
        else if (sun >= 0 && sun <= 20 && moon >= 300) delta = 360 - CALnormDeg(delta);
        else if (std::fabs(delta) > 40) delta = CALnormDeg(delta);
        const double step = at.stepBack(delta * DaysPerElongationDegree);
        if (step <= OneSecond) break;
        // Not settled by now, so the search starts again 26 days earlier.
        if (pass == NewMoonRestartPass) {
            at = {std::trunc(dayNumber - 26), 0.0};
        } else if (pass > NewMoonLastPass) {
            at = {dayNumber, 0.0};
            break;
        }
    }
    return (at.fraction + at.whole) + NineHours;
}

int32_t CALrokuyo(int32_t month, int32_t day) {
    // Month 8, day 15 gives 21 mod 6 = 3. The next line lifts a negative remainder into 0..5.
    const int32_t index = safeRem(wrapSub(wrapAdd(month, day), 2), 6);
    return index < 0 ? index + 6 : index;
}

int CALlunar(double dayNumber, LunarDate* out) {
    std::array<SolarTerm, 4> chu{};
    CALlastSolsticeEquinox(dayNumber, &chu[0]);
    // Principal terms lie less than 32 days apart, so searching back from 32 days after one finds
    // the next.
    for (size_t i = 1; i < chu.size(); ++i) CALlastPrincipalTerm(chu[i - 1].moment + 32, &chu[i]);
    const double solstice = std::trunc(chu[0].moment);

    // Six new moons: five month starts and the start after the last month.
    std::array<double, 6> saku{};
    saku[0] = CALnewMoon(chu[0].moment);
    for (size_t i = 1; i < 5; ++i) saku[i] = nextNewMoon(saku[i - 1]);
    // The first month must contain the solstice or equinox by calendar day. A new moon later on
    // that same day already starts that month, so the window moves one month on.
    if (std::trunc(saku[1]) <= solstice) {
        for (size_t i = 0; i < 4; ++i) saku[i] = saku[i + 1];
        saku[4] = CALnewMoon(saku[3] + 35);
    } else if (std::trunc(saku[0]) > solstice) {
        // Copies from the top down so no start is overwritten before it is moved.
        for (size_t i = 4; i >= 1; --i) saku[i] = saku[i - 1];
        saku[0] = CALnewMoon(saku[1] - 27);
    }
    // Closes the fifth month, whose length needs a following start.
    saku[5] = nextNewMoon(saku[4]);

    // Normally the fourth month holds the fourth term. If the fifth month has begun by then, one
    // of the months between has no term and becomes the leap month.
    int32_t leap = std::trunc(saku[4]) <= std::trunc(chu[3].moment) ? 1 : 0;
    std::array<LunarMonth, 6> months{};
    // The longitude fixes the number: 0 gives month 2, 90 gives 5, 180 gives 8 and 270 gives 11.
    months[0] = {2 + truncToInt(chu[0].longitude / 30), 0, std::trunc(saku[0])};
    for (size_t i = 1; i < months.size(); ++i) {
        // The first month holds the first term by construction, so it is not tested, and the upper
        // limit keeps the index within the four terms.
        if (leap == 1 && i != 1 && i <= 4) {
            const double term = std::trunc(chu[i - 1].moment);
            if (term <= std::trunc(saku[i - 1]) || term >= std::trunc(saku[i])) {  // month i-1 holds no principal term
                // Rewrites a month already numbered: 5, 6 becomes 5, leap 5, and the next one is
                // then numbered 6. Clearing the flag allows one leap month per window.
                months[i - 1] = {months[i - 2].number, 1, std::trunc(saku[i - 1])};
                leap = 0;
            }
        }
        months[i] = {months[i - 1].number % 12 + 1, 0, std::trunc(saku[i])};
    }

    const double today = std::trunc(dayNumber);
    // Stands when no start reaches today, which puts the day in the fifth month.
    size_t index = 4;
    for (size_t i = 0; i < 5; ++i) {
        if (months[i].start >= today) {
            // A day before the window's first start (it cannot come from a
            // converged search) takes the first month rather than none.
            index = months[i].start == today || i == 0 ? i : i - 1;
            break;
        }
    }
    const LunarMonth& month = months[index];
    CalDate gregorian;
    CALfromJulian(&gregorian, dayNumber);

    out->leap = month.leap;
    out->month = month.number;
    out->day = truncToInt(today - month.start + 1);
    out->monthLength = truncToInt(months[index + 1].start - month.start);
    out->year = gregorian.year;
    // A late lunar month seen early in the Gregorian year belongs to the year before: month 12 in
    // January takes one off, month 11 in December does not.
    if (month.number > 9 && month.number > gregorian.month) out->year -= 1;
    out->rokuyo = CALrokuyo(out->month, out->day);
    return 1;
}
