// Fused statements: a run of instruction groups whose commands are expression
// operators (and the statement end), optionally closed by one more command,
// turned when a script loads into a few steps that the interpreter runs in
// place of the operator handlers. Running one leaves the value stack, the
// registers and the interpreter words exactly as running its groups one by one
// would; the closing command's handler then runs as it always does, except
// that "If", "Jump" and "CallSub" with a literal label whose target the label
// cache holds jump at once, "Return" returns at once when the thread has a
// frame, and "RegSet", "RegCopy" and "RegCalc" on integer arguments run their
// register operations in place.
#pragma once

#include <cstdint>
#include <vector>

#include "script/vm.h"
#include "script/vm_operations.h"

struct ScriptCode;

// How a step reads a value, or names the cell it stores into: a constant
// (from the code's constants), a global cell whose index lies inside the
// cells, the result of an earlier step, a local cell whose index lies inside
// the thread's cells, or a global or local cell whose index an earlier step
// computed. The first three are read without a branch.
enum class FusedRead : uint8_t { Constant, Global, Result, Local, GlobalAt, LocalAt, None };
constexpr uint8_t FusedDirectReads = 3;

struct FusedOperand {
    FusedRead read = FusedRead::None;  // None reads as 0 and names no cell
    uint32_t value = 0;                // the constant's index, the cell, or the step
    bool operator==(const FusedOperand&) const = default;
};

constexpr uint32_t FusedMaxSteps = 32;  // steps of one statement at most

// A step: one of the operations, or one of these two.
constexpr uint8_t FusedValueStep = 0x40;  // the integer of a (a reference's computed index)
constexpr uint8_t FusedStoreStep = 0x41;  // "=": b into the cell a names; the result is b

constexpr uint16_t FusedNoPosition = 0xFFFF;

struct FusedStep {
    uint8_t op;  // a VmOperation, FusedValueStep or FusedStoreStep
    uint16_t position = FusedNoPosition;  // the first entry of the stack image holding its result
    FusedOperand a, b;
    bool operator==(const FusedStep&) const = default;
};

// A further stack entry of the statement's stack image whose value a step
// computes (the step's first one is its position).
struct FusedPatch {
    uint32_t position;
    uint32_t step;
    bool operator==(const FusedPatch&) const = default;
};

enum class FusedEnd : uint8_t {
    StatementEnd,  // the last group is the statement end: the stack is emptied
    Open,          // the groups stop without a statement end (a limit was met)
    Command,       // a command whose handler is called
    JumpIf,        // "If" with a literal label: jumps at once when the target is cached
    Jump,          // "Jump" with a literal label, likewise
    RegSet,        // "RegSet", "RegCopy" and "RegCalc" on integer arguments, run in place
    RegCopy,
    RegCalc,
    CallSub,       // "CallSub" with a literal label and integer values: calls at once when the
                   // target is cached
    Return,        // "Return": returns at once when the thread has a frame
};

struct FusedStatement {
    uint32_t firstStep, stepCount;
    uint32_t firstImage;              // the stack image: maxDepth entries above the start count
    uint32_t firstPatch, patchCount;
    uint64_t commands;                // the commands it stands for (bits of SCRfusedCommands)
    uint32_t maxDepth;                // stack entries above the start count at most
    uint32_t roomAbove;               // the highest start count with room for them
    uint32_t depth;                   // entries above the start count at the end (before the
                                      // closing command's arguments are taken)
    uint32_t lastGroup;               // first instruction of the last (or closing) group
    uint32_t lastCommand;             // instruction of the last (or closing) command
    uint32_t commandCount;            // the commands it runs, the closing one included
    FusedEnd end;
    bool endsStatement;               // RegSet, RegCopy, RegCalc, JumpIf: the statement end right
                                      // after the command runs with it (JumpIf: when not taken)
    FusedOperand condition;           // JumpIf: the condition
    uint32_t labelOffset;             // JumpIf, Jump, CallSub: the label text's pool offset
    uint32_t firstArgument, argumentCount;  // RegSet, RegCopy, RegCalc: the arguments; CallSub:
                                            // the base and the values
    bool operator==(const FusedStatement&) const = default;
};

// FusedCode::at of a statement end: the interpreter runs it in place when
// its handler is the table's own.
constexpr int32_t FusedStatementEnd = -2;

// The fused statements of a script, built with its decoded form.
struct FusedCode {
    std::vector<int32_t> at;  // per instruction: the statement starting there, FusedStatementEnd, or -1
    std::vector<FusedStatement> statements;
    std::vector<FusedStep> steps;
    std::vector<int32_t> constants;
    std::vector<VmEntry> images;  // what each statement leaves on the stack
    std::vector<FusedPatch> patches;
    std::vector<FusedOperand> arguments;
    bool operator==(const FusedCode&) const = default;
};

// Builds the fused statements of decoded code (its entries and end entry in place).
void SCRbuildFused(ScriptCode& code);

// Reads which commands fused statements may stand for, and their handlers,
// from the rows just installed (CMDinstall).
void SCRfusedReadTable();

// The commands a fused statement may stand for that still have the command
// table's own handlers, one bit each (a test may put its own handler in place).
uint64_t SCRfusedCommands();
// The statement end's bit among those.
uint64_t SCRstatementEndBit();

// SCRfusedRun (fused_run.h) runs one statement inside the interpreter's loop.
