// FPK archive layout: 20-byte header, NUL-terminated prefix, 24-byte entries
// sorted by folded name, then the entries' bytes in directory order.
#include "fpk_writer.h"

#include <algorithm>
#include <fstream>

#include "fbx_encoder.h"
#include "host/bytes.h"
#include "platform/file_layer.h"
#include "platform/fpk.h"
#include "platform/scrambler.h"

std::string FPKfbxName(std::string_view name) {
    const std::string terminated(name);
    const char* ext = FILEgetExt(terminated.c_str());
    size_t stem = static_cast<size_t>(ext - terminated.c_str());
    if (*ext != 0) --stem;  // drop the dot as well
    return terminated.substr(0, stem) + ".FBX";
}

bool FPKbuild(std::string_view prefix, std::vector<FpkWriterEntry> entries, std::vector<uint8_t>& archive,
              std::string& error) {
    if (prefix.size() > FpkMaxPrefix) {
        error = "prefix longer than 259 bytes";
        return false;
    }
    for (FpkWriterEntry& e : entries) {
        if (e.fbx) {
            const std::string terminated(e.name);
            e.bytes = FBXencode(e.bytes, FILEgetExt(terminated.c_str()));
            e.name = FPKfbxName(e.name);
            e.fbx = false;
        }
        if (e.name.empty() || e.name.size() > FpkNameSize) {
            error = "entry name must be 1 to 12 bytes: '" + e.name + "'";
            return false;
        }
        if (e.scrambled) {
            const uint64_t scrambled = SCRAMBLEscrambledSize(e.bytes.size());
            if (scrambled > UINT32_MAX) {
                error = "entry too large to scramble: " + e.name;
                return false;
            }
            auto length = static_cast<uint32_t>(e.bytes.size());
            e.bytes.resize(static_cast<size_t>(scrambled), 0);
            SCRAMBLEencode(e.bytes.data(), &length, 0);
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const FpkWriterEntry& a, const FpkWriterEntry& b) {
        return FPKcompareNames(a.name, b.name) < 0;
    });
    for (size_t i = 1; i < entries.size(); ++i) {
        if (FPKcompareNames(entries[i - 1].name, entries[i].name) == 0) {
            error = "duplicate entry name: " + entries[i].name;
            return false;
        }
    }
    const uint64_t headerSize = FpkMinHeader + prefix.size() + 1;
    uint64_t offset = headerSize + uint64_t{FpkEntrySize} * entries.size();
    std::vector<uint8_t> out(static_cast<size_t>(offset), 0);
    const uint8_t magic[8] = {'F', 'P', 'K', 0, '0', '1', '0', '0'};
    std::copy(magic, magic + 8, out.begin());
    storeU32(out.data() + 8, static_cast<uint32_t>(headerSize));
    storeU32(out.data() + 12, static_cast<uint32_t>(entries.size()));
    std::copy(prefix.begin(), prefix.end(), out.begin() + FpkMinHeader);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (offset + entries[i].bytes.size() > UINT32_MAX) {
            error = "archive larger than 4 GiB";
            return false;
        }
        uint8_t* p = out.data() + headerSize + i * FpkEntrySize;
        storeU32(p, entries[i].scrambled ? 1u : 0u);
        storeU32(p + 4, static_cast<uint32_t>(offset));
        storeU32(p + 8, static_cast<uint32_t>(entries[i].bytes.size()));
        std::copy(entries[i].name.begin(), entries[i].name.end(), p + 12);
        offset += entries[i].bytes.size();
    }
    for (const FpkWriterEntry& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    archive = std::move(out);
    return true;
}

bool FPKsaveFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
