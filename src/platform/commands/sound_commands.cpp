// The sound commands of the scripts: sound effects and voices on the PCM
// channels, the music, the master volumes, Config and SndInit, each reading
// its operands and then asking the sound module.
#include "platform/commands/sound_commands.h"

#include <span>

#include "host/numeric.h"
#include "platform/dsl.h"
#include "platform/media/movie.h"
#include "platform/media/sound.h"
#include "platform/ogg_facade.h"
#include "platform/window/window.h"
#include "script/replay_guard.h"
#include "script/shared/registers.h"
#include "script/vm.h"

namespace {

// Must hold before a channel is used to index gSound.PcmChannel.
bool validChannel(int32_t channel) { return channel >= 0 && channel < SoundSlotCount; }
// Ends the buffer at its first byte, so the name is an empty string if no text is written. Taking
// the array by reference keeps sizeof at 260 rather than the size of a pointer.
std::span<char> nameBuffer(char (&buffer)[260]) {
    buffer[0] = '\0';
    return {buffer, sizeof(buffer)};
}

// Gives a pointer straight into the register file, or null for a number outside it, which is how
// Config passes on a register left at -1.
int32_t* registerCell(int32_t n) { return n >= 0 && n < RegisterCount ? &gRegisters.Register[n] : nullptr; }

void writeRegister(int32_t n, int32_t value) {
    // A negative number, such as the default -1, means that no result is wanted.
    if (n >= 0) REGset(n, value);
}

}  // namespace

void cmd::SndInit(ArgCursor*) {
    if (SCRreplayGuard()) return;
    // Teardown runs from the users of the device down to the device itself, and the setup below
    // goes the opposite way: device, Ogg layer, movies.
    MOVIEreset();
    OGSterm();
    DSLrelease();
    // Must follow DSLrelease, which returns at once when this flag is already 0 and would then
    // leave the device open.
    gDsl.SoundAvailable = 0;
    // 0x800 is bit 11, which the sound layer turns into 44100 Hz, stereo, 16-bit. The result is
    // not tested, so the two calls below run even when no device was made.
    DSLcreate(gWindow.MainWindow, 0x800);  // sets SoundAvailable when the device is made
    OGSinit(gWindow.MainWindow);
    MOVIEinit();
}

void cmd::Config(ArgCursor* cursor) {
    int32_t op = 0, r1 = -1, rVoice = -1, rSe = -1, rBgm = -1;
    // Each read moves the same cursor forward, so the order of these calls is the operand order.
    VMargInt(cursor, &op);
    VMargInt(cursor, &r1);
    VMargInt(cursor, &rVoice);
    VMargInt(cursor, &rSe);
    VMargInt(cursor, &rBgm);
    if (SCRreplayGuard()) return;
    SNDconfigFormats(op, registerCell(r1), registerCell(rVoice), registerCell(rSe), registerCell(rBgm));
}

namespace {

// channel, file, p1, p2, left, right
struct PlayArgs {
    // The initial values stand for any operand that the reader leaves unwritten; file has none and
    // relies on nameBuffer to end it.
    int32_t channel = 0;
    char file[260];
    int32_t p1 = -1, p2 = 0, left = 100, right = 100;
};

// Shared by the four play commands, for effects and music alike. It runs before their replay guard
// so that the cursor passes the operands in a replay too.
PlayArgs readPlay(ArgCursor* cursor) {
    PlayArgs a;
    VMargInt(cursor, &a.channel);
    VMargStr(cursor, nameBuffer(a.file));
    VMargInt(cursor, &a.p1);
    VMargInt(cursor, &a.p2);
    VMargInt(cursor, &a.left);
    VMargInt(cursor, &a.right);
    return a;
}

// channel, left, right, mode
struct VolumeArgs {
    int32_t channel = 0, left = 100, right = 100, mode = 0;
};

VolumeArgs readVolume(ArgCursor* cursor) {
    VolumeArgs a;
    VMargInt(cursor, &a.channel);
    VMargInt(cursor, &a.left);
    VMargInt(cursor, &a.right);
    VMargInt(cursor, &a.mode);
    return a;
}

// The caller sets both values to 100 beforehand.
void readPair(ArgCursor* cursor, int32_t& left, int32_t& right) {
    VMargInt(cursor, &left);
    VMargInt(cursor, &right);
}

}  // namespace

void cmd::PcmPlay(ArgCursor* cursor) {
    const PlayArgs a = readPlay(cursor);
    if (SCRreplayGuard()) return;
    PCMplay(a.file, a.channel, a.p1, a.p2, a.left, a.right);
}

void cmd::PcmLoad(ArgCursor* cursor) {
    int32_t channel = 0;
    char file[260];
    VMargInt(cursor, &channel);
    VMargStr(cursor, nameBuffer(file));
    if (SCRreplayGuard()) return;
    PCMload(file, channel);
}

void cmd::PcmLPlay(ArgCursor* cursor) {
    const PlayArgs a = readPlay(cursor);
    if (SCRreplayGuard()) return;
    PCMplayLoaded(a.file, a.channel, a.p1, a.p2, a.left, a.right);
}

void cmd::PcmStop(ArgCursor* cursor) {
    int32_t channel = 0;
    VMargInt(cursor, &channel);
    if (SCRreplayGuard()) return;
    if (channel >= 0) {
        PCMstop(channel);
        return;
    }
    // -1: every channel; -2 - n: every channel but n.
    const int32_t keep = channel == -1 ? -1 : wrapSub(-2, channel);
    // Stays at -1 while no music is current, which matches no channel in the loop.
    const int32_t music = gSound.CurrentBgm.kind > 0 ? BGMchannel() : -1;
    // For -5, keep is -2 + 5 = 3, so every channel but 3 stops; for -1, keep is -1 and none is
    // spared.
    for (int32_t c = 0; c < SoundSlotCount; ++c) {
        if (c == keep) continue;
        // The music's channel is stopped through BGMstop rather than as a plain channel. The test
        // for keep comes first, so music on the kept channel plays on.
        if (c == music) BGMstop();
        else PCMstop(c);
    }
}

void cmd::PcmVol(ArgCursor* cursor) {
    const VolumeArgs a = readVolume(cursor);
    if (SCRreplayGuard()) return;
    PCMsetVolume(a.channel, a.left, a.right, a.mode);
}

void cmd::PcmGetPos(ArgCursor* cursor) {
    int32_t channel = 0, reg = -1;
    VMargInt(cursor, &channel);
    VMargInt(cursor, &reg);
    // An invalid channel leaves the register as it was, whereas an empty one writes -1 below.
    if (SCRreplayGuard() || !validChannel(channel)) return;
    switch (gSound.PcmChannel[channel].kind) {
        case SoundFormatNone: writeRegister(reg, -1); break;
        // Counted in sample frames; DSLgetPosition gives -1 when the slot is not playing, but 0
        // when there is no sound device.
        case SoundFormatWav: writeRegister(reg, DSLgetPosition(channel)); break;
        case SoundFormatOgg: writeRegister(reg, OGSgetPos(channel)); break;
        default: break;
    }
}

void cmd::MLoad(ArgCursor* cursor) {
    int32_t channel = 0, loopStart = -2, loopEnd = -2;
    char file[260];
    VMargInt(cursor, &channel);
    VMargStr(cursor, nameBuffer(file));
    VMargInt(cursor, &loopStart);
    VMargInt(cursor, &loopEnd);
    if (SCRreplayGuard()) return;
    BGMload(file, channel);
    // Tested after the load, so the format is that of the music current by then. Only Ogg music
    // takes loop points here; for other formats the two operands are read and dropped.
    if (gSound.CurrentBgm.kind == SoundFormatOgg) OGSsetLoop(channel, loopStart, loopEnd);
}

void cmd::MLPlay(ArgCursor* cursor) {
    const PlayArgs a = readPlay(cursor);
    if (SCRreplayGuard()) return;
    BGMplayLoaded(a.file, a.channel, a.p1, a.p2, a.left, a.right);
}

void cmd::MPlay(ArgCursor* cursor) {
    const PlayArgs a = readPlay(cursor);
    if (SCRreplayGuard()) return;
    BGMplay(a.file, a.channel, a.p1, a.p2, a.left, a.right);
}

void cmd::MStop(ArgCursor* cursor) {
    int32_t channel = 0;
    VMargInt(cursor, &channel);
    if (SCRreplayGuard()) return;
    // The channel is passed on as it is; the negative forms of PcmStop have no special handling
    // here.
    BGMstop(channel);
}

void cmd::MVol(ArgCursor* cursor) {
    const VolumeArgs a = readVolume(cursor);
    if (SCRreplayGuard()) return;
    BGMsetVolume(a.channel, a.left, a.right, a.mode);
}

void cmd::MGetPos(ArgCursor* cursor) {
    int32_t channel = 0, reg = -1;
    VMargInt(cursor, &channel);
    VMargInt(cursor, &reg);
    if (SCRreplayGuard()) return;
    // The format comes from the current music, not from the channel operand, so a wrong channel
    // does not end the command early.
    switch (gSound.CurrentBgm.kind) {
        case SoundFormatNone: writeRegister(reg, -1); break;
        // The channel is checked only in this case, and an invalid one reports -1 instead of
        // leaving the register untouched.
        case SoundFormatWav: writeRegister(reg, validChannel(channel) ? DSLgetPosition(channel) : -1); break;
        case SoundFormatOgg: writeRegister(reg, OGSgetPos(channel)); break;
        default: break;
    }
}

void cmd::SeMVol(ArgCursor* cursor) {
    int32_t left = 100, right = 100;
    readPair(cursor, left, right);
    if (SCRreplayGuard()) return;
    SNDsetSeMaster(left, right);
}

void cmd::VoiceMVol(ArgCursor* cursor) {
    int32_t left = 100, right = 100;
    readPair(cursor, left, right);
    if (SCRreplayGuard()) return;
    SNDsetVoiceMaster(left, right);
}

void cmd::BgmMVol(ArgCursor* cursor) {
    int32_t left = 100, right = 100;
    readPair(cursor, left, right);
    if (SCRreplayGuard()) return;
    SNDsetBgmMaster(left, right);
}
