// The file catalog commands. All read their operands first; all but IFileSet
// obey the replay guard (a replayed page adds its entries again).
#include "script/commands/file_catalog_commands.h"

#include <array>
#include <string_view>

#include "host/text.h"
#include "script/commands/register_commands.h"
#include "script/replay_guard.h"
#include "script/shared/file_catalog.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace {

using Values = std::array<int32_t, CatalogIntCount>;

// Reads the mask and up to eight test values (omitted ones 0).
ArgCursor* readTests(ArgCursor* cursor, int32_t& mask, Values& values) {
    cursor = VMargInt(cursor, &mask);
    for (int32_t& v : values) cursor = VMargInt(cursor, &v);
    return cursor;
}

}  // namespace

namespace cmd {

void IFileSet(ArgCursor* cursor) {
    int32_t id = 0;
    std::array<char, CatalogNameSize> name{};
    cursor = VMargInt(cursor, &id);
    cursor = VMargStr(cursor, name);
    // Each value given replaces the entry's; each omitted keeps it.
    Values ints{};
    std::array<bool, CatalogIntCount> intGiven{};
    for (size_t i = 0; i < ints.size() && VMnextArg(cursor); ++i) {
        cursor = VMargInt(cursor, &ints[i]);
        intGiven[i] = true;
    }
    std::array<std::array<char, CatalogStringSize>, CatalogStringCount> texts{};
    std::array<bool, CatalogStringCount> textGiven{};
    for (size_t i = 0; i < texts.size() && VMnextArg(cursor); ++i) {
        cursor = VMargStr(cursor, texts[i]);
        textGiven[i] = true;
    }
    const int32_t entry = CATadd(id, name.data());
    if (entry < 0) return;
    const auto e = static_cast<size_t>(entry);
    for (size_t i = 0; i < ints.size(); ++i)
        if (intGiven[i]) gCatalog.CatalogInts[e][i] = ints[i];
    for (size_t i = 0; i < texts.size(); ++i)
        if (textGiven[i]) gCatalog.CatalogStrings[e][i] = texts[i];
}

void IFileNum(ArgCursor* cursor) {
    int32_t reg = -1, mask = 0;
    Values values{};
    readTests(VMargInt(cursor, &reg), mask, values);
    if (SCRreplayGuard()) return;
    REGset(reg, CATnthPassing(-1, static_cast<uint32_t>(mask), values));
}

void IFileVal(ArgCursor* cursor) {
    int32_t reg = -1, n = 0, mask = 0;
    Values values{};
    readTests(VMargInt(VMargInt(cursor, &reg), &n), mask, values);
    if (SCRreplayGuard() || n < 0) return;
    const int32_t entry = CATnthPassing(n, static_cast<uint32_t>(mask), values);
    if (entry < 0) return;
    const auto& ints = gCatalog.CatalogInts[static_cast<size_t>(entry)];
    for (int32_t i = 0; i < CatalogIntCount; ++i)
        REGset(static_cast<int32_t>(static_cast<uint32_t>(reg) + static_cast<uint32_t>(i)), ints[static_cast<size_t>(i)]);
}

void IFileStr(ArgCursor* cursor) {
    int32_t reg = -1, n = 0, which = -1, mask = 0;
    Values values{};
    readTests(VMargInt(VMargInt(VMargInt(cursor, &reg), &n), &which), mask, values);
    if (SCRreplayGuard() || n < 0 || reg < 0 || which < 0 || which >= CatalogStringCount) return;
    const int32_t entry = CATnthPassing(n, static_cast<uint32_t>(mask), values);
    if (entry < 0) return;
    const auto& field = gCatalog.CatalogStrings[static_cast<size_t>(entry)][static_cast<size_t>(which)];
    const std::string_view text = HOSTfieldText(field.data(), field.size());
    // The text with its NUL must end below the last cell.
    if (int64_t{reg} + static_cast<int64_t>((text.size() + 4) / 4) >= RegisterCount) return;
    REGputText(reg, text);
}

void IFileReset(ArgCursor* cursor) {
    int32_t key = 0;
    VMargInt(cursor, &key);
    if (SCRreplayGuard()) return;
    CATfree(key);  // the key is the id given to IFileSet plus 1; -1 frees all
}

}  // namespace cmd
