// The global data commands. Every one reads its operands and then obeys the
// replay guard.
#include "script/commands/global_data_commands.h"

#include <algorithm>
#include <array>

#include "script/replay_guard.h"
#include "script/shared/global_data.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace {

// The part of a run of `count` (unsigned) cells from `registerFirst` and
// values from `valueFirst` that lies inside both the register file and the
// value table: offsets [begin, end) of the run.
struct Run {
    int64_t begin = 0, end = 0;
};
Run clipRun(int32_t registerFirst, int32_t valueFirst, uint32_t count) {
    Run run;
    run.begin = std::max<int64_t>({0, -int64_t{registerFirst}, -int64_t{valueFirst}});
    run.end = std::min<int64_t>({int64_t{count}, RegisterCount - int64_t{registerFirst},
                                 GlobalValueCount - int64_t{valueFirst}});
    return run;
}

}  // namespace

namespace cmd {

void IFNameSet(ArgCursor* cursor) {
    int32_t mode = -1;
    // Room beyond each field, so a text too long for it is cut there.
    std::array<char, 1024> folder{}, name{}, ext{}, magic{};
    cursor = VMargInt(cursor, &mode);
    cursor = VMargStr(cursor, folder);
    cursor = VMargStr(cursor, name);
    cursor = VMargStr(cursor, ext);
    VMargStr(cursor, magic);
    if (SCRreplayGuard()) return;
    SAVsetNames(mode, folder.data(), name.data(), ext.data(), magic.data());
}

void ISaveGbl(ArgCursor*) {
    if (SCRreplayGuard()) return;
    GBLwrite();  // writes only once writing was already enabled
    gGlobalData.GlobalFileWriteEnable = 1;
}

void ILoadGbl(ArgCursor*) {
    if (SCRreplayGuard()) return;
    GBLread();
    gGlobalData.GlobalFileWriteEnable = 1;
}

void IGblFlgGet(ArgCursor* cursor) {
    int32_t reg = -1, flag = -1;
    VMargInt(VMargInt(cursor, &reg), &flag);
    if (SCRreplayGuard()) return;
    REGset(reg, GBLflagGet(flag));
}

void IGblFlgSet(ArgCursor* cursor) {
    int32_t flag = -1, on = 1;
    VMargInt(VMargInt(cursor, &flag), &on);
    if (SCRreplayGuard()) return;
    if (on) GBLflagSet(flag);
    else GBLflagClear(flag);
}

void IGblFlgMsk(ArgCursor* cursor) {
    int32_t flag = -1;
    VMargInt(cursor, &flag);
    if (SCRreplayGuard()) return;
    GBLflagClear(flag);
}

void IGblValGet(ArgCursor* cursor) {
    int32_t reg = 0, first = 0, count = 0;
    VMargInt(VMargInt(VMargInt(cursor, &reg), &first), &count);
    if (SCRreplayGuard()) return;
    const Run run = clipRun(reg, first, static_cast<uint32_t>(count));
    for (int64_t i = run.begin; i < run.end; ++i)
        REGset(static_cast<int32_t>(reg + i), GBLvalGet(static_cast<int32_t>(first + i)));
}

void IGblValSet(ArgCursor* cursor) {
    int32_t first = 0, reg = 0, count = 0;
    VMargInt(VMargInt(VMargInt(cursor, &first), &reg), &count);
    if (SCRreplayGuard()) return;
    const Run run = clipRun(reg, first, static_cast<uint32_t>(count));
    for (int64_t i = run.begin; i < run.end; ++i)
        GBLvalSet(static_cast<int32_t>(first + i), REGget(static_cast<int32_t>(reg + i)));
}

}  // namespace cmd
