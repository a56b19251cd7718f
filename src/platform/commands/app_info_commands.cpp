// The application-information commands and the window menu command.
#include "platform/commands/app_info_commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "host/text.h"
#include "host/window.h"
#include "platform/window/window.h"
#include "script/replay_guard.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace {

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

void cmd::WinMenu(ArgCursor* cursor) {
    std::array<int32_t, 9> args{};
    for (int32_t& a : args) cursor = VMargInt(cursor, &a);
    // The item would be posted as a plain command message, which the window
    // procedure leaves to the default handling: no item has an effect, and
    // this host has no system menu to open.
}
