// The game's sound: sound effects and voices on the 32 PCM channels and the
// one current music, found by name and per-class format preference, played
// whole or streamed, scaled by the master volumes, and recorded per channel
// and for the music (with the page copy that the page snapshot stores).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Sound formats, also the per-class limits.
constexpr int32_t SoundFormatNone = 0;
constexpr int32_t SoundFormatDa = 1;
constexpr int32_t SoundFormatMid = 2;
constexpr int32_t SoundFormatWav = 3;  // also any sound held in a static buffer
constexpr int32_t SoundFormatOgg = 4;

struct SoundParams {
    int32_t channel;
    int32_t p1;  // loop start
    int32_t p2;  // loop end
    int32_t left;
    int32_t right;
    bool operator==(const SoundParams&) const = default;
};

// What a channel (or the music) last loaded or played: the name found, with
// its final extension, its kind, and one parameter record per kind.
struct SoundRecord {
    char name[260];
    int32_t kind;
    std::array<SoundParams, 5> params;
    bool operator==(const SoundRecord&) const = default;
};

// The sound module's words; the member initialisers are the start values.
struct SoundState {
    std::array<int32_t, 3> SoundFormatLimits = {4, 4, 4};  // highest format tried: voices, SE, BGM
    // Percent: voice left, right, SE left, right, BGM left, right.
    std::array<int32_t, 6> MasterVolumes = {100, 100, 100, 100, 100, 100};
    std::array<SoundRecord, 32> PcmChannel{};
    SoundRecord CurrentBgm{};
    // The page copy of the music: catalog key (0 none), kind and parameters.
    int32_t BgmCatalogId = 0;
    int32_t BgmFormat = 0;
    SoundParams BgmParams{};
    bool operator==(const SoundState&) const = default;
};
extern SoundState gSound;

// Finds a sound by name and class limit; its kind (0 none) with the path in candidate.
int32_t SNDfindFile(const char* name, int32_t limit, char (&candidate)[260]);
// Plays a sound effect or voice; the kind recorded, 0 when not found.
int32_t PCMplay(const char* file, int32_t channel, int32_t p1, int32_t p2, int32_t left, int32_t right);
// Loads a sound into the channel's static buffer without playing it; the kind recorded, 0 when not found.
int32_t PCMload(const char* file, int32_t channel);
// Plays what PCMload put into the channel's buffer; the kind recorded, 0 when not found.
int32_t PCMplayLoaded(const char* file, int32_t channel, int32_t p1, int32_t p2, int32_t left, int32_t right);
// Stops the channel and clears its record; the kind that was recorded (0 for MID, DA and none).
int32_t PCMstop(int32_t channel);
// Sets (mode & 15 = 1: scales) the channel's volume pair; bit 31 records it; 1.
int32_t PCMsetVolume(int32_t channel, int32_t left, int32_t right, int32_t mode);
// 1 while a voice the page end waits for plays (entry `which`, or all four when negative).
int32_t SNDvoicePlaying(int32_t which);
// Loads (Ogg: opens) the music without playing it; its kind, 0 when not found.
int32_t BGMload(const char* file, int32_t channel);
// Plays the music BGMload prepared; its kind, 0 when not found.
int32_t BGMplayLoaded(const char* file, int32_t channel, int32_t p1, int32_t p2, int32_t left, int32_t right);
// Plays music (the current one again only records the new parameters); its kind, 0 when not found.
int32_t BGMplay(const char* file, int32_t channel, int32_t p1, int32_t p2, int32_t left, int32_t right);
// The channel the current music plays on, -1 with no music.
int32_t BGMchannel();
// Stops the music and clears its record and page copy; the kind that was current.
int32_t BGMstop(int32_t ignored = 0);
// Sets (or scales) the music's volume pair, as PCMsetVolume; 1.
int32_t BGMsetVolume(int32_t channel, int32_t left, int32_t right, int32_t mode);
// Master volumes of a class, re-applied to what plays; 1.
int32_t SNDsetSeMaster(int32_t left, int32_t right);
int32_t SNDsetVoiceMaster(int32_t left, int32_t right);
int32_t SNDsetBgmMaster(int32_t left, int32_t right);
// op 0: the three limits into the registers; else the limits from them, restarting what changed.
void SNDconfigFormats(int32_t op, int32_t* ignored, int32_t* voice, int32_t* se, int32_t* bgm);
// The sound the scripts keep in registers 40 to 49: its name (at most 19 bytes).
void SNDregisterSoundName(char (&name)[20]);
// Puts the records, the limits and the master volumes back to their start values.
void SNDreset();
