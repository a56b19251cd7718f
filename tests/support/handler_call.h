// Calling a command handler as the interpreter does: the operands on the
// value stack, an argument cursor over them.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "display/sprite.h"
#include "script/shared/play_mode.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace handler_call {

inline VmEntry num(int32_t v) { return VmEntry{0, 0, KindInt, static_cast<uint32_t>(v)}; }

// Packs text (and its NUL) into the string register at `at`; the operand is
// the register's number, which a text argument reads its text from.
inline VmEntry text(std::string_view s, int32_t at) {
    for (size_t i = 0; i <= s.size(); i += 4) {
        uint32_t cell = 0;
        for (size_t b = 0; b < 4 && i + b < s.size(); ++b)
            cell |= static_cast<uint32_t>(static_cast<uint8_t>(s[i + b])) << (8 * b);
        REGset(at + static_cast<int32_t>(i / 4), static_cast<int32_t>(cell));
    }
    return num(at);
}

// Makes the running thread the replaying one (the replay guard holds), or neither.
inline void replaying(bool on) {
    static Sprite running{};
    gPlayMode.PlayModeFlags = on ? PlayModeReplay : 0;
    gVm.RunningSprite = on ? &running : nullptr;
    gPlayMode.ReplayThread = on ? &running : nullptr;
}

inline void call(void (*handler)(ArgCursor*), std::initializer_list<VmEntry> args) {
    gVm.ValueStack.count = 0;
    for (const VmEntry& e : args) gVm.ValueStack.entries[static_cast<size_t>(gVm.ValueStack.count++)] = e;
    ArgCursor cursor{0, static_cast<uint8_t>(args.size()), 0, 0};
    gVm.ValueStack.count -= cursor.count;
    handler(&cursor);
}

}  // namespace handler_call
