// The event calendar: the schedule entries loaded from the plan files, the
// evaluation of one day against them (matching entries by recurrence kind,
// the day flags, the mark, the entries sorted by time of day), today's
// evaluated day and the page of evaluated days with their rokuyo indices.
// There is one calendar in the program, with the folders its plan-file search
// uses and the page builder's running lunisolar date, in one state record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulation/cal_date.h"
#include "simulation/lunar_calendar.h"

// Bits of a schedule entry's kind word.
constexpr uint32_t EntryKindMask = 0xFF;             // the recurrence kind
constexpr uint32_t EntryMarksDay = 0x100;            // the entry marks its days
constexpr uint32_t EntrySortsAsPreviousDay = 0x400;  // sorts before every entry of the day
constexpr uint32_t EntryDayFlagsMask = 0x00F00000;   // the day flags the entry gives
constexpr uint32_t EntryDoesNotMark = 0x40000000;    // overrides EntryMarksDay
constexpr uint32_t DayFlag1 = 0x100000, DayFlag2 = 0x200000, DayFlag3 = 0x400000, DayFlag4 = 0x800000;

// Recurrence kinds (the low byte of the kind word); their labels are the
// program's own names for them.
enum RecurrenceKind : uint32_t {
    KindOnDate = 0,              // 指定日時: year, month and day
    KindYearly = 16,             // 毎年: month and day
    KindYearlyNthWeekday = 18,   // 毎年○月第×△曜: month, week of the month, weekday
    KindMonthly = 32,            // 毎月: day of the month
    KindMonthlyFromEnd = 33,     // 毎月(末尾相対): days before the month's end
    KindMonthlyNthWeekday = 34,  // 毎月第×△曜: week of the month, weekday
    KindWeekly = 48,             // 毎週: weekday
    KindEveryTwoWeeks = 49,      // ２週毎 .. １６週毎 up to 63
    KindEverySixteenWeeks = 63,
    KindDaily = 64,         // 毎日
    KindEveryTwoDays = 65,  // ２日毎 .. １６日毎 up to 79
    KindEverySixteenDays = 79,
    KindAfterFlaggedDay = 80,     // the day after a day flagged 0x800000 and 0x400000
    KindMarchEquinox = 81,        // the day the sun reaches 0 degrees
    KindSeptemberEquinox = 82,    // the day the sun reaches 180 degrees
    KindBetweenFlaggedDays = 83,  // a day between two days flagged 0x800000 alone
};

// One calendar entry.
struct ScheduleEntry {
    uint32_t kind = 0;
    CalDate reference;  // its weekday is the one given, 0..7, never recomputed
    int32_t values[3] = {0, 0, 0};
    char name[32] = {};
    std::optional<std::string> text;  // none: no text
    bool operator==(const ScheduleEntry&) const = default;
};

// One evaluated day.
struct DayRecord {
    CalDate date;
    int32_t rokuyo = 0;
    uint32_t flags = 0;         // OR of the day flags of the matching entries
    std::vector<int32_t> list;  // indices of the matching entries, by time of day
    int32_t marked = 0;
    int32_t count() const { return static_cast<int32_t>(list.size()); }
    bool operator==(const DayRecord&) const = default;
};

struct Calendar {
    int32_t loaded = 0;
    std::vector<ScheduleEntry> entries;
    DayRecord today;
    std::vector<DayRecord> page;  // the first record's date is the page start
    int32_t entryCount() const { return static_cast<int32_t>(entries.size()); }
    int32_t pageDayCount() const { return static_cast<int32_t>(page.size()); }
    bool operator==(const Calendar&) const = default;
};

// The calendar module's state: the one calendar, the plan-file folders and
// the page builder's running lunisolar date (today's after a page build).
struct CalendarState {
    Calendar calendar;
    std::string firstFolder;
    std::string secondFolder;
    LunarDate running;
    bool operator==(const CalendarState&) const = default;
};
extern CalendarState gCalendar;
// Back to the start values (between in-process runs).
void CALresetState();

// Evaluates the day whose date is set; previous and next may be null. 1, or 0
// when the list could not be allocated (count 0, the flags kept).
int CALevalDay(DayRecord* day, const Calendar* calendar, const DayRecord* previous, const DayRecord* next);
// Frees the day's list and clears count, flags and marked; a null day is accepted.
int CALfreeDay(DayRecord* day);
// Appends a copy of the entry (a null text with a non-empty name takes the
// name); *index gets its index. 0 when the entries cannot grow.
int CALaddEntry(int32_t* index, Calendar* calendar, const ScheduleEntry& entry);
// Frees every entry; the entry count becomes 0.
int CALfreeEntries(Calendar* calendar);
int CALclear(Calendar* calendar);
// Moves the page start by `shift` days and evaluates the page days and today
// again, with their rokuyo indices; 0 without a page.
int CALbuildPage(Calendar* calendar, int32_t shift);
// Frees the page, today's list and the entries; loaded becomes 0.
int CALfree(Calendar* calendar);
