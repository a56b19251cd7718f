// The command table: every statement, operator, built-in and text escape the
// scripts know, in the fixed order that compiled scripts index. The names and
// properties make the table signature that compiled files must carry.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct ArgCursor;  // vm.h

constexpr int CommandCount = 398;      // records before the terminator
constexpr int CommandTokenCount = 21;  // fixed token ids 0..20
constexpr uint32_t CommandSignature = 0x0DA1018Eu;  // (hash << 16) + 398 of this table

// Flags bits of a record.
constexpr uint32_t CmdHasToken = 0x1;          // the record has a token id
constexpr uint32_t CmdPushed = 0x100;          // the compiler pushes it on its operator stack
constexpr uint32_t CmdNoFold = 0x10000;        // never evaluated at compile time
constexpr uint32_t CmdNotEmitted = 0x20000;    // never emitted as an instruction
constexpr uint32_t CmdRightGroup = 0x1000000;  // equal precedence groups to the right
constexpr uint32_t CmdNoArgList = 0x2000000;   // closed at once with an implicit ")"

// Class bits: the compiler states in which a name is recognised.
constexpr uint32_t ClassStatement = 0x1;                 // statement start
constexpr uint32_t ClassAfterOperand = 0x100;            // after an operand of a statement
constexpr uint32_t ClassOperand = 0x1000;                // operand expected in a statement
constexpr uint32_t ClassText = 0x10000;                  // message text, before a text run
constexpr uint32_t ClassTextRun = 0x100000;              // inside a text run
constexpr uint32_t ClassEscAfterOperand = 0x1000000;     // after an operand inside an escape's arguments
constexpr uint32_t ClassEscOperand = 0x10000000;         // operand expected inside an escape's arguments
// The states the rows name together: wherever an operand is expected (unary
// operators, built-ins, "("), wherever one has just been read (two-operand
// operators), and message text (the escapes).
constexpr uint32_t ClassOperandStates = ClassOperand | ClassEscOperand;
constexpr uint32_t ClassOperatorStates = ClassAfterOperand | ClassEscAfterOperand;
constexpr uint32_t ClassTextStates = ClassText | ClassTextRun;

// Structural precedences. The openers' value also marks every statement,
// built-in and escape: an operator never reduces them, only a closer, a ","
// or a statement end does.
constexpr int32_t PrecOpener = -997;
constexpr int32_t PrecCloser = -998;
constexpr int32_t PrecComma = -996;
constexpr int32_t PrecStatementEnd = -999;
// Operator binding strengths, higher binds tighter.
constexpr int32_t PrecUnary = 15;           // + - ~ ! @ @@ with one operand
constexpr int32_t PrecMultiplicative = 12;  // * / %
constexpr int32_t PrecAdditive = 11;        // + - with two operands
constexpr int32_t PrecShift = 10;           // << >>
constexpr int32_t PrecRelational = 9;       // <= < >= >
constexpr int32_t PrecEquality = 8;         // == !=
constexpr int32_t PrecBitAnd = 7;           // &
constexpr int32_t PrecBitXor = 6;           // ^
constexpr int32_t PrecBitOr = 5;            // |
constexpr int32_t PrecLogicalAnd = 4;       // &&
constexpr int32_t PrecLogicalOr = 3;        // ||
constexpr int32_t PrecAssign = 1;           // =
constexpr int32_t AnyArgs = 999;

// Fixed token ids.
enum CommandToken : int32_t {
    TokNone = -1,  // the record has no token id
    TokMsgOut = 0, TokOpenBrace = 1, TokCloseBrace = 2, TokStatementEnd = 3, TokOpenParen = 4,
    TokOpenBracket = 5, TokCloseParen = 6, TokCloseBracket = 7, TokEscSeparator = 8, TokComma = 9,
    TokLocalReg = 10, TokGlobalReg = 11, TokIf2 = 12, TokElse = 13, TokEndIf = 14, TokSwitch = 15,
    TokCase = 16, TokEndSwitch = 17, TokContinue = 18, TokBreak = 19, TokPageStart = 20,
};

// Which compiler emitter handles a record: the block statements have their
// own, "Continue" and "Break" share one, every other record (the terminator
// too) uses the ordinary command emitter. The compiler keeps the functions.
enum class CommandEmitter : uint8_t { Command, If2, Else, EndIf, Switch, Case, EndSwitch, LoopExit };
constexpr int CommandEmitterCount = 8;

// A compile function: called with the command index and the text position
// just at the name; returns the text position after the name.
using CommandCompileFn = const char* (*)(int index, const char* text);
// A command handler; reads its arguments through the cursor (vm.h).
using CommandExecFn = void (*)(ArgCursor* cursor);

struct CommandRecord {
    const char* name;        // CP932 name as written; null ends the table
    CommandExecFn exec;      // handler; null for the pure punctuation records
    uint32_t flags;          // Cmd* bits
    int32_t token;           // TokNone or 0..20
    uint32_t classBits;      // Class* bits
    int32_t precedence;      // 1..15, or one of the structural values
    int32_t leftOperands;
    int32_t minArgs;
    int32_t maxArgs;         // AnyArgs: any number
    int32_t results;
    CommandEmitter emitter = CommandEmitter::Command;  // compiler emitter family
};

// The 398 records and the terminator; the index is the command index. The
// rows, which name every handler, sit in the layer above the handlers:
// start-up and the tools install them (CMDinstallTable); until then every
// record is empty. Only the handlers may change at run time (tests put their
// own in place).
extern std::span<CommandRecord> CommandTable;
// Makes `rows` (398 records and the terminator) the command table and builds
// the token table and signature from them; rows of another size leave the
// table empty.
void CMDinstall(std::span<CommandRecord> rows);

// Hash of the first count records (names and the 32 property bytes), mod 4014.
uint32_t SCRtableSignature(const CommandRecord* records, int count);

// Token id -> command index, filled by CMDbuildTokenTable (-1 until then).
extern std::array<int32_t, CommandTokenCount> CommandTokenIndex;
// Records counted up to the terminator and the signature (hash << 16) + count,
// both set by CMDbuildTokenTable.
extern int32_t CommandTableCount;
extern uint32_t CommandTableSignature;

// Walks the table to its terminator, enters every token id, counts the records
// and stores the running signature; returns it.
uint32_t CMDbuildTokenTable();
// The running signature, building the token table first when needed.
uint32_t CMDsignature();
// The command index of a token id, or -1.
int32_t CMDtokenIndex(int32_t token);
