// The game's sound: the file search by class limit, the format cascade (Ogg
// decoded whole or streamed, WAV in a static buffer, MID and DA never
// played), the channel and music records with the music's page copy, the
// master volumes and the Config restarts.
#include "platform/media/sound.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "host/numeric.h"
#include "host/text.h"
#include "platform/dsl.h"
#include "platform/file_layer.h"
#include "platform/ogg_facade.h"
#include "script/shared/file_catalog.h"
#include "script/shared/registers.h"
#include "text/shared/text_services.h"

// Takes play, load, stop and volume requests by file name and channel. A request is turned into a
// path and a kind by the search, then run down the format cascade until one format works, and the
// outcome is written to the channel's record or the music's. Those records hold volumes before
// master scaling, which is how a new master volume or format limit can be applied later to what
// already plays. The PlayLoaded functions expect the matching load to have filled the same channel
// first. Effects and music share the channel numbers, so an effect that needs a channel first
// evicts music streaming there.
SoundState gSound;

namespace {

enum class SoundClass { Voice, Se };

constexpr int32_t kLimitVoice = 0, kLimitSe = 1, kLimitBgm = 2;

bool validChannel(int32_t channel) { return channel >= 0 && channel < SoundSlotCount; }

// Folds only ASCII A to Z; other bytes must match exactly. The loop ends at the first difference
// or at the terminator both strings share, so "ogg" equals "OGG" but not "og". Neither pointer may
// be null.
bool equalNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        const int la = ca >= 'A' && ca <= 'Z' ? ca + 32 : ca, lb = cb >= 'A' && cb <= 'Z' ? cb + 32 : cb;
        if (la != lb) return false;
        if (!ca) return true;
    }
}

// A text shorter than the prefix fails at its terminator and is not read past it; an empty prefix
// matches any text.
bool beginsNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix) {
        const int ct = static_cast<unsigned char>(*text), cp = static_cast<unsigned char>(*prefix);
        const int lt = ct >= 'A' && ct <= 'Z' ? ct + 32 : ct, lp = cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
        if (!ct || lt != lp) return false;
    }
    return true;
}

// SE when the file-name part begins with "SE", else voice.
SoundClass classOf(const char* name) { return beginsNoCase(FILEgetName(name ? name : ""), "SE") ? SoundClass::Se : SoundClass::Voice; }

// Limits are stored voice, SE, BGM; the music functions read their entry directly, since
// SoundClass has no music value.
int32_t limitOf(SoundClass c) { return gSound.SoundFormatLimits[c == SoundClass::Se ? kLimitSe : kLimitVoice]; }
// Gives the index of the left volume; the right one follows at index + 1. Voice uses 0 and 1, SE 2
// and 3, and the music code uses 4 and 5 by number.
int32_t masterIndex(SoundClass c) { return c == SoundClass::Se ? 2 : 0; }

// Copies text into a record's name, cut to 259 bytes without splitting a character.
void setName(char (&out)[260], const std::string& text) {
    const size_t n = HOSTsafeCut(text, sizeof(out) - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Replaces the extension (after the last dot of the file-name part); a name
// without one gets a dot first.
void setExtension(std::string& path, const char* extension) {
    // FILEgetExt points just behind the dot, or at the end when there is no extension. So "a.WAV"
    // is cut to "a." and becomes "a.ogg", "a." is extended directly, and "a" gets its dot first.
    // An empty extension leaves "a.".
    const char* ext = FILEgetExt(path.c_str());
    size_t at = static_cast<size_t>(ext - path.c_str());
    if (at == path.size() && (path.empty() || path.back() != '.')) {
        path += '.';
        at = path.size();
    }
    path.resize(at);
    path += extension;
}

// The kind comes from the extension alone; the file's contents are not looked at.
int32_t kindOf(const std::string& path) {
    const char* ext = FILEgetExt(path.c_str());
    if (equalNoCase(ext, "ogg")) return SoundFormatOgg;
    if (equalNoCase(ext, "WAV")) return SoundFormatWav;
    if (equalNoCase(ext, "MID")) return SoundFormatMid;
    if (equalNoCase(ext, "DA")) return SoundFormatDa;
    return SoundFormatNone;
}

// In the search a limit of 0 lets every format through, while a limit of 3 refuses Ogg (4) and
// admits WAV (3) and below. The cascade reads 0 differently: it plays nothing, so a sound can be
// found and recorded yet stay silent.
bool allows(int32_t limit, int32_t code) { return limit == 0 || limit >= code; }

// The extensions of step 2 of the search, in order; "DA" is never looked for.
bool tryExtensions(std::string& candidate, int32_t limit) {
    // Formats are tried from the highest code down, so an Ogg wins over a WAV of the same name.
    // The candidate keeps the extension that matched.
    if (allows(limit, SoundFormatOgg)) {
        setExtension(candidate, "ogg");
        if (OGSfileExists(candidate.c_str())) return true;
    }
    if (allows(limit, SoundFormatWav)) {
        setExtension(candidate, "WAV");
        if (FILEexists(candidate.c_str())) return true;
    }
    if (allows(limit, SoundFormatMid)) {
        setExtension(candidate, "MID");
        if (FILEexists(candidate.c_str())) return true;
    }
    if (allows(limit, SoundFormatDa)) setExtension(candidate, "DA");
    return false;
}

// Takes master as a percentage: 80 at master 50 gives 80 * 50 / 100 = 40.
int32_t scale(int32_t value, int32_t master) { return safeDiv(wrapMul(value, master), 100); }

// The louder side becomes the volume and the difference becomes the pan: left 100 and right 40
// give volume 100 and pan -60.
void setVolumePan(int32_t channel, int32_t left, int32_t right) {
    DSLsetVolume(channel, std::max(left, right));
    DSLsetPan(channel, wrapSub(right, left));
}

// The static-buffer play of a loaded slot: counter over the whole buffer, buffer loop p1..p2.
bool playStatic(int32_t channel, int32_t p1, int32_t p2, int32_t left, int32_t right) {
    SoundSlot& s = gDsl.SoundSlots[channel];
    // The counter runs in whole sample blocks: 176400 bytes at a block size of 4 give 44100. A
    // block size of 0 gives a modulus of 0 instead of dividing by zero.
    const uint32_t align = s.format.blockAlign;
    s.counterModulus = align ? static_cast<int32_t>(s.dataBytes / align) : 0;
    s.counterLoopStart = -1;
    s.counterLoopEnd = -1;
    s.bufferLoopStart = p1;
    s.bufferLoopEnd = p2;
    setVolumePan(channel, left, right);
    // A p1 of 0 or more asks for looped play with flag 1; a negative p1 passes 0.
    return DSLplay(channel, p1 >= 0 ? 1u : 0u) != 0;
}

// The format branches from `kind` down. same(k) ends the cascade before
// branch k (the music already current); ogg() and wav() play their format and
// give the kind to record (0: failed, try the next format); stop() ends what
// the channel plays before a format that is never played.
template <class Same, class Ogg, class Wav, class Stop>
int32_t cascade(int32_t kind, int32_t limit, std::string& candidate, Same same, Ogg ogg, Wav wav, Stop stop) {
    // Returning here skips the stop calls too, so whatever the channel plays goes on.
    if (limit == 0) return kind;
    if (limit >= SoundFormatOgg && kind == SoundFormatOgg) {
        if (same(kind)) return kind;
        if (const int32_t done = ogg()) return done;
        setExtension(candidate, "WAV");
        kind = SoundFormatWav;
    }
    if (limit >= SoundFormatWav && kind == SoundFormatWav) {
        if (same(kind)) return kind;
        if (const int32_t done = wav()) return done;
        setExtension(candidate, "MID");
        kind = SoundFormatMid;
    }
    if (limit >= SoundFormatMid && kind == SoundFormatMid) {
        if (same(kind)) return kind;
        stop();
        setExtension(candidate, "DA");
        kind = SoundFormatDa;
    }
    if (limit >= SoundFormatDa && kind == SoundFormatDa) {
        if (same(kind)) return kind;
        stop();
        setExtension(candidate, "");
        kind = SoundFormatNone;
    }
    return kind;
}

// For callers that must load or start the sound again even when it is the current one.
constexpr auto kNeverSame = [](int32_t) { return false; };

// SNDfindFile empties its buffer before searching, so after a failure candidate is an empty
// string.
int32_t findInto(const char* name, int32_t limit, std::string& candidate) {
    char found[260];
    const int32_t kind = SNDfindFile(name, limit, found);
    candidate = found;
    return kind;
}

// The volumes in params are the caller's, before master scaling; PCMsetVolume scales from them
// later. Kind is also the index into params, so it must be 0 to 4, and the entries of the other
// kinds keep their values. An Ogg decoded whole is recorded as WAV under its .ogg name, so code
// that stops or adjusts a channel has to go by kind, not by extension.
void recordPcm(int32_t channel, const std::string& candidate, int32_t kind, const SoundParams& params) {
    SoundRecord& r = gSound.PcmChannel[channel];
    setName(r.name, candidate);
    r.kind = kind;
    r.params[kind] = params;
}

// An empty name is the mark for no music; BGMstop sets it.
bool haveBgm() { return gSound.CurrentBgm.name[0] != '\0'; }
int32_t bgmChannel() { return haveBgm() ? gSound.CurrentBgm.params[gSound.CurrentBgm.kind].channel : -1; }

// The page copy from the file catalog: the first entry whose name begins with
// the candidate without its extension.
void catalogCopy(const std::string& candidate, int32_t kind, const SoundParams& params, bool channelOnly) {
    const char* ext = FILEgetExt(candidate.c_str());
    size_t n = static_cast<size_t>(ext - candidate.c_str());
    // Drops the dot along with the extension. For "m01.ogg" the extension starts at 4, so n
    // becomes 3 and the key is looked up with "m01"; "m01." also gives 3, and "m01" without a dot
    // keeps its full length.
    if (*ext || (n && candidate[n - 1] == '.')) n = n ? n - 1 : 0;
    const int32_t key = CATprefixKey(candidate.c_str(), n);
    // Music without a catalog entry clears the page copy, so the copy cannot go on naming the
    // music before it.
    if (!key) {
        gSound.BgmCatalogId = 0;
        gSound.BgmFormat = 0;
        gSound.BgmParams = {};
        return;
    }
    gSound.BgmCatalogId = key;
    gSound.BgmFormat = kind;
    // A load knows only the channel, so the loop points and volumes are left as they stand.
    if (channelOnly) gSound.BgmParams.channel = params.channel;
    else gSound.BgmParams = params;
}

void recordBgm(const std::string& candidate, int32_t kind, const SoundParams& params, bool channelOnly) {
    setName(gSound.CurrentBgm.name, candidate);
    gSound.CurrentBgm.kind = kind;
    if (channelOnly) gSound.CurrentBgm.params[kind].channel = params.channel;
    else gSound.CurrentBgm.params[kind] = params;
    catalogCopy(candidate, kind, params, channelOnly);
}

// Both names hold the found path with its extension, so the same title under another folder or
// format does not count as current.
bool isCurrentBgm(int32_t kind, const std::string& candidate) {
    return gSound.CurrentBgm.kind == kind && equalNoCase(gSound.CurrentBgm.name, candidate.c_str());
}

}  // namespace

int32_t BGMchannel() { return bgmChannel(); }

int32_t SNDfindFile(const char* name, int32_t limit, char (&candidate)[260]) {
    const std::string given = name ? name : "";
    std::string path = given;
    candidate[0] = '\0';
    // The name is first tried exactly as given, and the limit is not applied to that match. After
    // that come the extensions beside it, then the same extensions under "Sound\", so "m01" can
    // end as "Sound\m01.WAV".
    bool found = !given.empty() && FILEexists(given.c_str());
    if (!found) found = tryExtensions(path, limit);
    if (!found) {
        path = "Sound\\" + given;
        found = tryExtensions(path, limit);
    }
    // Not found: only the debug sink would hear "Sound Load Error:[%s]\n", and it swallows everything.
    if (!found) return 0;
    const int32_t kind = kindOf(path);
    // An existing file with an unknown extension counts as not found; candidate is still empty
    // here because the name is copied only after this test.
    if (kind == SoundFormatNone) return 0;
    setName(candidate, path);
    return kind;
}

int32_t PCMstop(int32_t channel) {
    if (!validChannel(channel)) return 0;
    SoundRecord& r = gSound.PcmChannel[channel];
    int32_t kind = r.kind;
    // The recorded kind decides which layer is stopped. MID and DA have nothing to stop and are
    // reported as 0.
    if (kind == SoundFormatOgg) OGSstop(channel);
    else if (kind == SoundFormatWav) DSLstop(channel);
    else kind = 0;
    // Only the entry of the recorded kind is cleared, and it must be done before kind is reset,
    // since kind is the index.
    if (r.kind >= 0 && r.kind < 5) r.params[r.kind] = {};
    r.name[0] = '\0';
    r.kind = 0;
    return kind;
}

namespace {
// The channel's buffer is about to be replaced by a sound effect or voice:
// music streaming there stops (its record with it) and its stream and sink
// are released first, so the decode thread never writes into the new buffer.
void releaseStream(int32_t channel) {
    if (gSound.CurrentBgm.kind == SoundFormatOgg && gSound.CurrentBgm.params[SoundFormatOgg].channel == channel) BGMstop();
    if (OGSstream(channel)) {
        OGSstop(channel);
        OGSclose(channel);
    }
}

// Stops the channel and makes it ready for a new static buffer.
void stopForBuffer(int32_t channel) {
    // PCMstop deals with what the channel's own record describes. Music has a separate record, so
    // a stream it runs here has to be looked for separately.
    PCMstop(channel);
    releaseStream(channel);
}

// Stops the channel and decodes an Ogg sound whole into its static buffer.
bool decodeWhole(int32_t channel, const std::string& candidate) {
    stopForBuffer(channel);
    const bool decoded = OGSopen(channel, candidate.c_str()) && OGSdecodeAll(channel) == 1;
    // The decoder is closed on success and on failure alike; the decoded samples stay in the slot
    // for DSLplay.
    OGSclose(channel);
    return decoded;
}
}  // namespace

int32_t PCMplay(const char* file, int32_t channel, int32_t p1, int32_t p2, int32_t left, int32_t right) {
    if (!validChannel(channel)) return 0;
    const SoundClass c = classOf(file);
    const int32_t limit = limitOf(c);
    std::string candidate;
    int32_t kind = findInto(file, limit, candidate);
    if (!kind) return 0;
    const int32_t m = masterIndex(c);
    // The scaled pair goes to the output, while the unscaled left and right go into the record
    // below.
    const int32_t sl = scale(left, gSound.MasterVolumes[m]), sr = scale(right, gSound.MasterVolumes[m + 1]);
    kind = cascade(
        kind, limit, candidate, kNeverSame,
        [&] {
            // Returning 0 sends the cascade on to the WAV of the same name. Success reports WAV
            // because the sound now lies in a static buffer, and later volume and stop calls must
            // treat it as one.
            if (!decodeWhole(channel, candidate)) return 0;
            setVolumePan(channel, sl, sr);
            return DSLplay(channel, p1 >= 0 ? 1u : 0u) ? SoundFormatWav : 0;
        },
        [&] {
            stopForBuffer(channel);
            // playStatic reads the block size and byte count from the slot, so the load has to
            // succeed first.
            if (!DSLloadTable(channel, candidate.c_str())) return 0;
            return playStatic(channel, p1, p2, sl, sr) ? SoundFormatWav : 0;
        },
        [&] { PCMstop(channel); });
    // This also runs when every format failed: the record then holds kind 0 and the name with its
    // bare final dot.
    recordPcm(channel, candidate, kind, {channel, p1, p2, left, right});
    return kind;
}

int32_t PCMload(const char* file, int32_t channel) {
    if (!validChannel(channel)) return 0;
    const int32_t limit = limitOf(classOf(file));
    std::string candidate;
    int32_t kind = findInto(file, limit, candidate);
    if (!kind) return 0;
    kind = cascade(
        kind, limit, candidate, kNeverSame,
        [&] { return decodeWhole(channel, candidate) ? SoundFormatWav : 0; },
        [&] {
            stopForBuffer(channel);
            return DSLloadTable(channel, candidate.c_str()) ? SoundFormatWav : 0;
        },
        [&] { PCMstop(channel); });
    SoundRecord& r = gSound.PcmChannel[channel];
    setName(r.name, candidate);
    r.kind = kind;
    // Only the channel is known at load time; PCMplayLoaded records the full set.
    r.params[kind].channel = channel;
    return kind;
}

int32_t PCMplayLoaded(const char* file, int32_t channel, int32_t p1, int32_t p2, int32_t left, int32_t right) {
    if (!validChannel(channel)) return 0;
    const SoundClass c = classOf(file);
    const int32_t limit = limitOf(c);
    std::string candidate;
    int32_t kind = findInto(file, limit, candidate);
    if (!kind) return 0;
    // From here the Ogg branch of the cascade cannot be entered, which is why its lambda does
    // nothing. The recorded name still ends in .ogg.
    if (kind == SoundFormatOgg) kind = SoundFormatWav;  // it was decoded into the buffer
    const int32_t m = masterIndex(c);
    const int32_t sl = scale(left, gSound.MasterVolumes[m]), sr = scale(right, gSound.MasterVolumes[m + 1]);
    kind = cascade(
        kind, limit, candidate, kNeverSame, [] { return 0; },
        [&] {
            stopForBuffer(channel);  // a stream started since the load holds the buffer
            return playStatic(channel, p1, p2, sl, sr) ? SoundFormatWav : 0;
        },
        [&] { PCMstop(channel); });
    recordPcm(channel, candidate, kind, {channel, p1, p2, left, right});
    return kind;
}

int32_t PCMsetVolume(int32_t channel, int32_t left, int32_t right, int32_t mode) {
    if (!validChannel(channel)) return 1;
    SoundRecord& r = gSound.PcmChannel[channel];
    // The channel that carries the music follows the BGM master pair, whatever the channel's own
    // record says. An empty name counts as voice.
    const int32_t m = channel == bgmChannel() ? 4 : masterIndex(classOf(r.name));
    SoundParams& p = r.params[std::clamp(r.kind, 0, 4)];
    // In this mode the arguments are percentages of the recorded pair: a recorded 80 with left 50
    // gives 40, and a master of 50 then sends 20 to the output.
    if ((mode & 15) == 1) {
        left = scale(p.left, left);
        right = scale(p.right, right);
    }
    const int32_t sl = scale(left, gSound.MasterVolumes[m]), sr = scale(right, gSound.MasterVolumes[m + 1]);
    if (r.kind == SoundFormatWav) setVolumePan(channel, sl, sr);
    else if (r.kind == SoundFormatOgg) OGSsetVolume(channel, sl, sr);
    // What is stored is the pair before master scaling, so the master is not applied twice by the
    // next relative change. Without this bit the change affects the output only.
    if (static_cast<uint32_t>(mode) & 0x80000000u) {
        p.left = left;
        p.right = right;
    }
    return 1;
}

int32_t SNDvoicePlaying(int32_t which) {
    // ReadState selects which of the two wait flags applies; when that flag is clear the answer is
    // 0 without looking at the channels.
    const uint32_t bit = gTextServices.ReadState ? 2u : 1u;
    if (!(gTextServices.VoiceWaitFlags & bit)) return 0;
    if (which >= static_cast<int32_t>(gTextServices.VoiceWaitChannels.size())) return 0;
    const size_t first = which < 0 ? 0 : static_cast<size_t>(which);
    const size_t last = which < 0 ? gTextServices.VoiceWaitChannels.size() : first + 1;
    for (size_t i = first; i < last; ++i) {
        // Starts at zero so that a channel whose status is not filled in counts as not playing.
        uint32_t status = 0;
        DSLcheckStatus(gTextServices.VoiceWaitChannels[i], &status);
        if (status & SoundSlotPlaying) return 1;
    }
    return 0;
}

int32_t BGMstop(int32_t) {
    // Here the format is taken from the name's extension, not from the recorded kind. MID and DA
    // are only reported, and a name ending in a bare dot gives 0.
    const char* ext = FILEgetExt(gSound.CurrentBgm.name);
    int32_t kind = 0;
    if (equalNoCase(ext, "ogg")) {
        OGSstop(gSound.CurrentBgm.params[SoundFormatOgg].channel);
        kind = SoundFormatOgg;
    } else if (equalNoCase(ext, "WAV")) {
        DSLstop(gSound.CurrentBgm.params[SoundFormatWav].channel);
        kind = SoundFormatWav;
    } else if (equalNoCase(ext, "MID")) {
        kind = SoundFormatMid;
    } else if (equalNoCase(ext, "DA")) {
        kind = SoundFormatDa;
    }
    // The emptied name is what makes bgmChannel return -1 from now on. The page copy is cleared
    // with the record so that both agree that there is no music.
    gSound.CurrentBgm.name[0] = '\0';
    gSound.CurrentBgm.kind = 0;
    gSound.CurrentBgm.params[kind] = {};
    gSound.BgmCatalogId = 0;
    gSound.BgmFormat = 0;
    gSound.BgmParams = {};
    return kind;
}

int32_t BGMplay(const char* file, int32_t channel, int32_t p1, int32_t p2, int32_t left, int32_t right) {
    if (!validChannel(channel)) return 0;
    const int32_t limit = gSound.SoundFormatLimits[kLimitBgm];
    std::string candidate;
    int32_t kind = findInto(file, limit, candidate);
    if (!kind) return 0;
    const int32_t sl = scale(left, gSound.MasterVolumes[4]), sr = scale(right, gSound.MasterVolumes[5]);
    // The music that is already current (same kind and name) is left playing as it is.
    const auto same = [&](int32_t k) { return isCurrentBgm(k, candidate); };
    kind = cascade(
        kind, limit, candidate, same,
        [&] {
            BGMstop();
            return OGSopen(channel, candidate.c_str()) && OGSplay(channel, candidate.c_str(), p1, p2, sl, sr)
                       ? SoundFormatOgg
                       : 0;
        },
        [&] {
            BGMstop();
            if (!DSLloadTable(channel, candidate.c_str())) return 0;
            return playStatic(channel, p1, p2, sl, sr) ? SoundFormatWav : 0;
        },
        [&] { BGMstop(); });
    recordBgm(candidate, kind, {channel, p1, p2, left, right}, false);
    return kind;
}

// Music that is already current is stopped and loaded again, unlike in BGMplay.
int32_t BGMload(const char* file, int32_t channel) {
    if (!validChannel(channel)) return 0;
    const int32_t limit = gSound.SoundFormatLimits[kLimitBgm];
    std::string candidate;
    int32_t kind = findInto(file, limit, candidate);
    if (!kind) return 0;
    kind = cascade(
        kind, limit, candidate, kNeverSame,
        [&] {
            BGMstop();
            return OGSopen(channel, candidate.c_str()) ? SoundFormatOgg : 0;
        },
        [&] {
            BGMstop();
            return DSLloadTable(channel, candidate.c_str()) ? SoundFormatWav : 0;
        },
        [&] { BGMstop(); });
    // Only the channel of this set is used, because channelOnly is true; the zeros are
    // placeholders.
    recordBgm(candidate, kind, {channel, 0, 0, 0, 0}, true);
    return kind;
}

// Searches again by name, so it must be given the name used for BGMload to reach the same file.
// There is no open or load here: play relies on what the channel already holds.
int32_t BGMplayLoaded(const char* file, int32_t channel, int32_t p1, int32_t p2, int32_t left, int32_t right) {
    if (!validChannel(channel)) return 0;
    const int32_t limit = gSound.SoundFormatLimits[kLimitBgm];
    std::string candidate;
    int32_t kind = findInto(file, limit, candidate);
    if (!kind) return 0;
    const int32_t sl = scale(left, gSound.MasterVolumes[4]), sr = scale(right, gSound.MasterVolumes[5]);
    kind = cascade(
        kind, limit, candidate, kNeverSame,
        [&] {
            // Clears the record BGMload made; recordBgm writes it anew with the loop points and
            // volumes.
            BGMstop();
            return OGSplay(channel, candidate.c_str(), p1, p2, sl, sr) ? SoundFormatOgg : 0;
        },
        [&] {
            BGMstop();
            return playStatic(channel, p1, p2, sl, sr) ? SoundFormatWav : 0;
        },
        [&] { BGMstop(); });
    recordBgm(candidate, kind, {channel, p1, p2, left, right}, false);
    return kind;
}

int32_t BGMsetVolume(int32_t channel, int32_t left, int32_t right, int32_t mode) {
    int32_t m = 0;
    // The channel argument only chooses the master pair. The volume itself is sent to the channel
    // in the music's record.
    if (channel == bgmChannel()) m = 4;
    else if (beginsNoCase(gSound.CurrentBgm.name, "SE")) m = 2;
    const int32_t kind = std::clamp(gSound.CurrentBgm.kind, 0, 4);
    SoundParams& p = gSound.CurrentBgm.params[kind];
    if ((mode & 15) == 1) {
        left = scale(p.left, left);
        right = scale(p.right, right);
    }
    const int32_t sl = scale(left, gSound.MasterVolumes[m]), sr = scale(right, gSound.MasterVolumes[m + 1]);
    if (validChannel(p.channel)) {
        if (kind == SoundFormatWav) setVolumePan(p.channel, sl, sr);
        else if (kind == SoundFormatOgg) OGSsetVolume(p.channel, sl, sr);
    }
    if (static_cast<uint32_t>(mode) & 0x80000000u) {
        p.left = left;
        p.right = right;
        // The page copy follows the recorded volumes only while it names catalogued music; with
        // key 0 it stays empty.
        if (gSound.BgmCatalogId != 0) {
            gSound.BgmParams.left = left;
            gSound.BgmParams.right = right;
        }
    }
    return 1;
}

namespace {

int32_t setClassMaster(SoundClass c, int32_t left, int32_t right) {
    const int32_t m = masterIndex(c);
    // The new pair must be stored before the loop, because PCMsetVolume reads it from there.
    gSound.MasterVolumes[m] = left;
    gSound.MasterVolumes[m + 1] = right;
    const int32_t music = bgmChannel();
    for (int32_t channel = 0; channel < SoundSlotCount; ++channel) {
        const SoundRecord& r = gSound.PcmChannel[channel];
        if (!r.name[0] || channel == music || classOf(r.name) != c) continue;
        // Sending 100 percent of the recorded pair re-applies the master without changing the
        // record, as bit 31 is clear. A recorded 80 gives 40 at master 50 and 80 again at master
        // 100, so repeated changes do not add up.
        PCMsetVolume(channel, 100, 100, 1);
    }
    return 1;
}

}  // namespace

int32_t SNDsetSeMaster(int32_t left, int32_t right) { return setClassMaster(SoundClass::Se, left, right); }
int32_t SNDsetVoiceMaster(int32_t left, int32_t right) { return setClassMaster(SoundClass::Voice, left, right); }

int32_t SNDsetBgmMaster(int32_t left, int32_t right) {
    gSound.MasterVolumes[4] = left;
    gSound.MasterVolumes[5] = right;
    // Passing the music's own channel makes BGMsetVolume choose the BGM pair just stored.
    if (haveBgm()) BGMsetVolume(bgmChannel(), 100, 100, 1);
    return 1;
}

void SNDregisterSoundName(char (&name)[20]) {
    // The text fills the five cells up to the channel's.
    constexpr int cells = RegKeptSoundChannel - RegKeptSoundName;
    char packed[4 * cells];
    for (int i = 0; i < cells; ++i) {
        const uint32_t cell = static_cast<uint32_t>(gRegisters.Register[RegKeptSoundName + i]);
        // Each register holds four characters, lowest byte first: 0x31304553 gives "SE01".
        for (int b = 0; b < 4; ++b) packed[4 * i + b] = static_cast<char>(cell >> (8 * b));
    }
    // The packed bytes may lack a terminator, so they are passed with their length and cut to
    // leave room for one.
    const size_t n = HOSTsafeCut(std::string_view(packed, sizeof(packed)), sizeof(name) - 1);
    std::memcpy(name, packed, n);
    name[n] = '\0';
}

void SNDconfigFormats(int32_t op, int32_t*, int32_t* voice, int32_t* se, int32_t* bgm) {
    if (op == 0) {
        if (voice) *voice = gSound.SoundFormatLimits[kLimitVoice];
        if (se) *se = gSound.SoundFormatLimits[kLimitSe];
        if (bgm) *bgm = gSound.SoundFormatLimits[kLimitBgm];
        return;
    }
    int32_t oldSe = gSound.SoundFormatLimits[kLimitSe], oldBgm = gSound.SoundFormatLimits[kLimitBgm];
    // A limit of 0 or more never equals -1, so op 2 restarts both the kept sound and the music
    // even when the limits stay the same.
    if (op == 2) oldSe = oldBgm = -1;
    if (op == 3) {
        if (bgm) gSound.SoundFormatLimits[kLimitBgm] = *bgm;
        // Op 3 takes the new BGM limit as the old one, so the comparison below finds no change and
        // the music is not restarted. A changed SE limit still has its effect.
        oldBgm = gSound.SoundFormatLimits[kLimitBgm];
    }
    // A null pointer leaves its limit alone. A new voice limit restarts nothing; it counts from
    // the next voice on.
    if (voice) gSound.SoundFormatLimits[kLimitVoice] = *voice;
    if (se) gSound.SoundFormatLimits[kLimitSe] = *se;
    if (bgm) gSound.SoundFormatLimits[kLimitBgm] = *bgm;

    if (gSound.SoundFormatLimits[kLimitSe] != oldSe) {
        char name[20];
        SNDregisterSoundName(name);
        const int32_t channel = gRegisters.Register[RegKeptSoundChannel];
        const char* ext = FILEgetExt(name);
        if (validChannel(channel)) {
            if (equalNoCase(ext, "ogg")) OGSstop(channel);
            else if (equalNoCase(ext, "WAV")) DSLstop(channel);
        }
        // With limit 0 the kept sound stays stopped. Otherwise it starts again from the registers,
        // and the search applies the new limit.
        if (gSound.SoundFormatLimits[kLimitSe] != 0)
            PCMplay(name, channel, gRegisters.Register[RegKeptSoundLoopStart], gRegisters.Register[RegKeptSoundLoopEnd],
                    gRegisters.Register[RegKeptSoundLeft], gRegisters.Register[RegKeptSoundRight]);
    }

    if (gSound.SoundFormatLimits[kLimitBgm] != oldBgm && haveBgm()) {
        std::string copy = gSound.CurrentBgm.name;
        const SoundParams& ogg = gSound.CurrentBgm.params[SoundFormatOgg];
        const SoundParams& wav = gSound.CurrentBgm.params[SoundFormatWav];
        // This points into copy, so its last use has to come before setExtension changes the
        // string.
        const char* ext = FILEgetExt(copy.c_str());
        if (equalNoCase(ext, "ogg")) OGSstop(ogg.channel);
        else if (equalNoCase(ext, "WAV")) DSLstop(wav.channel);
        const int32_t limit = gSound.SoundFormatLimits[kLimitBgm];
        bool done = false;
        if (limit >= SoundFormatOgg) {
            setExtension(copy, "ogg");
            // The order matters: the file must exist before it is opened, and be opened before it
            // is played. A failure at any of the three leaves done false, and WAV is tried next.
            done = OGSfileExists(copy.c_str()) && OGSopen(ogg.channel, copy.c_str()) &&
                OGSplay(ogg.channel, copy.c_str(), ogg.p1, ogg.p2, scale(ogg.left, gSound.MasterVolumes[4]),
                        scale(ogg.right, gSound.MasterVolumes[5]));
        }
        if (!done && limit >= SoundFormatWav) {
            setExtension(copy, "WAV");
            done = FILEexists(copy.c_str()) && DSLloadTable(wav.channel, copy.c_str());
            if (done) {
                // Volume and pan are set before play starts, so the first samples are already at
                // the right level.
                setVolumePan(wav.channel, scale(wav.left, gSound.MasterVolumes[4]),
                             scale(wav.right, gSound.MasterVolumes[5]));
                DSLplay(wav.channel, 1);
            }
        }
        // The name stays non-empty, so haveBgm remains true while the music is silent. A later
        // call with a higher limit can then turn "m01." back into "m01.ogg" and start it.
        if (!done) {
            // MID and DA are never played; the name keeps its final dot.
            setExtension(copy, "");
        }
        setName(gSound.CurrentBgm.name, copy);
    }
}

// Resets the stored words only; no stop or close is called here, so a sound that still plays must
// be stopped before its record is lost.
void SNDreset() { gSound = {}; }
