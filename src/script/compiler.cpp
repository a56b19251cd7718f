// The compiler engine: reads the source line by line, recognises names through
// the command table's class bits, orders operators by its precedences, folds
// constant operands by running the records' handlers on the value stack, and
// collects the pool, labels, block markers and code of the compiled image.
#include "script/compiler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "host/bytes.h"
#include "host/text.h"
#include "script/command_table.h"
#include "script/script_slots.h"
#include "script/vm.h"

namespace {

// Compiler states: the class bits of the command table.
constexpr uint32_t StStatement = ClassStatement;
constexpr uint32_t StAfterOperand = ClassAfterOperand;
constexpr uint32_t StOperand = ClassOperand;
constexpr uint32_t StText = ClassText;
constexpr uint32_t StTextRun = ClassTextRun;
constexpr uint32_t StEscAfter = ClassEscAfterOperand;
constexpr uint32_t StEscOperand = ClassEscOperand;

constexpr uint16_t KindRefBits = 0x30;  // register references and placeholders
constexpr int StackSize = 256;
constexpr int MaxRightOperands = 255;   // the instruction's count byte

const char* const MsgInclude = "Invalid include exist.";
const char* const MsgUndefined = "Undefined command.";
const char* const MsgUndefinedMacro = "Undefined command or macro.";
const char* const MsgInvalidChar = "Invalid char.";
const char* const MsgRightParams = "Invalid right param num.";
const char* const MsgLeftParams = "Invalid left param num.";
// Faults the statements' own texts do not name: blocks that do not pair up
// (the markers would send jumps into the wrong block) and unclosed strings.
const char* const MsgElseOutside = "Else without If2.";
const char* const MsgEndIfOutside = "EndIf without If2.";
const char* const MsgCaseOutside = "Case without Switch.";
const char* const MsgEndSwitchOutside = "EndSwitch without Switch.";
const char* const MsgIf2Open = "If2 without EndIf.";
const char* const MsgSwitchOpen = "Switch without EndSwitch.";
const char* const MsgStringOpen = "String not closed.";

struct Label {
    uint32_t nameOffset;
    uint32_t codeOffset;
};
struct Marker {
    int16_t depth;
    uint16_t kind;
    uint32_t codeOffset;
};
struct OpEntry {
    VmEntry entry;
    int32_t mark;  // operand count when the record was pushed
};
// A block still open: its kind (MarkIf2 or MarkSwitch) and the line opening it.
struct OpenBlock {
    uint16_t kind;
    int line;
    std::string text;
};

enum class LineKind { Text, Include, IncDef, Define, End };

struct CompilerState {
    const uint8_t* source = nullptr;
    size_t size = 0;
    size_t pos = 0;
    std::string line;        // the current line, without its line end
    uint32_t lineStart = 0;  // source offset of the line's first character
    int lineNumber = 0;
    size_t countedPos = 0;   // line ends counted up to here
    uint32_t state = StStatement;
    int slotId = -1;

    std::vector<uint8_t> pool;
    std::vector<Label> labels;
    std::vector<Marker> markers;
    std::vector<VmEntry> code;
    int depth = 0;
    std::vector<OpenBlock> openBlocks;  // innermost last
    bool statementClosed = false;       // the statement takes nothing more on its line

    std::array<OpEntry, StackSize> ops{};
    int opCount = 0;
    int flushed = 0;  // operands already written to the code
    bool messageBlock = false;
    bool lineFailed = false;

    std::vector<CompileError> errors;
};
CompilerState gCompiler;

bool isAsciiIdent(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool isLead(const char* p) { return HOSTisLeadByte(static_cast<uint8_t>(*p)) && p[1] != 0; }
uint8_t lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + 32) : c; }
const CommandRecord& record(int index) { return CommandTable[static_cast<size_t>(index)]; }
int token(int32_t id) { return CMDtokenIndex(id); }
uint32_t codeBytes() { return static_cast<uint32_t>(gCompiler.code.size() * 8); }

void fail(const char* message) {
    // One report per line and message: a long run of surplus operands is one fault.
    if (!gCompiler.errors.empty() && gCompiler.errors.back().line == gCompiler.lineNumber &&
        gCompiler.errors.back().message == message)
        return;
    gCompiler.errors.push_back({gCompiler.lineNumber, message, gCompiler.line});
}

// Ends the current line after an include, name or character error.
void failLine(const char* message) {
    fail(message);
    gCompiler.lineFailed = true;
}

int32_t& stackCount() { return gVm.ValueStack.count; }
VmEntry& stackAt(int i) { return gVm.ValueStack.entries[static_cast<size_t>(i)]; }

void pushOperand(const VmEntry& e) {
    // A full operand stack would silently lose arguments: report it instead.
    if (stackCount() >= StackSize) {
        fail(MsgRightParams);
        return;
    }
    stackAt(stackCount()++) = e;
}

// Writes the operands pending since the last flush (placeholders stand for
// values the code computes already).
void flush() {
    for (int i = gCompiler.flushed; i < stackCount(); ++i)
        if (stackAt(i).kind != KindPlaceholder) gCompiler.code.push_back(stackAt(i));
    gCompiler.flushed = stackCount();
}

void reduceTop() {
    const OpEntry t = gCompiler.ops[static_cast<size_t>(--gCompiler.opCount)];
    const CommandRecord& rec = record(t.entry.kind);
    const int count = stackCount();
    const int right = count - t.mark;
    if (right < rec.minArgs || right > rec.maxArgs || right > MaxRightOperands || right < 0) {
        fail(MsgRightParams);
        if (right > 0) stackCount() = t.mark;  // the token and its operands are dropped
        if (gCompiler.flushed > stackCount()) gCompiler.flushed = stackCount();
        return;
    }
    const int n = right + rec.leftOperands;
    const int base = count - n;
    if (base < 0) {
        fail(MsgLeftParams);
        return;
    }
    bool fold = !(rec.flags & CmdNoFold) && rec.exec != nullptr && base >= gCompiler.flushed;
    for (int i = base; fold && i < count; ++i)
        if (stackAt(i).kind & KindRefBits) fold = false;
    if (fold) {
        ArgCursor cursor{0, static_cast<uint8_t>(n), t.entry.kind, t.entry.value};
        stackCount() = base;
        rec.exec(&cursor);
        return;
    }
    flush();
    stackCount() = base;
    gCompiler.flushed = base;
    if (!(rec.flags & CmdNotEmitted)) {
        VmEntry out = t.entry;
        out.argCount = static_cast<uint8_t>(right);
        gCompiler.code.push_back(out);
    }
    for (int i = 0; i < rec.results; ++i) pushOperand(VmEntry{0, 0, KindPlaceholder, 0});
}

void emitIndex(int index) {
    SCRemit(VmEntry{8, 0, static_cast<uint16_t>(index), gCompiler.lineStart});
    if (record(index).flags & CmdNoArgList)
        SCRemit(VmEntry{8, 0, static_cast<uint16_t>(token(TokCloseParen)), gCompiler.lineStart});
}
void emitToken(int32_t id) { emitIndex(token(id)); }
void emitInt(uint32_t value) { SCRemit(VmEntry{0, 0, KindInt, value}); }

// True when the innermost open block is of `kind`; otherwise the statement
// is reported with `message`.
bool insideBlock(uint16_t kind, const char* message) {
    if (!gCompiler.openBlocks.empty() && gCompiler.openBlocks.back().kind == kind) return true;
    fail(message);
    return false;
}

// "Else", "EndIf" and "EndSwitch": the statement with its marker index, closed
// at once, so nothing may follow it on its line; the marker points just after it.
const char* emitClosingBlock(int index, const char* text, uint16_t kind) {
    const uint32_t m = static_cast<uint32_t>(gCompiler.markers.size());
    emitIndex(index);
    emitInt(m);
    emitToken(TokCloseParen);
    emitToken(TokStatementEnd);
    gCompiler.markers.push_back({static_cast<int16_t>(gCompiler.depth), kind, codeBytes()});
    gCompiler.statementClosed = true;
    return text + std::strlen(record(index).name);
}

// Leaves the innermost block; the depth never goes below 0.
void leaveBlock() {
    if (gCompiler.openBlocks.empty()) return;
    gCompiler.openBlocks.pop_back();
    --gCompiler.depth;
}

// "If2" and "Switch": the marker points at the start of the statement, so a
// "Continue" evaluates the condition again.
const char* emitOpeningBlock(int index, const char* text, uint16_t kind) {
    const uint32_t before = codeBytes();
    const uint32_t m = static_cast<uint32_t>(gCompiler.markers.size());
    emitIndex(index);
    emitInt(m);
    ++gCompiler.depth;
    gCompiler.openBlocks.push_back({kind, gCompiler.lineNumber, gCompiler.line});
    gCompiler.markers.push_back({static_cast<int16_t>(gCompiler.depth), kind, before});
    return text + std::strlen(record(index).name);
}

using EmitFn = const char* (*)(int, const char*);
constexpr std::array<EmitFn, CommandEmitterCount> Emitters{
    SCRemitCommand, SCRemitIf2, SCRemitElse, SCRemitEndIf, SCRemitSwitch, SCRemitCase, SCRemitEndSwitch, SCRemitBreak,
};

const char* emitByRecord(int index, const char* text) {
    return Emitters[static_cast<size_t>(record(index).emitter)](index, text);
}

// Numbers: "0x" hexadecimal, a leading "0" octal, else decimal. A value past
// the signed range is read again as unsigned; past 32 bits it stays at
// 0xFFFFFFFF (the unsigned reader's ceiling), which scripts written for the
// original reader rely on. An octal number with an 8 or a 9 is an error:
// reading it as two numbers (the octal part, then the rest) would silently
// add an argument.
const char* readNumber(const char* p, uint32_t& value, bool& ok) {
    ok = true;
    uint32_t base = 10;
    const char* digits = p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(static_cast<uint8_t>(p[2]))) {
        base = 16;
        digits = p + 2;
    } else if (p[0] == '0' && isDigit(static_cast<uint8_t>(p[1]))) {
        base = 8;
        digits = p + 1;
    }
    uint64_t v = 0;
    const char* q = digits;
    for (;; ++q) {
        const uint8_t c = static_cast<uint8_t>(*q);
        uint32_t d;
        if (isDigit(c)) d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (d >= base) ok = false;
        if (v <= 0xFFFFFFFFull) v = v * base + d;
    }
    value = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
    return q;
}

// A double-quoted string into the pool: "\n" is a line feed, a backslash
// before anything else gives that character; an unclosed string ends with
// its line.
const char* readString(const char* p, uint32_t& offset) {
    offset = static_cast<uint32_t>(gCompiler.pool.size());
    ++p;
    while (*p && *p != '"') {
        if (*p == '\\') {
            if (p[1] == 'n') {
                gCompiler.pool.push_back('\n');
                p += 2;
                continue;
            }
            ++p;
            if (!*p) break;  // a trailing backslash copies nothing
        }
        if (isLead(p)) gCompiler.pool.push_back(static_cast<uint8_t>(*p++));
        gCompiler.pool.push_back(static_cast<uint8_t>(*p++));
    }
    gCompiler.pool.push_back(0);
    if (*p != '"') failLine(MsgStringOpen);  // the line ended first
    return *p == '"' ? p + 1 : p;
}

// One character of message text into the pool: "\" copies the character after
// it, "#" is copied with the character after it, a double-byte character
// whole. At the end of the line neither reads past it.
const char* copyTextChar(const char* p) {
    if (*p == '\\') {
        ++p;
        if (!*p) return p;
    } else if (*p == '#') {
        gCompiler.pool.push_back('#');
        ++p;
        if (!*p) return p;
    }
    if (isLead(p)) gCompiler.pool.push_back(static_cast<uint8_t>(*p++));
    gCompiler.pool.push_back(static_cast<uint8_t>(*p++));
    return p;
}

void endTextRun() {
    gCompiler.pool.push_back(0);
    emitToken(TokCloseParen);
}

// "\" and an escape name in message text; returns null when none is named.
const char* tryEscape(const char* p) {
    int index = 0;
    if (*p != '\\' || !SCRfindCommand(&index, gCompiler.state, p)) return nullptr;
    if (gCompiler.state == StTextRun) endTextRun();
    p = emitByRecord(index, p);
    const CommandRecord& rec = record(index);
    if (rec.flags & CmdNoArgList) gCompiler.state = StText;
    else gCompiler.state = rec.maxArgs != 0 ? StEscOperand : StEscAfter;
    return p;
}

const char* stepStatement(const char* p) {
    if (*p == ':') {
        const int len = SCRidentLen(p + 1);
        if (len == 0) {  // ":" alone names no label
            failLine(MsgInvalidChar);
            return p;
        }
        gCompiler.labels.push_back({static_cast<uint32_t>(gCompiler.pool.size()), codeBytes()});
        gCompiler.pool.insert(gCompiler.pool.end(), p + 1, p + 1 + len);
        gCompiler.pool.push_back(0);
        gCompiler.lineFailed = true;  // the rest of the line is ignored
        return p;
    }
    if (*p == '{') {
        emitToken(TokOpenBrace);
        gCompiler.messageBlock = true;
        gCompiler.state = StOperand;
        return p + 1;
    }
    int index = 0;
    if (SCRfindCommand(&index, StStatement, p)) {
        gCompiler.statementClosed = false;
        p = emitByRecord(index, p);
        gCompiler.state = record(index).maxArgs != 0 ? StOperand : StAfterOperand;
        return p;
    }
    failLine((isDigit(static_cast<uint8_t>(*p)) || *p == '"') ? MsgInvalidChar : MsgUndefined);
    return p;
}

const char* stepExpression(const char* p) {
    const bool escape = gCompiler.state == StEscAfter || gCompiler.state == StEscOperand;
    const bool after = gCompiler.state == StAfterOperand || gCompiler.state == StEscAfter;
    if (escape && (*p == ')' || *p == ';')) {  // closes the escape's argument list
        emitToken(TokCloseParen);
        gCompiler.state = StText;
        return p + 1;
    }
    int32_t define = 0;
    const int identLen = SCRidentLen(p);
    const bool isNumber = isDigit(static_cast<uint8_t>(*p));
    const bool isDefine = !isNumber && identLen > 0 && SCRfindDefine(&define, gCompiler.slotId, p);
    if (isNumber || *p == '"' || isDefine) {
        if (after) emitToken(TokComma);  // arguments may be separated by blanks alone
        VmEntry operand{0, 0, KindInt, 0};
        if (isNumber) {
            bool ok = true;
            p = readNumber(p, operand.value, ok);
            if (!ok) {
                failLine(MsgInvalidChar);
                return p;
            }
        } else if (*p == '"') {
            operand.flags = 1;
            operand.kind = KindString;
            p = readString(p, operand.value);
        } else {
            operand.value = static_cast<uint32_t>(define);
            p += identLen;
        }
        SCRemit(operand);
        gCompiler.state = escape ? StEscAfter : StAfterOperand;
        return p;
    }
    if (*p == '{' || *p == ':') {
        failLine(MsgInvalidChar);
        return p;
    }
    int index = 0;
    if (SCRfindCommand(&index, gCompiler.state, p)) {
        p = emitByRecord(index, p);
        if (index == token(TokCloseBrace)) gCompiler.state = StStatement;  // "}" inside escape arguments ends the block
        else if (record(index).maxArgs != 0) gCompiler.state = escape ? StEscOperand : StOperand;
        else gCompiler.state = escape ? StEscAfter : StAfterOperand;
        return p;
    }
    failLine(MsgUndefinedMacro);
    return p;
}

const char* stepText(const char* p) {
    if (*p == '}') {
        emitToken(TokCloseBrace);
        gCompiler.state = StStatement;
        return p + 1;
    }
    if (const char* q = tryEscape(p)) return q;
    emitToken(TokMsgOut);
    SCRemit(VmEntry{1, 0, KindString, static_cast<uint32_t>(gCompiler.pool.size())});
    gCompiler.state = StTextRun;
    return copyTextChar(p);
}

const char* stepTextRun(const char* p) {
    if (*p == '}') {
        endTextRun();
        emitToken(TokCloseBrace);
        emitToken(TokStatementEnd);
        gCompiler.state = StOperand;  // nothing but blanks may follow on this line
        return p + 1;
    }
    if (const char* q = tryEscape(p)) return q;
    return copyTextChar(p);
}

void processLine() {
    gCompiler.lineFailed = false;
    const char* p = gCompiler.line.c_str();
    while (!gCompiler.lineFailed) {
        if (gCompiler.state == StTextRun) {
            p = SCRskipBlank(p, 4 | 16);  // spaces are text
        } else if (gCompiler.messageBlock && gCompiler.state == StAfterOperand && (*p == ' ' || *p == '\t')) {
            emitToken(TokCloseParen);  // the first blank ends the window argument
            gCompiler.messageBlock = false;
            gCompiler.state = StText;
            continue;
        } else {
            p = SCRskipBlank(p, 2 | 4 | 16);
        }
        if (!*p) break;
        if (gCompiler.statementClosed && gCompiler.state != StStatement) {  // "Else 5": an argument it does not take
            failLine(MsgRightParams);
            break;
        }
        switch (gCompiler.state) {
            case StStatement: p = stepStatement(p); break;
            case StText: p = stepText(p); break;
            case StTextRun: p = stepTextRun(p); break;
            default: p = stepExpression(p); break;
        }
    }
    // The line end ends every statement; inside message text it is no text.
    switch (gCompiler.state) {
        case StAfterOperand:
        case StOperand:
            if (gCompiler.messageBlock) {
                emitToken(TokCloseParen);
                gCompiler.messageBlock = false;
                gCompiler.state = StText;
            } else {
                emitToken(TokStatementEnd);
                gCompiler.state = StStatement;
            }
            break;
        case StEscAfter:
        case StEscOperand:
            // An escape's arguments end with the line: closed here, so the
            // escape runs before the text that follows it.
            emitToken(TokCloseParen);
            gCompiler.state = StText;
            break;
        default: break;
    }
    gCompiler.statementClosed = false;
}

bool isLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }

// Counts the line ends before `to`, so errors carry 1-based line numbers.
void countLines(size_t to) {
    for (; gCompiler.countedPos < to; ++gCompiler.countedPos) {
        const uint8_t c = gCompiler.source[gCompiler.countedPos];
        if (c == '\n' ||
            (c == '\r' &&
             (gCompiler.countedPos + 1 >= gCompiler.size || gCompiler.source[gCompiler.countedPos + 1] != '\n')))
            ++gCompiler.lineNumber;
    }
}

bool startsWithWord(const std::string& line, const char* word) {
    const size_t n = std::strlen(word);
    if (line.size() <= n + 1) return false;
    for (size_t i = 0; i < n; ++i)
        if (lower(static_cast<uint8_t>(line[1 + i])) != static_cast<uint8_t>(word[i])) return false;
    return line[1 + n] == ' ' || line[1 + n] == '\t';
}

// Reads the next line that is neither blank nor a comment; its kind tells the
// directives apart.
LineKind readLine() {
    const uint8_t* s = gCompiler.source;
    size_t& pos = gCompiler.pos;
    for (;;) {
        while (pos < gCompiler.size && (s[pos] == ' ' || s[pos] == '\t' || isLineEnd(s[pos]))) ++pos;
        if (pos + 1 < gCompiler.size && s[pos] == '/' && s[pos + 1] == '/') {
            while (pos < gCompiler.size && !isLineEnd(s[pos])) ++pos;
            continue;
        }
        break;
    }
    if (pos >= gCompiler.size) return LineKind::End;
    countLines(pos);
    gCompiler.lineStart = static_cast<uint32_t>(pos);
    const size_t start = pos;
    while (pos < gCompiler.size && !isLineEnd(s[pos])) {
        // A double-byte character is kept whole, but never swallows a line end.
        if (HOSTisLeadByte(s[pos]) && pos + 1 < gCompiler.size && !isLineEnd(s[pos + 1])) ++pos;
        ++pos;
    }
    gCompiler.line.assign(reinterpret_cast<const char*>(s + start), pos - start);
    if (pos < gCompiler.size && s[pos] == '\r') ++pos;
    if (pos < gCompiler.size && s[pos] == '\n') ++pos;
    if (!gCompiler.line.empty() && gCompiler.line[0] == '#') {
        if (startsWithWord(gCompiler.line, "include")) return LineKind::Include;
        if (startsWithWord(gCompiler.line, "incdef")) return LineKind::IncDef;
        if (startsWithWord(gCompiler.line, "define")) return LineKind::Define;
    }
    return LineKind::Text;
}

void clearOutput() {
    gCompiler.pool.clear();
    gCompiler.labels.clear();
    gCompiler.markers.clear();
    gCompiler.code.clear();
    gCompiler.errors.clear();
    gCompiler.line.clear();
    gCompiler.depth = 0;
    gCompiler.openBlocks.clear();
    gCompiler.statementClosed = false;
    gCompiler.opCount = 0;
    gCompiler.flushed = 0;
    gCompiler.messageBlock = false;
    gCompiler.state = StStatement;
}

}  // namespace

std::string SCRcompileErrorText(const CompileError& error) {
    std::string text = "Script Compile Error:" + error.message + "\n";
    if (error.message != MsgRightParams && error.message != MsgLeftParams) text += "[" + error.text + "]\n";
    return text;
}

void SCRengineInit() {
    CMDbuildTokenTable();
    clearOutput();
}

void SCRengineReset() { gCompiler = {}; }

void SCRengineTerm() { SCRengineReset(); }

void SCRemit(const VmEntry& entry) {
    if (entry.kind >= 0x8000) {
        pushOperand(entry);
        return;
    }
    const CommandRecord& r = record(entry.kind);
    while (gCompiler.opCount > 0) {
        const CommandRecord& t = record(gCompiler.ops[static_cast<size_t>(gCompiler.opCount - 1)].entry.kind);
        if (r.precedence == PrecOpener) break;
        if (r.precedence == PrecCloser) {
            const bool opener = t.precedence == PrecOpener;
            reduceTop();
            if (opener) break;
            continue;
        }
        if (t.precedence < r.precedence || (t.precedence == r.precedence && (r.flags & CmdRightGroup))) break;
        reduceTop();
    }
    if (!(r.flags & CmdPushed)) return;
    if (stackCount() < r.leftOperands) {
        fail(MsgLeftParams);
        return;
    }
    if (r.precedence == PrecStatementEnd) {
        if (!gCompiler.code.empty() && gCompiler.code.back().kind != entry.kind) gCompiler.code.push_back(entry);
        stackCount() = 0;
        gCompiler.opCount = 0;
        gCompiler.flushed = 0;
        return;
    }
    if (gCompiler.opCount >= StackSize) {  // nesting deeper than the stack: report, never drop silently
        fail(MsgRightParams);
        return;
    }
    gCompiler.ops[static_cast<size_t>(gCompiler.opCount++)] = {entry, stackCount()};
}

const char* SCRemitCommand(int index, const char* text) {
    emitIndex(index);
    return text ? text + std::strlen(record(index).name) : nullptr;
}

const char* SCRemitIf2(int index, const char* text) { return emitOpeningBlock(index, text, MarkIf2); }
const char* SCRemitSwitch(int index, const char* text) { return emitOpeningBlock(index, text, MarkSwitch); }
const char* SCRemitElse(int index, const char* text) {
    insideBlock(MarkIf2, MsgElseOutside);
    return emitClosingBlock(index, text, MarkElse);
}

const char* SCRemitEndIf(int index, const char* text) {
    const bool paired = insideBlock(MarkIf2, MsgEndIfOutside);
    text = emitClosingBlock(index, text, MarkEndIf);
    if (paired) leaveBlock();
    return text;
}

const char* SCRemitEndSwitch(int index, const char* text) {
    const bool paired = insideBlock(MarkSwitch, MsgEndSwitchOutside);
    text = emitClosingBlock(index, text, MarkEndSwitch);
    if (paired) leaveBlock();
    return text;
}

// An implicit "Break" first, so that one case never runs into the next; the
// case's marker points at its own statement, which compares.
const char* SCRemitCase(int index, const char* text) {
    insideBlock(MarkSwitch, MsgCaseOutside);
    const uint32_t m = static_cast<uint32_t>(gCompiler.markers.size());
    emitToken(TokBreak);
    emitInt(m);
    emitToken(TokCloseParen);
    emitToken(TokStatementEnd);
    const uint32_t at = codeBytes();
    emitIndex(index);
    emitInt(m);
    gCompiler.markers.push_back({static_cast<int16_t>(gCompiler.depth), MarkCase, at});
    return text + std::strlen(record(index).name);
}

// "Continue" and "Break" carry the index of the next marker in the source.
const char* SCRemitBreak(int index, const char* text) {
    emitIndex(index);
    emitInt(static_cast<uint32_t>(gCompiler.markers.size()));
    emitToken(TokCloseParen);
    emitToken(TokStatementEnd);
    gCompiler.statementClosed = true;
    return text + std::strlen(record(index).name);
}

const char* SCRskipBlank(const char* text, uint32_t mask) {
    for (;;) {
        const char c = *text;
        if ((c == ',' && (mask & 1)) || (c == ' ' && (mask & 2)) || (c == '\t' && (mask & 4)) ||
            ((c == '\r' || c == '\n') && (mask & 8))) {
            ++text;
        } else if ((mask & 16) && c == '/' && text[1] == '/') {
            while (*text && *text != '\r' && *text != '\n') text += isLead(text) ? 2 : 1;
        } else {
            return text;
        }
    }
}

int SCRtokenLen(const char* text) {
    int n = 0;
    const auto at = [&](int i) { return static_cast<uint8_t>(text[i]); };
    if ((at(0) == '\\' || at(0) == '%') && isAsciiIdent(at(1))) {
        n = 1;
        while (isAsciiIdent(at(n))) ++n;
    } else if (isAsciiIdent(at(0))) {
        while (isAsciiIdent(at(n))) ++n;
    } else {
        while (at(n) && at(n) != ' ' && at(n) != '\t' && !isAsciiIdent(at(n)) && !HOSTisLeadByte(at(n))) ++n;
        return n;
    }
    if (at(n) == '(') ++n;
    return n;
}

int SCRfindCommand(int* index, uint32_t state, const char* text) {
    const int tokenLen = SCRtokenLen(text);
    int best = -1, bestLen = 0;
    for (int i = 0; i < CommandCount; ++i) {
        const CommandRecord& rec = record(i);
        if (!(rec.classBits & state)) continue;
        const int len = static_cast<int>(std::strlen(rec.name));
        if (len > tokenLen || len <= bestLen) continue;
        int k = 0;
        while (k < len && lower(static_cast<uint8_t>(rec.name[k])) == lower(static_cast<uint8_t>(text[k]))) ++k;
        if (k != len) continue;
        best = i;
        bestLen = len;
        if (len == tokenLen) break;
    }
    if (best < 0) return 0;
    *index = best;
    return bestLen;
}

// Nothing in the system adds defines ("#define" lines are skipped), so in
// practice every identifier must name a command; the lookup is kept for the
// tables the script system owns.
int SCRfindDefine(int32_t* value, int slotId, const char* text) {
    const SymbolEntry* e = nullptr;
    if (const ScriptSlot* slot = SCRslotGet(slotId)) e = SCRsymFind(slot->defines, text);
    if (!e) e = SCRsymFind(gScriptSlots.GlobalDefines, text);
    if (!e) return 0;
    *value = e->value;
    return 1;
}

int SCRcompile(int slotId, const char* source, size_t size) {
    if (CommandTableCount != CommandCount) CMDbuildTokenTable();
    const ValueStackRecord saved = gVm.ValueStack;
    clearOutput();
    stackCount() = 0;
    gCompiler.source = reinterpret_cast<const uint8_t*>(source);
    gCompiler.size = source ? size : 0;
    gCompiler.pos = 0;
    gCompiler.countedPos = 0;
    gCompiler.lineNumber = 1;
    gCompiler.slotId = slotId;
    for (;;) {
        const LineKind kind = readLine();
        if (kind == LineKind::End) break;
        if (kind == LineKind::Include) {
            fail(MsgInclude);
            continue;
        }
        if (kind == LineKind::IncDef || kind == LineKind::Define) continue;
        processLine();
    }
    // A text run still open at the end gets its terminating NUL.
    if (gCompiler.state == StTextRun) endTextRun();
    // Every block still open is reported at the line that opened it.
    for (const OpenBlock& open : gCompiler.openBlocks)
        gCompiler.errors.push_back({open.line, open.kind == MarkIf2 ? MsgIf2Open : MsgSwitchOpen, open.text});
    std::stable_sort(gCompiler.errors.begin(), gCompiler.errors.end(),
                     [](const CompileError& a, const CompileError& b) { return a.line < b.line; });
    while (gCompiler.pool.size() % 8) gCompiler.pool.push_back(0);
    gCompiler.source = nullptr;
    gCompiler.size = 0;
    gVm.ValueStack = saved;
    return 1;
}

std::vector<uint8_t> SCRbuildImage() {
    const uint32_t poolSize = static_cast<uint32_t>(gCompiler.pool.size());
    const uint32_t labelSize = static_cast<uint32_t>(gCompiler.labels.size() * 16);
    const uint32_t markerSize = static_cast<uint32_t>(gCompiler.markers.size() * 8);
    const uint32_t codeSize = codeBytes();
    std::vector<uint8_t> image(40 + static_cast<size_t>(poolSize) + labelSize + markerSize + codeSize);
    uint8_t* h = image.data();
    std::memcpy(h, "GSX1", 4);
    const uint32_t labelOffset = 40 + poolSize, markerOffset = labelOffset + labelSize,
                   codeOffset = markerOffset + markerSize;
    const uint32_t header[9] = {CMDsignature(), 40, poolSize, labelOffset, labelSize, markerOffset, markerSize,
                                codeOffset, codeSize};
    for (int i = 0; i < 9; ++i) storeU32(h + 4 + 4 * i, header[i]);
    if (poolSize) std::memcpy(h + 40, gCompiler.pool.data(), poolSize);
    uint8_t* p = h + labelOffset;
    for (const Label& l : gCompiler.labels) {
        storeU32(p, 0);
        storeU32(p + 4, l.nameOffset);
        storeU32(p + 8, 0);
        storeU32(p + 12, l.codeOffset);
        p += 16;
    }
    for (const Marker& m : gCompiler.markers) {
        storeU16(p, static_cast<uint16_t>(m.depth));
        storeU16(p + 2, m.kind);
        storeU32(p + 4, m.codeOffset);
        p += 8;
    }
    for (const VmEntry& e : gCompiler.code) {
        p[0] = e.flags;
        p[1] = e.argCount;
        storeU16(p + 2, e.kind);
        storeU32(p + 4, e.value);
        p += 8;
    }
    return image;
}

const std::vector<CompileError>& SCRcompileErrors() { return gCompiler.errors; }

int SCRcompileImage(std::span<const uint8_t> source, std::vector<uint8_t>& image, std::vector<CompileError>* errors) {
    SCRcompile(-1, reinterpret_cast<const char*>(source.data()), source.size());
    image = SCRbuildImage();
    if (errors) *errors = gCompiler.errors;
    const int ok = gCompiler.errors.empty() ? 1 : 0;
    SCRengineReset();
    return ok;
}
