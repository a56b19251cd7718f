// The voice tables: the per-character settings and names, the voice-thread
// ids, and the system voices with the weighted choice (the weights summed in
// 64 bits) and the last-choice memories.
#include "platform/media/voices.h"

#include <cstring>
#include <string_view>

#include "host/text.h"
#include "platform/dsl.h"
#include "platform/media/sound.h"

VoiceState gVoices;

namespace {

bool validGroup(int32_t group) { return group >= 1 && group < SysVoiceGroups; }
SysVoiceEntry& entry(int32_t group, int32_t index) {
    return gVoices.SysVoiceTable[static_cast<size_t>(group * SysVoiceEntries + index)];
}

bool eligible(const SysVoiceEntry& e) {
    return e.group > 0 && e.index > 0 && e.weight > 0 && (e.flags & 1) && e.name[0] != '\0';
}

// The index chosen by weight: r in [0, sum), each eligible entry in index
// order takes its weight off r, and the one that makes r negative wins.
int32_t weightedChoice(int32_t group) {
    int64_t sum = 0;
    for (int32_t i = 0; i < SysVoiceEntries; ++i)
        if (eligible(entry(group, i))) sum += entry(group, i).weight;
    if (sum == 0) return 0;
    const uint32_t range = sum > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(sum);
    int64_t r = gVoices.SysVoiceRandom ? gVoices.SysVoiceRandom(range) : 0;
    for (int32_t i = 0; i < SysVoiceEntries; ++i) {
        const SysVoiceEntry& e = entry(group, i);
        if (!eligible(e)) continue;
        r -= e.weight;
        if (r < 0) return i;
    }
    return 0;
}

}  // namespace

void SVOreset() { gVoices = {}; }

void SVOclear() { gVoices.SysVoiceTable = {}; }

void SVOdefine(int32_t group, int32_t index, int32_t weight, int32_t flags, const char* name) {
    if (!validGroup(group) || index < 1 || index >= SysVoiceEntries) return;
    SysVoiceEntry& e = entry(group, index);
    e.group = group;
    e.index = index;
    e.weight = weight;
    e.flags = flags;
    const std::string_view text = name ? name : "";
    const size_t n = HOSTsafeCut(text, sizeof(e.name) - 1);
    std::memcpy(e.name, text.data(), n);
    e.name[n] = '\0';
}

int32_t SVOchoose(int32_t group, int32_t selector) {
    if (!validGroup(group)) return 0;
    int32_t index = selector;
    if (selector == -1) index = weightedChoice(group);
    else if (selector == -2) index = entry(group, 0).lastChosen;
    else if (selector == -3) index = entry(0, 0).lastChosen;
    // Indexes are 1 to 15; anything else names no entry.
    return index >= 1 && index < SysVoiceEntries ? index : 0;
}

int32_t SVOplay(int32_t channel, int32_t group, int32_t selector) {
    const int32_t index = SVOchoose(group, selector);
    if (index <= 0) return 0;
    if (!PCMplay(entry(group, index).name, channel, -1, -1, 100, 100)) return 0;
    entry(0, 0).lastChosen = index;
    entry(group, 0).lastChosen = index;
    entry(group, index).lastChosen = index;
    return index;
}

int32_t SVObusy(int32_t) {
    uint32_t status = 0;
    DSLcheckStatus(7, &status);
    return (status & SoundSlotPlaying) ? 1 : 0;
}
