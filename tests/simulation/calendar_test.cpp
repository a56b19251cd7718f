// Day evaluation: every recurrence kind on matching and missed days, the day
// flags and marks, the order of a day's entries, the kinds that look at the
// neighbouring days; the page builder's rokuyo counting and today.
#include "simulation/calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/cal_date_support.h"
#include "support/fresh_engine.h"

namespace {

// A normalised date (its weekday set).
CalDate dayOf(int year, int month, int day, int hour = 0, int minute = 0) {
    // Fields past their range carry over, which lets the cases below write dates as sums:
    // dayOf(2005, 3, 15 + 112) is 5 July 2005.
    CalDate date = dateOf(year, month, day, hour, minute);
    CALnormalize(&date);
    return date;
}

// The low byte of kind selects the recurrence rule and the higher bits carry flags. The text
// member stays unset, which leaves it to CALaddEntry to derive it from the name.
ScheduleEntry entryOf(uint32_t kind, CalDate reference, const char* name = "") {
    ScheduleEntry entry;
    entry.kind = kind;
    entry.reference = reference;
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    return entry;
}

// An entry with an explicit weekday field, as plan files give it.
ScheduleEntry weekdayEntry(uint32_t kind, CalDate reference, uint16_t weekday) {
    ScheduleEntry entry = entryOf(kind, reference);
    // The weekday is replaced after normalising, so it may disagree with the date. Some cases rely
    // on this, with weekday 3 on a Tuesday or the impossible 7.
    entry.reference.weekday = weekday;
    return entry;
}

Calendar calendarOf(const std::vector<ScheduleEntry>& entries) {
    Calendar calendar;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. Entries keep the order of the vector, so its positions are the
    // indices found later in a day's list.
    for (const ScheduleEntry& entry : entries) EXPECT_EQ(CALaddEntry(nullptr, &calendar, entry), 1);
    return calendar;
}

// Only the date is set beforehand; CALevalDay fills in the list, the flags and the mark. The
// neighbours may be null, and then the kinds that depend on them do not match.
DayRecord evaluated(const Calendar& calendar, CalDate date, const DayRecord* previous = nullptr,
                    const DayRecord* next = nullptr) {
    DayRecord day;
    day.date = date;
    EXPECT_EQ(CALevalDay(&day, &calendar, previous, next), 1);
    return day;
}

// Numbers are not padded and the weekday is left out, so 15 January 2023 reads "2023-1-15".
std::string text(const CalDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

TEST(Calendar, RecurrenceKinds) {
    const CalDate ref = dayOf(2005, 3, 15);  // a Tuesday, the third week of its month
    struct Case {
        ScheduleEntry entry;
        CalDate day;
        bool matches;
    };
    // Kind 33 counts from the month's end: 29 March is two days before the 31st, which gives 28
    // April. Kinds 18 and 34 take the week of the month from the reference, 18 in the reference's
    // month only. From 49 to 63 the period is kind - 47 weeks, so 49 means every 2 and 63 every
    // 16, or 112 days; from 65 to 79 it is kind - 63 days. Kind 64 matches even before its
    // reference date.
    const Case cases[] = {
        {entryOf(0, ref), dayOf(2005, 3, 15), true},
        {entryOf(0, ref), dayOf(2006, 3, 15), false},
        {entryOf(16, ref), dayOf(2009, 3, 15), true},
        {entryOf(16, ref), dayOf(2009, 4, 15), false},
        {weekdayEntry(18, ref, 2), dayOf(2006, 3, 21), true},  // third Tuesday of March 2006
        {weekdayEntry(18, ref, 2), dayOf(2006, 3, 14), false},
        {weekdayEntry(18, ref, 2), dayOf(2006, 4, 18), false},
        {entryOf(32, ref), dayOf(2007, 8, 15), true},
        {entryOf(32, ref), dayOf(2007, 8, 16), false},
        {entryOf(33, dayOf(2005, 3, 29)), dayOf(2005, 4, 28), true},  // two days before the end
        {entryOf(33, dayOf(2005, 3, 29)), dayOf(2005, 4, 29), false},
        {weekdayEntry(34, ref, 2), dayOf(2005, 5, 17), true},
        {weekdayEntry(34, ref, 2), dayOf(2005, 5, 24), false},
        {weekdayEntry(48, ref, 2), dayOf(2010, 1, 5), true},
        {weekdayEntry(48, ref, 2), dayOf(2010, 1, 6), false},
        {weekdayEntry(48, ref, 7), dayOf(2010, 1, 5), false},  // weekday 7 is no day
        {weekdayEntry(34, ref, 7), dayOf(2005, 5, 17), false},
        {weekdayEntry(49, ref, 2), dayOf(2005, 3, 29), true},
        {weekdayEntry(49, ref, 2), dayOf(2005, 3, 22), false},
        {weekdayEntry(63, ref, 2), dayOf(2005, 3, 15 + 112), true},  // every 16 weeks
        {weekdayEntry(63, ref, 2), dayOf(2005, 3, 15 + 56), false},
        {weekdayEntry(49, ref, 3), dayOf(2005, 3, 29), false},  // the stored weekday is compared
        {entryOf(64, ref), dayOf(1999, 12, 31), true},
        {entryOf(65, ref), dayOf(2005, 3, 17), true},
        {entryOf(65, ref), dayOf(2005, 3, 16), false},
        {entryOf(79, ref), dayOf(2005, 3, 31), true},  // every 16 days
        {entryOf(79, ref), dayOf(2005, 3, 30), false},
        {entryOf(81, ref), dayOf(2005, 3, 20), true},
        {entryOf(81, ref), dayOf(2005, 3, 21), false},
        {entryOf(82, ref), dayOf(2005, 9, 23), true},
        {entryOf(82, ref), dayOf(2005, 9, 22), false},
        {entryOf(1, ref), dayOf(2005, 3, 15), false},  // kinds without a rule never match
        {entryOf(17, ref), dayOf(2005, 3, 15), false},
        {entryOf(47, ref), dayOf(2005, 3, 15), false},
        {entryOf(84, ref), dayOf(2005, 3, 15), false},
        {entryOf(255, ref), dayOf(2005, 3, 15), false},
        {entryOf(0x12345600, ref), dayOf(2005, 3, 15), true},  // only the low byte is the kind
    };
    for (const Case& c : cases) {
        // Each case gets a calendar with a single entry, so the day's count is 1 for a match and 0
        // for a miss.
        const Calendar calendar = calendarOf({c.entry});
        const DayRecord day = evaluated(calendar, c.day);
        EXPECT_EQ(day.count(), c.matches ? 1 : 0) << "kind " << (c.entry.kind & 0xFF) << " on " << text(c.day);
    }
}

// The reference is the last day of its month, zero days before the end, so the rule follows the
// month's length: the 28th, 29th, 30th or 31st. In the leap year 2004 the 28th of February is one
// day early and must not match.
TEST(Calendar, FromTheMonthsEndMatchesEveryLastDay) {
    const Calendar calendar = calendarOf({entryOf(33, dayOf(2005, 1, 31))});
    for (const CalDate day : {dayOf(2005, 2, 28), dayOf(2004, 2, 29), dayOf(2005, 4, 30), dayOf(2005, 12, 31)})
        EXPECT_EQ(evaluated(calendar, day).count(), 1) << text(day);
    EXPECT_EQ(evaluated(calendar, dayOf(2004, 2, 28)).count(), 0);
}

TEST(Calendar, EveryThreeWeeksBothWays) {
    const CalDate ref = dayOf(2005, 3, 15);
    const Calendar calendar = calendarOf({weekdayEntry(50, ref, ref.weekday)});
    // Each offset is a whole number of weeks, so the weekday fits every time and only the
    // three-week period decides. Negative offsets check that the period also holds before the
    // reference; -42 matches and -35 does not.
    for (int offset = -63; offset <= 63; offset += 7) {
        CalDate day = ref;
        CALaddDays(&day, offset);
        EXPECT_EQ(evaluated(calendar, day).count(), offset % 21 == 0 ? 1 : 0) << offset;
    }
}

// All entries but the last use kind 64 and so match the day; they differ in time and flag bits,
// which leaves order, flags and mark as the things under test.
TEST(Calendar, FlagsMarksAndTheOrderOfADay) {
    ScheduleEntry late = entryOf(64 | 0x100, dayOf(2005, 3, 15, 12, 0), "noon");
    ScheduleEntry sameTime = entryOf(64 | 0x200000, dayOf(2005, 3, 15, 12, 0), "noon too");
    ScheduleEntry eveOfDay = entryOf(64 | 0x400 | 0x800000, dayOf(2005, 3, 15, 23, 0), "eve");
    ScheduleEntry early = entryOf(64 | 0x100 | 0x40000000, dayOf(2005, 3, 15, 0, 0), "midnight");
    ScheduleEntry missed = entryOf(0 | 0x100 | 0x100000, dayOf(2006, 1, 1), "other day");
    const Calendar calendar = calendarOf({late, sameTime, eveOfDay, early, missed});
    const DayRecord day = evaluated(calendar, dayOf(2005, 3, 15));
    // The entry with 0x400 comes first despite its 23:00. The others follow by time, midnight
    // before noon, and the two noon entries keep the order in which they were added.
    EXPECT_EQ(day.list, (std::vector<int32_t>{2, 3, 0, 1}));
    // The day collects the flag bits of the entries that matched. The 0x100000 of the entry for
    // another day must not appear, and neither do 0x100, 0x400 and 0x40000000.
    EXPECT_EQ(day.flags, 0x200000u | 0x800000u);
    // Entry 0 carries 0x100 and marks the day. Entry 3 has 0x40000000 as well and so sets no mark
    // itself, but it does not take back the mark of another entry.
    EXPECT_EQ(day.marked, 1);

    const Calendar unmarked = calendarOf({early, sameTime});
    EXPECT_EQ(evaluated(unmarked, dayOf(2005, 3, 15)).marked, 0) << "0x40000000 overrides 0x100";
    const DayRecord empty = evaluated(calendarOf({missed}), dayOf(2005, 3, 15));
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.flags, 0u);
    EXPECT_EQ(empty.marked, 0);
}

TEST(Calendar, KindsThatLookAtTheNeighbours) {
    DayRecord holidaySunday;  // 0x800000 and 0x400000
    holidaySunday.flags = 0x800000 | 0x400000;
    DayRecord holiday;
    holiday.flags = 0x800000;
    DayRecord plain;
    DayRecord holidayAndMore;
    holidayAndMore.flags = 0x800000 | 0x200000;
    const CalDate ref = dayOf(2005, 1, 1);
    const ScheduleEntry substitute = entryOf(80 | 0x800000, ref);
    const ScheduleEntry between = entryOf(83 | 0x800000, ref);
    struct Case {
        ScheduleEntry entry;
        const DayRecord* previous;
        const DayRecord* next;
        bool matches;
    };
    // Kind 80 needs both 0x800000 and 0x400000 on the previous day and ignores the next one. Kind
    // 83 needs 0x800000 on both sides and neither of the other two bits there, so one extra bit on
    // either neighbour is enough to miss.
    const Case cases[] = {
        {substitute, &holidaySunday, nullptr, true}, {substitute, &holiday, nullptr, false},
        {substitute, nullptr, nullptr, false},       {between, &holiday, &holiday, true},
        {between, &holiday, &plain, false},          {between, &holiday, nullptr, false},
        {between, &holidaySunday, &holiday, false},  {between, &holiday, &holidayAndMore, false},
    };
    for (const Case& c : cases) {
        const Calendar calendar = calendarOf({c.entry});
        EXPECT_EQ(evaluated(calendar, dayOf(2005, 5, 4), c.previous, c.next).count(), c.matches ? 1 : 0)
            << (c.entry.kind & 0xFF);
    }

    // A day an earlier entry already flagged is not matched again by kind 80.
    const Calendar flaggedFirst = calendarOf({entryOf(0 | 0x800000, dayOf(2005, 5, 4)), substitute});
    // Entry 0 matches by date and puts 0x800000 on the day; when entry 1 of kind 80 is looked at,
    // the bit is already there.
    const DayRecord day = evaluated(flaggedFirst, dayOf(2005, 5, 4), &holidaySunday, nullptr);
    EXPECT_EQ(day.list, (std::vector<int32_t>{0}));
    // The same entry placed after kind 80 lets it match first.
    const Calendar flaggedLater = calendarOf({substitute, entryOf(0 | 0x800000, dayOf(2005, 5, 4))});
    // Entries are evaluated in calendar order against the flags gathered so far, so swapping the
    // two changes the result from one match to two.
    EXPECT_EQ(evaluated(flaggedLater, dayOf(2005, 5, 4), &holidaySunday, nullptr).list, (std::vector<int32_t>{0, 1}));
}

TEST(Calendar, EntriesKeepTheirNameAsText) {
    Calendar calendar;
    int32_t index = -1;
    ScheduleEntry named = entryOf(0, dayOf(2005, 3, 15), "Holiday");
    ASSERT_EQ(CALaddEntry(&index, &calendar, named), 1);
    EXPECT_EQ(index, 0);
    // The copy still has the name "Holiday", so this entry shows that a text already given wins
    // over the name.
    ScheduleEntry texted = named;
    texted.text = "a text";
    ASSERT_EQ(CALaddEntry(&index, &calendar, texted), 1);
    EXPECT_EQ(index, 1);
    // With neither a name nor a text the entry's text stays without a value rather than becoming
    // an empty string.
    ASSERT_EQ(CALaddEntry(&index, &calendar, entryOf(0, dayOf(2005, 3, 15))), 1);
    EXPECT_EQ(calendar.entries[0].text, std::optional<std::string>("Holiday"));
    EXPECT_EQ(calendar.entries[1].text, std::optional<std::string>("a text"));
    EXPECT_FALSE(calendar.entries[2].text.has_value());
    EXPECT_EQ(CALclear(&calendar), 1);
    EXPECT_EQ(calendar.entryCount(), 0);
}

// The page builder keeps its running lunisolar date in the calendar's state.
class CalendarPage : public EngineTest {};

TEST_F(CalendarPage, PageRokuyoCountsAcrossNewMoons) {
    Calendar calendar;
    // Only the first day's date and today's have to be set; the builder fills in the other 99
    // days. They reach from 15 January to 24 April 2023, far enough to cross several new moons.
    calendar.page.resize(100);
    calendar.page[0].date = dayOf(2023, 1, 10);
    calendar.today.date = dayOf(2023, 3, 22);
    // The second argument moves the page by that many days before it is built, from 10 to 15
    // January here.
    ASSERT_EQ(CALbuildPage(&calendar, 5), 1);
    EXPECT_EQ(text(calendar.page[0].date), "2023-1-15");
    for (size_t i = 0; i < calendar.page.size(); ++i) {
        CalDate expected = dayOf(2023, 1, 15);
        CALaddDays(&expected, static_cast<int32_t>(i));
        const DayRecord& day = calendar.page[i];
        // A wrong date would make the remaining checks for this and all later days meaningless, so
        // the test stops at the first one.
        ASSERT_EQ(text(day.date), text(expected));
        ASSERT_EQ(day.date.weekday, expected.weekday);
        LunarDate lunar;
        // The builder counts the rokuyo on from day to day. Here it is computed afresh for each
        // date, so a count that goes wrong at a new moon or at the leap month shows on that very
        // day.
        CALlunar(CALtoJulian(day.date), &lunar);
        EXPECT_EQ(day.rokuyo, lunar.rokuyo) << text(day.date);
    }
    // Today's full lunisolar date stays in the running state: the leap month 2 of 2023.
    const LunarDate& running = gCalendar.running;
    // The running state lives in the global gCalendar, although the page was built in a local
    // calendar.
    EXPECT_EQ(running.year, 2023);
    EXPECT_EQ(running.leap, 1);
    EXPECT_EQ(running.month, 2);
    EXPECT_EQ(running.day, 1);
    EXPECT_EQ(running.rokuyo, 1);
    EXPECT_EQ(calendar.today.rokuyo, 1);
}

TEST_F(CalendarPage, PageDaysSeeTheirEvaluatedNeighbours) {
    // Mondays and Wednesdays are flagged 0x800000; kind 83 then falls on Tuesdays,
    // the page's first day included, whose previous day lies before the page.
    const Calendar entries = calendarOf({
        weekdayEntry(48 | 0x800000, dayOf(2005, 3, 14), 1),
        weekdayEntry(48 | 0x800000, dayOf(2005, 3, 16), 3),
        entryOf(83 | 0x100, dayOf(2005, 3, 15)),
    });
    Calendar calendar = entries;
    // Eight days run from Tuesday 15 to Tuesday 22 March. The first needs the Monday before the
    // page and the last the Wednesday after it, so the builder has to evaluate one day beyond each
    // end.
    calendar.page.resize(8);
    calendar.page[0].date = dayOf(2005, 3, 15);
    calendar.today.date = dayOf(2005, 3, 22);
    ASSERT_EQ(CALbuildPage(&calendar, 0), 1);
    for (const DayRecord& day : calendar.page) EXPECT_EQ(day.marked, day.date.weekday == 2 ? 1 : 0) << text(day.date);
    EXPECT_EQ(calendar.today.marked, 1);
    // Today is a record of its own beside the page and has to see its neighbours too: index 2 is
    // the kind 83 entry, which needs flags on both sides.
    EXPECT_EQ(calendar.today.list, (std::vector<int32_t>{2}));
}

TEST_F(CalendarPage, FreeingEmptiesEverything) {
    Calendar calendar = calendarOf({entryOf(64 | 0x100, dayOf(2005, 3, 15))});
    calendar.page.resize(3);
    calendar.page[0].date = dayOf(2005, 3, 15);
    calendar.today.date = dayOf(2005, 3, 15);
    // Nothing was loaded here, so the field is set by hand to make its reset by CALfree visible.
    calendar.loaded = 1;
    ASSERT_EQ(CALbuildPage(&calendar, 0), 1);
    // This makes sure that today holds an entry before the call, otherwise the zero count
    // afterwards would prove nothing.
    ASSERT_EQ(calendar.today.count(), 1);
    EXPECT_EQ(CALfree(&calendar), 1);
    EXPECT_EQ(calendar.loaded, 0);
    EXPECT_EQ(calendar.entryCount(), 0);
    EXPECT_EQ(calendar.pageDayCount(), 0);
    EXPECT_EQ(calendar.today.count(), 0);
    EXPECT_EQ(CALbuildPage(&calendar, 1), 0) << "no page to build";
    // Freeing a null day is allowed and counts as success, whereas CALnormalize returns 0 for a
    // null date.
    EXPECT_EQ(CALfreeDay(nullptr), 1);
}

}  // namespace
