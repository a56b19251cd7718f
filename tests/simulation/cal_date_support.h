// Dates for the calendar tests: a date from its fields as given (not
// normalised) and its text for failure messages.
#pragma once

#include <cstdio>
#include <string>

#include "simulation/cal_date.h"

inline CalDate dateOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    const auto field = [](int v) { return static_cast<uint16_t>(v); };
    return {field(year), field(month), 0, field(day), field(hour), field(minute), field(second), field(ms)};
}

inline std::string dateText(const CalDate& d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d w%d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second, d.millisecond, d.weekday);
    return buffer;
}
