// The WAV (RIFF) reader of the sound layer: a pure parse of a file image into
// a sample format and the place of the sample data, and the slot's read step.
// Every offset and size is checked against the image.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/bytes.h"
#include "platform/dsl.h"

namespace {

// The diagnostic sink: the system's load errors end here and are never shown.
void diagnosticSink(const char* text) { (void)text; }

bool idAt(std::span<const uint8_t> image, uint64_t offset, const char* id) {
    return offset + 4 <= image.size() && std::memcmp(image.data() + offset, id, 4) == 0;
}

// Walks the chunks from `offset` (each an id, a 32-bit size and the data; the
// next one starts 8 + size bytes later, no padding byte skipped) to the first
// one called `id`; its offset, or -1 when the walk leaves the file first.
int64_t findChunk(std::span<const uint8_t> image, uint64_t offset, const char* id) {
    while (offset + 8 <= image.size()) {
        if (idAt(image, offset, id)) return static_cast<int64_t>(offset);
        offset += 8 + static_cast<uint64_t>(loadU32(image.data() + offset + 4));
    }
    return -1;
}

}  // namespace

int32_t DSLparseWave(std::span<const uint8_t> image, WaveInfo& info) {
    info = WaveInfo{};
    if (!idAt(image, 0, "RIFF") || !idAt(image, 8, "WAVE")) return 0;
    const int64_t fmt = findChunk(image, 12, "fmt ");
    if (fmt < 0) return 0;
    const uint32_t fmtSize = loadU32(image.data() + fmt + 4);
    const uint64_t afterFmt = static_cast<uint64_t>(fmt) + 8 + fmtSize;
    // Another chunk must follow the fmt chunk inside the file; that also keeps
    // the whole fmt data inside it.
    if (afterFmt + 8 > image.size() || fmtSize < 16) return 0;
    const int64_t data = findChunk(image, afterFmt, "data");
    if (data < 0) return 0;

    const uint8_t* f = image.data() + fmt + 8;
    AudioFormat& format = info.format;
    format.formatTag = loadU16(f);
    format.channels = loadU16(f + 2);
    format.samplesPerSec = loadU32(f + 4);
    format.avgBytesPerSec = loadU32(f + 8);
    format.blockAlign = loadU16(f + 12);
    format.bitsPerSample = loadU16(f + 14);
    // A 16-byte fmt chunk has no extension-size field: the extension is empty.
    // Otherwise the extension is what the field says, capped at 22 and at the chunk.
    const uint32_t extension =
        fmtSize >= 18 ? std::min<uint32_t>({loadU16(f + 16), 22u, fmtSize - 18}) : 0u;
    format.extSize = static_cast<uint16_t>(extension);
    if (extension >= 2) format.validBits = loadU16(f + 18);
    if (extension >= 6) format.channelMask = loadU32(f + 20);
    if (extension >= 22) std::copy_n(f + 24, 16, format.subFormat.begin());

    // Sample data that the file does not hold is cut off.
    info.payloadOffset = static_cast<uint32_t>(data + 8);
    const uint64_t present = image.size() - std::min<uint64_t>(image.size(), info.payloadOffset);
    info.dataBytes = static_cast<uint32_t>(std::min<uint64_t>(loadU32(image.data() + data + 4), present));
    return 1;
}

int32_t DSLreadWave(int32_t slot) {
    if (slot < 0 || slot >= SoundSlotCount) return 0;
    SoundSlot& s = gDsl.SoundSlots[slot];
    if (!s.name[0]) return 0;
    if (!DSLreadFile(s.name, s.fileImage)) {
        char text[300];
        std::snprintf(text, sizeof(text), "Sound Load Error:[%s]\n", s.name);
        diagnosticSink(text);
        return 0;
    }
    WaveInfo info;
    if (!DSLparseWave(s.fileImage, info)) {
        s.fileImage.clear();
        s.fileImage.shrink_to_fit();
        return 0;
    }
    s.format = info.format;
    s.payloadOffset = info.payloadOffset;
    s.dataBytes = info.dataBytes;
    return 1;
}
