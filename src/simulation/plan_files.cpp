// Plan files. The text is read into a buffer that always ends with a NUL, and
// every reader stops at that NUL, a lead byte before it included, so no
// field, token or comment reads past the file. A bad field drops its entry and
// the rest of its line; parsing always moves on, so it always ends.
#include "simulation/plan_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "host/clock.h"
#include "host/text.h"
#include "platform/file_layer.h"

namespace {

constexpr int FieldCount = 14;
constexpr int FieldName = 13;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// 2 for a lead byte with a byte after it, else 1 (a lead byte before the NUL stands alone).
size_t charLength(const char* p) { return HOSTisLeadByte(static_cast<uint8_t>(p[0])) && p[1] != '\0' ? 2 : 1; }

// Skips blanks and "//" comments (a comment ends before its CR or LF).
const char* skipBlanks(const char* p) {
    for (;;) {
        while (isBlank(*p)) ++p;
        if (p[0] != '/' || p[1] != '/') return p;
        while (*p != '\0' && !isLineEnd(*p)) ++p;
    }
}

const char* skipSeparator(const char* p) {
    p = skipBlanks(p);
    if (*p == ',') ++p;
    return skipBlanks(p);
}

// Walks one token, handing each output unit to sink(bytes, count, isLineBreak).
template <class Sink>
const char* scanToken(const char* p, Sink&& sink) {
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') {
            if (*p == '\\') {
                const char escaped = p[1];
                if (escaped == '\0') {  // a backslash as the last byte ends the token
                    ++p;
                    break;
                }
                if (escaped == 'n' || escaped == 'N') sink("\r\n", 2, true);
                else if (escaped == 't' || escaped == 'T') sink("\t", 1, false);
                else sink(p + 1, 1, false);
                p += 2;
            } else {
                const size_t length = charLength(p);
                sink(p, length, false);
                p += length;
            }
        }
        if (*p == '"') ++p;
    } else if (*p != '\0') {
        const size_t first = charLength(p);
        sink(p, first, false);
        p += first;
        for (; isWordByte(*p); ++p) sink(p, 1, false);
    }
    return skipBlanks(p);
}

// Reads a number as a 32-bit strtol with base 0 does, read again as a 32-bit
// strtoul when it overflows; null when no digit was read.
const char* readNumber(const char* p, uint32_t* value) {
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(static_cast<uint8_t>(p[2]))) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    constexpr uint64_t Beyond = 0x100000000;  // any magnitude past 32 bits
    uint64_t magnitude = 0;
    const char* digits = p;
    for (;; ++p) {
        const char c = *p;
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || digit >= base) break;
        magnitude = std::min<uint64_t>(magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit), Beyond);
    }
    if (p == digits) return nullptr;
    const bool fitsSigned = negative ? magnitude <= 0x80000000u : magnitude <= 0x7FFFFFFFu;
    if (!fitsSigned && magnitude >= Beyond) {
        *value = 0xFFFFFFFFu;  // strtoul's answer to an overflow
    } else {
        const uint32_t low = static_cast<uint32_t>(magnitude);
        *value = negative ? 0u - low : low;
    }
    return p;
}

// Stores a number field of the entry; false when it breaks the field's range.
bool storeNumber(ScheduleEntry& entry, int field, uint32_t value) {
    const int32_t number = static_cast<int32_t>(value);
    const uint16_t low = static_cast<uint16_t>(value);
    CalDate& date = entry.reference;
    switch (field) {
        case 1: entry.kind = value; return true;
        case 2: date.year = low; return number >= 1 && number <= 9999;
        case 3: date.month = low; return number >= 1 && number <= 12;
        case 4: date.day = low; return number >= 1 && number <= CALdaysInMonth(date);
        case 5: date.weekday = low; return number >= 0 && number <= 7;
        case 6: date.hour = low; return true;
        case 7: date.minute = low; return true;
        case 8: date.second = low; return true;
        case 9: date.millisecond = low; return true;
        default: entry.values[field - 10] = number; return true;
    }
}

// Reads field `field` at p into the entry; the position after it, or null for a bad field.
const char* readField(ScheduleEntry& entry, int field, const char* p) {
    if (field < FieldName) {
        uint32_t value = 0;
        const char* end = readNumber(p, &value);
        return end != nullptr && storeNumber(entry, field, value) ? end : nullptr;
    }
    if (field == FieldName) return CALreadTokenN(entry.name, p);
    const size_t size = CALtokenSize(p);
    if (size <= 1) {
        entry.text.reset();
        return CALskipToken(p);
    }
    std::string text;
    try {
        text.reserve(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const char* end = CALreadToken(&text, p);
    entry.text = std::move(text);
    return end;
}

std::string withExtension(const std::string& path, const char* extension) {
    const char* ext = FILEgetExt(path.c_str());
    if (*ext == '\0') return path + "." + extension;
    return path.substr(0, static_cast<size_t>(ext - path.c_str())) + extension;
}

// The path as named, then as an FBX container, then as CPD: the first that exists loose.
std::optional<std::string> firstLoose(const std::string& path) {
    for (const std::string& candidate : {path, withExtension(path, "FBX"), withExtension(path, "CPD")})
        if (FILEexistsLoose(candidate.c_str())) return candidate;
    return std::nullopt;
}

std::optional<std::string> findPlanFile(const char* name, uint32_t mask) {
    const std::string& first = gCalendar.firstFolder;
    const std::string& second = gCalendar.secondFolder;
    const std::string underSecond = (second.empty() ? std::string() : second + "\\") + name;
    if (!first.empty()) {
        if (auto found = firstLoose(first + "\\" + underSecond)) return found;
        if (mask & PlanMaskFirstFolderOnly) return std::nullopt;
    }
    return firstLoose(underSecond);
}

}  // namespace

const char* CALskipToken(const char* text) {
    return scanToken(text, [](const char*, size_t, bool) {});
}

const char* CALreadToken(std::string* out, const char* text) {
    out->clear();
    return scanToken(text, [out](const char* bytes, size_t count, bool) { out->append(bytes, count); });
}

const char* CALreadTokenN(std::span<char> buffer, const char* text) {
    size_t used = 0;
    const size_t limit = buffer.empty() ? 0 : buffer.size() - 1;
    // A quoted text skips what does not fit whole and goes on; a word is cut
    // where the first character does not fit.
    const bool quoted = *text == '"';
    bool cut = false;
    const char* end = scanToken(text, [&](const char* bytes, size_t count, bool) {
        if (cut || used + count > limit) {
            cut = !quoted;
            return;
        }
        std::memcpy(buffer.data() + used, bytes, count);
        used += count;
    });
    if (!buffer.empty()) buffer[used] = '\0';
    return end;
}

size_t CALtokenSize(const char* text) {
    size_t size = 1;
    scanToken(text, [&size](const char*, size_t count, bool lineBreak) { size += lineBreak ? 3 : count; });
    return size;
}

int32_t CALparsePlan(Calendar* calendar, const char* text, uint32_t mask) {
    int32_t added = 0;
    ScheduleEntry entry;
    int field = 1;
    const char* p = skipBlanks(text);
    while (*p != '\0') {
        const char* end = readField(entry, field, p);
        if (end == nullptr) {  // drop the entry and the rest of its line
            while (*p != '\0' && !isLineEnd(*p)) ++p;
            p = skipBlanks(p);
            entry = {};
            field = 1;
            continue;
        }
        p = skipSeparator(end);
        if (field < FieldCount) {
            ++field;
            continue;
        }
        entry.kind |= mask & ~PlanMaskFirstFolderOnly;
        if (CALaddEntry(nullptr, calendar, entry)) ++added;
        entry = {};
        field = 1;
    }
    return added;
}

int CALloadFile(Calendar* calendar, const char* name, uint32_t mask) {
    const std::optional<std::string> path = findPlanFile(name, mask);
    if (!path) return 0;
    uint32_t size = 0;
    void* data = FILEload(path->c_str(), &size, 0, 0);
    if (data == nullptr) return 0;
    std::vector<char> text;
    try {
        text.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
        text.push_back('\0');
    } catch (const std::bad_alloc&) {
        MEMfree(data);
        return 0;
    }
    MEMfree(data);
    CALparsePlan(calendar, text.data(), mask);
    return 1;
}

int CALload(Calendar* calendar, const CalDate* pageStart, const CalDate* today) {
    calendar->page.assign(1, DayRecord{});
    CALclear(calendar);
    for (const PlanFile& file : PlanFiles) CALloadFile(calendar, file.name, file.mask);

    DayRecord& todayRecord = calendar->today;
    if (today != nullptr) {
        todayRecord.date = *today;
        CALnormalize(&todayRecord.date);
    } else {
        todayRecord.date = HOSTlocalTime();
    }
    CALlunar(CALtoJulian(todayRecord.date), &gCalendar.running);
    todayRecord.rokuyo = gCalendar.running.rokuyo;

    CalDate& start = calendar->page[0].date;
    if (pageStart != nullptr) {
        start = *pageStart;
        CALnormalize(&start);
    } else {
        start = todayRecord.date;
        for (int step = 0; step < 7 && start.weekday != 0; ++step) CALaddDays(&start, -1);
        CALaddDays(&start, -15);
    }
    CALbuildPage(calendar, 0);
    calendar->loaded = 1;
    return 1;
}
