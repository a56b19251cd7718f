// The installed command table, the table signature and the token table.
#include "script/command_table.h"

#include "script/fused_statements.h"

namespace {
// What the table holds before the rows are installed: no record has a name
// or a handler, so no compiled script checks against it and nothing runs.
std::array<CommandRecord, CommandCount + 1> gNoRows{};
}  // namespace

constinit std::span<CommandRecord> CommandTable{gNoRows};

// Constant-initialised: CMDinstall may run from a static initialiser of the
// program, before any dynamic initialiser of this file would.
constinit std::array<int32_t, CommandTokenCount> CommandTokenIndex = [] {
    std::array<int32_t, CommandTokenCount> t{};
    for (int32_t& index : t) index = -1;
    return t;
}();
constinit int32_t CommandTableCount = 0;
constinit uint32_t CommandTableSignature = 0;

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

void CMDinstall(std::span<CommandRecord> rows) {
    CommandTable = rows.size() == CommandCount + 1 ? rows : std::span<CommandRecord>(gNoRows);
    CommandTableCount = 0;  // the token table and the signature follow the rows
    CMDbuildTokenTable();
    SCRfusedReadTable();
}
