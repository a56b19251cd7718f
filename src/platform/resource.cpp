// The resource path resolver. One algorithm serves both twins: it is written
// once over the string type, with the CP932 and UTF-16 specifics in two small
// traits structs.
#include "platform/resource.h"

#include <cstring>
#include <string>

#include "host/text.h"
#include "platform/file_layer.h"

// Turns a resource name into a file path by testing candidates in a fixed order until one exists.
// The A and W entry points check their arguments and run one resolve template over their own
// string traits, and RESresolve picks between them by the file layer's wide mode. resolve splits
// the name, tries it as given, then walks this table twice for rows of the wanted kind, first
// without and then with the row's folder. Row order is therefore search order; a null extension
// keeps the name's own, and the null kind must stay last because it ends the walk.
const ResourceKindRecord ResourceKindTable[47] = {
    {"Script", "", nullptr},         {"Script", "Script\\", nullptr}, {"Script", "Script\\", ".GKS"},
    {"Script", "Script\\", ".GKH"},  {"Script", "Script\\", ".GKI"},  {"Script", "Script\\", ".FBX"},
    {"ScrBin", "ScrBin\\", ".GKX"},  {"ScrBin", "ScrBin\\", ".IPT"},  {"ScrBin", "ScrBin\\", ".FBX"},
    {"Graph", "", nullptr},          {"Graph", "Graph\\", nullptr},   {"Graph", "Graph\\", ".BMP"},
    {"Graph", "Graph\\", ".PNG"},    {"Graph", "Graph\\", ".DDS"},    {"Graph", "Graph\\", ".FBX"},
    {"Sound", "", nullptr},          {"Sound", "Sound\\", nullptr},   {"Sound", "Sound\\", ".WAV"},
    {"Sound", "Sound\\", ".OGG"},    {"BGM", "", nullptr},            {"BGM", "Sound\\", nullptr},
    {"BGM", "Sound\\", ".WAV"},      {"BGM", "Sound\\", ".OGG"},      {"SE", "", nullptr},
    {"SE", "Sound\\", nullptr},      {"SE", "Sound\\", ".WAV"},       {"SE", "Sound\\", ".OGG"},
    {"Voice", "", nullptr},          {"Voice", "Sound\\", nullptr},   {"Voice", "Sound\\", ".WAV"},
    {"Voice", "Sound\\", ".OGG"},    {"Movie", "", nullptr},          {"Movie", "Movie\\", nullptr},
    {"Movie", "Movie\\", ".MPG"},    {"Movie", "Movie\\", ".MPE"},    {"Movie", "Movie\\", ".MPA"},
    {"Movie", "Movie\\", ".MPEG"},   {"Movie", "Movie\\", ".AVI"},    {"Movie", "Movie\\", ".WMV"},
    {"Dat", "", nullptr},            {"Dat", "Dat\\", nullptr},       {"Dat", "Dat\\", ".DAT"},
    {"Dat", "Dat\\", ".TXT"},        {"Dat", "Dat\\", ".CPD"},        {"Dat", "Dat\\", ".FBX"},
    {"", "", nullptr},               {nullptr, nullptr, nullptr},
};

namespace {
// Folds ASCII letters only, so the result does not depend on the locale. Neither pointer may be
// null: the walk stops before the null row, and resolve turns a null kind into "".
bool kindMatches(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
        const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
        if (x != y) return false;
        if (x == 0) return true;
    }
}

struct Cp932Traits {
    using Str = std::string;
    static constexpr size_t Limit = FileMaxName;
    static Str fromCp932(const char* s) { return s; }
    static Str programDir() { return FILEprogramDirCp932() + "\\"; }
    static int32_t exists(const Str& s, FileFlags* f) { return FILEexists(s.c_str(), f); }
    static int32_t existsLoose(const Str& s) { return FILEexistsLoose(s.c_str()); }
    // A CP932 trail byte can equal a backslash (0x83 0x5C is one character), so scans must step by
    // whole characters. A lead byte that ends the string counts as 1, which keeps the step inside
    // it.
    static size_t charSize(const Str& s, size_t i) {
        return (HOSTisLeadByte(static_cast<uint8_t>(s[i])) && i + 1 < s.size()) ? 2 : 1;
    }
    static size_t cut(const Str& s, size_t limit) { return HOSTsafeCut(s, limit); }
};

struct WideTraits {
    using Str = std::u16string;
    static constexpr size_t Limit = FileMaxNameW;
    static Str fromCp932(const char* s) { return HOSTcp932ToUtf16(s); }
    static Str programDir() { return HOSTutf8ToUtf16(HOSTprogramDir()) + u"\\"; }
    static int32_t exists(const Str& s, FileFlags* f) { return FILEexistsW(s.c_str(), f); }
    static int32_t existsLoose(const Str& s) { return FILEexistsLooseW(s.c_str()); }
    static size_t charSize(const Str&, size_t) { return 1; }
    static size_t cut(const Str& s, size_t limit) {
        if (s.size() <= limit) return s.size();
        // A low surrogate at the cut means its pair would be split, so the high half goes too:
        // with limit 4 and a pair in units 3 and 4, the cut is 3.
        return (limit > 0 && s[limit] >= 0xDC00 && s[limit] <= 0xDFFF) ? limit - 1 : limit;
    }
};

// Joined in order, the four pieces give the name back unchanged; resolve rebuilds its candidates
// from them.
template <class T>
struct Parts {
    typename T::Str drive, dir, fname, ext;
};

// Splits a name into drive, folder (with its last separator), base name and
// extension (with its dot), keeping double-byte characters whole.
template <class T>
Parts<T> splitPath(const typename T::Str& name) {
    Parts<T> parts;
    size_t pos = 0;
    if (name.size() >= 2 && name[1] == ':' && T::charSize(name, 0) == 1) {
        parts.drive = name.substr(0, 2);
        pos = 2;
    }
    using Str = typename T::Str;
    size_t dirEnd = pos, dot = Str::npos;
    for (size_t i = pos; i < name.size(); i += T::charSize(name, i)) {
        if (name[i] == '\\' || name[i] == '/') {
            dirEnd = i + 1;
            // A dot before a separator belongs to a folder: "a.b\c" has no extension, while
            // "a.b.c" splits into "a.b" and ".c".
            dot = Str::npos;
        } else if (name[i] == '.') {
            dot = i;
        }
    }
    parts.dir = name.substr(pos, dirEnd - pos);
    const size_t fnameEnd = dot == Str::npos ? name.size() : dot;
    parts.fname = name.substr(dirEnd, fnameEnd - dirEnd);
    parts.ext = name.substr(fnameEnd);
    return parts;
}

// Needs outSize of at least 1, since outSize - 1 would wrap at 0; the entry points reject that.
// The cut leaves room for the terminator.
template <class T>
void deliver(typename T::Str::value_type* out, uint32_t outSize, const typename T::Str& path) {
    const size_t n = T::cut(path, outSize - 1);
    std::copy(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = 0;
}

template <class T>
int32_t resolve(typename T::Str::value_type* out, uint32_t outSize, uint32_t* flags, const typename T::Str& name,
                const char* kind, uint32_t mode) {
    using Str = typename T::Str;
    const Parts<T> parts = splitPath<T>(name);
    const Str program = T::programDir();
    if (flags) *flags = 0;

    if (!parts.drive.empty() || (!parts.dir.empty() && (parts.dir[0] == '\\' || parts.dir[0] == '/'))) {
        // Absolute names are tested once as loose files; the host finds only
        // those inside the program folder.
        deliver<T>(out, outSize, name);
        return name.size() <= T::Limit && T::existsLoose(name) ? 1 : 0;
    }

    const bool archives = (mode & ResolveModeArchives) != 0;
    // Set before any test, so a miss still has a path to deliver when every candidate is too long.
    Str lastTried = program + parts.dir + parts.fname + parts.ext;
    auto test = [&](const Str& candidate, uint32_t extraFlags) {
        const Str absolute = program + candidate;
        // With archives the path relative to the program folder is tested and delivered, otherwise
        // the absolute one. The length limit applies to whichever is tested.
        const Str& tested = archives ? candidate : absolute;
        if (tested.size() > T::Limit) return false;  // skipped, never cut into another name
        lastTried = absolute;
        FileFlags f;
        if (archives ? !T::exists(tested, &f) : !T::existsLoose(tested)) return false;
        uint32_t result = extraFlags;
        if (archives) result |= (f.inArchive ? ResolveInArchive : 0u) | (f.scrambled ? ResolveScrambled : 0u);
        if (flags) *flags = result;
        deliver<T>(out, outSize, tested);
        return true;
    };

    if (test(parts.dir + parts.fname + parts.ext, 0)) return 1;
    const char* wanted = kind ? kind : "";
    // For "bg.bmp" of kind "graph", the first pass tries bg.bmp, bg.BMP, bg.PNG and so on, the
    // second Graph\bg.bmp, Graph\bg.BMP, Graph\bg.PNG. A row's extension replaces the name's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ResourceKindRecord* r = ResourceKindTable; r->kind; ++r) {
            if (!kindMatches(r->kind, wanted)) continue;
            const Str ext = r->extension ? T::fromCp932(r->extension) : parts.ext;
            const Str folder = pass == 0 ? Str() : T::fromCp932(r->folder);
            if (test(folder + parts.dir + parts.fname + ext, ResolveThroughKind)) return 1;
        }
    }
    // On a miss the caller gets the last path tested, absolute even in archive mode, and flags
    // stay 0.
    deliver<T>(out, outSize, lastTried);
    return 0;
}
}  // namespace

int32_t RESresolveA(char* out, uint32_t outSize, uint32_t* flags, const char* name, const char* kind,
                    uint32_t mode) {
    if (!out || !name || outSize == 0) return 0;
    return resolve<Cp932Traits>(out, outSize, flags, std::string(name), kind, mode);
}

int32_t RESresolveW(char16_t* out, uint32_t outSize, uint32_t* flags, const char16_t* name, const char* kind,
                    uint32_t mode) {
    if (!out || !name || outSize == 0) return 0;
    return resolve<WideTraits>(out, outSize, flags, std::u16string(name), kind, mode);
}

int32_t RESresolve(char* out, uint32_t outSize, uint32_t* flags, const char* name, const char* kind, uint32_t mode) {
    if (!out || !name || outSize == 0) return 0;
    if (!gFileLayer.WideMode) return RESresolveA(out, outSize, flags, name, kind, mode);
    std::u16string wideOut(outSize, u'\0');
    const int32_t found = RESresolveW(wideOut.data(), outSize, flags, HOSTcp932ToUtf16(name).c_str(), kind, mode);
    const std::string cp932 = HOSTutf16ToCp932(wideOut.c_str());
    // One UTF-16 unit can become two CP932 bytes, so a result that fitted wideOut may need cutting
    // again here, at a character boundary.
    deliver<Cp932Traits>(out, outSize, cp932);
    return found;
}
