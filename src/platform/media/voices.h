// The voice tables: per-character voice settings (128 characters with their
// voice flag, settings and eight names) and the system voices (255 groups of
// 15 named files, chosen by weight or repeated).
#pragma once

#include <array>
#include <cstdint>

#include "script/shared/random.h"

constexpr int32_t VoiceCharacterCount = 128;
constexpr int32_t SysVoiceGroups = 256;   // group 0 only carries the last choice of all groups
constexpr int32_t SysVoiceEntries = 16;   // index 0 only carries the group's last choice

struct VoiceCharacter {
    int32_t voiceFlag;  // global flag that must be set for the character's voices
    int32_t settingA;
    std::array<int32_t, 4> settingsBE;
    std::array<std::array<char, 32>, 8> texts;
    bool operator==(const VoiceCharacter&) const = default;
};

struct SysVoiceEntry {
    int32_t group;
    int32_t index;
    int32_t lastChosen;
    int32_t weight;
    int32_t flags;  // bit 0: may be chosen at random
    char name[260];
    bool operator==(const SysVoiceEntry&) const = default;
};

// The voice tables; the member initialisers are the start values.
struct VoiceState {
    std::array<VoiceCharacter, VoiceCharacterCount> VoiceCharacters{};
    std::array<int32_t, 4> VoiceInitInts{};  // per voice slot: the thread its voice escape stops
    std::array<std::array<char, 260>, 2> VoiceInitTexts{};
    std::array<SysVoiceEntry, SysVoiceGroups * SysVoiceEntries> SysVoiceTable{};
    int32_t ExitVoiceId = 0;  // the system-voice group played at shutdown, 0 none
    // The generator the weighted choice draws from (0..n-1); RNDrand unless a test sets another.
    uint32_t (*SysVoiceRandom)(uint32_t n) = RNDrand;
    bool operator==(const VoiceState&) const = default;
};
extern VoiceState gVoices;

// Puts every table back to its start (between in-process runs).
void SVOreset();

// Zeroes the whole system-voice table.
void SVOclear();
// Defines entry (group 1..255, index 1..15); anything else is ignored.
void SVOdefine(int32_t group, int32_t index, int32_t weight, int32_t flags, const char* name);
// Picks an entry of the group (-1 by weight, -2 the group's last, -3 the last of all, else the index)
// and plays it as a voice; the index played, or 0.
int32_t SVOchoose(int32_t group, int32_t selector);
int32_t SVOplay(int32_t channel, int32_t group, int32_t selector);
// 1 while sound slot 7 plays (the exit voice's slot).
int32_t SVObusy(int32_t ignored);
