// FPK archive layout: 20-byte header, NUL-terminated prefix, 24-byte entries
// sorted by folded name, then the entries' bytes in directory order.
#include "fpk_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "fbx_encoder.h"
#include "host/bytes.h"
#include "host/files.h"
#include "host/text.h"
#include "platform/file_layer.h"
#include "platform/fpk.h"
#include "platform/scrambler.h"

// Builds archive images in memory from entries, a folder tree or a list file, and saves them to
// disk. The folder and list builders only gather entries: they read the sources, recurse for
// nested archives, whose finished bytes become one entry of the parent, and hand the result to
// FPKbuild. That function encodes, checks, sorts and lays out the entries, so both routes obey the
// same rules on names and sizes. A failure travels back as false with its text in `error`, to
// which a caller may add its own path.
std::string FPKfbxName(std::string_view name) {
    // The pointer difference below needs a terminated copy that outlives the call. For "A.TXT" the
    // extension starts at 2, and dropping the dot leaves the stem "A".
    const std::string terminated(name);
    const char* ext = FILEgetExt(terminated.c_str());
    size_t stem = static_cast<size_t>(ext - terminated.c_str());
    if (*ext != 0) --stem;  // drop the dot as well
    return terminated.substr(0, stem) + ".FBX";
}

// The entries come by value because their names and bytes are rewritten in place. Sizes must be
// final before offsets are given out, and `archive` is assigned only at the end, so a failed build
// leaves it as it was.
bool FPKbuild(std::string_view prefix, std::vector<FpkWriterEntry> entries, std::vector<uint8_t>& archive,
              std::string& error) {
    if (prefix.size() > FpkMaxPrefix) {
        error = "prefix longer than 259 bytes";
        return false;
    }
    for (FpkWriterEntry& e : entries) {
        if (e.fbx) {
            const std::string terminated(e.name);
            // Packing comes before scrambling, so a reader has to undo them in reverse. It also
            // needs the original extension, which the next line replaces.
            e.bytes = FBXencode(e.bytes, FILEgetExt(terminated.c_str()));
            e.name = FPKfbxName(e.name);
            e.fbx = false;
        }
        // Checked after the rename, since the stored name is what must fit: "LONGNAME1.C" has 11
        // bytes but becomes "LONGNAME1.FBX" with 13 and is refused.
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
            // The plain length is taken before the resize, because the encoder works in place in a
            // buffer already grown to the scrambled size. The directory later records the grown
            // size.
            auto length = static_cast<uint32_t>(e.bytes.size());
            e.bytes.resize(static_cast<size_t>(scrambled), 0);
            SCRAMBLEencode(e.bytes.data(), &length, 0);
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const FpkWriterEntry& a, const FpkWriterEntry& b) {
        return FPKcompareNames(a.name, b.name) < 0;
    });
    // Equal names are neighbours after the sort, so one pass finds every duplicate, including
    // names that collide only once packed, such as "A.TXT" and "A.BMP".
    for (size_t i = 1; i < entries.size(); ++i) {
        if (FPKcompareNames(entries[i - 1].name, entries[i].name) == 0) {
            error = "duplicate entry name: " + entries[i].name;
            return false;
        }
    }
    // With the 6-byte prefix "Graph\" and two entries, the header takes 20 + 6 + 1 = 27 bytes and
    // the directory 48, so data starts at 75.
    const uint64_t headerSize = FpkMinHeader + prefix.size() + 1;
    uint64_t offset = headerSize + uint64_t{FpkEntrySize} * entries.size();
    // The zero fill supplies the prefix's terminator and the padding of short names; neither is
    // written below.
    std::vector<uint8_t> out(static_cast<size_t>(offset), 0);
    const uint8_t magic[8] = {'F', 'P', 'K', 0, '0', '1', '0', '0'};
    std::copy(magic, magic + 8, out.begin());
    storeU32(out.data() + 8, static_cast<uint32_t>(headerSize));
    storeU32(out.data() + 12, static_cast<uint32_t>(entries.size()));
    std::copy(prefix.begin(), prefix.end(), out.begin() + FpkMinHeader);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Tested in 64 bits before the casts below, which would cut off a larger offset.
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
    // Must follow the same order as the loop that assigned the offsets.
    for (const FpkWriterEntry& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    archive = std::move(out);
    return true;
}

bool FPKsaveFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (HOSTreplaceFile(path, bytes) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

namespace {
namespace fs = std::filesystem;

bool readSource(const fs::path& path, std::vector<uint8_t>& bytes, std::string& error) {
    // Binary mode prevents newline translation. An empty file gives an entry without bytes, not an
    // error.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The prefix as given on a command line or in a list: '-' means none.
std::string listPrefix(const std::string& field) { return field == "-" ? std::string() : HOSTutf8ToCp932(field); }
}  // namespace

bool FPKbuildFromFolder(const std::string& folder, std::string_view prefix, const FpkPackOptions& options,
                        std::vector<uint8_t>& archive, std::string& error) {
    std::error_code failure;
    fs::directory_iterator it(folder, failure);
    if (failure) {
        error = "cannot list folder " + folder;
        return false;
    }
    std::vector<FpkWriterEntry> entries;
    for (const fs::directory_entry& item : it) {
        const std::string name = HOSTutf8ToCp932(item.path().filename().string());
        if (item.is_directory()) {
            // Both flags stay off here, so the options reach the files inside but not the nested
            // archive itself. ".FPK" uses 4 of the 12 name bytes, which leaves a folder name at
            // most 8.
            FpkWriterEntry sub{name + ".FPK", {}};
            if (!FPKbuildFromFolder(item.path().string(), name + "\\", options, sub.bytes, error)) return false;
            entries.push_back(std::move(sub));
        } else if (item.is_regular_file()) {
            FpkWriterEntry file{name, {}, options.scramble, options.fbx};
            if (!readSource(item.path(), file.bytes, error)) return false;
            entries.push_back(std::move(file));
        }
    }
    if (!FPKbuild(prefix, std::move(entries), archive, error)) {
        // Only FPKbuild's own errors need the folder added; the earlier returns already carry a
        // path.
        error = folder + ": " + error;
        return false;
    }
    return true;
}

bool FPKbuildFromList(const std::string& listPath, std::string_view prefix, std::vector<uint8_t>& archive,
                      std::string& error) {
    std::ifstream in(listPath);
    if (!in) {
        error = "cannot read list " + listPath;
        return false;
    }
    const fs::path base = fs::path(listPath).parent_path();
    std::vector<FpkWriterEntry> entries;
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string kind, name, third, fourth, flag;
        fields >> kind;
        if (kind.empty() || kind[0] == '#') continue;
        const std::string where = listPath + ":" + std::to_string(number) + ": ";
        // Fields are split at white space, so names and paths in a list cannot contain any. The
        // third field is the source for "file" but the prefix for "archive" and "folder".
        fields >> name >> third;
        if (name.empty() || third.empty()) {
            error = where + "expected '" + kind + " NAME ...'";
            return false;
        }
        FpkWriterEntry e{HOSTutf8ToCp932(name), {}};
        if (kind == "file") {
            while (fields >> flag) {
                if (flag == "scrambled") e.scrambled = true;
                else if (flag == "fbx") e.fbx = true;
                else {
                    error = where + "unknown flag '" + flag + "'";
                    return false;
                }
            }
            if (!readSource(base / third, e.bytes, error)) return false;
        } else if (kind == "archive" || kind == "folder") {
            fields >> fourth;
            // An empty prefix has to be written as "-", or the source would be read as the prefix
            // and end up missing here.
            if (fourth.empty()) {
                error = where + "expected '" + kind + " NAME PREFIX SOURCE'";
                return false;
            }
            FpkPackOptions options;
            while (fields >> flag) {
                if (flag == "scrambled" && kind == "folder") options.scramble = true;
                else if (flag == "fbx" && kind == "folder") options.fbx = true;
                else {
                    error = where + "unknown flag '" + flag + "'";
                    return false;
                }
            }
            const std::string source = (base / fourth).string();
            // The string made by listPrefix lives until this whole expression ends, so the view
            // passed to the builder stays valid during the call.
            const bool built = kind == "archive"
                                   ? FPKbuildFromList(source, listPrefix(third), e.bytes, error)
                                   : FPKbuildFromFolder(source, listPrefix(third), options, e.bytes, error);
            if (!built) return false;
        } else {
            error = where + "unknown line kind '" + kind + "' (file, archive or folder)";
            return false;
        }
        entries.push_back(std::move(e));
    }
    if (!FPKbuild(prefix, std::move(entries), archive, error)) {
        error = listPath + ": " + error;
        return false;
    }
    return true;
}
