// The voice commands: the voice-escape texts and thread ids, the character
// settings, and the system-voice table with its choice and playing.
#include "platform/commands/voice_commands.h"

#include <array>
#include <span>

#include "platform/media/sound.h"
#include "platform/media/voices.h"
#include "script/replay_guard.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace {

// Clears all 32 bytes, not just the first, because VoiceChrGet copies the whole array into
// registers and would otherwise hand out leftovers behind a short text.
std::span<char> textBuffer(std::array<char, 32>& text) {
    text.fill('\0');
    return {text.data(), text.size()};
}

}  // namespace

void cmd::VoiceInit(ArgCursor* cursor) {
    std::array<std::array<char, 260>, 2> texts = {};
    // The ids start from the stored values, so one that is not written keeps its present setting;
    // the texts start empty instead.
    std::array<int32_t, 4> ids = gVoices.VoiceInitInts;
    for (auto& t : texts) VMargStr(cursor, {t.data(), t.size()});
    for (int32_t& id : ids) VMargInt(cursor, &id);
    if (SCRreplayGuard()) return;
    // Texts and ids are stored only here, after the guard, so a replay leaves both tables
    // unchanged.
    gVoices.VoiceInitTexts = texts;
    gVoices.VoiceInitInts = ids;
}

void cmd::VoiceChrSet(ArgCursor* cursor) {
    int32_t character = -1;
    // Built up locally and copied over the character's entry in one piece, so a field that
    // receives no operand becomes zero or empty rather than keeping its old value.
    VoiceCharacter v = {};
    VMargInt(cursor, &character);
    VMargInt(cursor, &v.voiceFlag);
    VMargInt(cursor, &v.settingA);
    for (int32_t& s : v.settingsBE) VMargInt(cursor, &s);
    for (auto& t : v.texts) VMargStr(cursor, textBuffer(t));  // cut to 31 bytes, characters kept whole
    if (SCRreplayGuard() || character < 0 || character >= VoiceCharacterCount) return;
    gVoices.VoiceCharacters[static_cast<size_t>(character)] = v;
}

void cmd::VoiceChrGet(ArgCursor* cursor) {
    int32_t reg = -1, character = -1, op = -1;
    VMargInt(cursor, &reg);
    VMargInt(cursor, &character);
    VMargInt(cursor, &op);
    if (SCRreplayGuard() || reg < 0 || character < 0 || character >= VoiceCharacterCount) return;
    const VoiceCharacter& v = gVoices.VoiceCharacters[static_cast<size_t>(character)];
    // Ops 2 to 5 index settingsBE from 0, so op 4 reads element 2.
    if (op >= 0 && op <= 5) {
        if (reg + 1 > RegisterCount) return;
        const int32_t value = op == 0 ? v.voiceFlag : op == 1 ? v.settingA : v.settingsBE[static_cast<size_t>(op - 2)];
        gRegisters.Register[static_cast<size_t>(reg)] = value;
    } else if (op >= 16 && op <= 23) {
        // A text fills eight registers of four bytes each. If they do not all fit, nothing is
        // written; the last usable start is RegisterCount - 8.
        if (reg + 8 > RegisterCount) return;
        const auto& text = v.texts[static_cast<size_t>(op - 16)];
        for (int i = 0; i < 8; ++i) {
            uint32_t cell = 0;
            // The first byte goes lowest: "ABCD" becomes 0x44434241. The cast to uint8_t keeps a
            // byte of 0x80 or above from being sign-extended over the higher bytes of the cell.
            for (int b = 0; b < 4; ++b) cell |= static_cast<uint32_t>(static_cast<uint8_t>(text[4 * i + b])) << (8 * b);
            gRegisters.Register[static_cast<size_t>(reg + i)] = static_cast<int32_t>(cell);
        }
    }
}

// Only op is read ahead of the replay guard; each case reads the operands that belong to it.
void cmd::SysVoice(ArgCursor* cursor) {
    int32_t op = -1;
    VMargInt(cursor, &op);
    if (SCRreplayGuard()) return;
    switch (op) {
        case 0: SVOclear(); break;
        case 1: {
            int32_t group = 0, index = 0, weight = 0, flags = 0;
            char name[260] = "";
            VMargInt(cursor, &group);
            VMargInt(cursor, &index);
            VMargInt(cursor, &weight);
            VMargInt(cursor, &flags);
            VMargStr(cursor, {name, sizeof(name)});
            SVOdefine(group, index, weight, flags, name);
            break;
        }
        case 16: {
            int32_t channel = -1, group = 0, selector = 0, reg = -1;
            VMargInt(cursor, &channel);
            VMargInt(cursor, &group);
            VMargInt(cursor, &selector);
            VMargInt(cursor, &reg);
            // The voice is played whether or not a register was named; the result is stored only
            // when reg lies in the register file, so the default -1 discards it.
            const int32_t played = SVOplay(channel, group, selector);
            if (reg >= 0 && reg < RegisterCount) gRegisters.Register[static_cast<size_t>(reg)] = played;
            break;
        }
        case 17: {
            int32_t reg = -1;
            VMargInt(cursor, &reg);
            // The state is asked for first, and an out-of-range register merely drops the answer.
            const int32_t busy = SVObusy(0);
            if (reg >= 0 && reg < RegisterCount) gRegisters.Register[static_cast<size_t>(reg)] = busy;
            break;
        }
        default: break;
    }
}
