// The system commands: the quit question (GameEnd), the scripts' message
// boxes (MsgBox), the system settings and their four script-owned tables
// (CfgCtrl), and the extended-command table's edits (ExCmdCtrl).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ArgCursor;

constexpr int CfgTableCount = 4;
constexpr int CfgTableSize = 16;
constexpr int CfgTextSize = 256;  // 255 bytes and a NUL

struct CfgTable {
    std::array<int32_t, CfgTableSize> a{};
    std::array<std::array<char, CfgTextSize>, CfgTableSize> s{};
    std::array<int32_t, CfgTableSize> b{};
    bool operator==(const CfgTable&) const = default;
};

// The scripts' configuration tables; all clear at start.
struct SystemCommandsState {
    std::array<CfgTable, CfgTableCount> CfgTables{};
    bool operator==(const SystemCommandsState&) const = default;
};
extern SystemCommandsState gSystemCommands;

// The question GameEnd asks, in CP932.
extern const char* const GameEndQuestion;
// The master-volume percentage of a volume step 0..100 (from the table in
// hundredths of a decibel: 0 for 0, 90 for 50, 100 for 100); 0 outside.
int32_t SYSvolumePercent(int32_t step);
// The register text with MsgBox's escapes undone ("\n" and "\N" a line feed,
// "\\" a backslash, "\" before anything else dropped), at most 1023 bytes,
// cut on a character boundary.
std::string SYSboxText(std::string_view text);
// The tables cleared (between runs).
void SYSCMDreset();

namespace cmd {
void GameEnd(ArgCursor* cursor);
void MsgBox(ArgCursor* cursor);
void CfgCtrl(ArgCursor* cursor);
void ExCmdCtrl(ArgCursor* cursor);
}  // namespace cmd
