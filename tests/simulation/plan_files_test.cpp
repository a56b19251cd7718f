// Plan files: the token reader, entries parsed from text (good, bad, damaged,
// truncated), the file search under the two folders with its FBX and CPD
// variants, and the loader's today and page start.
#include "simulation/plan_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fbx_encoder.h"
#include "host/clock.h"
#include "platform/fixtures.h"

namespace {

// The entries parsed from `text`, read from a buffer that ends right after its NUL.
std::vector<ScheduleEntry> parse(const std::string& text, uint32_t mask = 0) {
    std::vector<char> exact(text.begin(), text.end());
    exact.push_back('\0');
    Calendar calendar;
    const int32_t added = CALparsePlan(&calendar, exact.data(), mask);
    EXPECT_EQ(added, calendar.entryCount());
    return calendar.entries;
}

struct Fields {
    uint32_t kind;
    int year, month, day, weekday, hour, minute, second, ms;
    int32_t v1, v2, v3;
    std::string name;
    std::optional<std::string> text;
};

void expectEntry(const ScheduleEntry& e, const Fields& f, const std::string& where) {
    EXPECT_EQ(e.kind, f.kind) << where;
    EXPECT_EQ(e.reference.year, f.year) << where;
    EXPECT_EQ(e.reference.month, f.month) << where;
    EXPECT_EQ(e.reference.day, f.day) << where;
    EXPECT_EQ(e.reference.weekday, f.weekday) << where;
    EXPECT_EQ(e.reference.hour, f.hour) << where;
    EXPECT_EQ(e.reference.minute, f.minute) << where;
    EXPECT_EQ(e.reference.second, f.second) << where;
    EXPECT_EQ(e.reference.millisecond, f.ms) << where;
    EXPECT_EQ(e.values[0], f.v1) << where;
    EXPECT_EQ(e.values[1], f.v2) << where;
    EXPECT_EQ(e.values[2], f.v3) << where;
    EXPECT_EQ(std::string(e.name), f.name) << where;
    EXPECT_EQ(e.text, f.text) << where;
}

const std::string HolidayLine = "16, 2005, 5, 5, 0, 9, 0, 0, 0, 0, 0, 0, Holiday, \"\"\n";
// An empty text token leaves the text to the entry, which then keeps its name as text.
const Fields Holiday = {16, 2005, 5, 5, 0, 9, 0, 0, 0, 0, 0, 0, "Holiday", "Holiday"};

TEST(PlanFiles, EntriesParsedFromText) {
    struct Case {
        std::string text;
        std::vector<Fields> entries;
    };
    const std::string fortyLetters(40, 'w');
    const Case cases[] = {
        {HolidayLine, {Holiday}},
        {"// a holiday\n16, 2005, 5, // year and day\n 5, 0, 9, 0, 0, 0,\r\n0, 0, 0, // values\nHoliday \"\"",
         {Holiday}},
        {"16 2005 5 5 0 9 0 0 0 0 0 0 Holiday \"\"", {Holiday}},  // commas are optional
        {HolidayLine + HolidayLine, {Holiday, Holiday}},
        {"16,2005,5,5,0,9,0,0,0,0,0,0,Holiday,\"\" 0,2006,1,2,1,0,0,0,0,1,2,3,B,\"t\"",
         {Holiday, {0, 2006, 1, 2, 1, 0, 0, 0, 0, 1, 2, 3, "B", "t"}}},
        // February 2005 has 28 days: that entry goes, the next line is read.
        {"0, 2005, 2, 29, 0, 0, 0, 0, 0, 0, 0, 0, Leap, \"x\"\n" + HolidayLine, {Holiday}},
        {"0x80000010, 2005, 5, 5, 0, 9, 0, 0, 0, 0, 0, 0, Holiday, \"\"",
         {{0x80000010, 2005, 5, 5, 0, 9, 0, 0, 0, 0, 0, 0, "Holiday", "Holiday"}}},
        {"0, 2005, 1, 1, 7, 0, 0, 0, 0, 0, 0, 0, \"xyz\\n\", \"\"",
         {{0, 2005, 1, 1, 7, 0, 0, 0, 0, 0, 0, 0, "xyz\r\n", "xyz\r\n"}}},
        {"0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, " + fortyLetters + ", \"\"",
         {{0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, std::string(31, 'w'), std::string(31, 'w')}}},
        // Numbers as a 32-bit strtol with base 0 reads them, read again unsigned on overflow.
        {"010, 9999, 12, 31, 0, 0x10001, -1, 65535, 0, -2147483648, 4294967295, 0x7fffffff, n, \"\"",
         {{8, 9999, 12, 31, 0, 1, 65535, 65535, 0, INT32_MIN, -1, INT32_MAX, "n", "n"}}},
        {"0, 1, 1, 1, 0, 0, 0, 0, 0, -4294967295, 99999999999, +7, n, \"\"",
         {{0, 1, 1, 1, 0, 0, 0, 0, 0, 1, -1, 7, "n", "n"}}},
        // Escapes in a quoted text; a double-byte character is kept whole, its 0x5C trail included.
        {"0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, n, \"a\\tb\\\"c\\\\d\\qe\x83\\f\\Ng\"",
         {{0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, "n", "a\tb\"c\\dqe\x83\\f\r\ng"}}},
        // A word is one character, a double-byte one too, and the ASCII word bytes after it.
        {"0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, \x83\x5c"
         "ab_9-x, t\x83\x5c",
         {{0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
           "\x83\x5c"
           "ab_9",
           "-x"}}},  // the text is the word "-x"
        {"0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, \x83\x5c"
         "ab_9, t\x83\x5c",
         {{0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
           "\x83\x5c"
           "ab_9",
           "t"}}},
        // An unterminated quote runs to the end of the text.
        {"0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, n, \"open to the end",
         {{0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, "n", "open to the end"}}},
    };
    for (const Case& c : cases) {
        const std::vector<ScheduleEntry> entries = parse(c.text);
        ASSERT_EQ(entries.size(), c.entries.size()) << c.text;
        for (size_t i = 0; i < entries.size(); ++i) expectEntry(entries[i], c.entries[i], c.text);
    }
}

TEST(PlanFiles, BadFieldsDropTheirEntryAndTheRestOfTheLine) {
    const std::string good = HolidayLine;
    const std::string bad[] = {
        "0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",      // year 0
        "0, 10000, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",  // year 10000
        "0, 2005, 13, 1, 0, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",  "0, 2005, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",
        "0, 2005, 4, 31, 0, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",  "0, 2005, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",
        "0, 2005, 1, 1, 8, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",  // weekday 8
        "0, 2005, 1, 1, -1, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",
        "0, 2005,, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",  // two commas
        "x, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",   "0, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, , n, \"\"\n",
        "0xg, 2005, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, n, \"\"\n",  // the 0 of "0x" is read, "xg" is no year
    };
    for (const std::string& line : bad) {
        const std::vector<ScheduleEntry> entries = parse(line + good + line + good);
        ASSERT_EQ(entries.size(), 2u) << line;
        for (const ScheduleEntry& entry : entries) expectEntry(entry, Holiday, line);
    }
}

TEST(PlanFiles, DamagedAndTruncatedTextNeverReadsPastItsEnd) {
    const std::string line = HolidayLine;
    for (size_t cut = 0; cut < line.size(); ++cut) {
        const std::vector<ScheduleEntry> entries = parse(line + line.substr(0, cut));
        // Only the text field can end early and still complete the second entry.
        EXPECT_EQ(entries.size(), cut >= line.find('"') + 1 ? 2u : 1u) << cut;
    }
    // Endings after the twelve numbers of a second entry; a lead byte before the end stands alone.
    const struct {
        std::string ending;
        size_t entries;
    } endings[] = {
        {"\x83", 1}, {"\"\x83", 1}, {"\"ab\\", 1}, {"//\x83", 1}, {"N \"ab\\", 2}, {"\x83\x83\x83", 2}, {"N \x83", 2},
    };
    for (const auto& c : endings) EXPECT_EQ(parse(line + line.substr(0, 40) + c.ending).size(), c.entries) << c.ending;
    std::string noise = line;
    for (int i = 0; i < 256; ++i) noise += static_cast<char>(i == 0 ? 1 : i);
    noise += "\n" + line;
    EXPECT_EQ(parse(noise).size(), 2u);
    EXPECT_EQ(parse(line + std::string(1, '\0') + line).size(), 1u) << "a NUL ends the text";
}

TEST(PlanFiles, TokenSizesAndLimitedReads) {
    struct SizeCase {
        std::string token;
        size_t size;
    };
    const SizeCase sizes[] = {
        {"abc,", 4}, {"\"\"", 1}, {"\"a\\nb\"", 6}, {"\"\\t\"", 2}, {"\"\x83\x5c\"", 3}, {"\x83\x5cz", 4}, {",", 2},
    };
    for (const SizeCase& c : sizes) {
        EXPECT_EQ(CALtokenSize(c.token.c_str()), c.size) << c.token;
        std::string whole;
        CALreadToken(&whole, c.token.c_str());
        EXPECT_LT(whole.size(), c.size) << c.token;
    }
    struct ReadCase {
        std::string token;
        size_t buffer;
        std::string stored;
    };
    const std::string thirty(30, 'a');
    const ReadCase reads[] = {
        {"\"" + thirty +
             "\x83\x5c"
             "b\"",
         32, thirty + "b"},                            // a character that does not fit is skipped whole
        {"\"" + thirty + "\\nb\"", 32, thirty + "b"},  // and so is a CR LF
        {"\"" + thirty + "bcd\"", 32, thirty + "b"},
        {"\x83\x5cxyz", 2, ""},  // the double-byte first character of a word does not fit
        {"\x83\x5cxyz", 4, "\x83\x5cx"},
        {"abc", 1, ""},
    };
    for (const ReadCase& c : reads) {
        std::vector<char> buffer(c.buffer, '#');
        CALreadTokenN(buffer, c.token.c_str());
        EXPECT_EQ(std::string(buffer.data()), c.stored) << c.token;
    }
    const char* text = "word // comment\n  next";
    EXPECT_STREQ(CALskipToken(text), "next");
}

class PlanFileSearch : public ProgramFolder {
protected:
    static std::string entryLine(uint32_t kind, int day, const char* name) {
        return std::to_string(kind) + ", 2005, 3, " + std::to_string(day) + ", 0, 0, 0, 0, 0, 0, 0, 0, " + name +
            ", \"\"\n";
    }
    // The names of the calendar's entries in order, with the file bits of their kinds.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const ScheduleEntry& e : gCalendar.calendar.entries)
            out.push_back(std::string(e.name) + "/" + std::to_string(e.kind >> 24));
        return out;
    }
    Calendar& calendar() { return gCalendar.calendar; }
};

TEST_F(PlanFileSearch, FoldersAndVariants) {
    put("Dat/AS_Plan.CPD", bytesOf(entryLine(0, 1, "plain")));
    put("Dat/AS_PlanS.FBX", FBXencode(bytesOf(entryLine(0, 2, "packed")), "CPD"));
    put("Top/Dat/AS_PlanE.CPD", bytesOf(entryLine(0, 3, "firstE")));
    put("Dat/AS_PlanA.CPD", bytesOf(entryLine(0, 4, "secondA")));

    gCalendar.secondFolder = "Dat";
    EXPECT_EQ(CALloadFile(&calendar(), "AS_Plan.CPD", 0x08000000), 1);
    EXPECT_EQ(CALloadFile(&calendar(), "AS_PlanS.CPD", 0x01000000), 1) << "the FBX variant is read";
    EXPECT_EQ(CALloadFile(&calendar(), "AS_PlanE.CPD", 0x82000000), 0) << "not under the second folder";
    EXPECT_EQ(CALloadFile(&calendar(), "AS_Missing", 0), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"plain/8", "packed/1"}));

    gCalendar.firstFolder = "Top";
    EXPECT_EQ(CALloadFile(&calendar(), "AS_PlanE.CPD", 0x82000000), 1);
    EXPECT_EQ(CALloadFile(&calendar(), "AS_PlanA.CPD", 0x84000000), 0)
        << "with bit 31 a file missing under the first folder is not looked for under the second";
    EXPECT_EQ(CALloadFile(&calendar(), "AS_Plan.CPD", 0x08000000), 1) << "without bit 31 it is";
    EXPECT_EQ(names(), (std::vector<std::string>{"plain/8", "packed/1", "firstE/2", "plain/8"}));

    put("Top/Dat/noext.CPD", bytesOf(entryLine(0, 5, "fromCpd")));
    EXPECT_EQ(CALloadFile(&calendar(), "noext", 0), 1) << "a name without extension takes .CPD";
    EXPECT_EQ(names().back(), "fromCpd/0");
}

TEST_F(PlanFileSearch, LoadReadsTheFourFilesInOrderAndSetsTheDates) {
    put("Dat/AS_Plan.CPD", bytesOf(entryLine(64, 1, "last") + entryLine(64, 1, "last2")));
    put("Dat/AS_PlanA.CPD", bytesOf(entryLine(0x100, 15, "third")));
    put("Dat/AS_PlanS.CPD", bytesOf("garbage \x83\n" + entryLine(0, 16, "first")));
    gCalendar.secondFolder = "Dat";

    CalDate today = {2005, 3, 0, 14, 24, 0, 0, 0};  // normalised to 2005-03-15 00:00
    CalDate start = {2005, 3, 0, 31, 0, 0, 0, 0};
    EXPECT_EQ(CALload(&calendar(), &start, &today), 1);
    EXPECT_EQ(calendar().loaded, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"first/1", "third/4", "last/8", "last2/8"}));
    ASSERT_EQ(calendar().pageDayCount(), 1);
    const DayRecord& page = calendar().page[0];
    EXPECT_EQ(page.date.day, 31);
    EXPECT_EQ(page.date.weekday, 4);
    EXPECT_EQ(page.count(), 2);
    const DayRecord& day = calendar().today;
    EXPECT_EQ(day.date.day, 15);
    EXPECT_EQ(day.date.hour, 0);
    EXPECT_EQ(day.date.weekday, 2);
    EXPECT_EQ(day.list, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(day.marked, 1);
    EXPECT_EQ(day.rokuyo, 0);  // lunisolar 2-6
    EXPECT_EQ(gCalendar.running.month, 2);
    EXPECT_EQ(gCalendar.running.day, 6);

    // A new load replaces every entry; without dates, today is the local time and
    // the page starts 15 days before the Sunday on or before it.
    std::filesystem::remove(at("Dat/AS_Plan.CPD"));
    EXPECT_EQ(CALload(&calendar(), nullptr, nullptr), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"first/1", "third/4"}));
    EXPECT_EQ(calendar().today.date.day, HeadlessDateTime.day);
    EXPECT_EQ(calendar().today.date.month, HeadlessDateTime.month);
    EXPECT_EQ(calendar().page[0].date.month, 2);
    EXPECT_EQ(calendar().page[0].date.day, 26);  // Sunday 2005-03-13, then 15 days back
    EXPECT_EQ(calendar().page[0].date.weekday, 6);
}

}  // namespace
