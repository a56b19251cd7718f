// The command table in its fixed order, the table signature and the token
// table. Rows mark handlers that are shared between records, so that the
// subsystem that fills them in points both records at one function.
#include "script/command_table.h"

#include "platform/commands/input_commands.h"
#include "platform/commands/app_info_commands.h"
#include "display/commands/screen_commands.h"
#include "display/commands/sprite_commands.h"
#include "display/commands/surface_commands.h"

#include "script/commands/flow_commands.h"
#include "platform/commands/sound_commands.h"
#include "platform/commands/voice_commands.h"
#include "script/commands/operators.h"
#include "script/commands/register_commands.h"
#include "script/commands/scr_nop.h"
#include "script/commands/unbuilt_handlers.h"

std::array<CommandRecord, CommandCount + 1> CommandTable{{
    // name, emitter, exec, flags, token, class, precedence, left, min, max, results
    {"MsgOut", CommandEmitter::Command, SCRunbuilt, 0x10101, 0, 0, -997, 0, 1, 1, 0},  // 0
    {"{", CommandEmitter::Command, SCRunbuilt, 0x10101, 1, 0x1, -997, 0, 1, 1, 0},  // 1
    {"}", CommandEmitter::Command, SCRunbuilt, 0x10101, 2, 0x11110000, -999, 0, 0, 0, 0},  // 2
    {";", CommandEmitter::Command, OPstmtEnd, 0x10101, 3, 0x1101, -999, 0, 0, 0, 0},  // 3
    {"(", CommandEmitter::Command, OPpass, 0x20101, 4, 0x10001000, -997, 0, 0, 999, 1},  // 4 passes its operand through, as unary "+" (10)
    {"[", CommandEmitter::Command, OPadd, 0x101, 5, 0x1000100, -997, 1, 1, 1, 1},  // 5 adds, as two-operand "+" (19)
    {")", CommandEmitter::Command, nullptr, 0x1, 6, 0x11001100, -998, 0, 0, 0, 0},  // 6
    {"]", CommandEmitter::Command, nullptr, 0x1, 7, 0x1000100, -998, 0, 0, 0, 0},  // 7
    {";", CommandEmitter::Command, nullptr, 0x1, 8, 0x11000000, -997, 0, 0, 0, 0},  // 8
    {",", CommandEmitter::Command, nullptr, 0x1, 9, 0x1000100, -996, 0, 1, 1, 1},  // 9
    {"+", CommandEmitter::Command, OPpass, 0x1000100, -1, 0x10001000, 15, 0, 1, 1, 1},  // 10 shares its handler with "(" (4)
    {"~", CommandEmitter::Command, OPbitNot, 0x1000100, -1, 0x10001000, 15, 0, 1, 1, 1},  // 11
    {"!", CommandEmitter::Command, OPnot, 0x1000100, -1, 0x10001000, 15, 0, 1, 1, 1},  // 12
    {"-", CommandEmitter::Command, OPneg, 0x1000100, -1, 0x10001000, 15, 0, 1, 1, 1},  // 13
    {"@@", CommandEmitter::Command, OPlocalRef, 0x1000101, 10, 0x10001001, 15, 0, 1, 1, 1},  // 14
    {"@", CommandEmitter::Command, OPglobalRef, 0x1000101, 11, 0x10001001, 15, 0, 1, 1, 1},  // 15
    {"*", CommandEmitter::Command, OPmul, 0x100, -1, 0x1000100, 12, 1, 1, 1, 1},  // 16
    {"/", CommandEmitter::Command, OPdiv, 0x100, -1, 0x1000100, 12, 1, 1, 1, 1},  // 17
    {"%", CommandEmitter::Command, OPmod, 0x100, -1, 0x1000100, 12, 1, 1, 1, 1},  // 18
    {"+", CommandEmitter::Command, OPadd, 0x100, -1, 0x1000100, 11, 1, 1, 1, 1},  // 19 shares its handler with "[" (5)
    {"-", CommandEmitter::Command, OPsub, 0x100, -1, 0x1000100, 11, 1, 1, 1, 1},  // 20
    {"<<", CommandEmitter::Command, OPshl, 0x100, -1, 0x1000100, 10, 1, 1, 1, 1},  // 21 shares its handler with "%BitSHL(" (50)
    {">>", CommandEmitter::Command, OPshr, 0x100, -1, 0x1000100, 10, 1, 1, 1, 1},  // 22
    {"<=", CommandEmitter::Command, OPle, 0x1000100, -1, 0x1000100, 9, 1, 1, 1, 1},  // 23
    {"<", CommandEmitter::Command, OPlt, 0x1000100, -1, 0x1000100, 9, 1, 1, 1, 1},  // 24
    {">=", CommandEmitter::Command, OPge, 0x1000100, -1, 0x1000100, 9, 1, 1, 1, 1},  // 25
    {">", CommandEmitter::Command, OPgt, 0x1000100, -1, 0x1000100, 9, 1, 1, 1, 1},  // 26
    {"==", CommandEmitter::Command, OPeq, 0x1000100, -1, 0x1000100, 8, 1, 1, 1, 1},  // 27
    {"!=", CommandEmitter::Command, OPne, 0x1000100, -1, 0x1000100, 8, 1, 1, 1, 1},  // 28
    {"&", CommandEmitter::Command, OPand, 0x100, -1, 0x1000100, 7, 1, 1, 1, 1},  // 29
    {"^", CommandEmitter::Command, OPxor, 0x100, -1, 0x1000100, 6, 1, 1, 1, 1},  // 30
    {"|", CommandEmitter::Command, OPor, 0x100, -1, 0x1000100, 5, 1, 1, 1, 1},  // 31
    {"&&", CommandEmitter::Command, OPlogAnd, 0x100, -1, 0x1000100, 4, 1, 1, 1, 1},  // 32
    {"||", CommandEmitter::Command, OPlogOr, 0x100, -1, 0x1000100, 3, 1, 1, 1, 1},  // 33
    {"=", CommandEmitter::Command, OPassign, 0x1010100, -1, 0x1000100, 1, 1, 1, 1, 1},  // 34
    {"%MouseX", CommandEmitter::Command, FNmouseX, 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 35
    {"%MouseY", CommandEmitter::Command, FNmouseY, 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 36
    {"%MouseBL", CommandEmitter::Command, FNmouseBL, 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 37
    {"%MouseBR", CommandEmitter::Command, FNmouseBR, 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 38
    {"%Random(", CommandEmitter::Command, FNrandom, 0x10100, -1, 0x10001000, -997, 0, 1, 1, 1},  // 39
    {"%Random2(", CommandEmitter::Command, FNrandom2, 0x10100, -1, 0x10001000, -997, 0, 1, 1, 1},  // 40
    {"%AINBOX(", CommandEmitter::Command, FNainbox, 0x10100, -1, 0x10001000, -997, 0, 4, 4, 1},  // 41
    {"%FileFlag", CommandEmitter::Command, FNfileFlag, 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 42
    {"%PADALL", CommandEmitter::Command, FNpadAll, 0x2010100, -1, 0x10001000, -997, 0, 0, 0, 1},  // 43
    {"%BitMask(", CommandEmitter::Command, FNbitMask, 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 44
    {"%SinMul(", CommandEmitter::Command, FNsinMul, 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 45
    {"%CosMul(", CommandEmitter::Command, FNcosMul, 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 46
    {"%Ang(", CommandEmitter::Command, FNang, 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 47
    {"%Dist(", CommandEmitter::Command, FNdist, 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 48
    {"%Sqrt(", CommandEmitter::Command, FNsqrt, 0x100, -1, 0x10001000, -997, 0, 1, 1, 1},  // 49
    {"%BitSHL(", CommandEmitter::Command, OPshl, 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 50 shares its handler with "<<" (21)
    {"%BitSHR(", CommandEmitter::Command, FNbitShr, 0x100, -1, 0x10001000, -997, 0, 2, 2, 1},  // 51
    {"\\Shadow(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 3, 3, 0},  // 52
    {"\\ShadowR(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 3, 3, 0},  // 53
    {"\\FontCol(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 8, 8, 0},  // 54
    {"\\R(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 55
    {"\\RA(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 56
    {"\\FaceInit(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 34, 34, 0},  // 57
    {"\\FaceConv(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 7, 7, 0},  // 58
    {"\\Face(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 59
    {"\\Name(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 60
    {"\\NameR(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 61
    {"\\NameGet(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 4, 4, 0},  // 62
    {"\\Voice(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 4, 4, 0},  // 63
    {"\\Efc(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 64 shares its handler with "\EfcR("
    {"\\EfcR(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 65 shares its handler with "\Efc("
    {"\\Col(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 2, 0},  // 66
    {"\\ColS(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 4, 0},  // 67
    {"\\ColF(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 11, 0},  // 68
    {"\\DifTbl(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 10, 10, 0},  // 69
    {"\\DifCur(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 5, 5, 0},  // 70
    {"\\FaceMode(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 71
    {"\\PageKind(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 72
    {"\\WaitPos(", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 3, 0},  // 73
    {"\\msr", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 0, 6, 0},  // 74
    {"\\ms", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 0, 6, 0},  // 75
    {"\\mdr", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 0, 6, 0},  // 76
    {"\\md", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 0, 6, 0},  // 77
    {"\\mr", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 0, 2, 0},  // 78
    {"\\m", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 0, 2, 0},  // 79
    {"\\$", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 80
    {"\\xp", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 81
    {"\\xi", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 82
    {"\\x", CommandEmitter::Command, SCRunbuilt, 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 83
    {"\\n", CommandEmitter::Command, SCRunbuilt, 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 84
    {"\\p", CommandEmitter::Command, SCRunbuilt, 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 85
    {"\\eh", CommandEmitter::Command, SCRunbuilt, 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 86 shares its handler with "\e"
    {"\\e", CommandEmitter::Command, SCRunbuilt, 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 87 shares its handler with "\eh"
    {"\\ea", CommandEmitter::Command, SCRunbuilt, 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 88
    {"\\w", CommandEmitter::Command, SCRunbuilt, 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 89
    {"\\r", CommandEmitter::Command, SCRunbuilt, 0x2010100, -1, 0x110000, -997, 0, 0, 0, 0},  // 90
    {"\\vw", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 4, 4, 0},  // 91
    {"\\va", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 92
    {"\\v", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 2, 2, 0},  // 93
    {"\\tk", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 94
    {"\\t", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x110000, -997, 0, 1, 1, 0},  // 95
    {"DebugS", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 1, 3, 0},  // 96
    {"DebugW", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 97
    {"DebugV", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 98
    {"DebugPrintf", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 2, 18, 0},  // 99
    {"Connect", CommandEmitter::Command, Connect, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 100
    {"Jump", CommandEmitter::Command, Jump, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 101
    {"ExtJump", CommandEmitter::Command, ExtJump, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 102
    {"ForceJump", CommandEmitter::Command, ForceJump, 0x10100, -1, 0x1, -997, 0, 2, 15, 0},  // 103
    {"Call", CommandEmitter::Command, Call, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 104
    {"ExtCall", CommandEmitter::Command, ExtCall, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 105
    {"Return", CommandEmitter::Command, Return, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 106
    {"ClrRet", CommandEmitter::Command, ClrRet, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 107
    {"GetLabel", CommandEmitter::Command, GetLabel, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 108
    {"GetExtLabel", CommandEmitter::Command, GetExtLabel, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 109
    {"CallSub", CommandEmitter::Command, CallSub, 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 110
    {"ExtCallSub", CommandEmitter::Command, ExtCallSub, 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 111
    {"CallPop", CommandEmitter::Command, CallPop, 0x10100, -1, 0x1, -997, 0, 0, 4, 0},  // 112
    {"CallPush", CommandEmitter::Command, CallPush, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 113
    {"ReserveJump", CommandEmitter::Command, ReserveJump, 0x10100, -1, 0x1, -997, 0, 2, 4, 0},  // 114
    {"Wait", CommandEmitter::Command, Wait, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 115
    {"WaitR", CommandEmitter::Command, WaitR, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 116
    {"If", CommandEmitter::Command, If, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 117
    {"On", CommandEmitter::Command, On, 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 118
    {"If2", CommandEmitter::If2, If2, 0x10101, 12, 0x1, -997, 0, 2, 2, 0},  // 119
    {"Else", CommandEmitter::Else, Else, 0x10101, 13, 0x1, -997, 0, 1, 1, 0},  // 120
    {"EndIf", CommandEmitter::EndIf, SCRnop, 0x10101, 14, 0x1, -997, 0, 1, 1, 0},  // 121
    {"Switch", CommandEmitter::Switch, Switch, 0x10101, 15, 0x1, -997, 0, 2, 2, 0},  // 122
    {"Case", CommandEmitter::Case, Case, 0x10101, 16, 0x1, -997, 0, 2, 2, 0},  // 123
    {"EndSwitch", CommandEmitter::EndSwitch, SCRnop, 0x10101, 17, 0x1, -997, 0, 1, 1, 0},  // 124
    {"Continue", CommandEmitter::LoopExit, Continue, 0x10101, 18, 0x1, -997, 0, 1, 1, 0},  // 125
    {"Break", CommandEmitter::LoopExit, Break, 0x10101, 19, 0x1, -997, 0, 1, 1, 0},  // 126
    {"Loop", CommandEmitter::Command, Loop, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 127
    {"SkipReset", CommandEmitter::Command, SkipReset, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 128
    {"FileExist", CommandEmitter::Command, FileExist, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 129
    {"SInit", CommandEmitter::Command, SInit, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 130
    {"SChk", CommandEmitter::Command, SChk, 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 131
    {"SMake", CommandEmitter::Command, SMake, 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 132
    {"LoadPic", CommandEmitter::Command, LoadPic, 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 133
    {"SAsyncCtrl", CommandEmitter::Command, SAsyncCtrl, 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 134
    {"SSize", CommandEmitter::Command, SSize, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 135
    {"LoadPicAdd", CommandEmitter::Command, LoadPicAdd, 0x10100, -1, 0x1, -997, 0, 4, 6, 0},  // 136
    {"LoadPicAddA", CommandEmitter::Command, LoadPicAddA, 0x10100, -1, 0x1, -997, 0, 6, 7, 0},  // 137
    {"SMode", CommandEmitter::Command, SMode, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 138
    {"SErase", CommandEmitter::Command, SErase, 0x10100, -1, 0x1, -997, 0, 0, 1, 0},  // 139
    {"SFillR", CommandEmitter::Command, SFillR, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 140
    {"SCopy", CommandEmitter::Command, SCopy, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 141
    {"SCopyR", CommandEmitter::Command, SCopyR, 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 142
    {"SPrintf", CommandEmitter::Command, SPrintf, 0x10100, -1, 0x1, -997, 0, 14, 999, 0},  // 143
    {"CellTSet", CommandEmitter::Command, CellTSet, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 144
    {"CellTReset", CommandEmitter::Command, CellTReset, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 145
    {"CellI", CommandEmitter::Command, CellI, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 146
    {"MdlInit", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 147
    {"MdlChk", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 148
    {"MdlLoad", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 149
    {"MdlErase", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 150
    {"MdlMode", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 151
    {"TweenCtrl", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 152
    {"CInit", CommandEmitter::Command, CInit, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 153
    {"CChk", CommandEmitter::Command, CChk, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 154
    {"CAChk", CommandEmitter::Command, CAChk, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 155
    {"CAnime", CommandEmitter::Command, CAnime, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 156
    {"CExtAnime", CommandEmitter::Command, CExtAnime, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 157
    {"CAStop", CommandEmitter::Command, CAStop, 0x10100, -1, 0x1, -997, 0, 0, 2, 0},  // 158
    {"CMake", CommandEmitter::Command, CMake, 0x10100, -1, 0x1, -997, 0, 1, 10, 0},  // 159
    {"CMakeZ", CommandEmitter::Command, CMakeZ, 0x10100, -1, 0x1, -997, 0, 9, 9, 0},  // 160
    {"ChangeZ", CommandEmitter::Command, ChangeZ, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 161
    {"CUpdate", CommandEmitter::Command, CUpdate, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 162
    {"CShow", CommandEmitter::Command, CShow, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 163
    {"CShowGroup", CommandEmitter::Command, CShowGroup, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 164
    {"CDrawMode", CommandEmitter::Command, CDrawMode, 0x10100, -1, 0x1, -997, 0, 1, 3, 0},  // 165
    {"CStencil", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 1, 4, 0},  // 166
    {"CPos", CommandEmitter::Command, CPos, 0x10100, -1, 0x1, -997, 0, 1, 7, 0},  // 167
    {"CPosZ", CommandEmitter::Command, CPosZ, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 168
    {"CPosM", CommandEmitter::Command, CPosM, 0x10100, -1, 0x1, -997, 0, 1, 8, 0},  // 169
    {"CDrawSurf", CommandEmitter::Command, CDrawSurf, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 170
    {"CGroup", CommandEmitter::Command, CGroup, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 171
    {"CSurf", CommandEmitter::Command, CSurf, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 172
    {"CSrc", CommandEmitter::Command, CSrc, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 173
    {"CReduct", CommandEmitter::Command, CReduct, 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 174
    {"CTone", CommandEmitter::Command, CTone, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 175
    {"CMove", CommandEmitter::Command, CMove, 0x10100, -1, 0x1, -997, 0, 0, 1, 0},  // 176
    {"CAlpha", CommandEmitter::Command, CAlpha, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 177
    {"CCKey", CommandEmitter::Command, CCKey, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 178
    {"CRedraw", CommandEmitter::Command, CRedraw, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 179
    {"CErase", CommandEmitter::Command, CErase, 0x10100, -1, 0x1, -997, 0, 0, 1, 0},  // 180
    {"CReductXY", CommandEmitter::Command, CReductXY, 0x10100, -1, 0x1, -997, 0, 1, 5, 0},  // 181
    {"CReductR", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 1, 8, 0},  // 182
    {"CRotate", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 1, 8, 0},  // 183
    {"CSrcA", CommandEmitter::Command, CSrcA, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 184
    {"CToneC", CommandEmitter::Command, CToneC, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 185
    {"CAlphaM", CommandEmitter::Command, CAlphaM, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 186
    {"CSrcC", CommandEmitter::Command, CSrcC, 0x10100, -1, 0x1, -997, 0, 7, 7, 0},  // 187
    {"CSrcAC", CommandEmitter::Command, CSrcAC, 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 188
    {"CClip", CommandEmitter::Command, CClip, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 189
    {"CExtDraw", CommandEmitter::Command, CExtDraw, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 190
    {"CExtPrm", CommandEmitter::Command, CExtPrm, 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 191
    {"COvl", CommandEmitter::Command, COvl, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 192
    {"CCell", CommandEmitter::Command, CCell, 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 193
    {"CCellA", CommandEmitter::Command, CCellA, 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 194
    {"CCopy", CommandEmitter::Command, CCopy, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 195
    {"CCopyReg", CommandEmitter::Command, CCopyReg, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 196
    {"CWrk", CommandEmitter::Command, CWrk, 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 197
    {"CLWrk", CommandEmitter::Command, CLWrk, 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 198
    {"CAdjMsg", CommandEmitter::Command, CAdjMsg, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 199
    {"Write", CommandEmitter::Command, Write, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 200
    {"DispOff", CommandEmitter::Command, DispOff, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 201
    {"ScreenPos", CommandEmitter::Command, ScreenPos, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 202
    {"ScreenClip", CommandEmitter::Command, ScreenClip, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 203
    {"MChkChr", CommandEmitter::Command, MChkChr, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 204
    {"RedrawWait", CommandEmitter::Command, RedrawWait, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 205
    {"AxisMapCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 6, 0},  // 206
    {"PrmMapCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 6, 0},  // 207
    {"PalAlloc", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 208
    {"PalLoad", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 209
    {"PalFree", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 210 one handler with "LTblFree", "PDiv16Free", "RstExFree"
    {"PalGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 211
    {"PalSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 212
    {"PalSetGroup", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 7, 7, 0},  // 213
    {"LTblAlloc", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 214
    {"LTblLoad", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 215
    {"LTblFree", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 216 one handler with "PalFree", "PDiv16Free", "RstExFree"
    {"LTblSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 217
    {"LTblSet2", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 218
    {"PDiv16Alloc", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 219
    {"PDiv16Free", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 220 one handler with "PalFree", "LTblFree", "RstExFree"
    {"PDiv16Get", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 221
    {"PDiv16Set", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 222
    {"PDiv16Auto", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 14, 0},  // 223
    {"RstExAlloc", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 3, 0},  // 224
    {"RstExFree", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 225 one handler with "PalFree", "LTblFree", "PDiv16Free"
    {"RstExGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 226
    {"RstExSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 227
    {"RstExAuto", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 10, 0},  // 228
    {"GLineAlloc", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 229
    {"GLineLoad", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 230
    {"GLineFree", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 231
    {"GLineGet", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 3, 6, 0},  // 232
    {"GLineSet", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 3, 6, 0},  // 233
    {"GLineSet2", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 5, 7, 0},  // 234
    {"GLineAuto", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 235
    {"PDivAlloc", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 236
    {"PDivFree", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 237
    {"PDivGet", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 238
    {"PDivSet", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 239
    {"PDivAuto", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 2, 14, 0},  // 240
    {"GFillAlloc", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 7, 7, 0},  // 241
    {"GFillFree", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 242
    {"GFillGet", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 243
    {"GFillSet", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 244
    {"OvlCtrl", CommandEmitter::Command, OvlCtrl, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 245
    {"RedrawAll", CommandEmitter::Command, RedrawAll, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 246
    {"ForceNoDraw", CommandEmitter::Command, ForceNoDraw, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 247
    {"PartsBuilt", CommandEmitter::Command, PartsBuilt, 0x10100, -1, 0x1, -997, 0, 11, 11, 0},  // 248
    {"KeyJump", CommandEmitter::Command, KeyJump, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 249
    {"KeyStsGet", CommandEmitter::Command, KeyStsGet, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 250
    {"KeyStsSet", CommandEmitter::Command, KeyStsSet, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 251
    {"KeyMouse", CommandEmitter::Command, KeyMouse, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 252
    {"KeyReset", CommandEmitter::Command, KeyReset, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 253
    {"Mouse", CommandEmitter::Command, Mouse, 0x10100, -1, 0x1, -997, 0, 1, 2, 0},  // 254
    {"MPos", CommandEmitter::Command, MPos, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 255
    {"MClip", CommandEmitter::Command, MClip, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 256
    {"MouseReset", CommandEmitter::Command, MouseReset, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 257
    {"CurCtrl", CommandEmitter::Command, CurCtrl, 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 258
    {"FontCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 259
    {"TSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 8, 8, 0},  // 260
    {"MsgKeySet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 261
    {"MsgKeySts", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 262
    {"MsgCSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 2, 0},  // 263
    {"MsgCReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 264
    {"MsgHideGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 265
    {"MsgHideSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 266
    {"MsgHideUpd", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 267
    {"MsgHideReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 268
    {"CurHideGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 269
    {"CurHideSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 270
    {"MsgSmooth", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 271
    {"MsgRect", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 6, 0},  // 272
    {"MsgFace", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 4, 0},  // 273
    {"MsgVoice", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 6, 0},  // 274
    {"MsgReinit", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 275
    {"SndInit", CommandEmitter::Command, SndInit, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 276
    {"Config", CommandEmitter::Command, Config, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 277
    {"PcmPlay", CommandEmitter::Command, PcmPlay, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 278
    {"PcmLoad", CommandEmitter::Command, PcmLoad, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 279
    {"PcmLPlay", CommandEmitter::Command, PcmLPlay, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 280
    {"PcmStop", CommandEmitter::Command, PcmStop, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 281
    {"PcmVol", CommandEmitter::Command, PcmVol, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 282
    {"PcmGetPos", CommandEmitter::Command, PcmGetPos, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 283
    {"MLoad", CommandEmitter::Command, MLoad, 0x10100, -1, 0x1, -997, 0, 2, 4, 0},  // 284
    {"MLPlay", CommandEmitter::Command, MLPlay, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 285
    {"MPlay", CommandEmitter::Command, MPlay, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 286
    {"MStop", CommandEmitter::Command, MStop, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 287
    {"MVol", CommandEmitter::Command, MVol, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 288
    {"MGetPos", CommandEmitter::Command, MGetPos, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 289
    {"SeMVol", CommandEmitter::Command, SeMVol, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 290
    {"VoiceMVol", CommandEmitter::Command, VoiceMVol, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 291
    {"BgmMVol", CommandEmitter::Command, BgmMVol, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 292
    {"MovieS", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 10, 0},  // 293
    {"VoiceInit", CommandEmitter::Command, VoiceInit, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 294
    {"VoiceChrSet", CommandEmitter::Command, VoiceChrSet, 0x10100, -1, 0x1, -997, 0, 15, 15, 0},  // 295
    {"VoiceChrGet", CommandEmitter::Command, VoiceChrGet, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 296
    {"SysVoice", CommandEmitter::Command, SysVoice, 0x10100, -1, 0x1, -997, 0, 1, 6, 0},  // 297
    {"ShellExit", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 298
    {"ExtGame", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 7, 7, 0},  // 299
    {"GameEnd", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 300
    {"MsgBox", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 301
    {"WinMenu", CommandEmitter::Command, WinMenu, 0x10100, -1, 0x1, -997, 0, 5, 9, 0},  // 302
    {"CfgCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 303
    {"ExCmdCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 304
    {"SysReset", CommandEmitter::Command, SCRnop, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 305
    {"RegSet", CommandEmitter::Command, RegSet, 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 306
    {"RegSetStr", CommandEmitter::Command, RegSetStr, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 307
    {"RegSetNum", CommandEmitter::Command, RegSetNum, 0x10100, -1, 0x1, -997, 0, 7, 7, 0},  // 308
    {"RegLoad", CommandEmitter::Command, RegLoad, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 309
    {"RegPrintf", CommandEmitter::Command, RegPrintf, 0x10100, -1, 0x1, -997, 0, 3, 19, 0},  // 310
    {"RegCopy", CommandEmitter::Command, RegCopy, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 311
    {"RegFill", CommandEmitter::Command, RegFill, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 312
    {"RegStrLen", CommandEmitter::Command, RegStrLen, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 313
    {"RegStrCut", CommandEmitter::Command, RegStrCut, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 314
    {"RegCalc", CommandEmitter::Command, RegCalc, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 315
    {"IFNameSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 5, 5, 0},  // 316
    {"IFileChk", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 317
    {"ISaveGbl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 318
    {"IGblFlgGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 319
    {"IGblFlgSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 2, 0},  // 320
    {"IGblFlgMsk", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 321
    {"IGblValGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 322
    {"IGblValSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 323
    {"ILoadGbl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 324
    {"ISave", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 325
    {"ILoad", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 326
    {"ILoadCall", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 3, 0},  // 327
    {"ILoadReg", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 328
    {"IHistReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 329
    {"IHistCntGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 330
    {"IHistGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 331
    {"IPageInit", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 332
    {"IPageReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 333
    {"IMsgDisp", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 4, 0},  // 334
    {"IFileSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 14, 0},  // 335
    {"IFileNum", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 10, 0},  // 336
    {"IFileVal", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 11, 0},  // 337
    {"IFileStr", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 4, 12, 0},  // 338
    {"IFileReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 339
    {"ISurfSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 340
    {"ISSurfSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 341
    {"ISurfReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 342
    {"ISSurfReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 343
    {"IChrSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 344
    {"ISChrSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 345
    {"IChrReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 346
    {"ISChrReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 347
    {"IHistRewind", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 348
    {"IHistChk", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 349
    {"IPageStart", CommandEmitter::Command, SCRunbuilt, 0x10101, 20, 0x1, -997, 0, 1, 2, 0},  // 350
    {"IPageEnd", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 2, 0},  // 351
    {"ISelStart", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 352
    {"ISelEnd", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 353
    {"ISelect", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 354
    {"ISelSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 355
    {"IGblSelSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 356
    {"IGblSelDel", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 357
    {"IGblPageMode", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 358
    {"ISkipGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 359
    {"ISkipSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 360
    {"IMPlay", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 361
    {"IMStop", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 362
    {"IQSaveCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 3, 0},  // 363
    {"IChgSaveReg", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 364
    {"HistoryCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 365
    {"MenuInit", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 366
    {"SetMenu", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 367
    {"Menu", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 368
    {"MenuCSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 369
    {"MenuCReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 370
    {"MenuStsGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 371
    {"MenuStsSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 372
    {"SetMenuRect", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 373
    {"SMenuInit", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 0, 0, 0},  // 374
    {"SetSMenu", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 375
    {"SMenu", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 4, 0},  // 376
    {"SMenuCSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 377
    {"SMenuCReset", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 378
    {"SMenuStsGet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 379
    {"SMenuStsSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 380
    {"SEKWaitSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 6, 0},  // 381
    {"ChipMode", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 382
    {"ChipAlloc", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 7, 0},  // 383
    {"ChipPrm", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 384
    {"ChipDel", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 385
    {"ChipUpdate", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 1, 0},  // 386
    {"MWBTSet", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 4, 4, 0},  // 387
    {"MWBTUpdate", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 6, 6, 0},  // 388
    {"ScrSnap", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 4, 0},  // 389
    {"ColFilter", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 4, 16, 0},  // 390
    {"GetAppInfo", CommandEmitter::Command, GetAppInfo, 0x10100, -1, 0x1, -997, 0, 3, 3, 0},  // 391
    {"SetAppInfo", CommandEmitter::Command, SetAppInfo, 0x10100, -1, 0x1, -997, 0, 2, 2, 0},  // 392
    {"MenuCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 999, 0},  // 393
    {"IMMCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 2, 999, 0},  // 394
    {"EvtCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 395
    {"FreeDBCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 3, 999, 0},  // 396
    {"SLGPrmCtrl", CommandEmitter::Command, SCRunbuilt, 0x10100, -1, 0x1, -997, 0, 1, 999, 0},  // 397
    {nullptr, CommandEmitter::Command, SCRnop, 0, -1, 0, 0, 0, 0, 0, 0},  // terminator
}};

std::array<int32_t, CommandTokenCount> CommandTokenIndex = [] {
    std::array<int32_t, CommandTokenCount> t{};
    t.fill(-1);
    return t;
}();
int32_t CommandTableCount = 0;
uint32_t CommandTableSignature = 0;

namespace {

void hashByte(uint32_t& h, uint8_t byte) {
    // Bytes enter as signed 8-bit values; the arithmetic wraps modulo 2^32.
    h = h * 137u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte)));
}

void hashWord(uint32_t& h, uint32_t word) {
    for (int i = 0; i < 4; ++i) hashByte(h, static_cast<uint8_t>(word >> (8 * i)));
}

}  // namespace

uint32_t SCRtableSignature(const CommandRecord* records, int count) {
    uint32_t h = 0;
    for (int i = 0; i < count; ++i) {
        const CommandRecord& r = records[i];
        if (r.name)
            for (const char* p = r.name; *p; ++p) hashByte(h, static_cast<uint8_t>(*p));
        hashWord(h, r.flags);
        hashWord(h, static_cast<uint32_t>(r.token));
        hashWord(h, r.classBits);
        hashWord(h, static_cast<uint32_t>(r.precedence));
        hashWord(h, static_cast<uint32_t>(r.leftOperands));
        hashWord(h, static_cast<uint32_t>(r.minArgs));
        hashWord(h, static_cast<uint32_t>(r.maxArgs));
        hashWord(h, static_cast<uint32_t>(r.results));
    }
    return h % 4014u;
}

uint32_t CMDbuildTokenTable() {
    CommandTokenIndex.fill(-1);
    int count = 0;
    while (CommandTable[static_cast<size_t>(count)].name) {
        const CommandRecord& r = CommandTable[static_cast<size_t>(count)];
        if (r.token >= 0 && r.token < CommandTokenCount) CommandTokenIndex[static_cast<size_t>(r.token)] = count;
        ++count;
    }
    CommandTableCount = count;
    CommandTableSignature = (SCRtableSignature(CommandTable.data(), count) << 16) + static_cast<uint32_t>(count);
    return CommandTableSignature;
}

uint32_t CMDsignature() {
    if (CommandTableCount == 0) CMDbuildTokenTable();
    return CommandTableSignature;
}

int32_t CMDtokenIndex(int32_t token) {
    if (CommandTableCount == 0) CMDbuildTokenTable();
    if (token < 0 || token >= CommandTokenCount) return -1;
    return CommandTokenIndex[static_cast<size_t>(token)];
}
