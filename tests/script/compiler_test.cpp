// The compiler against golden instruction lists: every statement form, the
// implicit ",", precedence and right grouping, folding, message blocks and
// escapes, the structured blocks with their markers, labels, the image
// layout, and the sources that must fail with their message and line.
#include "script/compiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/bytes.h"
#include "script/command_table.h"

// GCC 12 at -O3 reports a false -Wrestrict inside libstdc++'s operator+ of a
// literal and a temporary string ("s" + std::to_string(i)), inlined here.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace {

// Checks the script compiler by turning its binary image back into readable text. A source goes
// through SCRcompileImage, decode() follows the section table in the image header, and the
// instructions, labels and block markers come out as strings to compare with the expected ones.
// Code is in postfix order: operands first, then the command with the number of its right operands
// after a slash, then ";" at the end of the statement. Failing sources are checked by the message
// and line of their first error instead, and name lookup is tested by itself.
struct Decoded {
    std::string code;     // "5 Wait/1 ;/0"
    std::string labels;   // "name@offset ..."
    std::string markers;  // "depth,kind,offset ..."
    std::vector<uint8_t> pool;
};

// Returns the image for sources with errors too, and drops the errors unless the caller passes a
// list. That list is replaced, not added to, so a test can use one list for several compiles and
// count the errors of the last.
std::vector<uint8_t> compileOk(const std::string& source, std::vector<CompileError>* errors = nullptr) {
    std::vector<uint8_t> image;
    std::vector<CompileError> local;
    SCRcompileImage({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, image, &local);
    if (errors) *errors = local;
    return image;
}

void append(std::string& out, const std::string& item) {
    if (!out.empty()) out += ' ';
    out += item;
}

// Stops at the end byte or at the end of the pool, so a string left without its end byte can't run
// past it.
std::string poolText(const std::vector<uint8_t>& pool, uint32_t offset) {
    std::string s;
    for (size_t i = offset; i < pool.size() && pool[i]; ++i) s += static_cast<char>(pool[i]);
    return s;
}

// The header holds an offset and a size for each section: pool at 8, labels at 16, markers at 24
// and code at 32. Nothing is checked against the image size, so this needs a complete image with
// its 40-byte header.
Decoded decode(const std::vector<uint8_t>& image) {
    Decoded d;
    const uint8_t* h = image.data();
    const uint32_t poolOff = loadU32(h + 8), poolSize = loadU32(h + 12);
    d.pool.assign(h + poolOff, h + poolOff + poolSize);
    // A label takes 16 bytes, with the pool offset of its name at 4 and its code offset at 12.
    for (uint32_t i = 0; i < loadU32(h + 20); i += 16) {
        const uint8_t* l = h + loadU32(h + 16) + i;
        append(d.labels, poolText(d.pool, loadU32(l + 4)) + "@" + std::to_string(loadU32(l + 12)));
    }
    // A marker takes 8 bytes: signed depth, kind, and the code offset it stands for.
    for (uint32_t i = 0; i < loadU32(h + 28); i += 8) {
        const uint8_t* m = h + loadU32(h + 24) + i;
        append(d.markers, std::to_string(loadI16(m)) + "," + std::to_string(loadU16(m + 2)) + "," +
                              std::to_string(loadU32(m + 4)));
    }
    // An instruction takes 8 bytes: flags, operand count, kind and value. Code offsets in labels
    // and markers are therefore multiples of 8.
    for (uint32_t i = 0; i < loadU32(h + 36); i += 8) {
        const uint8_t* e = h + loadU32(h + 32) + i;
        const uint16_t kind = loadU16(e + 2);
        const uint32_t value = loadU32(e + 4);
        switch (kind) {
            case 0x8000: append(d.code, std::to_string(static_cast<int32_t>(value))); break;
            case 0x8002: append(d.code, "s:" + poolText(d.pool, value)); break;
            case 0x8010: append(d.code, "@" + std::to_string(value)); break;
            case 0x8110: append(d.code, "@@" + std::to_string(value)); break;
            default:
                // Other kinds index the command table. Their value is not printed;
                // ImageLayoutAndEmptyScript checks it.
                if (kind < CommandCount) {
                    append(d.code, std::string(CommandTable[kind].name) + "/" + std::to_string(e[1]));
                } else {
                    append(d.code, "?" + std::to_string(kind));
                }
        }
    }
    return d;
}

// Reports a compile error as a test failure, so a golden row can't match by luck on a source that
// was refused in part.
std::string codeOf(const std::string& source) {
    std::vector<CompileError> errors;
    const auto image = compileOk(source, &errors);
    for (const auto& e : errors) ADD_FAILURE() << "line " << e.line << ": " << e.message << " in: " << source;
    return decode(image).code;
}

struct Golden {
    const char* source;
    const char* code;
};

TEST(Compiler, StatementsOperandsAndTheImplicitComma) {
    // The count covers the right operands only: "=" in "@5 = 3" shows 1 although two values stand
    // before it. Literals are printed as signed 32-bit numbers, so 3000000000 appears as
    // 3000000000 - 4294967296 = -1294967296. A reference with a constant index folds to one cell,
    // as "@5[2]" does to @7.
    const Golden cases[] = {
        {"Wait 5", "5 Wait/1 ;/0"},
        {"Wait(5)", "5 Wait/1 ;/0"},
        {"CPos 1, 2, 3", "1 2 3 CPos/3 ;/0"},
        {"CPos 1 2 3", "1 2 3 CPos/3 ;/0"},  // blanks alone separate arguments
        {"CPos\t1\t2 // a comment", "1 2 CPos/2 ;/0"},
        {"Jump \"start\"", "s:start Jump/1 ;/0"},
        {"ExtJump \"a\\\"b\\nc\" \"x\"", "s:a\"b\nc s:x ExtJump/2 ;/0"},
        {"wait 1", "1 Wait/1 ;/0"},  // names are case-insensitive
        {"Return", "Return/0 ;/0"},
        {"Wait 1;", "1 Wait/1 ;/0"},  // two statement ends give one
        {"@5 = 3", "@5 3 =/1 ;/0"},
        {"@@3 = 1", "@@3 1 =/1 ;/0"},
        {"@1 = @2 = 5", "@1 @2 5 =/1 =/1 ;/0"},  // stores right to left
        {"@(1 + 2) = 4", "@3 4 =/1 ;/0"},
        {"@5[2] = 1", "@7 1 =/1 ;/0"},
        {"Wait @1 + 1", "@1 1 +/1 Wait/1 ;/0"},
        {"Wait %Random(10)", "10 %Random(/1 Wait/1 ;/0"},  // never folded
        {"Wait %MouseX + 1", "%MouseX/0 1 +/1 Wait/1 ;/0"},
        {"CPos 1, %Random(3) 4", "1 3 %Random(/1 4 CPos/3 ;/0"},
        {"Wait 010", "8 Wait/1 ;/0"},
        {"Wait 0x1F", "31 Wait/1 ;/0"},
        {"Wait 4294967295", "-1 Wait/1 ;/0"},     // past the signed range: read as unsigned
        {"Wait 3000000000", "-1294967296 Wait/1 ;/0"},
        {"Wait 99999999999", "-1 Wait/1 ;/0"},    // past 32 bits: the unsigned ceiling
        {"Wait 0x123456789", "-1 Wait/1 ;/0"},
    };
    for (const Golden& g : cases) EXPECT_EQ(codeOf(g.source), g.code) << g.source;
}

TEST(Compiler, PrecedenceGroupingAndFolding) {
    // The rows are chosen so that another grouping gives another number. 1 < (2 < 3) is 1 < 1 = 0,
    // while grouping to the left would give 1. In 1 | 6 & 3 ^ 1, "&" comes first, then "^", then
    // "|": 2, 3, 3. A shift count is taken modulo 32, so 1 << 33 is 2, and %BitSHR fills with
    // zeros, which makes -8 a large positive number. A part without registers folds by itself: @@1
    // * (2 + 3) keeps the product but not the sum.
    const Golden cases[] = {
        {"Wait 1 + 2 * 3", "7 Wait/1 ;/0"},
        {"Wait (1 + 2) * 3", "9 Wait/1 ;/0"},
        {"Wait 1 - 2 - 3", "-4 Wait/1 ;/0"},  // left to right
        {"Wait 1 < 2 < 3", "0 Wait/1 ;/0"},   // comparisons group to the right
        {"Wait 3 == 3 == 1", "0 Wait/1 ;/0"},
        {"Wait -5 + ~0 + !0", "-5 Wait/1 ;/0"},
        {"Wait - -7", "7 Wait/1 ;/0"},
        {"Wait 1 << 33", "2 Wait/1 ;/0"},
        {"Wait 1 | 6 & 3 ^ 1", "3 Wait/1 ;/0"},
        {"Wait 0 || 2 && 3", "1 Wait/1 ;/0"},
        {"Wait 7 / -2", "-3 Wait/1 ;/0"},
        {"Wait %BitSHR(-8, 1)", "2147483644 Wait/1 ;/0"},
        {"Wait %SinMul(16384, 100) + %Sqrt(15)", "103 Wait/1 ;/0"},
        // Division faults fold to 0 (by zero) and INT_MIN (the wrapped quotient).
        {"Wait 5 / 0", "0 Wait/1 ;/0"},
        {"Wait 5 % 0", "0 Wait/1 ;/0"},
        {"Wait -2147483648 / -1", "-2147483648 Wait/1 ;/0"},
        {"Wait -2147483648 % -1", "0 Wait/1 ;/0"},
        {"Wait @(2 * 50)", "@100 Wait/1 ;/0"},
        {"Wait @@1 * (2 + 3)", "@@1 5 */1 Wait/1 ;/0"},
        {"Wait (@1)", "@1 Wait/1 ;/0"},
    };
    for (const Golden& g : cases) EXPECT_EQ(codeOf(g.source), g.code) << g.source;
}

TEST(Compiler, MessageBlocksTextAndEscapes) {
    // Each run of text becomes a MsgOut with its string in the pool, and an escape between two
    // runs splits them. "#" keeps the "}" after it from closing the block and stays in the text.
    // In these rows a block that ends in text is followed by ";", one that ends in an escape is
    // not.
    const Golden cases[] = {
        {"{0 Hello world}", "0 {/1 s:Hello world MsgOut/1 }/0 ;/0"},
        {"{0\n\tHello \n\t// note\n\tthere\t!}", "0 {/1 s:Hello there! MsgOut/1 }/0 ;/0"},  // joined, tabs dropped
        {"{0 a\\nb}", "0 {/1 s:a MsgOut/1 \\n/0 s:b MsgOut/1 }/0 ;/0"},
        {"{0 \\Shadow(1,2,3)x}", "0 {/1 1 2 3 \\Shadow(/3 s:x MsgOut/1 }/0 ;/0"},
        {"{0 \\m1 2;x}", "0 {/1 1 2 \\m/2 s:x MsgOut/1 }/0 ;/0"},
        {"{0 \\qz\\\\}", "0 {/1 s:qz\\ MsgOut/1 }/0 ;/0"},  // no escape name: the character itself
        {"{0 a#}b}", "0 {/1 s:a#}b MsgOut/1 }/0 ;/0"},
        {"{@5 \\p}", "@5 {/1 \\p/0 }/0"},
        {"{0 \\t1}\nWait 1", "0 {/1 1 \\t/1 }/0 1 Wait/1 ;/0"},
        // An escape's arguments end with their line: the escape runs before the text after it.
        {"{0 \\m1 2\nx}", "0 {/1 1 2 \\m/2 s:x MsgOut/1 }/0 ;/0"},
        {"{0 a\\Shadow(1,2,3\nb}", "0 {/1 s:a MsgOut/1 1 2 3 \\Shadow(/3 s:b MsgOut/1 }/0 ;/0"},
    };
    for (const Golden& g : cases) EXPECT_EQ(codeOf(g.source), g.code) << g.source;
}

TEST(Compiler, TextEndsNeverReadPastTheLine) {
    // A trailing "\" copies nothing, a trailing "#" only itself (in a string
    // the trailing "\" leaves it unclosed: an error, see below).
    EXPECT_EQ(codeOf("{0 ab\\\n}"), "0 {/1 s:ab MsgOut/1 }/0 ;/0");
    // The "#" must not carry its effect over the line break, or the "}" on the next line would not
    // close the block.
    EXPECT_EQ(codeOf("{0 ab#\n}"), "0 {/1 s:ab# MsgOut/1 }/0 ;/0");
    // A run still open at the end of the source is terminated in the pool.
    const Decoded d = decode(compileOk("{0 abcdefg"));
    // The block is never closed, so neither "}" nor ";" follows. Seven letters and the end byte
    // make the 8 bytes of the pool.
    EXPECT_EQ(d.code, "0 {/1 s:abcdefg MsgOut/1");
    EXPECT_EQ(d.pool.size(), 8u);
    EXPECT_EQ(d.pool[7], 0);
}

TEST(Compiler, StructuredBlocksAndTheirMarkers) {
    // Each block statement gets its marker number as first operand. The If2 marker points at the
    // statement's first instruction, so going back there evaluates the condition again. The Else
    // and EndIf markers point behind their ";": Else ends at instruction 11, so its marker is 12 *
    // 8 = 96.
    const Decoded ifElse = decode(compileOk("If2 @1 == 2\nWait 1\nElse\nWait 2\nEndIf\n"));
    EXPECT_EQ(ifElse.code,
              "0 @1 2 ==/1 If2/2 ;/0 1 Wait/1 ;/0 1 Else/1 ;/0 2 Wait/1 ;/0 2 EndIf/1 ;/0");
    EXPECT_EQ(ifElse.markers, "1,1,0 1,2,96 1,4,144");

    // Each Case puts a Break in front of itself, so the body before it does not fall through. The
    // Case marker points behind that Break: the first Case starts at instruction 7, offset 56, and
    // a jump to it does not meet the Break.
    const Decoded sw = decode(compileOk("Switch @1\nCase1\nWait 1\nCase 2\nWait 2\nEndSwitch"));
    EXPECT_EQ(sw.code,
              "0 @1 Switch/2 ;/0 1 Break/1 ;/0 1 1 Case/2 ;/0 1 Wait/1 ;/0 "
              "2 Break/1 ;/0 2 2 Case/2 ;/0 2 Wait/1 ;/0 3 EndSwitch/1 ;/0");
    EXPECT_EQ(sw.markers, "1,16,0 1,32,56 1,32,136 1,64,216");

    // A while loop: Continue names the next marker (the EndIf), which finds
    // the If2 before it; nesting deepens the markers.
    const Decoded loop = decode(compileOk("If2 @1 < 3\n@1 = @1 + 1\nIf2 @2\nBreak\nEndIf\nContinue\nEndIf"));
    EXPECT_EQ(loop.code,
              "0 @1 3 </1 If2/2 ;/0 @1 @1 1 +/1 =/1 ;/0 1 @2 If2/2 ;/0 2 Break/1 ;/0 2 EndIf/1 ;/0 "
              "3 Continue/1 ;/0 3 EndIf/1 ;/0");
    EXPECT_EQ(loop.markers, "1,1,0 2,1,96 2,4,176 1,4,224");
}

TEST(Compiler, LabelsAndDirectives) {
    // A label may be indented, and text after its name is ignored. It stands for the next
    // instruction: loop_2 follows the three of "Wait 1", so its offset is 24. The directive lines
    // give no code.
    const Decoded d = decode(compileOk(":start\nWait 1\n  :loop_2 ignored text\n#define X 5\n#incdef y\nJump \"loop_2\"\n"));
    EXPECT_EQ(d.labels, "start@0 loop_2@24");
    EXPECT_EQ(d.code, "1 Wait/1 ;/0 s:loop_2 Jump/1 ;/0");
    EXPECT_EQ(poolText(d.pool, 0), "start");
}

TEST(Compiler, ImageLayoutAndEmptyScript) {
    const std::vector<uint8_t> empty = compileOk("// nothing\n\n");
    ASSERT_EQ(empty.size(), 40u);
    EXPECT_EQ(std::memcmp(empty.data(), "GSX1", 4), 0);
    EXPECT_EQ(loadU32(empty.data() + 4), CommandSignature);
    // Fields 2, 4, 6 and 8 are the section offsets; with nothing in the sections they all point
    // just behind the header.
    for (int field = 2; field < 10; field += 2) EXPECT_EQ(loadU32(empty.data() + 4 * field), 40u) << field;

    const std::vector<uint8_t> image = compileOk(":a\r\nIf2 1\r\nWait 2\r\nEndIf");
    const uint32_t pool = loadU32(image.data() + 12), labels = loadU32(image.data() + 20),
                   markers = loadU32(image.data() + 28), code = loadU32(image.data() + 36);
    // The pool is filled up to a multiple of 8, although "a" and its end byte need just two bytes.
    EXPECT_EQ(pool % 8, 0u);
    EXPECT_EQ(labels, 16u);
    EXPECT_EQ(markers, 16u);
    EXPECT_EQ(image.size(), 40u + pool + labels + markers + code);
    EXPECT_EQ(loadU32(image.data() + 32), 40u + pool + labels + markers);
    // Commands carry flags 8 and the offset of their line in the source.
    const uint8_t* wait = image.data() + loadU32(image.data() + 32) + 8 * 5;
    EXPECT_EQ(loadU16(wait + 2), 115);
    EXPECT_EQ(wait[0], 8);
    EXPECT_EQ(loadU32(wait + 4), 11u);
}

TEST(Compiler, ArgumentCountLimit) {
    std::string many = "CallSub \"x\"";
    // The string and the numbers 1 to 254 make 255 operands, the most that one byte can count.
    for (int i = 1; i < 255; ++i) many += " " + std::to_string(i);
    std::vector<CompileError> errors;
    const Decoded d = decode(compileOk(many, &errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_NE(d.code.find("CallSub/255"), std::string::npos);
    compileOk(many + " 255", &errors);  // 256 right operands do not fit the count byte
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "Invalid right param num.");
    // With 265 operands the result must still be the one plain error.
    compileOk(many + " 255 1 2 3 4 5 6 7 8 9", &errors);  // past the operand stack
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "Invalid right param num.");
}

TEST(Compiler, OutputGrowsPastOneInstructionPerSourceByte) {
    // "Case1" is five bytes and seven instructions; a line far longer than
    // the original's 8191-byte line copy is compiled whole.
    std::string cases = "Switch 1\n";
    for (int i = 0; i < 2000; ++i) cases += "Case1\n";
    cases += "EndSwitch\n";
    std::vector<CompileError> errors;
    const std::vector<uint8_t> image = compileOk(cases, &errors);
    EXPECT_TRUE(errors.empty());
    // Each "Case1" line takes 6 bytes with its break and gives 7 instructions, three for the Break
    // and four for the Case: about 14000 instructions from about 12000 bytes. An output buffer
    // sized by the source length would be too small.
    EXPECT_GT(loadU32(image.data() + 36) / 8, cases.size());
    const std::string text(20000, 'x');
    const Decoded d = decode(compileOk("Jump \"" + text + "\"", &errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(d.code, "s:" + text + " Jump/1 ;/0");
}

// Lines count from 1, and just the first error of a source is compared.
struct Failing {
    const char* source;
    int line;
    const char* message;
};

TEST(Compiler, SourcesThatFailWithMessageAndLine) {
    const Failing cases[] = {
        {"Foo 1", 1, "Undefined command."},
        {"Wait 1\n5", 2, "Invalid char."},
        {"\"text\"", 1, "Invalid char."},
        {"Wait 1\n\nWait Foo", 3, "Undefined command or macro."},
        {"Wait :", 1, "Invalid char."},
        {"CPos 1 %Random(3)", 1, "Undefined command or macro."},  // only literals get the implicit ","
        {"Wait {", 1, "Invalid char."},
        {"Wait 1 2", 1, "Invalid right param num."},
        {"Wait", 1, "Invalid right param num."},
        {"Return * 2", 1, "Invalid left param num."},
        {"// c\n#include \"a.gks\"", 2, "Invalid include exist."},
        {"#includex", 1, "Undefined command."},
        {"Wait 1\n:", 2, "Invalid char."},        // a label needs a name
        {"Wait 09", 1, "Invalid char."},          // octal has no 8 or 9
        {"Wait 0128", 1, "Invalid char."},
        {"\x82\xA0", 1, "Undefined command."},
        // Blocks that do not pair up, and statements given what they do not take.
        {"EndIf", 1, "EndIf without If2."},
        {"If2 1\nEndIf\nEndIf", 3, "EndIf without If2."},  // the depth would go below 0
        {"Wait 1\nElse", 2, "Else without If2."},
        {"Switch 1\nElse\nEndSwitch", 2, "Else without If2."},
        {"Case 1", 1, "Case without Switch."},
        {"If2 1\nCase 1\nEndIf", 2, "Case without Switch."},
        {"Switch 1\nEndIf\nEndSwitch", 2, "EndIf without If2."},
        {"EndSwitch", 1, "EndSwitch without Switch."},
        {"Wait 1\nIf2 1\nWait 2", 2, "If2 without EndIf."},
        {"Switch 1\nCase 1\nIf2 1\nEndIf", 1, "Switch without EndSwitch."},
        {"If2 1\nElse 5\nEndIf", 2, "Invalid right param num."},
        {"If2 1\nEndIf 3", 2, "Invalid right param num."},
        {"Switch 1\nCase 1\nBreak 2\nEndSwitch 1", 3, "Invalid right param num."},
        {"If2 1\nContinue \"x\"\nEndIf", 2, "Invalid right param num."},
        // Strings that the line ends before they close.
        {"Jump \"ab", 1, "String not closed."},
        {"Jump \"ab\\", 1, "String not closed."},
        {"Wait 1\nCPos 1 \"x", 2, "String not closed."},
    };
    for (const Failing& f : cases) {
        std::vector<CompileError> errors;
        compileOk(f.source, &errors);
        // Stops the test here, since the checks below read the first entry of the list.
        ASSERT_FALSE(errors.empty()) << f.source;
        EXPECT_EQ(errors[0].line, f.line) << f.source;
        EXPECT_EQ(errors[0].message, f.message) << f.source;
    }
}

TEST(Compiler, ErrorsSkipTheirLineAndCompilingGoesOn) {
    std::vector<CompileError> errors;
    const Decoded d = decode(compileOk("Wait 1 $$ 2\nNope\nWait 3\n", &errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 1);
    EXPECT_EQ(errors[1].line, 2);
    EXPECT_EQ(errors[1].text, "Nope");
    EXPECT_EQ(SCRcompileErrorText(errors[1]), "Script Compile Error:Undefined command.\n[Nope]\n");
    // The first line keeps what was read before the bad characters, closed with its own ";", while
    // "Nope" gives nothing. The line after both compiles as usual.
    EXPECT_EQ(d.code, "1 Wait/1 ;/0 3 Wait/1 ;/0");
}

TEST(Compiler, NameLookupPrefersTheLongestName) {
    // The return value is the length of the name found, 0 for none, and index receives its place
    // in the command table.
    int index = -1;
    // "<" alone would match as well; taking it would leave "=" behind as a stray character.
    // "%Random2(" and "\ms" have shorter relatives in the same way.
    EXPECT_EQ(SCRfindCommand(&index, ClassAfterOperand, "<= 2"), 2);
    EXPECT_EQ(index, 23);
    EXPECT_EQ(SCRfindCommand(&index, ClassOperand, "%Random2(5)"), 9);
    EXPECT_EQ(index, 40);
    EXPECT_EQ(SCRfindCommand(&index, ClassText, "\\ms1"), 3);
    EXPECT_EQ(index, 75);
    EXPECT_EQ(SCRfindCommand(&index, ClassStatement, "Case1"), 4);  // "Case1" reads as "Case 1"
    EXPECT_EQ(index, 123);
    EXPECT_EQ(SCRfindCommand(&index, ClassOperand, "*"), 0);  // the class decides
    // The same "-" is two commands: 13 where an operand is expected, the sign, and 20 after an
    // operand, the subtraction.
    EXPECT_EQ(SCRfindCommand(&index, ClassOperand, "-"), 1);
    EXPECT_EQ(index, 13);
    EXPECT_EQ(SCRfindCommand(&index, ClassAfterOperand, "-"), 1);
    EXPECT_EQ(index, 20);
}

TEST(Compiler, DemoStyleScriptCompilesCleanly) {
    const std::string source =
        "// the demo's start script\r\n"
        ":main\r\n"
        "\t@100 = 1\r\n"
        "\t@101 = @100 * 10 + %Random(5)\r\n"
        "\tWait 500\r\n"
        "\t@10 = 1\r\n"
        ":idle\r\n"
        "\tWait 16\r\n"
        "\tJump \"idle\"\r\n";
    std::vector<CompileError> errors;
    const Decoded d = decode(compileOk(source, &errors));
    EXPECT_TRUE(errors.empty());
    // idle stands behind 20 instructions: 4 and 9 for the first two assignments, 3 for the Wait
    // and 4 for the last assignment, so its offset is 20 * 8 = 160.
    EXPECT_EQ(d.labels, "main@0 idle@160");
    EXPECT_EQ(d.code,
              "@100 1 =/1 ;/0 @101 @100 10 */1 5 %Random(/1 +/1 =/1 ;/0 500 Wait/1 ;/0 @10 1 =/1 ;/0 "
              "16 Wait/1 ;/0 s:idle Jump/1 ;/0");
}

}  // namespace
