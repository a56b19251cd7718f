// Day evaluation and the page builder. Entries are walked in index order (the
// plan files' order), which is also the order the flags of kinds 80 and 83
// see; the page builder counts lunisolar days forward between the new moons
// and asks the astronomy again only when a month has run out.
#include "simulation/calendar.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "host/numeric.h"

// Decides which schedule entries fall on a day and builds a page of such days from a movable
// start. CALevalDay tests every entry through matches and collects indices and flags into a
// DayRecord. Some kinds look at the flags of the neighbouring days, so CALbuildPage first
// evaluates a wider working run and then the page against it. Day lists hold indices into the
// calendar's entries, so they must be evaluated again or freed once the entries are replaced. The
// running lunisolar date lives in gCalendar whichever calendar is passed.
CalendarState gCalendar;

void CALresetState() { gCalendar = CalendarState{}; }

namespace {

constexpr uint32_t DayFlagsOfKinds80And83 = DayFlag2 | DayFlag3 | DayFlag4;
constexpr int32_t OneDayMs = 86400000;

int32_t weekOfMonth(const CalDate& date) { return (static_cast<int32_t>(date.day) - 1) / 7; }

int32_t dayDistance(const CalDate& a, const CalDate& b) { return std::abs(CALdayNumber(a) - CALdayNumber(b)); }

bool hasAll(uint32_t flags, uint32_t bits) { return (flags & bits) == bits; }

// Whether `entry` falls on `day`, the flags the day gathered from the entries
// before it being `gathered`.
bool matches(const ScheduleEntry& entry, const DayRecord& day, uint32_t gathered, const DayRecord* previous,
             const DayRecord* next) {
    const CalDate& ref = entry.reference;
    const CalDate& date = day.date;
    const uint32_t kind = entry.kind & EntryKindMask;
    // Kind 49 means every 2 weeks and 63 every 16, hence kind - 47. The distance is absolute, so
    // the series runs before the reference date as well as after it.
    if (kind >= KindEveryTwoWeeks && kind <= KindEverySixteenWeeks)
        return ref.weekday == date.weekday && dayDistance(ref, date) % (7 * static_cast<int32_t>(kind - 47)) == 0;
    if (kind >= KindEveryTwoDays && kind <= KindEverySixteenDays)
        return dayDistance(ref, date) % static_cast<int32_t>(kind - 63) == 0;
    switch (kind) {
        case KindOnDate: return ref.year == date.year && ref.month == date.month && ref.day == date.day;
        case KindYearly: return ref.month == date.month && ref.day == date.day;
        case KindYearlyNthWeekday:
            return ref.month == date.month && weekOfMonth(ref) == weekOfMonth(date) && ref.weekday == date.weekday;
        case KindMonthly: return ref.day == date.day;
        // A reference of 30 January lies 1 day from the end, so it falls on 27 February in a
        // 28-day month.
        case KindMonthlyFromEnd: return CALdaysInMonth(ref) - ref.day == CALdaysInMonth(date) - date.day;
        case KindMonthlyNthWeekday: return weekOfMonth(ref) == weekOfMonth(date) && ref.weekday == date.weekday;
        case KindWeekly: return ref.weekday == date.weekday;
        case KindDaily: return true;
        case KindAfterFlaggedDay:
            // The gathered flags come only from entries earlier in index order, so an entry placed
            // later can add these flags without undoing this match.
            return previous != nullptr && hasAll(previous->flags, DayFlag4 | DayFlag3) &&
                (gathered & DayFlagsOfKinds80And83) == 0;
        case KindMarchEquinox:
            return date.month == 3 && date.day >= 18 && date.day <= 24 && CALisTerm(CALtoJulian(date), 0) == 1;
        case KindSeptemberEquinox:
            return date.month == 9 && date.day >= 20 && date.day <= 26 && CALisTerm(CALtoJulian(date), 180) == 1;
        case KindBetweenFlaggedDays: {
            const auto flaggedAlone = [](const DayRecord* d) {
                return d != nullptr && (d->flags & DayFlag4) != 0 && (d->flags & (DayFlag2 | DayFlag3)) == 0;
            };
            return flaggedAlone(previous) && flaggedAlone(next) && (gathered & DayFlagsOfKinds80And83) == 0;
        }
        default: return false;
    }
}

// Time of day in milliseconds from the signed fields, wrapping as 32-bit
// arithmetic does; an entry that counts as the previous day comes a day earlier.
int32_t sortKey(const ScheduleEntry& entry) {
    const CalDate& t = entry.reference;
    const auto s16 = [](uint16_t field) { return static_cast<int32_t>(static_cast<int16_t>(field)); };
    int32_t key = wrapAdd(wrapMul(s16(t.hour), 60), s16(t.minute));
    key = wrapAdd(wrapMul(key, 60), s16(t.second));
    key = wrapAdd(wrapMul(key, 1000), s16(t.millisecond));
    // 09:30 gives 34200000, and with the bit set -52200000, below any time from 00:00 on.
    if (entry.kind & EntrySortsAsPreviousDay) key = wrapSub(key, OneDayMs);
    return key;
}

// Evaluates `count` consecutive records from `date` on, each with its
// neighbours in the array as previous and next; the next one is not yet
// evaluated when it is passed.
void evaluateRun(std::vector<DayRecord>& records, CalDate date, const Calendar* calendar) {
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        records[i].date = date;
        CALevalDay(&records[i], calendar, i > 0 ? &records[i - 1] : nullptr, i + 1 < count ? &records[i + 1] : nullptr);
        CALaddDays(&date, 1);
    }
}

}  // namespace

int CALevalDay(DayRecord* day, const Calendar* calendar, const DayRecord* previous, const DayRecord* next) {
    CALfreeDay(day);
    const std::vector<ScheduleEntry>& entries = calendar->entries;
    size_t matching = 0;
    // This pass only counts and collects flags, so both vectors can be reserved before anything is
    // listed; if that fails, the flags are already in place.
    for (const ScheduleEntry& entry : entries) {
        if (!matches(entry, *day, day->flags, previous, next)) continue;
        day->flags |= entry.kind & EntryDayFlagsMask;
        ++matching;
    }
    if (matching == 0) return 1;

    std::vector<std::pair<int32_t, int32_t>> keyed;  // (sort key, entry index)
    try {
        keyed.reserve(matching);
        day->list.reserve(matching);
    } catch (const std::bad_alloc&) {
        day->list = {};
        return 0;
    }
    // Starts from 0 again because day->flags now holds the flags of all matches; passing it would
    // let later entries block kinds 80 and 83.
    uint32_t gathered = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!matches(entries[i], *day, gathered, previous, next)) continue;
        gathered |= entries[i].kind & EntryDayFlagsMask;
        keyed.emplace_back(sortKey(entries[i]), static_cast<int32_t>(i));
    }
    // Pairs compare by key and then by index, so entries at the same time keep their index order.
    std::sort(keyed.begin(), keyed.end());
    for (const auto& [key, index] : keyed) {
        day->list.push_back(index);
        const uint32_t kind = entries[static_cast<size_t>(index)].kind;
        if ((kind & EntryMarksDay) && !(kind & EntryDoesNotMark)) day->marked = 1;
    }
    return 1;
}

int CALfreeDay(DayRecord* day) {
    if (day == nullptr) return 1;
    // The date and rokuyo stay, which lets CALbuildPage free the page and still read its start
    // date afterwards.
    day->list = {};
    day->flags = 0;
    day->marked = 0;
    return 1;
}

int CALaddEntry(int32_t* index, Calendar* calendar, const ScheduleEntry& entry) {
    try {
        calendar->entries.push_back(entry);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    ScheduleEntry& added = calendar->entries.back();
    // An existing text is kept even when empty, because the test asks only whether one is present.
    if (!added.text && added.name[0] != '\0') added.text = std::string(added.name);
    if (index != nullptr) *index = calendar->entryCount() - 1;
    return 1;
}

int CALfreeEntries(Calendar* calendar) {
    calendar->entries = {};
    return 1;
}

int CALclear(Calendar* calendar) { return CALfreeEntries(calendar); }

int CALbuildPage(Calendar* calendar, int32_t shift) {
    if (calendar->page.empty()) return 0;
    std::vector<DayRecord> work;
    try {
        // Allocated before the page is touched, so a failure leaves the old page as it was. The
        // two extra records are the days just before and just after the page.
        work.resize(calendar->page.size() + 2);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (DayRecord& day : calendar->page) CALfreeDay(&day);
    CALaddDays(&calendar->page[0].date, shift);
    const CalDate pageStart = calendar->page[0].date;

    CalDate date = pageStart;
    CALaddDays(&date, -1);
    evaluateRun(work, date, calendar);

    LunarDate& running = gCalendar.running;
    running.day = 0;
    // Day 0 exceeds -1, which forces the CALlunar call on the first page day.
    running.monthLength = -1;
    date = pageStart;
    for (size_t i = 0; i < calendar->page.size(); ++i) {
        DayRecord& day = calendar->page[i];
        day.date = date;
        // Page day i is work[i + 1], so its neighbours are work[i] and work[i + 2]. Kind 83 can
        // match in this pass but not in the working run, where the next record has no flags yet.
        CALevalDay(&day, calendar, &work[i], &work[i + 2]);
        if (running.day > running.monthLength) CALlunar(CALtoJulian(date), &running);
        day.rokuyo = running.rokuyo;
        running.day += 1;
        running.rokuyo = (running.rokuyo + 1) % 6;
        CALaddDays(&date, 1);
    }

    // Today with yesterday and tomorrow evaluated around it.
    CALfreeDay(&calendar->today);
    work.resize(3);
    // evaluateRun passes each following record before evaluating it, so flags left over from the
    // page's run would be taken for the next day's.
    for (DayRecord& day : work) CALfreeDay(&day);
    date = calendar->today.date;
    CALaddDays(&date, -1);
    evaluateRun(work, date, calendar);
    CALevalDay(&calendar->today, calendar, &work[0], &work[2]);
    CALlunar(CALtoJulian(calendar->today.date), &running);
    calendar->today.rokuyo = running.rokuyo;
    return 1;
}

int CALfree(Calendar* calendar) {
    // With the page empty, CALbuildPage returns 0 until the page gets records again; today's date
    // survives.
    calendar->page = {};
    CALfreeDay(&calendar->today);
    CALfreeEntries(calendar);
    calendar->loaded = 0;
    return 1;
}
