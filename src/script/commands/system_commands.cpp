// The system commands. GameEnd and MsgBox run in a replay too; CfgCtrl and
// ExCmdCtrl read their operands and then obey the replay guard.
#include "script/commands/system_commands.h"

#include <cmath>

#include "host/clock.h"
#include "host/text.h"
#include "platform/frame_clock.h"
#include "platform/media/sound.h"
#include "platform/message_box.h"
#include "platform/window/os_cursor.h"
#include "platform/window/window.h"
#include "script/commands/register_commands.h"
#include "script/replay_guard.h"
#include "script/shared/registers.h"
#include "script/system/system_events.h"
#include "script/vm.h"
#include "text/fonts.h"
#include "text/message_control.h"
#include "text/shared/text_services.h"

// Runs four script commands that read their operands through the VM's argument cursor and then act
// on registers, the window, sound volumes or the tables held here. CfgCtrl fills a table column as
// a whole and copies single entries back into registers; the tables keep their contents until
// SYSCMDreset. Its op 0xFF00 goes on to systemSetting, which spreads one setting to the module
// that uses it. GameEnd and MsgBox block on a box and restart the frame clock's tick time
// afterwards, and GameEnd leaves the ending itself to the tick.
SystemCommandsState gSystemCommands;

// "ゲームを終了します\nよろしいですか？\n" in CP932.
const char* const GameEndQuestion =
    "\x83\x51\x81\x5B\x83\x80\x82\xF0\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\n"
    "\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81\x48\n";

namespace {

constexpr size_t kBoxTextMax = 1023;
constexpr int32_t kRegCursorSetting = 4;
constexpr int32_t kRegBgmStep = 1, kRegSeStep = 2, kRegVoiceStep = 3;

// Volume steps in hundredths of a decibel: -10000 for 0, else 1000 x log2(i / 100).
int32_t volumeTable(int32_t step) {
    // Built on the first call and kept. The index is not checked here, so callers must pass
    // 0..100; step 0 has its own entry because log2(0) has no finite value.
    static const auto table = [] {
        std::array<int32_t, 101> t{};
        t[0] = -10000;
        for (int32_t i = 1; i <= 100; ++i) t[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(1000.0 * std::log2(i / 100.0)));
        return t;
    }();
    return table[static_cast<size_t>(step)];
}

// Both halves must hold before CfgTables is indexed. A caller that needs only the table number
// checked passes 0 for i.
bool tableIndex(int32_t table, int32_t i) { return table >= 0 && table < CfgTableCount && i >= 0 && i < CfgTableSize; }
bool registerIndex(int32_t reg) { return reg >= 0 && reg < RegisterCount; }

BoxAnswer askToQuit() {
    return WNDmessageBox(GameEndQuestion, BoxButtons::OkCancel, BoxIcon::Exclamation);
}

// The master volume pair of a sound class from a step 0..100.
void setMasterVolume(int32_t reg, size_t pair, int32_t step) {
    // A step outside the range changes neither the register nor the sound, so the two stay in
    // agreement.
    if (step < 0 || step > 100) return;  // never past the table
    REGset(reg, step);
    const int32_t percent = SYSvolumePercent(step);
    // A class owns two neighbouring entries, and pair is the first: 0 for voice, 2 for sound
    // effects, 4 for music.
    gSound.MasterVolumes[pair] = gSound.MasterVolumes[pair + 1] = percent;
}

void systemSetting(int32_t sub, const std::array<int32_t, 8>& v) {
    const int32_t value = v[0];
    switch (sub) {
        case 0:
            // Switches only when the window is not already in the wanted mode; values other than 0
            // and 1 do nothing.
            if (value == 0 && gWindow.FullScreen) APPtoWindowed();
            else if (value == 1 && !gWindow.FullScreen) APPtoFullscreen();
            break;
        // 0, -1 and 255 give 1 frame per tick, 1 gives 4, 3 gives 16, and everything else, 2
        // included, gives 8.
        case 1: gFrameClock.MaxFramesPerTick = value == 0 || value == -1 || value == 255 ? 1 : value == 1 ? 4 : value == 3 ? 16 : 8; break;
        case 2:
            REGset(kRegCursorSetting, value);
            INPloadCursor(gOsCursor.CursorName.data());
            break;
        case 16: gTextServices.GlobalValue31Copy = value; break;
        // The sense is inverted: the script passes 0 to turn smoothing off.
        case 17: gTextServices.TextSmoothOff = value == 0 ? 1 : 0; break;
        case 18:
            // v has eight elements, so RegMessageSettingsCount must not grow past 8.
            for (int32_t i = 0; i < RegMessageSettingsCount; ++i) REGset(RegMessageSettings + i, v[static_cast<size_t>(i)]);
            MSGcfgRegs(1, 15, 16, 17, 18, 19, 20, 21, 22);
            break;
        case 32: setMasterVolume(kRegBgmStep, 4, value); break;
        case 33: setMasterVolume(kRegSeStep, 2, value); break;
        case 34: setMasterVolume(kRegVoiceStep, 0, value); break;
        case 48: REGset(RegExitActions, value); break;  // the exit-time snapshot actions
        default: break;
    }
}

}  // namespace

int32_t SYSvolumePercent(int32_t step) {
    if (step < 0 || step > 100) return 0;
    // Maps -10000..0 linearly to 0..100, dropping the fraction. Step 25 is -2000 and gives 80;
    // step 1 is -6644 and gives 33.
    return (volumeTable(step) + 10000) / 100;
}

std::string SYSboxText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size() && text[i] != '\0';) {
        const auto c = static_cast<uint8_t>(text[i]);
        std::string_view piece;
        // Tested before the backslash because the second byte of a CP932 character can be 0x5C;
        // taken alone, it would be read as an escape. A lead byte with nothing after it is copied
        // as a single byte.
        if (HOSTisLeadByte(c) && i + 1 < text.size() && text[i + 1] != '\0') {
            piece = text.substr(i, 2);
            i += 2;
        } else if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\0') {
            const char next = text[i + 1];
            // Only the backslash is skipped, so the next pass reads the following character afresh
            // and can still take it as a double-byte one. A backslash at the very end of the text
            // is kept.
            if (next != 'n' && next != 'N' && next != '\\') {
                ++i;  // the backslash goes; the character after it stays
                continue;
            }
            piece = next == '\\' ? "\\" : "\n";
            i += 2;
        } else {
            piece = text.substr(i, 1);
            i += 1;
        }
        // With 1022 bytes written, a two-byte piece would make 1024, so the text ends at 1022 even
        // if a single byte follows.
        if (out.size() + piece.size() > kBoxTextMax) break;  // never half a character
        out.append(piece);
    }
    return out;
}

void SYSCMDreset() { gSystemCommands = {}; }

namespace cmd {

void GameEnd(ArgCursor* cursor) {
    int32_t ask = 0;
    VMargInt(cursor, &ask);
    if (REGget(RegQuitRequest) == 0) {
        // An ask of 0 quits without a box. On refusal the request stays 0 and the script carries
        // on.
        if (ask == 0 || askToQuit() == BoxAnswer::Ok) REGset(RegQuitRequest, 1);
        else gFrameClock.LastTickTime = HOSTticks();  // the time in the box is no lateness
    }
    // Read again because the lines above may just have set it; a request that was already 1
    // arrives here without a second question.
    if (REGget(RegQuitRequest) == 1) gVm.VmStatus |= StatusWait;  // the tick ends the program
}

void MsgBox(ArgCursor* cursor) {
    int32_t style = 0, textReg = -1, resultReg = -1;
    VMargInt(VMargInt(VMargInt(cursor, &style), &textReg), &resultReg);
    // The style packs one choice per byte: icon, buttons, default button. 0x010203 means the
    // exclamation icon, OK and Cancel, and default button 1. The top byte is ignored.
    const auto byte = [&](int n) { return static_cast<uint32_t>(style) >> (8 * n) & 0xFF; };
    const BoxIcon icon = byte(0) == 1 || byte(0) == 2 ? BoxIcon::Information
                         : byte(0) == 3               ? BoxIcon::Exclamation
                                                      : BoxIcon::None;
    const BoxButtons buttons = byte(1) == 2   ? BoxButtons::OkCancel
                               : byte(1) == 3 ? BoxButtons::YesNo
                               : byte(1) == 4 ? BoxButtons::YesNoCancel
                                              : BoxButtons::Ok;
    const int defaultButton = byte(2) == 1 ? 1 : byte(2) == 2 ? 2 : 0;
    const std::string text = SYSboxText(REGtextAt(textReg));
    // The answer is reported in the top byte, 1 to 4; an answer not listed leaves 0.
    int32_t result = 0;
    switch (WNDmessageBox(text.c_str(), buttons, icon, defaultButton)) {
        case BoxAnswer::Ok: result = 0x1000000; break;
        case BoxAnswer::Cancel: result = 0x2000000; break;
        case BoxAnswer::Yes: result = 0x3000000; break;
        case BoxAnswer::No: result = 0x4000000; break;
    }
    REGset(resultReg, result);
    gFrameClock.LastTickTime = HOSTticks();
}

void CfgCtrl(ArgCursor* cursor) {
    int32_t op = 0;
    cursor = VMargInt(cursor, &op);
    std::array<int32_t, 3> head{};  // table / reg, table, i / sub
    std::array<int32_t, CfgTableSize> values{};
    std::array<std::array<char, CfgTextSize>, CfgTableSize> texts{};
    // This switch only reads operands, whose layout depends on op; the one after the guard acts on
    // them.
    switch (op) {
        case 1:
        case 3:
            cursor = VMargInt(cursor, &head[0]);
            for (int32_t& v : values) cursor = VMargInt(cursor, &v);
            break;
        case 2:
            cursor = VMargInt(cursor, &head[0]);
            for (auto& t : texts) cursor = VMargStr(cursor, t);
            break;
        case 17:
        case 18:
        case 19:
            for (int32_t& h : head) cursor = VMargInt(cursor, &h);
            break;
        case 0xFE00:
            cursor = VMargInt(cursor, &head[0]);
            break;
        case 0xFF00:
            cursor = VMargInt(cursor, &head[0]);
            for (size_t i = 0; i < 8; ++i) cursor = VMargInt(cursor, &values[i]);
            break;
        default: break;
    }
    if (SCRreplayGuard()) return;
    switch (op) {
        case 1:
        case 2:
        case 3: {
            // Only the table number needs checking, since a whole column of 16 is replaced.
            if (!tableIndex(head[0], 0)) return;
            CfgTable& t = gSystemCommands.CfgTables[static_cast<size_t>(head[0])];
            if (op == 1) t.a = values;
            else if (op == 3) t.b = values;
            else t.s = texts;
            return;
        }
        // These read back what ops 1 to 3 stored: 17 from a, 18 from s as text, 19 from b. A bad
        // register, table or entry leaves the register untouched.
        case 17:
        case 18:
        case 19: {
            const int32_t reg = head[0], table = head[1], i = head[2];
            if (!registerIndex(reg) || !tableIndex(table, i)) return;
            const CfgTable& t = gSystemCommands.CfgTables[static_cast<size_t>(table)];
            if (op == 17) REGset(reg, t.a[static_cast<size_t>(i)]);
            else if (op == 19) REGset(reg, t.b[static_cast<size_t>(i)]);
            else REGputText(reg, HOSTfieldText(t.s[static_cast<size_t>(i)].data(), CfgTextSize));
            return;
        }
        case 0xFE00:
            if (registerIndex(head[0])) REGset(head[0], static_cast<int32_t>(FONTchosenFonts()));
            return;
        case 0xFF00: {
            std::array<int32_t, 8> v{};
            std::copy(values.begin(), values.begin() + 8, v.begin());
            systemSetting(head[0], v);
            return;
        }
        default: return;
    }
}

void ExCmdCtrl(ArgCursor* cursor) {
    int32_t reg = -1, op = 0;
    cursor = VMargInt(VMargInt(cursor, &reg), &op);
    std::array<int32_t, 3> args{};  // group, entry or n, k or event
    ExcEntry values{};
    // Op 1 alone carries a full entry after its group and number; other ops read three integers,
    // even those that use fewer.
    if (op == 1) {
        cursor = VMargInt(VMargInt(cursor, &args[0]), &args[1]);
        for (int32_t& v : values) cursor = VMargInt(cursor, &v);
    } else {
        for (int32_t& a : args) cursor = VMargInt(cursor, &a);
    }
    if (SCRreplayGuard()) return;
    // Ops 0 and 1 and unknown ops report this 0.
    int32_t result = 0;
    switch (op) {
        case 0: EXCtable(0, 0, 0, nullptr); break;
        case 1: EXCdefine(args[0], args[1], values); break;
        case 2: result = EXCtable(2, args[0], args[1], &args[2]); break;
        case 16:
        case 17: result = EXCtable(op, args[0], 0, nullptr); break;
        case 18:
        case 21: result = EXCtable(op, args[0], args[1], nullptr); break;
        case 19:
        case 20: result = EXCtable(op, args[0], args[1], &args[2]); break;
        default: break;
    }
    // Checked only after the edit, so with an invalid register the table still changes and just
    // the result is lost.
    if (registerIndex(reg)) REGset(reg, result);
}

}  // namespace cmd
