// The command table's rows in their fixed order, each naming its handler.
// Each row spells its flags, class states, precedence and token with the
// record header's names; a row that names no emitter uses the ordinary command
// emitter. Rows mark handlers that are shared between records, so that the
// subsystem that fills them in points both records at one function.
#include "script/table/command_table.h"

#include "display/commands/screen_commands.h"
#include "display/commands/sprite_commands.h"
#include "display/commands/surface_commands.h"
#include "platform/commands/app_info_commands.h"
#include "platform/commands/input_commands.h"
#include "platform/commands/sound_commands.h"
#include "platform/commands/voice_commands.h"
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

// Every row names a handler of cmd::.
using namespace cmd;

// Maps each script name to a handler, its parsing class and precedence, and its limits on
// arguments and results. A row's position is its command number, so rows must not be moved,
// inserted or dropped. A name may stand twice when the classes differ: "+" is row 10 before an
// operand and row 19 between two. Operators take one operand from the left and one argument, while
// "%BitSHL(" takes two arguments, so OPshl serves both. Rows 6 to 9 are punctuation without a
// handler. The extra last row has a null name and ends the table.
std::array<CommandRecord, CommandCount + 1> CommandRows{{
    // name, handler, flags, token, class, precedence, left, min, max, results[, emitter]
    {"MsgOut", MsgOut, CmdHasToken | CmdPushed | CmdNoFold, TokMsgOut, 0, PrecOpener, 0, 1, 1, 0},  // 0
    {"{", MsgBegin, CmdHasToken | CmdPushed | CmdNoFold, TokOpenBrace, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 1
    {"}", MsgEnd, CmdHasToken | CmdPushed | CmdNoFold, TokCloseBrace, ClassTextStates | ClassEscAfterOperand | ClassEscOperand, PrecStatementEnd, 0, 0, 0, 0},  // 2
    {";", OPstmtEnd, CmdHasToken | CmdPushed | CmdNoFold, TokStatementEnd, ClassStatement | ClassAfterOperand | ClassOperand, PrecStatementEnd, 0, 0, 0, 0},  // 3
    {"(", OPpass, CmdHasToken | CmdPushed | CmdNotEmitted, TokOpenParen, ClassOperandStates, PrecOpener, 0, 0, AnyArgs, 1},  // 4 passes its operand through, as unary "+" (10)
    {"[", OPadd, CmdHasToken | CmdPushed, TokOpenBracket, ClassOperatorStates, PrecOpener, 1, 1, 1, 1},  // 5 adds, as two-operand "+" (19)
    {")", nullptr, CmdHasToken, TokCloseParen, ClassOperatorStates | ClassOperandStates, PrecCloser, 0, 0, 0, 0},  // 6
    {"]", nullptr, CmdHasToken, TokCloseBracket, ClassOperatorStates, PrecCloser, 0, 0, 0, 0},  // 7
    {";", nullptr, CmdHasToken, TokEscSeparator, ClassEscAfterOperand | ClassEscOperand, PrecOpener, 0, 0, 0, 0},  // 8
    {",", nullptr, CmdHasToken, TokComma, ClassOperatorStates, PrecComma, 0, 1, 1, 1},  // 9
    {"+", OPpass, CmdPushed | CmdRightGroup, TokNone, ClassOperandStates, PrecUnary, 0, 1, 1, 1},  // 10 shares its handler with "(" (4)
    {"~", OPbitNot, CmdPushed | CmdRightGroup, TokNone, ClassOperandStates, PrecUnary, 0, 1, 1, 1},  // 11
    {"!", OPnot, CmdPushed | CmdRightGroup, TokNone, ClassOperandStates, PrecUnary, 0, 1, 1, 1},  // 12
    {"-", OPneg, CmdPushed | CmdRightGroup, TokNone, ClassOperandStates, PrecUnary, 0, 1, 1, 1},  // 13
    {"@@", OPlocalRef, CmdHasToken | CmdPushed | CmdRightGroup, TokLocalReg, ClassStatement | ClassOperandStates, PrecUnary, 0, 1, 1, 1},  // 14
    {"@", OPglobalRef, CmdHasToken | CmdPushed | CmdRightGroup, TokGlobalReg, ClassStatement | ClassOperandStates, PrecUnary, 0, 1, 1, 1},  // 15
    {"*", OPmul, CmdPushed, TokNone, ClassOperatorStates, PrecMultiplicative, 1, 1, 1, 1},  // 16
    {"/", OPdiv, CmdPushed, TokNone, ClassOperatorStates, PrecMultiplicative, 1, 1, 1, 1},  // 17
    {"%", OPmod, CmdPushed, TokNone, ClassOperatorStates, PrecMultiplicative, 1, 1, 1, 1},  // 18
    {"+", OPadd, CmdPushed, TokNone, ClassOperatorStates, PrecAdditive, 1, 1, 1, 1},  // 19 shares its handler with "[" (5)
    {"-", OPsub, CmdPushed, TokNone, ClassOperatorStates, PrecAdditive, 1, 1, 1, 1},  // 20
    {"<<", OPshl, CmdPushed, TokNone, ClassOperatorStates, PrecShift, 1, 1, 1, 1},  // 21 shares its handler with "%BitSHL(" (50)
    {">>", OPshr, CmdPushed, TokNone, ClassOperatorStates, PrecShift, 1, 1, 1, 1},  // 22
    {"<=", OPle, CmdPushed | CmdRightGroup, TokNone, ClassOperatorStates, PrecRelational, 1, 1, 1, 1},  // 23
    {"<", OPlt, CmdPushed | CmdRightGroup, TokNone, ClassOperatorStates, PrecRelational, 1, 1, 1, 1},  // 24
    {">=", OPge, CmdPushed | CmdRightGroup, TokNone, ClassOperatorStates, PrecRelational, 1, 1, 1, 1},  // 25
    {">", OPgt, CmdPushed | CmdRightGroup, TokNone, ClassOperatorStates, PrecRelational, 1, 1, 1, 1},  // 26
    {"==", OPeq, CmdPushed | CmdRightGroup, TokNone, ClassOperatorStates, PrecEquality, 1, 1, 1, 1},  // 27
    {"!=", OPne, CmdPushed | CmdRightGroup, TokNone, ClassOperatorStates, PrecEquality, 1, 1, 1, 1},  // 28
    {"&", OPand, CmdPushed, TokNone, ClassOperatorStates, PrecBitAnd, 1, 1, 1, 1},  // 29
    {"^", OPxor, CmdPushed, TokNone, ClassOperatorStates, PrecBitXor, 1, 1, 1, 1},  // 30
    {"|", OPor, CmdPushed, TokNone, ClassOperatorStates, PrecBitOr, 1, 1, 1, 1},  // 31
    {"&&", OPlogAnd, CmdPushed, TokNone, ClassOperatorStates, PrecLogicalAnd, 1, 1, 1, 1},  // 32
    {"||", OPlogOr, CmdPushed, TokNone, ClassOperatorStates, PrecLogicalOr, 1, 1, 1, 1},  // 33
    {"=", OPassign, CmdPushed | CmdNoFold | CmdRightGroup, TokNone, ClassOperatorStates, PrecAssign, 1, 1, 1, 1},  // 34
    {"%MouseX", FNmouseX, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassOperandStates, PrecOpener, 0, 0, 0, 1},  // 35
    {"%MouseY", FNmouseY, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassOperandStates, PrecOpener, 0, 0, 0, 1},  // 36
    {"%MouseBL", FNmouseBL, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassOperandStates, PrecOpener, 0, 0, 0, 1},  // 37
    {"%MouseBR", FNmouseBR, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassOperandStates, PrecOpener, 0, 0, 0, 1},  // 38
    {"%Random(", FNrandom, CmdPushed | CmdNoFold, TokNone, ClassOperandStates, PrecOpener, 0, 1, 1, 1},  // 39
    {"%Random2(", FNrandom2, CmdPushed | CmdNoFold, TokNone, ClassOperandStates, PrecOpener, 0, 1, 1, 1},  // 40
    {"%AINBOX(", FNainbox, CmdPushed | CmdNoFold, TokNone, ClassOperandStates, PrecOpener, 0, 4, 4, 1},  // 41
    {"%FileFlag", FNfileFlag, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassOperandStates, PrecOpener, 0, 0, 0, 1},  // 42
    {"%PADALL", FNpadAll, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassOperandStates, PrecOpener, 0, 0, 0, 1},  // 43
    {"%BitMask(", FNbitMask, CmdPushed, TokNone, ClassOperandStates, PrecOpener, 0, 2, 2, 1},  // 44
    {"%SinMul(", FNsinMul, CmdPushed, TokNone, ClassOperandStates, PrecOpener, 0, 2, 2, 1},  // 45
    {"%CosMul(", FNcosMul, CmdPushed, TokNone, ClassOperandStates, PrecOpener, 0, 2, 2, 1},  // 46
    {"%Ang(", FNang, CmdPushed, TokNone, ClassOperandStates, PrecOpener, 0, 2, 2, 1},  // 47
    {"%Dist(", FNdist, CmdPushed, TokNone, ClassOperandStates, PrecOpener, 0, 2, 2, 1},  // 48
    {"%Sqrt(", FNsqrt, CmdPushed, TokNone, ClassOperandStates, PrecOpener, 0, 1, 1, 1},  // 49
    {"%BitSHL(", OPshl, CmdPushed, TokNone, ClassOperandStates, PrecOpener, 0, 2, 2, 1},  // 50 shares its handler with "<<" (21)
    {"%BitSHR(", FNbitShr, CmdPushed, TokNone, ClassOperandStates, PrecOpener, 0, 2, 2, 1},  // 51
    {"\\Shadow(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 3, 3, 0},  // 52
    {"\\ShadowR(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 3, 3, 0},  // 53
    {"\\FontCol(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 8, 8, 0},  // 54
    {"\\R(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 2, 2, 0},  // 55
    {"\\RA(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 1, 0},  // 56
    {"\\FaceInit(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 34, 34, 0},  // 57
    {"\\FaceConv(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 7, 7, 0},  // 58
    {"\\Face(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 2, 2, 0},  // 59
    {"\\Name(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 2, 2, 0},  // 60
    {"\\NameR(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 2, 2, 0},  // 61
    {"\\NameGet(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 4, 4, 0},  // 62
    {"\\Voice(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 4, 4, 0},  // 63
    {"\\Efc(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 1, 0},  // 64 shares its handler with "\EfcR("
    {"\\EfcR(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 1, 0},  // 65 shares its handler with "\Efc("
    {"\\Col(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 2, 0},  // 66
    {"\\ColS(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 4, 0},  // 67
    {"\\ColF(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 11, 0},  // 68
    {"\\DifTbl(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 10, 10, 0},  // 69
    {"\\DifCur(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 5, 5, 0},  // 70
    {"\\FaceMode(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 2, 2, 0},  // 71
    {"\\PageKind(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 1, 0},  // 72
    {"\\WaitPos(", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 3, 0},  // 73
    {"\\msr", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 0, 6, 0},  // 74
    {"\\ms", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 0, 6, 0},  // 75
    {"\\mdr", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 0, 6, 0},  // 76
    {"\\md", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 0, 6, 0},  // 77
    {"\\mr", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 0, 2, 0},  // 78
    {"\\m", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 0, 2, 0},  // 79
    {"\\$", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 1, 0},  // 80
    {"\\xp", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 2, 2, 0},  // 81
    {"\\xi", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 2, 2, 0},  // 82
    {"\\x", SCRunbuilt, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassTextStates, PrecOpener, 0, 0, 0, 0},  // 83
    {"\\n", SCRunbuilt, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassTextStates, PrecOpener, 0, 0, 0, 0},  // 84
    {"\\p", SCRunbuilt, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassTextStates, PrecOpener, 0, 0, 0, 0},  // 85
    {"\\eh", SCRunbuilt, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassTextStates, PrecOpener, 0, 0, 0, 0},  // 86 shares its handler with "\e"
    {"\\e", SCRunbuilt, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassTextStates, PrecOpener, 0, 0, 0, 0},  // 87 shares its handler with "\eh"
    {"\\ea", SCRunbuilt, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassTextStates, PrecOpener, 0, 0, 0, 0},  // 88
    {"\\w", SCRunbuilt, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassTextStates, PrecOpener, 0, 0, 0, 0},  // 89
    {"\\r", SCRunbuilt, CmdPushed | CmdNoFold | CmdNoArgList, TokNone, ClassTextStates, PrecOpener, 0, 0, 0, 0},  // 90
    {"\\vw", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 4, 4, 0},  // 91
    {"\\va", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 2, 2, 0},  // 92
    {"\\v", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 2, 2, 0},  // 93
    {"\\tk", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 1, 0},  // 94
    {"\\t", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassTextStates, PrecOpener, 0, 1, 1, 0},  // 95
    {"DebugS", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 3, 0},  // 96
    {"DebugW", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 97
    {"DebugV", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 98
    {"DebugPrintf", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 18, 0},  // 99
    {"Connect", Connect, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 100
    {"Jump", Jump, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 101
    {"ExtJump", ExtJump, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 102
    {"ForceJump", ForceJump, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 15, 0},  // 103
    {"Call", Call, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 104
    {"ExtCall", ExtCall, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 105
    {"Return", Return, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 106
    {"ClrRet", ClrRet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 107
    {"GetLabel", GetLabel, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 108
    {"GetExtLabel", GetExtLabel, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 109
    {"CallSub", CallSub, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, AnyArgs, 0},  // 110
    {"ExtCallSub", ExtCallSub, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, AnyArgs, 0},  // 111
    {"CallPop", CallPop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 4, 0},  // 112
    {"CallPush", CallPush, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 113
    {"ReserveJump", ReserveJump, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 4, 0},  // 114
    {"Wait", Wait, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 115
    {"WaitR", WaitR, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 116
    {"If", If, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 117
    {"On", On, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, AnyArgs, 0},  // 118
    {"If2", If2, CmdHasToken | CmdPushed | CmdNoFold, TokIf2, ClassStatement, PrecOpener, 0, 2, 2, 0, CommandEmitter::If2},  // 119
    {"Else", Else, CmdHasToken | CmdPushed | CmdNoFold, TokElse, ClassStatement, PrecOpener, 0, 1, 1, 0, CommandEmitter::Else},  // 120
    {"EndIf", SCRnop, CmdHasToken | CmdPushed | CmdNoFold, TokEndIf, ClassStatement, PrecOpener, 0, 1, 1, 0, CommandEmitter::EndIf},  // 121
    {"Switch", Switch, CmdHasToken | CmdPushed | CmdNoFold, TokSwitch, ClassStatement, PrecOpener, 0, 2, 2, 0, CommandEmitter::Switch},  // 122
    {"Case", Case, CmdHasToken | CmdPushed | CmdNoFold, TokCase, ClassStatement, PrecOpener, 0, 2, 2, 0, CommandEmitter::Case},  // 123
    {"EndSwitch", SCRnop, CmdHasToken | CmdPushed | CmdNoFold, TokEndSwitch, ClassStatement, PrecOpener, 0, 1, 1, 0, CommandEmitter::EndSwitch},  // 124
    {"Continue", Continue, CmdHasToken | CmdPushed | CmdNoFold, TokContinue, ClassStatement, PrecOpener, 0, 1, 1, 0, CommandEmitter::LoopExit},  // 125
    {"Break", Break, CmdHasToken | CmdPushed | CmdNoFold, TokBreak, ClassStatement, PrecOpener, 0, 1, 1, 0, CommandEmitter::LoopExit},  // 126
    {"Loop", Loop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 127
    {"SkipReset", SkipReset, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 128
    {"FileExist", FileExist, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 129
    {"SInit", SInit, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 130
    {"SChk", SChk, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 3, 0},  // 131
    {"SMake", SMake, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 4, 0},  // 132
    {"LoadPic", LoadPic, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 3, 0},  // 133
    {"SAsyncCtrl", SAsyncCtrl, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, AnyArgs, 0},  // 134
    {"SSize", SSize, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 135
    {"LoadPicAdd", LoadPicAdd, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 6, 0},  // 136
    {"LoadPicAddA", LoadPicAddA, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 7, 0},  // 137
    {"SMode", SMode, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 138
    {"SErase", SErase, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 1, 0},  // 139
    {"SFillR", SFillR, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 140
    {"SCopy", SCopy, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 141
    {"SCopyR", SCopyR, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 8, 8, 0},  // 142
    {"SPrintf", SPrintf, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 14, AnyArgs, 0},  // 143
    {"CellTSet", CellTSet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 144
    {"CellTReset", CellTReset, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 145
    {"CellI", CellI, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 146
    {"MdlInit", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 147
    {"MdlChk", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 148
    {"MdlLoad", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 149
    {"MdlErase", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 150
    {"MdlMode", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 3, 0},  // 151
    {"TweenCtrl", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, AnyArgs, 0},  // 152
    {"CInit", CInit, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 153
    {"CChk", CChk, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 154
    {"CAChk", CAChk, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 155
    {"CAnime", CAnime, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 156
    {"CExtAnime", CExtAnime, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 157
    {"CAStop", CAStop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 2, 0},  // 158
    {"CMake", CMake, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 10, 0},  // 159
    {"CMakeZ", CMakeZ, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 9, 9, 0},  // 160
    {"ChangeZ", ChangeZ, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 161
    {"CUpdate", CUpdate, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 162
    {"CShow", CShow, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 163
    {"CShowGroup", CShowGroup, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 164
    {"CDrawMode", CDrawMode, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 3, 0},  // 165
    {"CStencil", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 4, 0},  // 166
    {"CPos", CPos, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 7, 0},  // 167
    {"CPosZ", CPosZ, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 168
    {"CPosM", CPosM, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 8, 0},  // 169
    {"CDrawSurf", CDrawSurf, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 170
    {"CGroup", CGroup, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 171
    {"CSurf", CSurf, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 172
    {"CSrc", CSrc, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 173
    {"CReduct", CReduct, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 3, 0},  // 174
    {"CTone", CTone, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 175
    {"CMove", CMove, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 1, 0},  // 176
    {"CAlpha", CAlpha, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 177
    {"CCKey", CCKey, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 178
    {"CRedraw", CRedraw, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 179
    {"CErase", CErase, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 1, 0},  // 180
    {"CReductXY", CReductXY, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 5, 0},  // 181
    {"CReductR", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 8, 0},  // 182
    {"CRotate", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 8, 0},  // 183
    {"CSrcA", CSrcA, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 184
    {"CToneC", CToneC, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 185
    {"CAlphaM", CAlphaM, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 186
    {"CSrcC", CSrcC, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 7, 7, 0},  // 187
    {"CSrcAC", CSrcAC, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 8, 8, 0},  // 188
    {"CClip", CClip, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 189
    {"CExtDraw", CExtDraw, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 190
    {"CExtPrm", CExtPrm, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 4, 0},  // 191
    {"COvl", COvl, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 192
    {"CCell", CCell, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 3, 0},  // 193
    {"CCellA", CCellA, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 4, 0},  // 194
    {"CCopy", CCopy, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 195
    {"CCopyReg", CCopyReg, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 196
    {"CWrk", CWrk, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 4, 0},  // 197
    {"CLWrk", CLWrk, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 4, 0},  // 198
    {"CAdjMsg", CAdjMsg, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 199
    {"Write", Write, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 200
    {"DispOff", DispOff, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 201
    {"ScreenPos", ScreenPos, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 202
    {"ScreenClip", ScreenClip, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 203
    {"MChkChr", MChkChr, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 204
    {"RedrawWait", RedrawWait, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 205
    {"AxisMapCtrl", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 6, 0},  // 206
    {"PrmMapCtrl", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 6, 0},  // 207
    {"PalAlloc", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 208
    {"PalLoad", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 209
    {"PalFree", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 210 one handler with "LTblFree", "PDiv16Free", "RstExFree"
    {"PalGet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 211
    {"PalSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 212
    {"PalSetGroup", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 7, 7, 0},  // 213
    {"LTblAlloc", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 214
    {"LTblLoad", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 215
    {"LTblFree", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 216 one handler with "PalFree", "PDiv16Free", "RstExFree"
    {"LTblSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 217
    {"LTblSet2", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 218
    {"PDiv16Alloc", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 219
    {"PDiv16Free", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 220 one handler with "PalFree", "LTblFree", "RstExFree"
    {"PDiv16Get", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 221
    {"PDiv16Set", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 8, 8, 0},  // 222
    {"PDiv16Auto", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 14, 0},  // 223
    {"RstExAlloc", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 3, 0},  // 224
    {"RstExFree", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 225 one handler with "PalFree", "LTblFree", "PDiv16Free"
    {"RstExGet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 226
    {"RstExSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 227
    {"RstExAuto", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 10, 0},  // 228
    {"GLineAlloc", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 229
    {"GLineLoad", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 230
    {"GLineFree", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 231
    {"GLineGet", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 6, 0},  // 232
    {"GLineSet", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 6, 0},  // 233
    {"GLineSet2", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 7, 0},  // 234
    {"GLineAuto", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 8, 8, 0},  // 235
    {"PDivAlloc", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 236
    {"PDivFree", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 237
    {"PDivGet", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 238
    {"PDivSet", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 8, 8, 0},  // 239
    {"PDivAuto", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 14, 0},  // 240
    {"GFillAlloc", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 7, 7, 0},  // 241
    {"GFillFree", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 242
    {"GFillGet", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 243
    {"GFillSet", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 244
    {"OvlCtrl", OvlCtrl, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 245
    {"RedrawAll", RedrawAll, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 246
    {"ForceNoDraw", ForceNoDraw, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 247
    {"PartsBuilt", PartsBuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 11, 11, 0},  // 248
    {"KeyJump", KeyJump, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 249
    {"KeyStsGet", KeyStsGet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 250
    {"KeyStsSet", KeyStsSet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 251
    {"KeyMouse", KeyMouse, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 252
    {"KeyReset", KeyReset, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 253
    {"Mouse", Mouse, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 2, 0},  // 254
    {"MPos", MPos, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 255
    {"MClip", MClip, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 256
    {"MouseReset", MouseReset, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 257
    {"CurCtrl", CurCtrl, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, AnyArgs, 0},  // 258
    {"FontCtrl", FontCtrl, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, AnyArgs, 0},  // 259
    {"TSet", TSet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 8, 8, 0},  // 260
    {"MsgKeySet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 261
    {"MsgKeySts", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 262
    {"MsgCSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 2, 0},  // 263
    {"MsgCReset", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 264
    {"MsgHideGet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 265
    {"MsgHideSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 266
    {"MsgHideUpd", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 267
    {"MsgHideReset", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 268
    {"CurHideGet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 269
    {"CurHideSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 270
    {"MsgSmooth", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 271
    {"MsgRect", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 6, 0},  // 272
    {"MsgFace", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 4, 0},  // 273
    {"MsgVoice", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 6, 0},  // 274
    {"MsgReinit", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 275
    {"SndInit", SndInit, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 276
    {"Config", Config, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 277
    {"PcmPlay", PcmPlay, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 278
    {"PcmLoad", PcmLoad, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 279
    {"PcmLPlay", PcmLPlay, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 280
    {"PcmStop", PcmStop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 281
    {"PcmVol", PcmVol, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 282
    {"PcmGetPos", PcmGetPos, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 283
    {"MLoad", MLoad, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 4, 0},  // 284
    {"MLPlay", MLPlay, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 285
    {"MPlay", MPlay, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 286
    {"MStop", MStop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 287
    {"MVol", MVol, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 288
    {"MGetPos", MGetPos, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 289
    {"SeMVol", SeMVol, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 290
    {"VoiceMVol", VoiceMVol, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 291
    {"BgmMVol", BgmMVol, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 292
    {"MovieS", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 10, 0},  // 293
    {"VoiceInit", VoiceInit, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 294
    {"VoiceChrSet", VoiceChrSet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 15, 15, 0},  // 295
    {"VoiceChrGet", VoiceChrGet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 296
    {"SysVoice", SysVoice, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 6, 0},  // 297
    {"ShellExit", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 298
    {"ExtGame", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 7, 7, 0},  // 299
    {"GameEnd", GameEnd, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 300
    {"MsgBox", MsgBox, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 301
    {"WinMenu", WinMenu, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 9, 0},  // 302
    {"CfgCtrl", CfgCtrl, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, AnyArgs, 0},  // 303
    {"ExCmdCtrl", ExCmdCtrl, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, AnyArgs, 0},  // 304
    {"SysReset", SCRnop, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 305
    {"RegSet", RegSet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, AnyArgs, 0},  // 306
    {"RegSetStr", RegSetStr, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 307
    {"RegSetNum", RegSetNum, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 7, 7, 0},  // 308
    {"RegLoad", RegLoad, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 309
    {"RegPrintf", RegPrintf, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 19, 0},  // 310
    {"RegCopy", RegCopy, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 311
    {"RegFill", RegFill, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 312
    {"RegStrLen", RegStrLen, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 313
    {"RegStrCut", RegStrCut, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 314
    {"RegCalc", RegCalc, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 315
    {"IFNameSet", IFNameSet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 5, 5, 0},  // 316
    {"IFileChk", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 317
    {"ISaveGbl", ISaveGbl, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 318
    {"IGblFlgGet", IGblFlgGet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 319
    {"IGblFlgSet", IGblFlgSet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 2, 0},  // 320
    {"IGblFlgMsk", IGblFlgMsk, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 321
    {"IGblValGet", IGblValGet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 322
    {"IGblValSet", IGblValSet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 323
    {"ILoadGbl", ILoadGbl, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 324
    {"ISave", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 325
    {"ILoad", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 326
    {"ILoadCall", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 3, 0},  // 327
    {"ILoadReg", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 328
    {"IHistReset", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 329
    {"IHistCntGet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 330
    {"IHistGet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 331
    {"IPageInit", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 332
    {"IPageReset", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 333
    {"IMsgDisp", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 4, 0},  // 334
    {"IFileSet", IFileSet, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 14, 0},  // 335
    {"IFileNum", IFileNum, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 10, 0},  // 336
    {"IFileVal", IFileVal, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 11, 0},  // 337
    {"IFileStr", IFileStr, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 12, 0},  // 338
    {"IFileReset", IFileReset, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 339
    {"ISurfSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 340
    {"ISSurfSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 341
    {"ISurfReset", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 342
    {"ISSurfReset", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 343
    {"IChrSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 344
    {"ISChrSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 345
    {"IChrReset", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 346
    {"ISChrReset", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 347
    {"IHistRewind", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 348
    {"IHistChk", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 349
    {"IPageStart", SCRunbuilt, CmdHasToken | CmdPushed | CmdNoFold, TokPageStart, ClassStatement, PrecOpener, 0, 1, 2, 0},  // 350
    {"IPageEnd", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 2, 0},  // 351
    {"ISelStart", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 352
    {"ISelEnd", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 353
    {"ISelect", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 354
    {"ISelSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 355
    {"IGblSelSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 356
    {"IGblSelDel", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 357
    {"IGblPageMode", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 358
    {"ISkipGet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 359
    {"ISkipSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 360
    {"IMPlay", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 361
    {"IMStop", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 362
    {"IQSaveCtrl", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 3, 0},  // 363
    {"IChgSaveReg", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 364
    {"HistoryCtrl", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, AnyArgs, 0},  // 365
    {"MenuInit", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 366
    {"SetMenu", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 367
    {"Menu", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 4, 0},  // 368
    {"MenuCSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 369
    {"MenuCReset", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 370
    {"MenuStsGet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 371
    {"MenuStsSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 372
    {"SetMenuRect", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 373
    {"SMenuInit", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 0, 0, 0},  // 374
    {"SetSMenu", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 375
    {"SMenu", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 4, 0},  // 376
    {"SMenuCSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 377
    {"SMenuCReset", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 378
    {"SMenuStsGet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 379
    {"SMenuStsSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 380
    {"SEKWaitSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 6, 0},  // 381
    {"ChipMode", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 382
    {"ChipAlloc", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 7, 0},  // 383
    {"ChipPrm", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 384
    {"ChipDel", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 385
    {"ChipUpdate", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, 1, 0},  // 386
    {"MWBTSet", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 4, 0},  // 387
    {"MWBTUpdate", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 6, 6, 0},  // 388
    {"ScrSnap", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 4, 0},  // 389
    {"ColFilter", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 4, 16, 0},  // 390
    {"GetAppInfo", GetAppInfo, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, 3, 0},  // 391
    {"SetAppInfo", SetAppInfo, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, 2, 0},  // 392
    {"MenuCtrl", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, AnyArgs, 0},  // 393
    {"IMMCtrl", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 2, AnyArgs, 0},  // 394
    {"EvtCtrl", EvtCtrl, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, AnyArgs, 0},  // 395
    {"FreeDBCtrl", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 3, AnyArgs, 0},  // 396
    {"SLGPrmCtrl", SCRunbuilt, CmdPushed | CmdNoFold, TokNone, ClassStatement, PrecOpener, 0, 1, AnyArgs, 0},  // 397
    {nullptr, SCRnop, 0, TokNone, 0, 0, 0, 0, 0, 0},  // terminator
}};

// Hands over the whole array, with the terminator row included. The rows are only data until this
// call is made; nothing else in this file passes them on.
void CMDinstallTable() { CMDinstall(CommandRows); }
