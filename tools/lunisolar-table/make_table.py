#!/usr/bin/python3
"""Writes the reference table of new moons and lunisolar month starts.

Run once by hand (Debian's python3-ephem); the output is committed as
tests/simulation/lunisolar_reference.inc and read by the calendar tests. Nothing
here runs in the build or the tests.

Each row: the new moon's date and time in Japan Standard Time (UTC+9) to the
minute, and the number and leap flag of the month that starts on that date.
Month numbering: the month that holds the winter solstice (sun at 270 degrees)
is month 11; when 13 months lie between two such months, the first of them
holding no principal term (a multiple of 30 degrees) is a leap month and takes
the number of the month before it.
"""
import datetime
import math
import sys

import ephem

JST = 9 * ephem.hour


def sun_longitude(when):
    sun = ephem.Sun()
    sun.compute(when, epoch=when)
    return math.degrees(ephem.Ecliptic(sun, epoch=when).lon)


def term_after(start, degrees):
    """The first moment after `start` when the sun's longitude reaches `degrees`."""
    def ahead(when):
        return (sun_longitude(when) - degrees + 180.0) % 360.0 - 180.0
    lo = start
    hi = start + 1
    while ahead(hi) < 0:
        lo, hi = hi, hi + 1
    for _ in range(60):
        mid = (lo + hi) / 2
        if ahead(mid) < 0:
            lo = mid
        else:
            hi = mid
    return ephem.Date(hi)


def jst_day(when):
    """The local (UTC+9) date of a moment as a proleptic ordinal day."""
    y, m, d, _, _, _ = ephem.Date(when + JST).tuple()
    return datetime.date(y, m, d).toordinal()


def main():
    first, last = 1899, 2102
    moons = []
    when = ephem.Date('%d/1/1' % first)
    while True:
        when = ephem.next_new_moon(when)
        if ephem.Date(when + JST).tuple()[0] > last:
            break
        moons.append(when)
    terms = []  # (local day, longitude)
    when = ephem.Date('%d/1/1' % first)
    degrees = int(sun_longitude(when) // 30 + 1) * 30 % 360
    while ephem.Date(when + JST).tuple()[0] <= last:
        when = term_after(when, degrees)
        terms.append((jst_day(when), degrees))
        degrees = (degrees + 30) % 360
        when = ephem.Date(when + 20)

    starts = [jst_day(m) for m in moons]
    months = []  # [start index, holds a term, holds the solstice]
    for i in range(len(starts) - 1):
        inside = [deg for day, deg in terms if starts[i] <= day < starts[i + 1]]
        months.append((inside != [], 270 in inside))
    numbers = [None] * len(months)
    leaps = [0] * len(months)
    solstice_months = [i for i, (_, solstice) in enumerate(months) if solstice]
    for a, b in zip(solstice_months, solstice_months[1:]):
        leap_at = None
        if b - a == 13:
            leap_at = next(i for i in range(a + 1, b) if not months[i][0])
        number = 11
        for i in range(a, b):
            if i == leap_at:
                leaps[i] = 1
            elif i != a:
                number = number % 12 + 1
            numbers[i] = number

    out = sys.stdout
    out.write('// New moons in Japan Standard Time and the lunisolar months that start on\n')
    out.write('// their dates, 1900 to 2100, from an independent ephemeris (written by\n')
    out.write('// tools/lunisolar-table/make_table.py): year, month, day, hour, minute,\n')
    out.write('// lunisolar month, leap flag.\n')
    for i, moon in enumerate(moons[:-1]):
        y, mo, d, h, mi, s = ephem.Date(moon + JST).tuple()
        if numbers[i] is None or not 1900 <= y <= 2100:
            continue
        total = round((h * 60 + mi) + s / 60.0)
        h, mi = divmod(total, 60)
        if h == 24:  # rounding crossed midnight: keep the date, cap the minute
            h, mi = 23, 59
        out.write('{%d, %d, %d, %d, %d, %d, %d},\n' % (y, mo, d, h, mi, numbers[i], leaps[i]))


main()
