// The command table's rows as they stood before the rows were written with
// named fields: every field as a plain number and each handler by name (its
// address is compared, its name printed). Made once from the table and never
// regenerated: the live table must keep matching it row for row. A handler
// that takes the place of SCRunbuilt is named in its row here by hand, in the
// same change.
#pragma once

#include <cstdint>

#include "display/commands/screen_commands.h"
#include "display/commands/sprite_commands.h"
#include "display/commands/surface_commands.h"
#include "platform/commands/app_info_commands.h"
#include "platform/commands/input_commands.h"
#include "platform/commands/sound_commands.h"
#include "platform/commands/voice_commands.h"
#include "script/command_table.h"
#include "script/commands/file_catalog_commands.h"
#include "script/commands/flow_commands.h"
#include "script/commands/global_data_commands.h"
#include "script/commands/operators.h"
#include "script/commands/register_commands.h"
#include "script/commands/scr_nop.h"
#include "script/commands/system_commands.h"
#include "script/commands/unbuilt_handlers.h"
#include "simulation/commands/event_commands.h"
#include "text/commands/font_commands.h"
#include "text/commands/message_commands.h"

// Holds a fixed expected copy of the command table that a checker can walk beside the live one.
// Each row pairs what the script text uses to name a command with its emitter, its handler and the
// numbers that describe its operands. Rows are filled by position, with one macro supplying both
// the handler and its printable name, so the member order here, the macros and the column order of
// the rows must change together. Position in the array is the row's identity, and the list ends at
// an entry whose name is null.
struct FrozenCommandRow {
    // Not a unique key: ";" stands in rows 3 and 8, "+" in rows 10 and 19, and "-" in rows 13 and
    // 20, so rows have to be paired by index and not looked up by name. The text is stored
    // exactly, including an opening parenthesis where there is one, as in "%Random(". In C++
    // source "\\n" is two characters, a backslash and an n, not a line feed. The pointer is null
    // only in the terminator, row 398, so test it before comparing or printing the string.
    const char* name;
    // Command in every row except the eight from 119 to 126, which cover If2 through Break.
    // Continue and Break share LoopExit, so the emitter alone does not tell them apart: their
    // handlers and their tokens, 18 and 19, do. The enumerator is used here by name, unlike the
    // number columns, so renumbering the enum changes both sides of a comparison alike and does
    // not show up as a mismatch.
    CommandEmitter emitter;
    // Null in rows 6 to 9, the two closing brackets, the second ";" and the comma, so a caller
    // must check it before calling through it. The terminator does carry a handler, SCRnop, which
    // means a null handler cannot be used to find the end of the list. One handler may serve
    // several rows: OPshl sits behind both "<<" and "%BitSHL(", and OPadd behind both "[" and
    // binary "+". An equal address therefore shows that the handler matches, not that the row
    // does.
    CommandExecFn exec;
    // Comes from the same macro argument as the address beside it, so the two cannot drift apart
    // when a row is edited. It holds the bare name without the cmd:: qualifier, for example
    // "MsgOut" for cmd::MsgOut. Rows without a handler hold the text "none" instead of a null
    // pointer, so a failure message can print this field for any row without a check. It points at
    // a string literal, which lives for the whole program and must not be freed.
    const char* execName;
    // Kept as a raw number so that a change in the value of a named flag shows up as a difference
    // instead of moving both sides together. Two patterns hold through the table. Bit 0x1 is set
    // exactly in the rows whose token is not -1. Bit 0x100 is set exactly in the rows that have a
    // handler, leaving aside the terminator, whose flags are 0. For example, ")" has 0x1, token 6
    // and no handler, while "*" has 0x100, token -1 and OPmul.
    uint32_t flags;
    // Signed because -1 marks a row that has no token. The other values run from 0 to 20 in table
    // order with no gap or repeat, but they are not row indexes once past the first ten rows: "@@"
    // is row 14 with token 10, If2 is row 119 with token 12, and IPageStart is row 350 with token
    // 20. Inserting a row therefore moves the indexes after it without necessarily changing any
    // token.
    int32_t token;
    // A bit set in which each hexadecimal digit is either 0 or 1, so one row can belong to several
    // classes at once. The value separates rows that share a spelling: the one-operand "+" in row
    // 10 has 0x10001000, while the two-operand "+" in row 19 has 0x1000100. Named commands from
    // row 96 on have 0x1, and the backslash rows 52 to 95 have 0x110000. Zero is a legal value,
    // found in MsgOut as well as in the terminator, so it does not mark the end.
    uint32_t classBits;
    // The total a handler works on is leftOperands plus the arguments that follow. "<<" has 1 on
    // the left and exactly 1 after it; "%BitSHL(" has 0 and exactly 2, so OPshl gets two operands
    // either way. minArgs never exceeds maxArgs, and equal values mean a fixed count. Positive
    // precedences run from 1 for "=" to 15 for the one-operand operators, larger binding tighter:
    // "*" is 12 and "+" is 11. Other rows use -996 to -999, except the terminator's 0. results is
    // 0 or 1.
    int32_t precedence, leftOperands, minArgs, maxArgs, results;
};

// Expands to two initializers, exec and then execName, so the eleven items written in a row fill
// twelve members. Those two members must stay adjacent and in this order. Handlers are looked up
// in cmd, so a misspelled or undeclared one stops the build instead of leaving a wrong name in the
// table. The # operator takes the argument as spelled: FROZEN_EXEC(OPadd) gives cmd::OPadd,
// "OPadd". The macro is undefined after the array, so files that include this header do not
// inherit it.
#define FROZEN_EXEC(fn) cmd::fn, #fn
// Fills the same two members as FROZEN_EXEC, which keeps the later columns in line for rows
// without a handler. Writing a lone nullptr in a row would put the flags value where execName
// belongs. Dropping a number at the end of a row would still compile, because members left without
// an initializer become zero, and swapping two neighbouring int32_t columns would compile too, so
// count the columns by hand when a row is edited.
#define FROZEN_NO_EXEC nullptr, "none"
// name, emitter, handler, flags, token, class, precedence, left, min, max, results
inline const FrozenCommandRow FrozenCommandRows[] = {
    {"MsgOut", CommandEmitter::Command, FROZEN_EXEC(MsgOut), 0x10101, 0, 0, -997, 0, 1, 1, 0},  // 0
    {"{", CommandEmitter::Command, FROZEN_EXEC(MsgBegin), 0x10101, 1, 0x1, -997, 0, 1, 1, 0},  // 1
    {"}", CommandEmitter::Command, FROZEN_EXEC(MsgEnd), 0x10101, 2, 0x11110000, -999, 0, 0, 0, 0},  // 2
    {";", CommandEmitter::Command, FROZEN_EXEC(OPstmtEnd), 0x10101, 3, 0x1101, -999, 0, 0, 0, 0},  // 3
    {"(", CommandEmitter::Command, FROZEN_EXEC(OPpass), 0x20101, 4, 0x10001000, -997, 0, 0, 999, 1},  // 4
    {"[", CommandEmitter::Command, FROZEN_EXEC(OPadd), 0x101, 5, 0x1000100, -997, 1, 1, 1, 1},  // 5
    {")", CommandEmitter::Command, FROZEN_NO_EXEC, 0x1, 6, 0x11001100, -998, 0, 0, 0, 0},  // 6
    {"]", CommandEmitter::Command, FROZEN_NO_EXEC, 0x1, 7, 0x1000100, -998, 0, 0, 0, 0},  // 7
    {";", CommandEmitter::Command, FROZEN_NO_EXEC, 0x1, 8, 0x11000000, -997, 0, 0, 0, 0},  // 8
    {",", CommandEmitter::Command, FROZEN_NO_EXEC, 0x1, 9, 0x1000100, -996, 0, 1, 1, 1},  // 9
    {"+", CommandEmitter::Command, FROZEN_EXEC(OPpass), 0x1000100, -1, 0x10001000, 15, 0, 1, 1, 1},  // 10
    {"~", CommandEmitter::Command, FROZEN_EXEC(OPbitNot), 0x1000100, -1, 0x10001000, 15, 0, 1, 1, 1},  // 11
    {"!", CommandEmitter::Command, FROZEN_EXEC(OPnot), 0x1000100, -1, 0x10001000, 15, 0, 1, 1, 1},  // 12
    {"-", CommandEmitter::Command, FROZEN_EXEC(OPneg), 0x1000100, -1, 0x10001000, 15, 0, 1, 1, 1},  // 13
    {"@@", CommandEmitter::Command, FROZEN_EXEC(OPlocalRef), 0x1000101, 10, 0x10001001, 15, 0, 1, 1, 1},  // 14
    {"@", CommandEmitter::Command, FROZEN_EXEC(OPglobalRef), 0x1000101, 11, 0x10001001, 15, 0, 1, 1, 1},  // 15
    {"*", CommandEmitter::Command, FROZEN_EXEC(OPmul), 0x100, -1, 0x1000100, 12, 1, 1, 1, 1},  // 16
    {"/", CommandEmitter::Command, FROZEN_EXEC(OPdiv), 0x100, -1, 0x1000100, 12, 1, 1, 1, 1},  // 17
    {"%", CommandEmitter::Command, FROZEN_EXEC(OPmod), 0x100, -1, 0x1000100, 12, 1, 1, 1, 1},  // 18
    {"+", CommandEmitter::Command, FROZEN_EXEC(OPadd), 0x100, -1, 0x1000100, 11, 1, 1, 1, 1},  // 19
    {"-", CommandEmitter::Command, FROZEN_EXEC(OPsub), 0x100, -1, 0x1000100, 11, 1, 1, 1, 1},  // 20
    {"<<", CommandEmitter::Command, FROZEN_EXEC(OPshl), 0x100, -1, 0x1000100, 10, 1, 1, 1, 1},  // 21
    {">>", CommandEmitter::Command, FROZEN_EXEC(OPshr), 0x100, -1, 0x1000100, 10, 1, 1, 1, 1},  // 22
    {"<=", CommandEmitter::Command, FROZEN_EXEC(OPle), 0x1000100, -1, 0x1000100, 9, 1, 1, 1, 1},  // 23
    {"<", CommandEmitter::Command, FROZEN_EXEC(OPlt), 0x1000100, -1, 0x1000100, 9, 1, 1, 1, 1},  // 24
    {">=", CommandEmitter::Command, FROZEN_EXEC(OPge), 0x1000100, -1, 0x1000100, 9, 1, 1, 1, 1},  // 25
    {">", CommandEmitter::Command, FROZEN_EXEC(OPgt), 0x1000100, -1, 0x1000100, 9, 1, 1, 1, 1},  // 26
    {"==", CommandEmitter::Command, FROZEN_EXEC(OPeq), 0x1000100, -1, 0x1000100, 8, 1, 1, 1, 1},  // 27
    {"!=", CommandEmitter::Command, FROZEN_EXEC(OPne), 0x1000100, -1, 0x1000100, 8, 1, 1, 1, 1},  // 28
    {"&", CommandEmitter::Command, FROZEN_EXEC(OPand), 0x100, -1, 0x1000100, 7, 1, 1, 1, 1},  // 29
    {"^", CommandEmitter::Command, FROZEN_EXEC(OPxor), 0x100, -1, 0x1000100, 6, 1, 1, 1, 1},  // 30
    {"|", CommandEmitter::Command, FROZEN_EXEC(OPor), 0x100, -1, 0x1000100, 5, 1, 1, 1, 1},  // 31
    {"&&", CommandEmitter::Command, FROZEN_EXEC(OPlogAnd), 0x100, -1, 0x1000100, 4, 1, 1, 1, 1},  // 32
    {"||", CommandEmitter::Command, FROZEN_EXEC(OPlogOr), 0x100, -1, 0x1000100, 3, 1, 1, 1, 1},  // 33
    {"=", CommandEmitter::Command, FROZEN_EXEC(OPassign), 0x1010100, -1, 0x1000100, 1, 1, 1, 1, 1},  // 34
    {"%MouseX", CommandEmitter::Command, FROZEN_EXEC(FNmouseX), 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 35
    {"%MouseY", CommandEmitter::Command, FROZEN_EXEC(FNmouseY), 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 36
    {"%MouseBL", CommandEmitter::Command, FROZEN_EXEC(FNmouseBL), 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 37
    {"%MouseBR", CommandEmitter::Command, FROZEN_EXEC(FNmouseBR), 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 38
    {"%Random(", CommandEmitter::Command, FROZEN_EXEC(FNrandom), 0x10100, -1, 0x10001000, -997, 0, 1, 1, 1},  // 39
    {"%Random2(", CommandEmitter::Command, FROZEN_EXEC(FNrandom2), 0x10100, -1, 0x10001000, -997, 0, 1, 1, 1},  // 40
    {"%AINBOX(", CommandEmitter::Command, FROZEN_EXEC(FNainbox), 0x10100, -1, 0x10001000, -997, 0, 4, 4, 1},  // 41
    {"%FileFlag", CommandEmitter::Command, FROZEN_EXEC(FNfileFlag), 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 42
    {"%PADALL", CommandEmitter::Command, FROZEN_EXEC(FNpadAll), 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 43
    {"%BitMask(", CommandEmitter::Command, FROZEN_EXEC(FNbitMask), 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 44
    {"%SinMul(", CommandEmitter::Command, FROZEN_EXEC(FNsinMul), 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 45
    {"%CosMul(", CommandEmitter::Command, FROZEN_EXEC(FNcosMul), 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 46
    {"%Ang(", CommandEmitter::Command, FROZEN_EXEC(FNang), 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 47
    {"%Dist(", CommandEmitter::Command, FROZEN_EXEC(FNdist), 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 48
    {"%Sqrt(", CommandEmitter::Command, FROZEN_EXEC(FNsqrt), 0x100, -1, 0x10001000, -997, 0, 1, 1, 1},  // 49
    {"%BitSHL(", CommandEmitter::Command, FROZEN_EXEC(OPshl), 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 50
    {"%BitSHR(", CommandEmitter::Command, FROZEN_EXEC(FNbitShr), 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 51
    {"\\Shadow(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 3, 3, 0},  // 52
    {"\\ShadowR(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 3, 3, 0},  // 53
    {"\\FontCol(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 8, 8, 0},  // 54
    {"\\R(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 55
    {"\\RA(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 56
    {"\\FaceInit(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 34, 34, 0},  // 57
    {"\\FaceConv(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 7, 7, 0},  // 58
    {"\\Face(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 59
    {"\\Name(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 60
    {"\\NameR(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 61
    {"\\NameGet(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 4, 4, 0},  // 62
    {"\\Voice(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 4, 4, 0},  // 63
    {"\\Efc(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 64
    {"\\EfcR(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 65
    {"\\Col(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 2, 0},  // 66
    {"\\ColS(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 4, 0},  // 67
    {"\\ColF(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 11, 0},  // 68
    {"\\DifTbl(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 10, 10, 0},  // 69
    {"\\DifCur(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 5, 5, 0},  // 70
    {"\\FaceMode(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 71
    {"\\PageKind(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 72
    {"\\WaitPos(", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 3, 0},  // 73
    {"\\msr", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 0, 6, 0},  // 74
    {"\\ms", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 0, 6, 0},  // 75
    {"\\mdr", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 0, 6, 0},  // 76
    {"\\md", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 0, 6, 0},  // 77
    {"\\mr", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 0, 2, 0},  // 78
    {"\\m", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 0, 2, 0},  // 79
    {"\\$", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 80
    {"\\xp", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 81
    {"\\xi", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 82
    {"\\x", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 83
    {"\\n", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 84
    {"\\p", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 85
    {"\\eh", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 86
    {"\\e", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 87
    {"\\ea", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 88
    {"\\w", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 89
    {"\\r", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 90
    {"\\vw", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 4, 4, 0},  // 91
    {"\\va", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 92
    {"\\v", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 93
    {"\\tk", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 94
    {"\\t", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 95
    {"DebugS", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 1, 3, 0},  // 96
    {"DebugW", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 97
    {"DebugV", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 98
    {"DebugPrintf", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 2, 18, 0},  // 99
    {"Connect", CommandEmitter::Command, FROZEN_EXEC(Connect), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 100
    {"Jump", CommandEmitter::Command, FROZEN_EXEC(Jump), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 101
    {"ExtJump", CommandEmitter::Command, FROZEN_EXEC(ExtJump), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 102
    {"ForceJump", CommandEmitter::Command, FROZEN_EXEC(ForceJump), 0x10100, -1, 0x1, -997, 0, 2, 15, 0},  // 103
    {"Call", CommandEmitter::Command, FROZEN_EXEC(Call), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 104
    {"ExtCall", CommandEmitter::Command, FROZEN_EXEC(ExtCall), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 105
    {"Return", CommandEmitter::Command, FROZEN_EXEC(Return), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 106
    {"ClrRet", CommandEmitter::Command, FROZEN_EXEC(ClrRet), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 107
    {"GetLabel", CommandEmitter::Command, FROZEN_EXEC(GetLabel), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 108
    {"GetExtLabel", CommandEmitter::Command, FROZEN_EXEC(GetExtLabel), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 109
    {"CallSub", CommandEmitter::Command, FROZEN_EXEC(CallSub), 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 110
    {"ExtCallSub", CommandEmitter::Command, FROZEN_EXEC(ExtCallSub), 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 111
    {"CallPop", CommandEmitter::Command, FROZEN_EXEC(CallPop), 0x10100, -1, 0x1, -997, 0, 0, 4, 0},  // 112
    {"CallPush", CommandEmitter::Command, FROZEN_EXEC(CallPush), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 113
    {"ReserveJump", CommandEmitter::Command, FROZEN_EXEC(ReserveJump), 0x10100, -1, 0x1, -997, 0, 2, 4, 0},  // 114
    {"Wait", CommandEmitter::Command, FROZEN_EXEC(Wait), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 115
    {"WaitR", CommandEmitter::Command, FROZEN_EXEC(WaitR), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 116
    {"If", CommandEmitter::Command, FROZEN_EXEC(If), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 117
    {"On", CommandEmitter::Command, FROZEN_EXEC(On), 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 118
    {"If2", CommandEmitter::If2, FROZEN_EXEC(If2), 0x10101, 12, 0x1, -997, 0, 2, 2, 0},  // 119
    {"Else", CommandEmitter::Else, FROZEN_EXEC(Else), 0x10101, 13, 0x1, -997, 0, 1, 1, 0},  // 120
    {"EndIf", CommandEmitter::EndIf, FROZEN_EXEC(SCRnop), 0x10101, 14, 0x1, -997, 0, 1, 1, 0},  // 121
    {"Switch", CommandEmitter::Switch, FROZEN_EXEC(Switch), 0x10101, 15, 0x1, -997, 0, 2, 2, 0},  // 122
    {"Case", CommandEmitter::Case, FROZEN_EXEC(Case), 0x10101, 16, 0x1, -997, 0, 2, 2, 0},  // 123
    {"EndSwitch", CommandEmitter::EndSwitch, FROZEN_EXEC(SCRnop), 0x10101, 17, 0x1, -997, 0, 1, 1, 0},  // 124
    {"Continue", CommandEmitter::LoopExit, FROZEN_EXEC(Continue), 0x10101, 18, 0x1, -997, 0, 1, 1, 0},  // 125
    {"Break", CommandEmitter::LoopExit, FROZEN_EXEC(Break), 0x10101, 19, 0x1, -997, 0, 1, 1, 0},  // 126
    {"Loop", CommandEmitter::Command, FROZEN_EXEC(Loop), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 127
    {"SkipReset", CommandEmitter::Command, FROZEN_EXEC(SkipReset), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 128
    {"FileExist", CommandEmitter::Command, FROZEN_EXEC(FileExist), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 129
    {"SInit", CommandEmitter::Command, FROZEN_EXEC(SInit), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 130
    {"SChk", CommandEmitter::Command, FROZEN_EXEC(SChk), 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 131
    {"SMake", CommandEmitter::Command, FROZEN_EXEC(SMake), 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 132
    {"LoadPic", CommandEmitter::Command, FROZEN_EXEC(LoadPic), 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 133
    {"SAsyncCtrl", CommandEmitter::Command, FROZEN_EXEC(SAsyncCtrl), 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 134
    {"SSize", CommandEmitter::Command, FROZEN_EXEC(SSize), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 135
    {"LoadPicAdd", CommandEmitter::Command, FROZEN_EXEC(LoadPicAdd), 0x10100, -1, 0x1, -997, 0, 4, 6, 0},  // 136
    {"LoadPicAddA", CommandEmitter::Command, FROZEN_EXEC(LoadPicAddA), 0x10100, -1, 0x1, -997, 0, 6, 7, 0},  // 137
    {"SMode", CommandEmitter::Command, FROZEN_EXEC(SMode), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 138
    {"SErase", CommandEmitter::Command, FROZEN_EXEC(SErase), 0x10100, -1, 0x1, -997, 0, 0, 1, 0},  // 139
    {"SFillR", CommandEmitter::Command, FROZEN_EXEC(SFillR), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 140
    {"SCopy", CommandEmitter::Command, FROZEN_EXEC(SCopy), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 141
    {"SCopyR", CommandEmitter::Command, FROZEN_EXEC(SCopyR), 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 142
    {"SPrintf", CommandEmitter::Command, FROZEN_EXEC(SPrintf), 0x10100, -1, 0x1, -997, 0, 14, 999, 0},  // 143
    {"CellTSet", CommandEmitter::Command, FROZEN_EXEC(CellTSet), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 144
    {"CellTReset", CommandEmitter::Command, FROZEN_EXEC(CellTReset), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 145
    {"CellI", CommandEmitter::Command, FROZEN_EXEC(CellI), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 146
    {"MdlInit", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 147
    {"MdlChk", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 148
    {"MdlLoad", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 149
    {"MdlErase", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 150
    {"MdlMode", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 151
    {"TweenCtrl", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 152
    {"CInit", CommandEmitter::Command, FROZEN_EXEC(CInit), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 153
    {"CChk", CommandEmitter::Command, FROZEN_EXEC(CChk), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 154
    {"CAChk", CommandEmitter::Command, FROZEN_EXEC(CAChk), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 155
    {"CAnime", CommandEmitter::Command, FROZEN_EXEC(CAnime), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 156
    {"CExtAnime", CommandEmitter::Command, FROZEN_EXEC(CExtAnime), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 157
    {"CAStop", CommandEmitter::Command, FROZEN_EXEC(CAStop), 0x10100, -1, 0x1, -997, 0, 0, 2, 0},  // 158
    {"CMake", CommandEmitter::Command, FROZEN_EXEC(CMake), 0x10100, -1, 0x1, -997, 0, 1, 10, 0},  // 159
    {"CMakeZ", CommandEmitter::Command, FROZEN_EXEC(CMakeZ), 0x10100, -1, 0x1, -997, 0, 9, 9, 0},  // 160
    {"ChangeZ", CommandEmitter::Command, FROZEN_EXEC(ChangeZ), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 161
    {"CUpdate", CommandEmitter::Command, FROZEN_EXEC(CUpdate), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 162
    {"CShow", CommandEmitter::Command, FROZEN_EXEC(CShow), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 163
    {"CShowGroup", CommandEmitter::Command, FROZEN_EXEC(CShowGroup), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 164
    {"CDrawMode", CommandEmitter::Command, FROZEN_EXEC(CDrawMode), 0x10100, -1, 0x1, -997, 0, 1, 3, 0},  // 165
    {"CStencil", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 1, 4, 0},  // 166
    {"CPos", CommandEmitter::Command, FROZEN_EXEC(CPos), 0x10100, -1, 0x1, -997, 0, 1, 7, 0},  // 167
    {"CPosZ", CommandEmitter::Command, FROZEN_EXEC(CPosZ), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 168
    {"CPosM", CommandEmitter::Command, FROZEN_EXEC(CPosM), 0x10100, -1, 0x1, -997, 0, 1, 8, 0},  // 169
    {"CDrawSurf", CommandEmitter::Command, FROZEN_EXEC(CDrawSurf), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 170
    {"CGroup", CommandEmitter::Command, FROZEN_EXEC(CGroup), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 171
    {"CSurf", CommandEmitter::Command, FROZEN_EXEC(CSurf), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 172
    {"CSrc", CommandEmitter::Command, FROZEN_EXEC(CSrc), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 173
    {"CReduct", CommandEmitter::Command, FROZEN_EXEC(CReduct), 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 174
    {"CTone", CommandEmitter::Command, FROZEN_EXEC(CTone), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 175
    {"CMove", CommandEmitter::Command, FROZEN_EXEC(CMove), 0x10100, -1, 0x1, -997, 0, 0, 1, 0},  // 176
    {"CAlpha", CommandEmitter::Command, FROZEN_EXEC(CAlpha), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 177
    {"CCKey", CommandEmitter::Command, FROZEN_EXEC(CCKey), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 178
    {"CRedraw", CommandEmitter::Command, FROZEN_EXEC(CRedraw), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 179
    {"CErase", CommandEmitter::Command, FROZEN_EXEC(CErase), 0x10100, -1, 0x1, -997, 0, 0, 1, 0},  // 180
    {"CReductXY", CommandEmitter::Command, FROZEN_EXEC(CReductXY), 0x10100, -1, 0x1, -997, 0, 1, 5, 0},  // 181
    {"CReductR", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 1, 8, 0},  // 182
    {"CRotate", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 1, 8, 0},  // 183
    {"CSrcA", CommandEmitter::Command, FROZEN_EXEC(CSrcA), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 184
    {"CToneC", CommandEmitter::Command, FROZEN_EXEC(CToneC), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 185
    {"CAlphaM", CommandEmitter::Command, FROZEN_EXEC(CAlphaM), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 186
    {"CSrcC", CommandEmitter::Command, FROZEN_EXEC(CSrcC), 0x10100, -1, 0x1, -997, 0, 7, 7, 0},  // 187
    {"CSrcAC", CommandEmitter::Command, FROZEN_EXEC(CSrcAC), 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 188
    {"CClip", CommandEmitter::Command, FROZEN_EXEC(CClip), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 189
    {"CExtDraw", CommandEmitter::Command, FROZEN_EXEC(CExtDraw), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 190
    {"CExtPrm", CommandEmitter::Command, FROZEN_EXEC(CExtPrm), 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 191
    {"COvl", CommandEmitter::Command, FROZEN_EXEC(COvl), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 192
    {"CCell", CommandEmitter::Command, FROZEN_EXEC(CCell), 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 193
    {"CCellA", CommandEmitter::Command, FROZEN_EXEC(CCellA), 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 194
    {"CCopy", CommandEmitter::Command, FROZEN_EXEC(CCopy), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 195
    {"CCopyReg", CommandEmitter::Command, FROZEN_EXEC(CCopyReg), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 196
    {"CWrk", CommandEmitter::Command, FROZEN_EXEC(CWrk), 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 197
    {"CLWrk", CommandEmitter::Command, FROZEN_EXEC(CLWrk), 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 198
    {"CAdjMsg", CommandEmitter::Command, FROZEN_EXEC(CAdjMsg), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 199
    {"Write", CommandEmitter::Command, FROZEN_EXEC(Write), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 200
    {"DispOff", CommandEmitter::Command, FROZEN_EXEC(DispOff), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 201
    {"ScreenPos", CommandEmitter::Command, FROZEN_EXEC(ScreenPos), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 202
    {"ScreenClip", CommandEmitter::Command, FROZEN_EXEC(ScreenClip), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 203
    {"MChkChr", CommandEmitter::Command, FROZEN_EXEC(MChkChr), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 204
    {"RedrawWait", CommandEmitter::Command, FROZEN_EXEC(RedrawWait), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 205
    {"AxisMapCtrl", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 6, 0},  // 206
    {"PrmMapCtrl", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 6, 0},  // 207
    {"PalAlloc", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 208
    {"PalLoad", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 209
    {"PalFree", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 210
    {"PalGet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 211
    {"PalSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 212
    {"PalSetGroup", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 7, 7, 0},  // 213
    {"LTblAlloc", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 214
    {"LTblLoad", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 215
    {"LTblFree", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 216
    {"LTblSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 217
    {"LTblSet2", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 218
    {"PDiv16Alloc", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 219
    {"PDiv16Free", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 220
    {"PDiv16Get", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 221
    {"PDiv16Set", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 222
    {"PDiv16Auto", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 14, 0},  // 223
    {"RstExAlloc", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 224
    {"RstExFree", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 225
    {"RstExGet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 226
    {"RstExSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 227
    {"RstExAuto", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 10, 0},  // 228
    {"GLineAlloc", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 229
    {"GLineLoad", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 230
    {"GLineFree", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 231
    {"GLineGet", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 3, 6, 0},  // 232
    {"GLineSet", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 3, 6, 0},  // 233
    {"GLineSet2", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 5, 7, 0},  // 234
    {"GLineAuto", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 235
    {"PDivAlloc", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 236
    {"PDivFree", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 237
    {"PDivGet", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 238
    {"PDivSet", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 239
    {"PDivAuto", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 2, 14, 0},  // 240
    {"GFillAlloc", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 7, 7, 0},  // 241
    {"GFillFree", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 242
    {"GFillGet", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 243
    {"GFillSet", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 244
    {"OvlCtrl", CommandEmitter::Command, FROZEN_EXEC(OvlCtrl), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 245
    {"RedrawAll", CommandEmitter::Command, FROZEN_EXEC(RedrawAll), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 246
    {"ForceNoDraw", CommandEmitter::Command, FROZEN_EXEC(ForceNoDraw), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 247
    {"PartsBuilt", CommandEmitter::Command, FROZEN_EXEC(PartsBuilt), 0x10100, -1, 0x1, -997, 0, 11, 11, 0},  // 248
    {"KeyJump", CommandEmitter::Command, FROZEN_EXEC(KeyJump), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 249
    {"KeyStsGet", CommandEmitter::Command, FROZEN_EXEC(KeyStsGet), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 250
    {"KeyStsSet", CommandEmitter::Command, FROZEN_EXEC(KeyStsSet), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 251
    {"KeyMouse", CommandEmitter::Command, FROZEN_EXEC(KeyMouse), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 252
    {"KeyReset", CommandEmitter::Command, FROZEN_EXEC(KeyReset), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 253
    {"Mouse", CommandEmitter::Command, FROZEN_EXEC(Mouse), 0x10100, -1, 0x1, -997, 0, 1, 2, 0},  // 254
    {"MPos", CommandEmitter::Command, FROZEN_EXEC(MPos), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 255
    {"MClip", CommandEmitter::Command, FROZEN_EXEC(MClip), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 256
    {"MouseReset", CommandEmitter::Command, FROZEN_EXEC(MouseReset), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 257
    {"CurCtrl", CommandEmitter::Command, FROZEN_EXEC(CurCtrl), 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 258
    {"FontCtrl", CommandEmitter::Command, FROZEN_EXEC(FontCtrl), 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 259
    {"TSet", CommandEmitter::Command, FROZEN_EXEC(TSet), 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 260
    {"MsgKeySet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 261
    {"MsgKeySts", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 262
    {"MsgCSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 2, 0},  // 263
    {"MsgCReset", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 264
    {"MsgHideGet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 265
    {"MsgHideSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 266
    {"MsgHideUpd", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 267
    {"MsgHideReset", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 268
    {"CurHideGet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 269
    {"CurHideSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 270
    {"MsgSmooth", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 271
    {"MsgRect", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 6, 0},  // 272
    {"MsgFace", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 4, 0},  // 273
    {"MsgVoice", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 6, 0},  // 274
    {"MsgReinit", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 275
    {"SndInit", CommandEmitter::Command, FROZEN_EXEC(SndInit), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 276
    {"Config", CommandEmitter::Command, FROZEN_EXEC(Config), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 277
    {"PcmPlay", CommandEmitter::Command, FROZEN_EXEC(PcmPlay), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 278
    {"PcmLoad", CommandEmitter::Command, FROZEN_EXEC(PcmLoad), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 279
    {"PcmLPlay", CommandEmitter::Command, FROZEN_EXEC(PcmLPlay), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 280
    {"PcmStop", CommandEmitter::Command, FROZEN_EXEC(PcmStop), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 281
    {"PcmVol", CommandEmitter::Command, FROZEN_EXEC(PcmVol), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 282
    {"PcmGetPos", CommandEmitter::Command, FROZEN_EXEC(PcmGetPos), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 283
    {"MLoad", CommandEmitter::Command, FROZEN_EXEC(MLoad), 0x10100, -1, 0x1, -997, 0, 2, 4, 0},  // 284
    {"MLPlay", CommandEmitter::Command, FROZEN_EXEC(MLPlay), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 285
    {"MPlay", CommandEmitter::Command, FROZEN_EXEC(MPlay), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 286
    {"MStop", CommandEmitter::Command, FROZEN_EXEC(MStop), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 287
    {"MVol", CommandEmitter::Command, FROZEN_EXEC(MVol), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 288
    {"MGetPos", CommandEmitter::Command, FROZEN_EXEC(MGetPos), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 289
    {"SeMVol", CommandEmitter::Command, FROZEN_EXEC(SeMVol), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 290
    {"VoiceMVol", CommandEmitter::Command, FROZEN_EXEC(VoiceMVol), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 291
    {"BgmMVol", CommandEmitter::Command, FROZEN_EXEC(BgmMVol), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 292
    {"MovieS", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 10, 0},  // 293
    {"VoiceInit", CommandEmitter::Command, FROZEN_EXEC(VoiceInit), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 294
    {"VoiceChrSet", CommandEmitter::Command, FROZEN_EXEC(VoiceChrSet), 0x10100, -1, 0x1, -997, 0, 15, 15, 0},  // 295
    {"VoiceChrGet", CommandEmitter::Command, FROZEN_EXEC(VoiceChrGet), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 296
    {"SysVoice", CommandEmitter::Command, FROZEN_EXEC(SysVoice), 0x10100, -1, 0x1, -997, 0, 1, 6, 0},  // 297
    {"ShellExit", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 298
    {"ExtGame", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 7, 7, 0},  // 299
    {"GameEnd", CommandEmitter::Command, FROZEN_EXEC(GameEnd), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 300
    {"MsgBox", CommandEmitter::Command, FROZEN_EXEC(MsgBox), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 301
    {"WinMenu", CommandEmitter::Command, FROZEN_EXEC(WinMenu), 0x10100, -1, 0x1, -997, 0, 5, 9, 0},  // 302
    {"CfgCtrl", CommandEmitter::Command, FROZEN_EXEC(CfgCtrl), 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 303
    {"ExCmdCtrl", CommandEmitter::Command, FROZEN_EXEC(ExCmdCtrl), 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 304
    {"SysReset", CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 305
    {"RegSet", CommandEmitter::Command, FROZEN_EXEC(RegSet), 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 306
    {"RegSetStr", CommandEmitter::Command, FROZEN_EXEC(RegSetStr), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 307
    {"RegSetNum", CommandEmitter::Command, FROZEN_EXEC(RegSetNum), 0x10100, -1, 0x1, -997, 0, 7, 7, 0},  // 308
    {"RegLoad", CommandEmitter::Command, FROZEN_EXEC(RegLoad), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 309
    {"RegPrintf", CommandEmitter::Command, FROZEN_EXEC(RegPrintf), 0x10100, -1, 0x1, -997, 0, 3, 19, 0},  // 310
    {"RegCopy", CommandEmitter::Command, FROZEN_EXEC(RegCopy), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 311
    {"RegFill", CommandEmitter::Command, FROZEN_EXEC(RegFill), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 312
    {"RegStrLen", CommandEmitter::Command, FROZEN_EXEC(RegStrLen), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 313
    {"RegStrCut", CommandEmitter::Command, FROZEN_EXEC(RegStrCut), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 314
    {"RegCalc", CommandEmitter::Command, FROZEN_EXEC(RegCalc), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 315
    {"IFNameSet", CommandEmitter::Command, FROZEN_EXEC(IFNameSet), 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 316
    {"IFileChk", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 317
    {"ISaveGbl", CommandEmitter::Command, FROZEN_EXEC(ISaveGbl), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 318
    {"IGblFlgGet", CommandEmitter::Command, FROZEN_EXEC(IGblFlgGet), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 319
    {"IGblFlgSet", CommandEmitter::Command, FROZEN_EXEC(IGblFlgSet), 0x10100, -1, 0x1, -997, 0, 1, 2, 0},  // 320
    {"IGblFlgMsk", CommandEmitter::Command, FROZEN_EXEC(IGblFlgMsk), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 321
    {"IGblValGet", CommandEmitter::Command, FROZEN_EXEC(IGblValGet), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 322
    {"IGblValSet", CommandEmitter::Command, FROZEN_EXEC(IGblValSet), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 323
    {"ILoadGbl", CommandEmitter::Command, FROZEN_EXEC(ILoadGbl), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 324
    {"ISave", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 325
    {"ILoad", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 326
    {"ILoadCall", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 3, 0},  // 327
    {"ILoadReg", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 328
    {"IHistReset", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 329
    {"IHistCntGet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 330
    {"IHistGet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 331
    {"IPageInit", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 332
    {"IPageReset", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 333
    {"IMsgDisp", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 4, 0},  // 334
    {"IFileSet", CommandEmitter::Command, FROZEN_EXEC(IFileSet), 0x10100, -1, 0x1, -997, 0, 2, 14, 0},  // 335
    {"IFileNum", CommandEmitter::Command, FROZEN_EXEC(IFileNum), 0x10100, -1, 0x1, -997, 0, 2, 10, 0},  // 336
    {"IFileVal", CommandEmitter::Command, FROZEN_EXEC(IFileVal), 0x10100, -1, 0x1, -997, 0, 3, 11, 0},  // 337
    {"IFileStr", CommandEmitter::Command, FROZEN_EXEC(IFileStr), 0x10100, -1, 0x1, -997, 0, 4, 12, 0},  // 338
    {"IFileReset", CommandEmitter::Command, FROZEN_EXEC(IFileReset), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 339
    {"ISurfSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 340
    {"ISSurfSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 341
    {"ISurfReset", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 342
    {"ISSurfReset", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 343
    {"IChrSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 344
    {"ISChrSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 345
    {"IChrReset", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 346
    {"ISChrReset", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 347
    {"IHistRewind", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 348
    {"IHistChk", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 349
    {"IPageStart", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10101, 20, 0x1, -997, 0, 1, 2, 0},  // 350
    {"IPageEnd", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 2, 0},  // 351
    {"ISelStart", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 352
    {"ISelEnd", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 353
    {"ISelect", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 354
    {"ISelSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 355
    {"IGblSelSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 356
    {"IGblSelDel", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 357
    {"IGblPageMode", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 358
    {"ISkipGet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 359
    {"ISkipSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 360
    {"IMPlay", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 361
    {"IMStop", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 362
    {"IQSaveCtrl", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 3, 0},  // 363
    {"IChgSaveReg", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 364
    {"HistoryCtrl", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 365
    {"MenuInit", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 366
    {"SetMenu", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 367
    {"Menu", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 368
    {"MenuCSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 369
    {"MenuCReset", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 370
    {"MenuStsGet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 371
    {"MenuStsSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 372
    {"SetMenuRect", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 373
    {"SMenuInit", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 374
    {"SetSMenu", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 375
    {"SMenu", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 376
    {"SMenuCSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 377
    {"SMenuCReset", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 378
    {"SMenuStsGet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 379
    {"SMenuStsSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 380
    {"SEKWaitSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 6, 0},  // 381
    {"ChipMode", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 382
    {"ChipAlloc", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 7, 0},  // 383
    {"ChipPrm", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 384
    {"ChipDel", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 385
    {"ChipUpdate", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 386
    {"MWBTSet", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 387
    {"MWBTUpdate", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 388
    {"ScrSnap", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 4, 0},  // 389
    {"ColFilter", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 4, 16, 0},  // 390
    {"GetAppInfo", CommandEmitter::Command, FROZEN_EXEC(GetAppInfo), 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 391
    {"SetAppInfo", CommandEmitter::Command, FROZEN_EXEC(SetAppInfo), 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 392
    {"MenuCtrl", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 999, 0},  // 393
    {"IMMCtrl", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 394
    {"EvtCtrl", CommandEmitter::Command, FROZEN_EXEC(EvtCtrl), 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 395
    {"FreeDBCtrl", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 3, 999, 0},  // 396
    {"SLGPrmCtrl", CommandEmitter::Command, FROZEN_EXEC(SCRunbuilt), 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 397
    {nullptr, CommandEmitter::Command, FROZEN_EXEC(SCRnop), 0, -1, 0, 0, 0, 0, 0, 0},  // terminator
};
#undef FROZEN_EXEC
#undef FROZEN_NO_EXEC
