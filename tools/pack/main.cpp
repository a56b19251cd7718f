// velmora-pack: writes an FPK archive from a folder or from a list file, for
// the demo build and the engine tests. The archive code lives in the support
// library (fpk_writer, fbx_encoder); this is its command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fpk_writer.h"
#include "host/text.h"
#include "platform/scrambler.h"

namespace {
// A raw string, so the backslashes and quotes in prefixes such as "SUB\" stand without escapes,
// and the line breaks print as typed.
const char* const Help = R"(velmora-pack: write an FPK archive

Usage:
  velmora-pack [options] -o OUTPUT.fpk --dir FOLDER
  velmora-pack [options] -o OUTPUT.fpk --list LISTFILE

Options:
  -o, --output FILE   the archive to write
  --dir FOLDER        pack every file of FOLDER; each subfolder SUB becomes a
                      nested archive "SUB.FPK" whose prefix is "SUB\" (so the
                      file FOLDER/Graph/title.png is found as Graph\title.png)
  --list LISTFILE     pack the entries named in LISTFILE (format below)
  --prefix PREFIX     directory prefix of the archive, e.g. 'Graph\' (default
                      none): every name inside is looked up behind it
  --scramble          with --dir: store every file scrambled (entry flag bit 0)
  --fbx               with --dir: store every file FBX-packed, named STEM.FBX
  -h, --help          show this text

Entries are sorted as the runtime looks them up (bytes compared with A-Z
folded to a-z). Entry names are at most 12 bytes in CP932; file names are
taken from the file system as UTF-8 and converted.

List file: one entry per line, fields separated by blanks; blank lines and
lines starting with '#' are ignored; paths count from the list's folder:
  file NAME SOURCE [scrambled] [fbx]     entry NAME with the bytes of SOURCE
  archive NAME.FPK PREFIX LISTFILE       nested archive built from another list
  folder NAME.FPK PREFIX FOLDER [scrambled] [fbx]
                                         nested archive built from a folder
PREFIX is '-' for none. With fbx the entry is stored as STEM.FBX.

Scrambled entries use the runtime's start-up key. Exit status: 0 written,
1 bad input (a message names it), 2 bad command line.
)";

// Returns the status for a bad command line, so that main can report and leave in one return
// statement.
int usage(const char* message) {
    std::fprintf(stderr, "velmora-pack: %s (see --help)\n", message);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string output, folder, list, prefix;
    FpkPackOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option of its own. It is taken as it stands, even with a leading dash;
        // false means the command line ended.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (arg == "-h" || arg == "--help") {
            std::fputs(Help, stdout);
            return 0;
        } else if (arg == "-o" || arg == "--output") {
            if (!value(output)) return usage("-o needs a file");
        } else if (arg == "--dir") {
            if (!value(folder)) return usage("--dir needs a folder");
        } else if (arg == "--list") {
            if (!value(list)) return usage("--list needs a file");
        } else if (arg == "--prefix") {
            if (!value(prefix)) return usage("--prefix needs a value");
        } else if (arg == "--scramble") {
            // This flag and --fbx reach only FPKbuildFromFolder below; in a list file, scrambling
            // and packing are chosen entry by entry.
            options.scramble = true;
        } else if (arg == "--fbx") {
            options.fbx = true;
        } else {
            return usage(("unknown argument " + arg).c_str());
        }
    }
    // An empty value, as in -o "", counts as not given.
    if (output.empty()) return usage("no output archive given");
    // The two tests are equal when both options are missing and also when both are given, so one
    // comparison refuses both cases.
    if (folder.empty() == list.empty()) return usage("give exactly one of --dir and --list");

    // Must come before either build, because scrambled entries are made with the runtime's
    // start-up key.
    SCRAMBLEstartup();
    std::vector<uint8_t> archive;
    std::string error;
    // The command line's prefix is taken as UTF-8, while names in the archive are CP932, so it is
    // converted before it joins them.
    const std::string cp932Prefix = HOSTutf8ToCp932(prefix);
    // After the check above, an empty folder means that a list was given.
    const bool built = folder.empty() ? FPKbuildFromList(list, cp932Prefix, archive, error)
                                      : FPKbuildFromFolder(folder, cp932Prefix, options, archive, error);
    // The save is tried only after a successful build, so a bad entry leaves an existing output
    // file alone. Both steps put their reason into the same error text.
    if (!built || !FPKsaveFile(output, archive, error)) {
        std::fprintf(stderr, "velmora-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
