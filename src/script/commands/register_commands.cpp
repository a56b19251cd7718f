// The register commands: setting, formatting, loading, copying, cutting and
// computing on global, local and work registers, and the string-register
// packing they share with other modules. They act during history replay too.
#include "script/commands/register_commands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "display/sprite.h"
#include "host/format.h"
#include "host/numeric.h"
#include "host/text.h"
#include "platform/file_layer.h"
#include "platform/resource.h"
#include "script/register_ops.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace {

// Treats the register file both as 32-bit cells and as one run of bytes, so a string simply
// occupies the cells from its first one on. Handlers read their arguments in script order, clip
// the target to the register file and then write into gRegisters directly or through the REG
// functions. REGtextAt returns a view of live cells, so code that writes while still reading from
// it needs a copy or an overlap-proof move. REGstoreText owns a fixed run of cells and clears its
// tail, whereas REGputText ends the text with a single NUL.
constexpr int64_t RegisterBytes = int64_t{RegisterCount} * 4;
constexpr size_t PrintfLimit = 1024;   // RegPrintf's text, with its NUL
// Arguments beyond the sixteenth are left unread, and conversions past that number find no value.
constexpr int PrintfValueMax = 16;
constexpr size_t TextArgSize = RegisterBytes + 1;  // a text argument: the whole register file and a NUL

char* registerBytes() { return reinterpret_cast<char*>(gRegisters.Register.data()); }

// Takes 64 bits so that a sum of cell number and offset can be tested without wrapping first.
bool inRegisters(int64_t n) { return n >= 0 && n < RegisterCount; }

// Arguments left for the handler to read.
int argsLeft(const ArgCursor* cursor) { return cursor->count > cursor->next ? cursor->count - cursor->next : 0; }

// The fallback is the result when VMargInt leaves the variable untouched.
int32_t argInt(ArgCursor* cursor, int32_t fallback = 0) {
    int32_t value = fallback;
    VMargInt(cursor, &value);
    return value;
}

// A text argument read into a buffer the size of the register file.
std::string_view argText(ArgCursor* cursor, std::span<char> buffer) {
    // Clearing the first byte makes a read that writes nothing yield empty text instead of what an
    // earlier command left in the shared buffer.
    buffer[0] = '\0';
    VMargStr(cursor, buffer);
    return {buffer.data(), ::strnlen(buffer.data(), buffer.size())};
}

// Static to keep about 20 KB off the stack. There is one buffer for all callers, so a view into it
// holds only until the next text is read into it.
std::array<char, TextArgSize>& textBuffer() {
    static std::array<char, TextArgSize> buffer;
    return buffer;
}

}  // namespace

std::string_view REGtextAt(int32_t n) {
    if (!inRegisters(n)) return {};
    const char* start = registerBytes() + int64_t{n} * 4;
    // The bound shrinks toward the end of the file: text in the last cell without a NUL stops
    // after 4 bytes.
    return {start, ::strnlen(start, static_cast<size_t>(RegisterBytes - int64_t{n} * 4))};
}

int REGstoreText(int32_t dst, int32_t cells, std::string_view text) {
    if (!inRegisters(dst) || cells < 1) return 0;
    // With dst 4998 and cells 10 only two cells remain, so the run is 8 bytes and holds at most 7
    // bytes of text.
    const int64_t run = std::min<int64_t>(cells, RegisterCount - dst) * 4;
    char* base = registerBytes() + int64_t{dst} * 4;
    // Cut on a character boundary, so no half character stays before the NUL.
    const size_t length = HOSTsafeCut(text, static_cast<size_t>(run - 1));
    // The text may be a view of overlapping registers, which memcpy does not allow.
    std::memmove(base, text.data(), length);
    // Clears the whole rest of the run, so no old text remains: "abcde" in four cells is followed
    // by 11 zero bytes. The length is at most run - 1, which guarantees one NUL.
    std::memset(base + length, 0, static_cast<size_t>(run) - length);
    return 1;
}

int REGputText(int32_t dst, std::string_view text) {
    if (!inRegisters(dst)) return 0;
    const int64_t room = RegisterBytes - int64_t{dst} * 4;
    char* base = registerBytes() + int64_t{dst} * 4;
    const size_t length = HOSTsafeCut(text, static_cast<size_t>(room - 1));
    std::memmove(base, text.data(), length);
    // Only one NUL is written, as no cell count says how far the target reaches; bytes after it
    // keep their old values.
    base[length] = '\0';
    return 1;
}

int32_t REGloadDataFile(std::span<uint8_t> buffer, int32_t maxBytes, const char* name, int32_t offset) {
    // A failure would send "Data Load Error:[name]\n" to the diagnostic sink,
    // which shows nothing.
    if (!name) return 0;
    std::array<char, 260> path{};
    uint32_t flags = 0;
    if (!RESresolve(path.data(), path.size(), &flags, name, "Dat", ResolveModeDefault)) return 0;
    uint32_t size = 0;
    // The loaded image belongs to this function from here on and must reach MEMfree on every path.
    void* image = FILEload(path.data(), &size, 0, 0);
    if (!image) return 0;
    size_t copied = 0;
    // The sign test comes before the cast, which would turn a negative offset into a huge one. An
    // offset outside the file copies nothing but still goes on to free the image.
    if (offset >= 0 && static_cast<uint32_t>(offset) < size) {
        copied = size - static_cast<uint32_t>(offset);
        // From a 100-byte file at offset 40, 60 bytes remain; maxBytes 16 cuts them to 16, and a
        // smaller buffer cuts them further.
        if (maxBytes >= 1) copied = std::min<size_t>(copied, static_cast<size_t>(maxBytes));
        copied = std::min(copied, buffer.size());
        std::memcpy(buffer.data(), static_cast<const uint8_t*>(image) + offset, copied);
    }
    MEMfree(image);
    return static_cast<int32_t>(copied);
}

size_t REGformatNumber(std::span<char, 68> out, int32_t fullWidth, int32_t width, int32_t radix, int32_t isSigned,
                       int32_t value) {
    if (radix < 2 || radix > 36) radix = 10;
    const bool signedDecimal = width >= 0 && isSigned && radix == 10;
    uint32_t magnitude = static_cast<uint32_t>(value);
    const bool negative = signedDecimal && value < 0;
    // Unsigned negation also works for the smallest integer, giving 2147483648 where signed
    // negation would overflow.
    if (negative) magnitude = 0u - magnitude;
    std::array<char, 40> text{};  // 32 binary digits and a sign at most
    size_t length = 0;
    // The body runs at least once, so 0 yields "0". Digits come out lowest first: 26 in radix 16
    // gives 'a', then '1', and the reversal below makes "1a" and puts a sign in front.
    do {
        const uint32_t digit = magnitude % static_cast<uint32_t>(radix);
        text[length++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + (digit - 10));
        magnitude /= static_cast<uint32_t>(radix);
    } while (magnitude);
    if (negative) text[length++] = '-';
    std::reverse(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));

    const bool full = fullWidth == 1;
    // Both limits fit the 68 bytes: 33 double-byte characters take 66 and a NUL, 67 single ones
    // take 67 and a NUL. The longest unpadded number, 32 binary digits, is below either.
    const size_t limit = full ? 33 : 67;
    // Widening first keeps abs defined for the smallest 32-bit width.
    const size_t field = std::min<size_t>(limit, static_cast<size_t>(std::abs(int64_t{width})));
    // Width -5 turns 42 into "00042". Zeros never land before a minus sign, because a negative
    // width also switches signed output off. Width 0 gives an empty field, so its pad character is
    // not used.
    const char padChar = width > 0 ? ' ' : '0';
    std::array<char, 68> plain{};
    size_t at = 0;
    for (size_t i = length; i < field; ++i) plain[at++] = padChar;
    for (size_t i = 0; i < length; ++i) plain[at++] = text[i];

    if (!full) {
        std::memcpy(out.data(), plain.data(), at);
        out[at] = '\0';
        return at;
    }
    size_t o = 0;
    for (size_t i = 0; i < at; ++i) {
        const char c = plain[i];
        // The pairs are CP932 full-width characters: '7' becomes 0x82 0x56 and 'f' becomes 0x82
        // 0x86.
        uint8_t lead = 0x82, trail = 0;
        if (c >= '0' && c <= '9') trail = static_cast<uint8_t>(0x4F + (c - '0'));
        else if (c >= 'A' && c <= 'Z') trail = static_cast<uint8_t>(0x60 + (c - 'A'));
        else if (c >= 'a' && c <= 'z') trail = static_cast<uint8_t>(0x81 + (c - 'a'));
        else if (c == '-') lead = 0x81, trail = 0x7C;
        else lead = 0x81, trail = 0x40;  // the space
        out[o++] = static_cast<char>(lead);
        out[o++] = static_cast<char>(trail);
    }
    out[o] = '\0';
    return o;
}

void cmd::RegSet(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor);
    // Arguments after the first go to consecutive cells: 10, 1, 2, 3 sets cells 10 to 12. The
    // 64-bit index keeps dst + i from wrapping.
    for (int64_t i = 0; argsLeft(cursor) > 0; ++i) REGsetAt(dst + i, argInt(cursor));
}

void cmd::RegSetStr(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor);
    const int32_t cells = argInt(cursor);
    // The text is copied out before anything is stored, so a string register can be written onto
    // itself.
    const std::string_view text = argText(cursor, textBuffer());
    REGstoreText(dst, cells, text);
}

void cmd::RegSetNum(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor);
    const int32_t cells = argInt(cursor);
    const int32_t fullWidth = argInt(cursor);
    const int32_t width = argInt(cursor);
    const int32_t radix = argInt(cursor);
    const int32_t isSigned = argInt(cursor);
    const int32_t value = argInt(cursor);
    std::array<char, 68> text{};
    const size_t length = REGformatNumber(text, fullWidth, width, radix, isSigned, value);
    // A full-width result can need 67 bytes with its NUL, which is 17 cells; with fewer the text
    // is cut.
    REGstoreText(dst, cells, {text.data(), length});
}

void cmd::RegLoad(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor);
    const int32_t cells = argInt(cursor);
    std::array<char, 260> name{};
    VMargStr(cursor, name);
    // Must come before the pointer below is formed, which would otherwise lie outside the
    // registers.
    if (!inRegisters(dst)) return;
    const int64_t room = RegisterBytes - int64_t{dst} * 4;
    // 0 tells REGloadDataFile to take the whole file, then limited only by the room up to the last
    // cell. The bytes are stored raw, with no NUL added.
    const int32_t maxBytes = cells >= 1 ? static_cast<int32_t>(std::min<int64_t>(int64_t{cells} * 4, room)) : 0;
    REGloadDataFile({reinterpret_cast<uint8_t*>(registerBytes()) + int64_t{dst} * 4, static_cast<size_t>(room)},
                    maxBytes, name.data(), 0);
}

namespace {

// One RegPrintf value as its argument gave it.
struct PrintfValue {
    // Other marks an argument that takes up a conversion's turn but has nothing to print.
    enum class Kind { Number, Text, Other } kind = Kind::Other;
    int32_t number = 0;
    // An own copy, because the buffer it is read from ends with readPrintfValue.
    std::string text;
};

PrintfValue readPrintfValue(ArgCursor* cursor) {
    // The kind is looked up through a copy of the cursor, so the real one still stands at this
    // argument when the matching reader takes it.
    ArgCursor peek = *cursor;
    VmEntry raw{};
    VMargRaw(&peek, &raw);
    PrintfValue v;
    switch (raw.kind) {
        case KindString: {
            std::array<char, PrintfLimit> buffer{};
            v.kind = PrintfValue::Kind::Text;
            v.text = argText(cursor, buffer);
            return v;
        }
        // References count as numbers too, which lets %s treat the number as the cell of a string
        // register.
        case KindInt: case KindFloat: case KindGlobal: case KindGlobalFloat: case KindLocal: case KindLocalFloat:
            v.kind = PrintfValue::Kind::Number;
            v.number = argInt(cursor);
            return v;
        default:
            VMargRaw(cursor, &raw);  // used up, prints nothing
            return v;
    }
}

bool isDigit1to9(char c) { return c >= '1' && c <= '9'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void cmd::RegPrintf(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor);
    const int32_t cells = argInt(cursor);
    std::array<char, PrintfLimit> formatBuffer{};
    // The values are collected before formatting starts. The format is then worked through in
    // segments, a conversion together with the literal text up to the next '%', and FMTformat
    // appends them one by one to what is left of the output.
    const std::string_view format = argText(cursor, formatBuffer);
    std::array<PrintfValue, PrintfValueMax> values;
    int valueCount = 0;
    while (argsLeft(cursor) > 0 && valueCount < PrintfValueMax) values[static_cast<size_t>(valueCount++)] = readPrintfValue(cursor);

    std::array<char, PrintfLimit> out{};
    const std::span<char> outSpan(out);
    size_t at = 0;
    int next = 0;
    size_t i = 0;
    const auto literalEnd = [&](size_t from) {
        while (from < format.size() && format[from] != '%')
            from += HOSTisLeadByte(static_cast<uint8_t>(format[from])) && from + 1 < format.size() ? 2 : 1;
        return std::min(from, format.size());
    };
    while (i < format.size()) {
        // Reached only at the start of the format or after "%%", since other literal text travels
        // with the conversion before it.
        if (format[i] != '%') {
            const size_t end = literalEnd(i);
            // Literal text cannot hold a conversion, so it formats as itself.
            at += FMTformat(outSpan.subspan(at), format.substr(i, end - i), {});
            i = end;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            at += FMTformat(outSpan.subspan(at), "%%", {});
            i += 2;
            continue;
        }
        // Flags are accepted at most once and only in the order '-', '#', '0', then a width and a
        // precision that start with 1 to 9. "%-08d" reads as both flags, width 8 and letter 'd';
        // in "%.0d" the '.' itself becomes the letter.
        size_t j = i + 1;
        for (const char flag : {'-', '#', '0'})
            if (j < format.size() && format[j] == flag) ++j;
        if (j < format.size() && isDigit1to9(format[j]))
            while (j < format.size() && isDigit(format[j])) ++j;
        if (j + 1 < format.size() && format[j] == '.' && isDigit1to9(format[j + 1]))
            for (++j; j < format.size() && isDigit(format[j]); ++j) {}
        // A format that ends inside a conversion leaves a NUL here, which matches no letter, so
        // the segment is dropped.
        const char letter = j < format.size() ? format[j] : '\0';
        if (j < format.size()) ++j;
        const size_t end = literalEnd(j);
        const std::string_view segment = format.substr(i, end - i);
        i = end;

        const bool numeric = letter && std::string_view("diuxXc").find(letter) != std::string_view::npos;
        // The literal text behind the conversion goes with it: "%f ok" prints nothing, and the
        // next conversion gets the value.
        if (!numeric && letter != 's') continue;  // dropped, no value used
        if (next >= valueCount) {
            // No value given: the conversion prints nothing, its text stays.
            at += FMTformat(outSpan.subspan(at), segment, {});
            continue;
        }
        // The value is used up before its kind is checked, so a mismatch does not shift later
        // values onto other conversions.
        const PrintfValue& v = values[static_cast<size_t>(next++)];
        FmtValue value;
        // A number given to %s names a cell: 20 prints the string register at cell 20.
        if (numeric && v.kind == PrintfValue::Kind::Number) value = FmtValue::of(v.number);
        else if (letter == 's' && v.kind == PrintfValue::Kind::Number) value = FmtValue::of(REGtextAt(v.number));
        else if (letter == 's' && v.kind == PrintfValue::Kind::Text) value = FmtValue::of(std::string_view(v.text));
        else continue;  // a value of the wrong kind prints nothing for its segment
        at += FMTformat(outSpan.subspan(at), segment, {&value, 1});
    }
    // The target is written only now, so it can also be the source of a %s.
    REGstoreText(dst, cells, {out.data(), at});
}

void cmd::RegCopy(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor);
    const int32_t src = argInt(cursor);
    const int32_t count = argInt(cursor);
    REGcopy(dst, src, count);
}

void cmd::RegFill(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor);
    const int32_t count = argInt(cursor);
    const int32_t value = argInt(cursor);
    // Clips offsets rather than dst: dst -3 with count 5 runs from 3 to 4 and fills cells 0 and 1.
    // A negative count leaves the loop empty.
    const int64_t from = std::max<int64_t>(0, -int64_t{dst});
    const int64_t to = std::min<int64_t>(count, RegisterCount - int64_t{dst});
    for (int64_t i = from; i < to; ++i) gRegisters.Register[static_cast<size_t>(dst + i)] = value;
}

void cmd::RegStrLen(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor);
    const int32_t src = argInt(cursor);
    if (!inRegisters(dst) || !inRegisters(src)) return;
    // The length is in bytes, so a double-byte character counts as 2. It is taken before the
    // store, so dst may lie inside the measured string.
    gRegisters.Register[static_cast<size_t>(dst)] = static_cast<int32_t>(REGtextAt(src).size());
}

void cmd::RegStrCut(ArgCursor* cursor) {
    const int32_t dst = argInt(cursor);
    const int32_t cells = argInt(cursor);
    const int32_t src = argInt(cursor);
    const int32_t mode = argInt(cursor);
    const int64_t start = argInt(cursor);
    // 64-bit arithmetic keeps a large start plus length from wrapping; end is exclusive.
    const int64_t end = start + argInt(cursor);
    if (!inRegisters(dst) || cells < 1) return;
    const std::string text(REGtextAt(src));  // a copy: source and target may overlap
    const size_t room = static_cast<size_t>(std::min<int64_t>(cells, RegisterCount - dst) * 4 - 1);
    std::string result;
    int64_t index = 0;  // character index
    int64_t line = 0;
    for (size_t p = 0; p < text.size();) {
        // Mode 0 steps by single bytes, the others by whole characters. A lead byte at the very
        // end has no partner and counts as one.
        const size_t size = mode != 0 && HOSTisLeadByte(static_cast<uint8_t>(text[p])) && p + 1 < text.size() ? 2 : 1;
        const auto pos = static_cast<int64_t>(p);
        bool take = false;
        switch (mode) {
            case 0: take = start <= pos && pos < end; break;
            case 1: case 2: take = start <= pos && pos + static_cast<int64_t>(size) <= end; break;
            case 0x100: take = start <= index && index < end; break;
            case 0x200: take = text[p] != '\n' && start <= line && line < end; break;
            default: break;
        }
        if (take && result.size() + size <= room) result.append(text, p, size);
        // Counted after the test above, so a line break still belongs to the line it ends.
        if (text[p] == '\n') ++line;
        ++index;
        p += size;
    }
    // Mode 0 may end inside a character; the result already fits its room.
    char* base = registerBytes() + int64_t{dst} * 4;
    std::memcpy(base, result.data(), result.size());
    // Cells after this NUL keep their content, unlike after REGstoreText.
    base[result.size()] = '\0';
}

void cmd::RegCalc(ArgCursor* cursor) {
    const int32_t a = argInt(cursor);
    const int32_t b = argInt(cursor);
    const int32_t op = argInt(cursor);
    // The cast keeps the bits of op, so a negative script value arrives as a large unsigned one.
    REGcalc(a, b, static_cast<uint32_t>(op));
}
