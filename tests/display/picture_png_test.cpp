// PNG decoding: every PngSuite base image and a few made-here pictures (tRNS,
// odd widths, interlacing) against libpng's simplified reader, the 2-bit row transform,
// and damaged or oversized pictures that must fail without harm.
#include "display/picture_png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "display/picture_limits.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void putU32BE(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(Bytes& out, const char* type, const Bytes& body) {
    putU32BE(out, static_cast<uint32_t>(body.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putU32BE(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(body.size() + 4))));
}

struct PngLayout {
    uint32_t width, height;
    uint8_t depth, colourType;
    Bytes rows;  // packed rows as the file stores them, without filter bytes
    Bytes plte, trns;
};

// A valid PNG of the given rows (filter 0, one IDAT), with the chunks asked for.
Bytes makePng(const PngLayout& s) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putU32BE(ihdr, s.width);
    putU32BE(ihdr, s.height);
    ihdr.insert(ihdr.end(), {s.depth, s.colourType, 0, 0, 0});
    putChunk(out, "IHDR", ihdr);
    if (!s.plte.empty()) putChunk(out, "PLTE", s.plte);
    if (!s.trns.empty()) putChunk(out, "tRNS", s.trns);
    const size_t rowBytes = s.height ? s.rows.size() / s.height : 0;
    Bytes raw;
    for (uint32_t y = 0; y < s.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), s.rows.begin() + y * rowBytes, s.rows.begin() + (y + 1) * rowBytes);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

void appendToVector(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// An interlaced 8-bit RGBA picture written by libpng (an error aborts the test).
Bytes makeInterlacedRgba(uint32_t width, uint32_t height) {
    Bytes out;
    Bytes pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 5);
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * width * 4;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendToVector, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The same file without its chunks of the given type.
Bytes withoutChunk(const Bytes& png, const char* type) {
    Bytes out(png.begin(), png.begin() + 8);
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = static_cast<uint32_t>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
        const size_t end = at + 12 + length;
        if (std::memcmp(&png[at + 4], type, 4) != 0) out.insert(out.end(), png.begin() + at, png.begin() + end);
        at = end;
    }
    return out;
}

// What libpng's simplified reader makes of the picture as 8-bit B, G, R, A.
Bytes simplifiedBGRA(const Bytes& png, uint32_t flags, uint32_t& width, uint32_t& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_BGRA;
    image.flags |= flags;
    Bytes out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
    width = image.width;
    height = image.height;
    return out;
}

// Decodes with rows 8 bytes wider than needed, so a write past a row shows.
struct Decoded {
    int ok = 0, bits = 0, width = 0, height = 0;
    Bytes pixels;  // tightly packed
    bool gapsUntouched = true;
};
Decoded decode(const Bytes& png) {
    Decoded d;
    if (!PNGinfo(png.data(), png.size(), &d.bits, &d.width, &d.height)) return d;
    const size_t rowBytes = static_cast<size_t>(d.width) * 4, pitch = rowBytes + 8;
    Bytes surface(pitch * static_cast<size_t>(d.height), 0xCD);
    d.ok = PNGdecode(surface.data(), 4, static_cast<int>(pitch), png.data(), png.size());
    for (int y = 0; y < d.height; ++y) {
        const auto row = surface.begin() + static_cast<ptrdiff_t>(y * pitch);
        d.pixels.insert(d.pixels.end(), row, row + static_cast<ptrdiff_t>(rowBytes));
        d.gapsUntouched &= std::all_of(row + static_cast<ptrdiff_t>(rowBytes), row + static_cast<ptrdiff_t>(pitch),
                                       [](uint8_t b) { return b == 0xCD; });
    }
    return d;
}

// Compares our decoding with the simplified reader's. Two differences are
// legitimate and removed first: the simplified reader applies a file's gAMA to
// reach sRGB while the loader applies none (so it is handed the file without
// gAMA), and from 16-bit samples it rounds (and for 16-bit data assumes linear
// light unless told sRGB) where the loader keeps the high byte: those files
// are read as sRGB and may differ by 1 per byte.
void expectMatchesSimplified(const Bytes& png, const std::string& name) {
    const bool sixteen = png.size() > 24 && png[24] == 16;
    uint32_t width = 0, height = 0;
    const Bytes expected = simplifiedBGRA(withoutChunk(png, "gAMA"), sixteen ? PNG_IMAGE_FLAG_16BIT_sRGB : 0, width, height);
    ASSERT_FALSE(expected.empty()) << name;
    const Decoded got = decode(png);
    ASSERT_EQ(got.ok, 1) << name;
    EXPECT_EQ(got.bits, 32) << name;
    ASSERT_EQ(static_cast<uint32_t>(got.width), width) << name;
    ASSERT_EQ(static_cast<uint32_t>(got.height), height) << name;
    EXPECT_TRUE(got.gapsUntouched) << name << " wrote past a row";
    const int tolerance = sixteen ? 1 : 0;
    int mismatches = 0;
    for (size_t i = 0; i < expected.size() && mismatches < 5; ++i)
        if (std::abs(got.pixels[i] - expected[i]) > tolerance) {
            ++mismatches;
            ADD_FAILURE() << name << " pixel " << i / 4 << " byte " << i % 4 << ": " << int(got.pixels[i])
                          << " vs " << int(expected[i]);
        }
}

}  // namespace

TEST(PicturePng, EverySuiteImageMatchesTheSimplifiedReader) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(VELMORA_TESTDATA "/pngsuite"))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no PngSuite images found";
    for (const fs::path& file : files) expectMatchesSimplified(readFile(file), file.filename().string());
}

TEST(PicturePng, MadePicturesMatchTheSimplifiedReader) {
    const Bytes plte = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    struct Case { const char* name; PngLayout layout; };
    const Case cases[] = {
        // 2-bit palette with tRNS for entries 0 and 1; entry 2 stays opaque.
        {"palette2 tRNS", {5, 2, 2, 3, {0x1B, 0x40, 0xE4, 0x80}, plte, {0, 128}}},
        // 4-bit grey with grey 5 transparent.
        {"grey4 tRNS", {3, 2, 4, 0, {0x05, 0xF0, 0x5A, 0x30}, {}, {0, 5}}},
        // 2-bit and 1-bit grey, widths not a whole byte.
        {"grey2 width 3", {3, 2, 2, 0, {0x1B, 0xE4}, {}, {}}},
        {"grey1 width 9", {9, 1, 1, 0, {0xA5, 0x80}, {}, {}}},
        // 8-bit RGB with (1, 2, 3) transparent.
        {"rgb8 tRNS", {2, 1, 8, 2, {1, 2, 3, 4, 5, 6}, {}, {0, 1, 0, 2, 0, 3}}},
        // 16-bit RGB with (0x0102, 0x0304, 0x0506) transparent.
        {"rgb16 tRNS", {2, 1, 16, 2, {1, 2, 3, 4, 5, 6, 0xFF, 0x80, 0x12, 0x34, 0, 0}, {}, {1, 2, 3, 4, 5, 6}}},
        // Grey with alpha, 8 bits.
        {"grey alpha 8", {2, 1, 8, 4, {10, 0, 200, 77}, {}, {}}},
    };
    for (const Case& c : cases) expectMatchesSimplified(makePng(c.layout), c.name);
    expectMatchesSimplified(makeInterlacedRgba(13, 11), "interlaced");
}

TEST(PicturePng, TwoBitRowTransform) {
    struct Case { size_t width; Bytes in, out; };
    const Case cases[] = {
        {4, {0x1B}, {0x01, 0x23}},
        {8, {0xE4, 0x1B}, {0x32, 0x10, 0x01, 0x23}},
        {3, {0x1B}, {0x01, 0x23}},           // the pad sample comes along
        {1, {0xC0}, {0x30}},                 // odd output: high nibble only
        {5, {0xFF, 0x40}, {0x33, 0x33, 0x10}},
        {0, {0xAB}, {0xAB}},                 // nothing to do
    };
    for (const Case& c : cases) {
        Bytes row(c.out.size() + 2, 0);
        std::copy(c.in.begin(), c.in.end(), row.begin());
        row[c.out.size()] = row[c.out.size() + 1] = 0x77;
        if (c.width == 0) row[0] = 0xAB;
        PNGexpand2to4(row.data(), c.width);
        EXPECT_EQ(Bytes(row.begin(), row.begin() + static_cast<ptrdiff_t>(c.out.size())), c.out) << c.width;
        EXPECT_EQ(row[c.out.size()], 0x77) << c.width << " wrote past the output";
    }
}

TEST(PicturePng, RefusesBadArgumentsAndNonPictures) {
    const Bytes png = makePng({2, 2, 8, 2, Bytes(12, 9), {}, {}});
    int bits = 0, width = 0, height = 0;
    EXPECT_EQ(PNGinfo(png.data(), png.size(), nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(PNGinfo(png.data(), png.size(), &bits, &width, &height), 1);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    const Bytes bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(PNGinfo(bmp.data(), bmp.size(), &bits, &width, &height), 0);
    EXPECT_EQ(PNGinfo(nullptr, 100, &bits, &width, &height), 0);
    EXPECT_EQ(PNGinfo(png.data(), 7, &bits, &width, &height), 0);

    Bytes pixels(2 * 2 * 4 + 64);
    struct Case { int bytesPerPixel, pitch; bool nullData; };
    const Case refused[] = {{3, 8, false}, {4, 0, false}, {4, -8, false}, {4, 7, false}, {4, 8, true}};
    for (const Case& c : refused)
        EXPECT_EQ(PNGdecode(pixels.data(), c.bytesPerPixel, c.pitch, c.nullData ? nullptr : png.data(), png.size()), 0)
            << c.bytesPerPixel << " " << c.pitch;
    EXPECT_EQ(PNGdecode(nullptr, 4, 8, png.data(), png.size()), 0);
    EXPECT_EQ(PNGdecode(pixels.data(), 4, 8, png.data(), png.size()), 1);
}

TEST(PicturePng, DamagedPicturesFail) {
    const Bytes good = readFile(VELMORA_TESTDATA "/pngsuite/basn6a08.png");
    ASSERT_FALSE(good.empty());
    Bytes pixels(32 * 32 * 4);
    // Every cut of the file, down to nothing: the reader stops at the end.
    for (size_t length = 0; length < good.size(); ++length) {
        const Bytes cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(length));
        EXPECT_EQ(PNGdecode(pixels.data(), 4, 32 * 4, cut.data(), cut.size()), 0) << "cut at " << length;
    }
    // A flipped byte inside the image data breaks its checksum.
    Bytes flipped = good;
    flipped[good.size() - 30] ^= 0x55;
    EXPECT_EQ(PNGdecode(pixels.data(), 4, 32 * 4, flipped.data(), flipped.size()), 0);

    // Headers with sizes no surface can take.
    struct Case { uint32_t width, height; };
    const Case sizes[] = {{0, 1}, {1, 0}, {0x7FFFFFFF, 1}, {0x80000000u, 1}, {40000, 40000}, {30000, 20000}};
    for (const Case& c : sizes) {
        const Bytes header = makePng({c.width, c.height, 8, 2, {}, {}, {}});
        int width = 0;
        EXPECT_EQ(PNGinfo(header.data(), header.size(), nullptr, &width, nullptr), 0) << c.width << "x" << c.height;
        EXPECT_EQ(PNGdecode(pixels.data(), 4, 32 * 4, header.data(), header.size()), 0) << c.width << "x" << c.height;
    }
}

namespace {

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") return (status >> value) ? value : 0;
        status.ignore(256, '\n');
    }
    return 0;
}

constexpr long NoChild = std::numeric_limits<long>::min();

// How far the resident memory rises (kilobytes) while `work` runs in a
// child process, so a decoder that allocates what a header claims shows;
// NoChild when the child could not run or did not end normally.
template <class F>
long peakGrowthKb(F work) {
    const long before = residentKb();
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return NoChild;
    return usage.ru_maxrss - before;
}

// A chunk whose length field claims `claimed` bytes while the file then
// holds only `held` of them and ends.
Bytes withClaimingChunk(const Bytes& png, const char* type, uint32_t claimed, size_t held) {
    Bytes out(png.begin(), png.begin() + 33);  // the signature and IHDR
    putU32BE(out, claimed);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), held, 0x11);
    return out;
}

}  // namespace

TEST(PicturePng, PicturesThatClaimMoreThanTheyHoldAreRefusedCheaply) {
    // Headers beyond the picture limits are refused by the header query, so
    // no surface is ever made for them; those at the limits are accepted.
    struct Size { uint32_t width, height; bool accepted; };
    const Size sizes[] = {
        {23170, 23170, false}, {16385, 1, false}, {1, 16385, false}, {4097, 4096, false},
        {16384, 1, true},      {1, 16384, true},  {4096, 4096, true},
    };
    for (const Size& c : sizes) {
        const Bytes header = makePng({c.width, c.height, 8, 6, {}, {}, {}});
        EXPECT_EQ(PNGinfo(header.data(), header.size(), nullptr, nullptr, nullptr), c.accepted ? 1 : 0)
            << c.width << "x" << c.height;
    }
    static_assert(PICwithinLimits(4096, 4096) && !PICwithinLimits(4096, 4097));

    // Chunks whose length claims gigabytes in a file of a few hundred bytes:
    // refused without libpng allocating what they claim.
    const Bytes small = makePng({4, 4, 8, 6, Bytes(64, 7), {}, {}});
    struct Chunk { const char* type; uint32_t claimed; };
    const Chunk chunks[] = {{"sPLT", 0x7FFFFFF0u}, {"tEXt", 0x7FFFFFF0u}, {"iCCP", 0x40000000u},
                            {"vpAg", 0x7FFFFFF0u}, {"PLTE", 0x7FFFFFF0u}};
    for (const Chunk& c : chunks) {
        const Bytes file = withClaimingChunk(small, c.type, c.claimed, 500);
        const long growth = peakGrowthKb([&] {
            Bytes pixels(4 * 4 * 4);
            PNGinfo(file.data(), file.size(), nullptr, nullptr, nullptr);
            PNGdecode(pixels.data(), 4, 16, file.data(), file.size());
        });
        ASSERT_NE(growth, NoChild) << c.type;
        EXPECT_LT(growth, 64 * 1024) << c.type << ": kilobytes allocated for a chunk the file does not hold";
        Bytes pixels(4 * 4 * 4);
        EXPECT_EQ(PNGdecode(pixels.data(), 4, 16, file.data(), file.size()), 0) << c.type;
    }
}
