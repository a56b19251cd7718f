// The script compiler: turns a CP932 source (".gks") into the compiled
// "GSX1" image the loader reads. It keeps one engine state (the line being
// read, the output sections, the operator stack and, as its operand stack,
// the interpreter's value stack, so that constant operands fold by running
// the records' own handlers). Errors never reach the player; they are kept,
// with their line numbers, for the command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "script/vm.h"

// One compile error: the 1-based source line, the message ("Undefined
// command.") and the line's text.
struct CompileError {
    int line;
    std::string message;
    std::string text;
};

// The full diagnostic text of an error ("Script Compile Error:...").
std::string SCRcompileErrorText(const CompileError& error);

// Clears the stacks and counters and builds the token table and the signature.
void SCRengineInit();
// Frees the compiler's output buffers and errors and puts its state back to
// its start (also between in-process runs).
void SCRengineReset();
// Frees everything the engine holds (same as SCRengineReset here).
void SCRengineTerm();

// Compiles the source into the engine's buffers (the slot id selects the
// slot's define list); returns 1. The interpreter's value stack is restored
// afterwards, so a compile never disturbs a running script.
int SCRcompile(int slotId, const char* source, size_t size);
// The compiled file of the last compile: header, pool, labels, markers, code.
std::vector<uint8_t> SCRbuildImage();
// The errors of the last compile, in source order.
const std::vector<CompileError>& SCRcompileErrors();
// Compiles a source and returns its image; errors (when wanted) are copied out.
// Returns 1 when the source had no error.
int SCRcompileImage(std::span<const uint8_t> source, std::vector<uint8_t>& image,
                    std::vector<CompileError>* errors);

// Feeds one token (an operand, or a command index) into the expression builder.
void SCRemit(const VmEntry& entry);
// Compile functions of the records: called at the name, return the text after it.
const char* SCRemitCommand(int index, const char* text);
const char* SCRemitIf2(int index, const char* text);
const char* SCRemitElse(int index, const char* text);
const char* SCRemitEndIf(int index, const char* text);
const char* SCRemitSwitch(int index, const char* text);
const char* SCRemitCase(int index, const char* text);
const char* SCRemitEndSwitch(int index, const char* text);
const char* SCRemitBreak(int index, const char* text);  // "Continue" and "Break"

// Skips blanks: mask bits 1 ",", 2 space, 4 tab, 8 line ends, 16 "//" comments.
const char* SCRskipBlank(const char* text, uint32_t mask);
// Length of the name token at text (identifier, "\" or "%" + identifier, or a
// run of other characters; a "(" right after it belongs to it).
int SCRtokenLen(const char* text);
// The record of class `state` whose name is the longest case-insensitive
// prefix of the token at text; returns the name's length, 0 when none.
int SCRfindCommand(int* index, uint32_t state, const char* text);
// Looks an identifier up in the slot's and the global defines; 1 when found.
int SCRfindDefine(int32_t* value, int slotId, const char* text);
