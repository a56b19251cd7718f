// EvtCtrl: the sub-command comes first, then the replay guard; each
// sub-command reads its own arguments. Date fields travel through consecutive
// registers in the order of their mask bits, and only registers below 5000
// are used.
#include "simulation/commands/event_commands.h"

#include <array>
#include <string_view>

#include "script/commands/register_commands.h"
#include "script/shared/registers.h"
#include "script/replay_guard.h"
#include "script/vm.h"
#include "simulation/calendar.h"
#include "simulation/plan_files.h"
#include "simulation/simulation_services.h"

namespace {

// The dates sub-command 0 loads the calendar with.
constexpr CalDate StartPageDate = {2005, 3, 0, 31, 0, 0, 0, 0};
constexpr CalDate StartToday = {2005, 3, 0, 15, 0, 0, 0, 0};
constexpr const char* StartSecondFolder = "Dat";

const std::array<std::string_view, 7> WeekdayNames = {
    "\x93\xfa",  // 日
    "\x8c\x8e",  // 月
    "\x89\xce",  // 火
    "\x90\x85",  // 水
    "\x96\xd8",  // 木
    "\x8b\xe0",  // 金
    "\x93\x79",  // 土
};

int32_t argInt(ArgCursor* cursor) {
    int32_t value = 0;
    VMargInt(cursor, &value);
    return value;
}

Calendar& calendar() { return gCalendar.calendar; }

// The day record the mask names; null for the page start when there is no page.
DayRecord* dayOf(uint32_t mask) {
    if (!(mask & DatePageStart)) return &calendar().today;
    return calendar().page.empty() ? nullptr : &calendar().page[0];
}

// Registers from `reg` on, one after the other while below 5000.
class RegisterRun {
public:
    explicit RegisterRun(int32_t first) : next_(first) {}
    // The next register of a field `cells` wide, or -1 once the run has left the file.
    int32_t take(int32_t cells = 1) {
        if (next_ < 0 || next_ >= RegisterCount) return -1;
        const int32_t reg = next_;
        next_ += cells;
        return reg;
    }

private:
    int32_t next_;
};

void setFields(int32_t reg, uint32_t mask) {
    DayRecord* day = dayOf(mask);
    if (day == nullptr) return;
    CalDate& d = day->date;
    const std::array<std::pair<uint32_t, uint16_t*>, 7> fields = {{
        {DateYear, &d.year},
        {DateMonth, &d.month},
        {DateDay, &d.day},
        {DateHour, &d.hour},
        {DateMinute, &d.minute},
        {DateSecond, &d.second},
        {DateMillisecond, &d.millisecond},
    }};
    RegisterRun run(reg);
    for (const auto& [bit, field] : fields) {
        if (!(mask & bit)) continue;
        const int32_t r = run.take();
        if (r < 0) return;
        *field = static_cast<uint16_t>(REGget(r));
    }
}

void readFields(int32_t reg, uint32_t mask) {
    const DayRecord noDay;
    const DayRecord* found = dayOf(mask);
    const DayRecord& day = found != nullptr ? *found : noDay;
    const CalDate& d = day.date;
    const std::array<std::pair<uint32_t, int32_t>, 10> numbers = {{
        {DateYear, d.year},
        {DateMonth, d.month},
        {DateDay, d.day},
        {DateWeekday, d.weekday},
        {DateHour, d.hour},
        {DateMinute, d.minute},
        {DateSecond, d.second},
        {DateMillisecond, d.millisecond},
        {DateRokuyo, day.rokuyo},
        {DateDayFlags, static_cast<int32_t>(day.flags)},
    }};
    RegisterRun run(reg);
    for (const auto& [bit, value] : numbers) {
        if (!(mask & bit)) continue;
        const int32_t r = run.take();
        if (r < 0) return;
        REGset(r, value);
    }
    if (mask & DateWeekdayName) {
        const int32_t r = run.take();
        if (r < 0) return;
        REGstoreText(r, 1, d.weekday < WeekdayNames.size() ? WeekdayNames[d.weekday] : std::string_view());
    }
    if (mask & DateRokuyoName) {
        const int32_t r = run.take(2);
        if (r < 0) return;
        const bool known = day.rokuyo >= 0 && day.rokuyo < static_cast<int32_t>(RokuyoNames.size());
        REGstoreText(r, 2, known ? RokuyoNames[static_cast<size_t>(day.rokuyo)] : std::string_view());
    }
    if (mask & DateDaysFromPageStart) {
        const int32_t r = run.take();
        if (r < 0) return;
        const DayRecord* start = dayOf(DatePageStart);
        const int32_t startNumber = start != nullptr ? CALdayNumber(start->date) : 0;
        REGset(r, CALdayNumber(calendar().today.date) - startNumber);
    }
}

void loadCalendar() {
    EVTclearDefinitions();
    gCalendar.firstFolder.clear();
    gCalendar.secondFolder = StartSecondFolder;
    CALload(&calendar(), &StartPageDate, &StartToday);
}

// Adds days to the page start and days and minutes to today, on the 16-bit
// fields, and normalises both.
void moveDates(int32_t pageDays, int32_t todayDays, int32_t todayMinutes) {
    const auto add = [](uint16_t& field, int32_t amount) {
        field = static_cast<uint16_t>(static_cast<uint32_t>(field) + static_cast<uint32_t>(amount));
    };
    if (DayRecord* start = dayOf(DatePageStart)) {
        add(start->date.day, pageDays);
        CALnormalize(&start->date);
    }
    CalDate& today = calendar().today.date;
    add(today.day, todayDays);
    add(today.minute, todayMinutes);
    CALnormalize(&today);
}

void dateCommand(int32_t sub, ArgCursor* cursor) {
    const int32_t reg = argInt(cursor);
    const uint32_t mask = static_cast<uint32_t>(argInt(cursor));
    const bool given = reg >= 0;
    if (sub == EvtMoveDates) {
        const int32_t pageDays = argInt(cursor);
        const int32_t todayDays = argInt(cursor);
        const int32_t todayMinutes = argInt(cursor);
        if (given) setFields(reg, mask);
        moveDates(pageDays, todayDays, todayMinutes);
        CALbuildPage(&calendar(), 0);
    } else if (sub == EvtSetDates) {
        if (!given) return;
        setFields(reg, mask);
        CALbuildPage(&calendar(), 0);  // the stored weekday stays as it was
    }
    if (given) readFields(reg, mask);
}

}  // namespace

void cmd::EvtCtrl(ArgCursor* cursor) {
    const int32_t sub = argInt(cursor);
    if (SCRreplayGuard()) return;
    switch (sub) {
        case EvtLoadCalendar: loadCalendar(); break;
        case EvtFreeCalendar: CALfree(&calendar()); break;
        case EvtMoveDates:
        case EvtSetDates:
        case EvtReadDates: dateCommand(sub, cursor); break;
        default:  // the event definitions, the day schedule and the map screen
            break;
    }
}
