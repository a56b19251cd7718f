// The layers of src/layers.txt hold: every folder under src/ belongs to one,
// no file includes a header of a later layer, nothing outside app/ includes
// app/, kernels/ includes nothing of the engine, and no layer's library needs
// a symbol that only a later layer defines (which the header check misses
// when a declaration is repeated instead of included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string name;
    std::vector<std::string> folders;
};

// An include edge that may stand for now, with the reason in a comment beside it.
struct Exemption {
    std::string file, header;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The layers as the list writes them: a name and its folders per line; '#' lines are comments.
std::vector<Layer> parseLayers(const std::string& text) {
    std::vector<Layer> layers;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        Layer layer;
        if (!(words >> layer.name) || layer.name[0] == '#') continue;
        for (std::string folder; words >> folder;) layer.folders.push_back(folder);
        layers.push_back(layer);
    }
    return layers;
}

// The headers a file includes with quotes, in order.
std::vector<std::string> quotedIncludes(const std::string& text) {
    static const std::regex include(R"re(^[ \t]*#[ \t]*include[ \t]*"([^"]+)")re");
    std::vector<std::string> headers;
    std::istringstream lines(text);
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, match, include)) headers.push_back(match[1]);
    return headers;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool under(const std::string& path, const std::string& folder) { return path.rfind(folder + "/", 0) == 0; }

// What breaks the layers in a tree of files (paths relative to src/ and their
// text): one message per fault, an exemption that no edge uses among them.
std::vector<std::string> layerFaults(const std::vector<Layer>& layers, const std::map<std::string, std::string>& files,
                                     const std::vector<Exemption>& exemptions) {
    std::map<std::string, size_t> layerOfFolder;
    for (size_t i = 0; i < layers.size(); ++i)
        for (const std::string& folder : layers[i].folders) layerOfFolder[folder] = i;
    auto layerOf = [&](const std::string& path) {
        const auto it = layerOfFolder.find(folderOf(path));
        return it == layerOfFolder.end() ? layers.size() : it->second;
    };
    std::vector<std::string> faults;
    std::set<std::pair<std::string, std::string>> used;
    for (const auto& [path, text] : files) {
        const size_t own = layerOf(path);
        if (own == layers.size()) {
            faults.push_back(path + ": its folder belongs to no layer");
            continue;
        }
        for (const std::string& header : quotedIncludes(text)) {
            if (!files.count(header)) continue;  // not a header of the engine: the compiler judges it
            const size_t theirs = layerOf(header);
            std::string fault;
            if (under(path, "kernels") && !under(header, "kernels")) {
                fault = "the kernels include nothing of the engine";
            } else if (under(header, "app") && !under(path, "app")) {
                fault = "only the shell includes the shell";
            } else if (theirs > own) {
                fault = "layer " + layers[own].name + " includes the later layer " +
                        (theirs < layers.size() ? layers[theirs].name : std::string("(none)"));
            }
            if (fault.empty()) continue;
            // The path passes by name: clang 14 cannot capture a structured binding.
            const bool exempt = std::any_of(exemptions.begin(), exemptions.end(),
                                            [&, &file = path](const Exemption& e) { return e.file == file && e.header == header; });
            if (exempt) {
                used.insert({path, header});
            } else {
                faults.push_back(path + " includes " + header + ": " + fault);
            }
        }
    }
    for (const Exemption& e : exemptions)
        if (!used.count({e.file, e.header})) faults.push_back(e.file + " -> " + e.header + ": exempted but no longer needed");
    return faults;
}

std::map<std::string, std::string> sourceTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
        files[fs::relative(entry.path(), root).generic_string()] = readFile(entry.path());
    }
    return files;
}

std::vector<Layer> engineLayers() { return parseLayers(readFile(fs::path(VELMORA_SOURCE_DIR) / "src" / "layers.txt")); }

TEST(Layers, EveryIncludeUnderSrcKeepsTheLayerOrder) {
    const std::vector<Layer> layers = engineLayers();
    ASSERT_FALSE(layers.empty());
    for (const std::string& fault : layerFaults(layers, sourceTree(fs::path(VELMORA_SOURCE_DIR) / "src"), {}))
        ADD_FAILURE() << fault;
}

TEST(Layers, TheCheckFindsEachKindOfFault) {
    const std::vector<Layer> layers = parseLayers(
        "# lowest first\nhost host host/sdl\nkernels kernels\nlow low\nhigh high high/commands\napp app\n");
    ASSERT_EQ(layers.size(), 5u);
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        std::vector<Exemption> exemptions;
        std::vector<std::string> faults;
    };
    const std::string lowHeader = "#pragma once\n";
    const Case cases[] = {
        {"down, sideways and outside headers pass",
         {{"high/a.cpp", "#include \"high/a.h\"\n#include \"low/b.h\"\n#include <vector>\n#include \"gtest/gtest.h\"\n"},
          {"high/a.h", lowHeader}, {"low/b.h", "#include \"host/sdl/c.h\"\n"}, {"host/sdl/c.h", lowHeader}},
         {}, {}},
        {"an edge up",
         {{"low/b.cpp", "  #  include \"high/commands/a.h\"\n"}, {"high/commands/a.h", lowHeader}},
         {}, {"low/b.cpp includes high/commands/a.h: layer low includes the later layer high"}},
        {"an include of the shell from below",
         {{"high/a.cpp", "#include \"app/shell.h\"\n"}, {"app/shell.h", lowHeader}},
         {}, {"high/a.cpp includes app/shell.h: only the shell includes the shell"}},
        {"a kernel including a lower layer",
         {{"kernels/k.h", "#include \"host/sdl/c.h\"\n"}, {"host/sdl/c.h", lowHeader}},
         {}, {"kernels/k.h includes host/sdl/c.h: the kernels include nothing of the engine"}},
        {"a folder of no layer",
         {{"lost/x.cpp", lowHeader}},
         {}, {"lost/x.cpp: its folder belongs to no layer"}},
        {"a comment is no include",
         {{"low/b.cpp", "// #include \"high/a.h\"\n"}, {"high/a.h", lowHeader}},
         {}, {}},
        {"an exempted edge passes, an unused exemption does not",
         {{"low/b.cpp", "#include \"high/a.h\"\n"}, {"high/a.h", lowHeader}},
         {{"low/b.cpp", "high/a.h"}, {"low/c.cpp", "high/a.h"}},
         {"low/c.cpp -> high/a.h: exempted but no longer needed"}},
    };
    for (const Case& c : cases) EXPECT_EQ(layerFaults(layers, c.files, c.exemptions), c.faults) << c.name;
}

// The global symbols one library defines and the ones it needs, from nm.
struct LibrarySymbols {
    std::set<std::string> defined, needed;
};

// nm's lines are "<16 hex digits> <type> <name>" (spaces for the address of a
// needed symbol); the archive's member headers and blank lines are skipped.
bool readSymbols(const fs::path& library, LibrarySymbols& symbols) {
    auto run = [](const std::string& command, std::set<std::string>& out) {
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return false;
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            if (text.size() > 19 && text[16] == ' ' && text[18] == ' ') out.insert(text.substr(19));
        }
        return pclose(pipe) == 0;
    };
    const std::string path = "'" + library.string() + "'";
    return run("nm -C -g --defined-only " + path, symbols.defined) && run("nm -C -u " + path, symbols.needed);
}

TEST(Layers, NoLibraryNeedsASymbolOfALaterLayer) {
    const std::vector<Layer> layers = engineLayers();
    std::vector<LibrarySymbols> libraries(layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
        const fs::path library = fs::path(VELMORA_BINARY_DIR) / ("libvelmora_" + layers[i].name + ".a");
        ASSERT_TRUE(readSymbols(library, libraries[i])) << "cannot list the symbols of " << library;
        ASSERT_FALSE(libraries[i].defined.empty()) << library;
    }
    std::map<std::string, size_t> firstDefinedIn;
    for (size_t i = layers.size(); i-- > 0;)
        for (const std::string& symbol : libraries[i].defined) firstDefinedIn[symbol] = i;
    for (size_t i = 0; i < layers.size(); ++i) {
        for (const std::string& symbol : libraries[i].needed) {
            const auto it = firstDefinedIn.find(symbol);
            if (it == firstDefinedIn.end() || it->second <= i) continue;  // outside the engine, or below
            ADD_FAILURE() << "layer " << layers[i].name << " needs " << symbol << " of the later layer "
                          << layers[it->second].name;
        }
    }
}

}  // namespace
