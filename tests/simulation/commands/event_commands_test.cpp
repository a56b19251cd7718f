// EvtCtrl's calendar sub-commands through compiled scripts: loading the plan
// files with the start dates, setting, moving and reading the dates, the
// six-day index and name of given days, the register-file edge, the replay
// guard and freeing.
#include "simulation/commands/event_commands.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "script/commands/register_commands.h"
#include "script/shared/play_mode.h"
#include "script/script_fixture.h"
#include "simulation/calendar.h"

namespace {

class EvtCtrlTest : public ScriptTest {
protected:
    void writePlan(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir_.path() / "Dat");
        std::ofstream(dir_.path() / "Dat" / name, std::ios::binary) << text;
    }

    void run(const std::string& lines) { runMain(lines); }

    static std::string text(int n) { return std::string(REGtextAt(n)); }
    static Calendar& calendar() { return gCalendar.calendar; }
};

const char* const Senshou = "\x90\xe6\x8f\x9f";     // 先勝
const char* const Tomobiki = "\x97\x46\x88\xf8";    // 友引
const char* const Senbu = "\x90\xe6\x95\x89";       // 先負
const char* const Butsumetsu = "\x95\xa7\x96\xc5";  // 仏滅
const char* const Taian = "\x91\xe5\x88\xc0";       // 大安
const char* const Shakkou = "\x90\xd4\x8c\xfb";     // 赤口

TEST_F(EvtCtrlTest, LoadingSetsTheStartDates) {
    writePlan("AS_Plan.CPD", "64, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, Daily, \"\"\n");
    // Page start: year, month, day, weekday, weekday name, rokuyo name (two registers).
    run("EvtCtrl 0\nEvtCtrl 0x42, 100, 0x80000C0F\nEvtCtrl 0x42, 200, 0x210F");
    EXPECT_EQ(calendar().loaded, 1);
    EXPECT_EQ(calendar().entryCount(), 1);
    EXPECT_EQ(gRegisters.Register[100], 2005);
    EXPECT_EQ(gRegisters.Register[101], 3);
    EXPECT_EQ(gRegisters.Register[102], 31);
    EXPECT_EQ(gRegisters.Register[103], 4);
    EXPECT_EQ(text(104), "\x96\xd8");  // 木
    EXPECT_EQ(text(105), Taian);       // lunisolar 2-22
    EXPECT_EQ(gRegisters.Register[107], 0) << "seven registers and no more";
    // Today: year, month, day, weekday, day flags, days from the page start.
    EXPECT_EQ(gRegisters.Register[200], 2005);
    EXPECT_EQ(gRegisters.Register[201], 3);
    EXPECT_EQ(gRegisters.Register[202], 15);
    EXPECT_EQ(gRegisters.Register[203], 2);
    EXPECT_EQ(gRegisters.Register[204], 0);
    EXPECT_EQ(gRegisters.Register[205], -16);
}

TEST_F(EvtCtrlTest, SixDayIndexAndNameOfGivenDays) {
    struct Case {
        int year, month, day;
        int32_t rokuyo;
        const char* name;
    };
    const Case cases[] = {
        {2023, 1, 22, 0, Senshou}, {2023, 3, 21, 0, Senshou},    {2023, 3, 22, 1, Tomobiki},
        {2023, 4, 20, 2, Senbu},   {2020, 5, 23, 3, Butsumetsu}, {2005, 3, 15, 0, Senshou},
        {2020, 6, 21, 4, Taian},   {2023, 1, 21, 4, Taian},      {2023, 1, 27, 5, Shakkou},
    };
    for (const Case& c : cases) {
        const std::string date = std::to_string(c.year) + ", " + std::to_string(c.month) + ", " + std::to_string(c.day);
        // Today, then the page start, each set and read back: year, month, day, rokuyo, rokuyo name.
        run("EvtCtrl 0\nRegSet 300, " + date + "\nEvtCtrl 0x41, 300, 0x907\nRegSet 400, " + date +
            "\nEvtCtrl 0x41, 400, 0x80000907");
        for (int reg : {300, 400}) {
            EXPECT_EQ(gRegisters.Register[reg + 1] * 100 + gRegisters.Register[reg + 2], c.month * 100 + c.day)
                << date << " @" << reg;
            EXPECT_EQ(gRegisters.Register[reg + 3], c.rokuyo) << date << " @" << reg;
            EXPECT_EQ(text(reg + 4), c.name) << date << " @" << reg;
        }
    }
}

TEST_F(EvtCtrlTest, MovingDatesNormalisesAndRebuilds) {
    writePlan("AS_Plan.CPD",
              "16 | 0x800000, 2005, 3, 21, 0, 0, 0, 0, 0, 0, 0, 0, Holiday, \"\"\n"
              "0x110, 2005, 3, 21, 0, 0, 0, 0, 0, 0, 0, 0, \"Holiday mark\", \"\"\n");
    // Today 2005-03-15 moves by 5 days and 1500 minutes: 2005-03-21 01:00, a Monday.
    run("EvtCtrl 0\nEvtCtrl 0x40, -1, 0, 0, 5, 1500\nEvtCtrl 0x42, 100, 0x2319\n"
        "EvtCtrl 0x40, -1, 0, -1, 0, 0\nEvtCtrl 0x42, 200, 0x80000007\n"
        "RegSet 210, 2005, 12, 31\nEvtCtrl 0x40, 210, 0x80000007, 1, 0, 0");
    EXPECT_EQ(gRegisters.Register[100], 2005);
    EXPECT_EQ(gRegisters.Register[101], 1);    // weekday
    EXPECT_EQ(gRegisters.Register[102], 1);    // hour
    EXPECT_EQ(gRegisters.Register[103], 0);    // rokuyo (lunisolar 2-12)
    EXPECT_EQ(gRegisters.Register[104], 0);    // "16 | 0x800000" is no number: that flagged entry was dropped
    EXPECT_EQ(gRegisters.Register[105], -10);  // days from the page start (2005-03-31)
    EXPECT_EQ(calendar().entryCount(), 1);
    EXPECT_EQ(calendar().today.marked, 1);
    // The page start moved back one day, read as year, month, day; then set and moved on by one.
    EXPECT_EQ(gRegisters.Register[200] * 10000 + gRegisters.Register[201] * 100 + gRegisters.Register[202], 20050330);
    EXPECT_EQ(gRegisters.Register[210] * 10000 + gRegisters.Register[211] * 100 + gRegisters.Register[212], 20060101);
}

TEST_F(EvtCtrlTest, DayFlagsOfToday) {
    writePlan("AS_Plan.CPD",
              "0x800010, 2005, 3, 21, 0, 0, 0, 0, 0, 0, 0, 0, Holiday, \"\"\n"
              "0x400010, 2005, 3, 21, 0, 0, 0, 0, 0, 0, 0, 0, Rest, \"\"\n"
              "0x100050, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, Substitute, \"\"\n");
    run("EvtCtrl 0\nRegSet 100, 2006, 3, 21\nEvtCtrl 0x41, 100, 0x207\nRegSet 110, 2006, 3, 22\n"
        "EvtCtrl 0x41, 110, 0x207");
    EXPECT_EQ(gRegisters.Register[103], 0x800000 | 0x400000);
    EXPECT_EQ(gRegisters.Register[113], 0x100000) << "kind 80: the day after a day flagged 0x800000 and 0x400000";
}

TEST_F(EvtCtrlTest, FieldsStopAtTheEndOfTheRegisterFile) {
    gRegisters.Register[4997] = 77;
    run("EvtCtrl 0\nEvtCtrl 0x42, 4998, 0x80F\nEvtCtrl 0x42, -5, 0x7\nEvtCtrl 0x42, 5000, 0x7");
    EXPECT_EQ(gRegisters.Register[4997], 77);
    EXPECT_EQ(gRegisters.Register[4998], 2005);
    EXPECT_EQ(gRegisters.Register[4999], 3);
    EXPECT_EQ(gRegisters.Register[0], 0);
}

TEST_F(EvtCtrlTest, SetWithoutNormalisingKeepsOddFields) {
    // Fields set from registers as they stand: the page is still built and read back.
    run("EvtCtrl 0\nRegSet 100, 2005, 200, 40, 99\nEvtCtrl 0x41, 100, 0x317\nEvtCtrl 0x42, 120, 0x8");
    EXPECT_EQ(gRegisters.Register[100], 2005);
    EXPECT_EQ(gRegisters.Register[101], 200);
    EXPECT_EQ(gRegisters.Register[102], 40);
    EXPECT_EQ(gRegisters.Register[103], 99);
    EXPECT_GE(gRegisters.Register[104], 0);
    EXPECT_LE(gRegisters.Register[104], 5);
    EXPECT_EQ(gRegisters.Register[120], 2) << "the weekday is never set";
}

TEST_F(EvtCtrlTest, ReplayedPagesLeaveTheCalendarAlone) {
    gPlayMode.PlayModeFlags |= PlayModeReplay;
    gPlayMode.ReplayThread = SPRget(MainContextId);
    run("EvtCtrl 0\nEvtCtrl 0x42, 100, 0x7");
    gPlayMode.PlayModeFlags &= ~PlayModeReplay;
    gPlayMode.ReplayThread = nullptr;
    EXPECT_EQ(calendar().loaded, 0);
    EXPECT_EQ(gRegisters.Register[100], 0);
}

TEST_F(EvtCtrlTest, FreeingAndOtherSubCommands) {
    writePlan("AS_Plan.CPD", "64, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, Daily, \"\"\n");
    run("EvtCtrl 0\nEvtCtrl 0x1f\nEvtCtrl 0x42, 100, 0x80000007\nEvtCtrl 0x40, -1, 0, 1, 1, 0\n"
        "EvtCtrl 0x42, 110, 0x7\n"
        "EvtCtrl 0x10, 1\nEvtCtrl 0xf9\nEvtCtrl 0x41, -1, 0");
    EXPECT_EQ(calendar().loaded, 0);
    EXPECT_EQ(calendar().entryCount(), 0);
    EXPECT_EQ(calendar().pageDayCount(), 0);
    EXPECT_EQ(gRegisters.Register[100], 0) << "no page start to read";
    EXPECT_EQ(gRegisters.Register[110] * 10000 + gRegisters.Register[111] * 100 + gRegisters.Register[112], 20050316)
        << "today still moves";
}

}  // namespace
