// The application-information commands and the window menu command.
#include "platform/commands/app_info_commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "host/events.h"
#include "host/text.h"
#include "host/window.h"
#include "platform/window/window.h"
#include "script/replay_guard.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace {

constexpr int32_t kSystemMenuClose = 6;  // the Close item of the system menu

// Byte i of the register file from cell `first` on (little-endian cells).
uint8_t registerByte(size_t first, size_t i) {
    const auto cell = static_cast<uint32_t>(gRegisters.Register[first + i / 4]);
    return static_cast<uint8_t>(cell >> (8 * (i % 4)));
}
void setRegisterByte(size_t first, size_t i, uint8_t byte) {
    auto cell = static_cast<uint32_t>(gRegisters.Register[first + i / 4]);
    const unsigned shift = 8 * (i % 4);
    cell = (cell & ~(0xFFu << shift)) | static_cast<uint32_t>(byte) << shift;
    gRegisters.Register[first + i / 4] = static_cast<int32_t>(cell);
}

}  // namespace

void cmd::GetAppInfo(ArgCursor* cursor) {
    int32_t reg = 0, cells = 0, key = 0;
    VMargInt(VMargInt(VMargInt(cursor, &reg), &cells), &key);
    if (SCRreplayGuard() || reg < 0 || reg >= RegisterCount || cells <= 0) return;
    const AppInfoField* field = WNDappInfo(key);
    if (!field) return;
    if (!field->isText) {
        REGset(reg, field->value);
        return;
    }
    // The copy stays inside the register file and the cells given.
    const auto first = static_cast<size_t>(reg);
    const size_t capacity = 4 * std::min<size_t>(static_cast<size_t>(cells), RegisterCount - first);
    const std::string_view text(field->text.data(), strnlen(field->text.data(), AppInfoTextSize));
    size_t length = text.size();
    if (length + 1 > capacity) length = HOSTsafeCut(text, capacity - 1);
    for (size_t i = 0; i < length; ++i) setRegisterByte(first, i, static_cast<uint8_t>(text[i]));
    setRegisterByte(first, length, 0);
}

void cmd::SetAppInfo(ArgCursor* cursor) {
    int32_t key = 0, reg = 0;
    VMargInt(VMargInt(cursor, &key), &reg);
    if (SCRreplayGuard() || reg < 0 || reg >= RegisterCount) return;
    AppInfoField* field = WNDappInfo(key);
    if (!field) return;
    if (!field->isText) {
        field->value = REGget(reg);
        return;
    }
    const auto first = static_cast<size_t>(reg);
    const size_t available = 4 * (RegisterCount - first);
    std::string text;
    for (size_t i = 0; i < available && text.size() < 1024; ++i) {
        const uint8_t byte = registerByte(first, i);
        if (byte == 0) break;
        text.push_back(static_cast<char>(byte));
    }
    WNDsetAppInfoText(*field, text);  // longer than 255 bytes: cut before a split character
    if (key == 0) HOSTwindowSetTitle(HOSTcp932ToUtf8(field->text.data()));
}

// The window's system menu on this host is the standard one, by position:
// 0 Restore, 1 Move, 2 Size, 3 Minimize, 4 Maximize, 5 a separator, 6 Close;
// it has no sub-menus. The window is one fixed size and the desktop's own
// controls restore, move and minimise it, so only Close has an effect here:
// it is the title bar's close command (the window's close request, which the
// scripts receive through the extended-command table). Any other position,
// a sub-menu, a non-negative target or a query does nothing.
void cmd::WinMenu(ArgCursor* cursor) {
    std::array<int32_t, 9> args{};  // target, p1, p2, p3, query, four more without effect
    args[2] = args[3] = -1;
    for (int32_t& a : args) cursor = VMargInt(cursor, &a);
    if (SCRreplayGuard()) return;
    const int32_t target = args[0], item = args[1], sub = args[2], query = args[4];
    if (target >= 0 || query != 0 || sub >= 0) return;
    if (item == kSystemMenuClose) HOSTpostEvent({HostEventKind::CloseCommand});
}
