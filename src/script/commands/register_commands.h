// The register commands (RegSet .. RegCalc), the string-register packing that
// every module writing text into registers uses, and the loader of data
// files into memory. Strings in registers are CP932 text from the first
// byte of a cell onward; nothing here reads or writes outside the 5000 cells.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct ArgCursor;

// The text of the string register at cell n, up to its NUL or the end of the
// register file; empty for n outside 0..4999.
std::string_view REGtextAt(int32_t n);
// Writes text into the string register at dst over `cells` cells with the end
// rule: at most cells * 4 - 1 bytes, cut before a double-byte character that
// does not fit, a NUL after the text and in the last byte of the last cell.
// The run of cells is cut at the end of the register file. Fewer than one
// cell, or dst outside 0..4999, writes nothing; 1 when something was written.
int REGstoreText(int32_t dst, int32_t cells, std::string_view text);
// Writes text and its NUL from cell dst on, cut (never inside a double-byte
// character) so that it ends within the register file; dst outside 0..4999
// writes nothing. For names that commands report into registers.
int REGputText(int32_t dst, std::string_view text);

// Loads the data file `name` (resource kind "Dat", archives first) and copies
// from byte `offset` on at most maxBytes bytes (below 1: the whole rest) and
// never more than the buffer holds; the bytes copied, 0 on failure.
int32_t REGloadDataFile(std::span<uint8_t> buffer, int32_t maxBytes, const char* name, int32_t offset);

// RegSetNum's text: value in the radix (outside 2..36: 10), signed decimal
// only for width >= 0, signed != 0 and radix 10; width > 0 pads with spaces,
// width < 0 with zeros; fullWidth == 1 turns each character into its
// double-byte form. At most 67 bytes (33 characters when full width).
size_t REGformatNumber(std::span<char, 68> out, int32_t fullWidth, int32_t width, int32_t radix, int32_t isSigned,
                       int32_t value);

namespace cmd {
// Command handlers.
void RegSet(ArgCursor* cursor);
void RegSetStr(ArgCursor* cursor);
void RegSetNum(ArgCursor* cursor);
void RegLoad(ArgCursor* cursor);
void RegPrintf(ArgCursor* cursor);
void RegCopy(ArgCursor* cursor);
void RegFill(ArgCursor* cursor);
void RegStrLen(ArgCursor* cursor);
void RegStrCut(ArgCursor* cursor);
void RegCalc(ArgCursor* cursor);
}  // namespace cmd
