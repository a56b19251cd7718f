// BMP decoding: the BMP Suite good images against their PNG renderings (or a
// clean refusal for the variants this decoder does not draw), small made-here
// files for the row order, padding and alpha rules, and damaged headers.
#include "display/picture_bmp.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "display/pixel_convert.h"
#include "host/bytes.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A reference rendering as 8-bit B, G, R, A through libpng's simplified reader.
Bytes readReference(const fs::path& path, int& width, int& height) {
    const Bytes file = readFile(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    image.format = PNG_FORMAT_BGRA;
    Bytes out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return out;
}

struct Decoded {
    int ok = 0;
    BmpInfo info{};
    Bytes pixels;  // tightly packed rows
    bool gapsUntouched = true;
};

// Decodes with rows 8 bytes wider than needed, so a write past a row shows.
Decoded decode(const Bytes& file) {
    Decoded d;
    if (!BMPinfo(file.data(), file.size(), &d.info)) return d;
    const size_t rowBytes = static_cast<size_t>(d.info.width) * 4, pitch = rowBytes + 8;
    Bytes surface(pitch * static_cast<size_t>(d.info.height), 0xCD);
    d.ok = BMPdecode(surface.data(), static_cast<int>(pitch), file.data(), file.size());
    for (int y = 0; y < d.info.height; ++y) {
        const auto row = surface.begin() + static_cast<ptrdiff_t>(y * pitch);
        d.pixels.insert(d.pixels.end(), row, row + static_cast<ptrdiff_t>(rowBytes));
        d.gapsUntouched &= std::all_of(row + static_cast<ptrdiff_t>(rowBytes), row + static_cast<ptrdiff_t>(pitch),
                                       [](uint8_t b) { return b == 0xCD; });
    }
    return d;
}

// A BMP with a 40-byte info header; `palette` entries follow the header and
// `rows` (already padded, in file order) follow the palette.
Bytes makeBmp(int32_t width, int32_t height, uint16_t bits, const std::vector<uint32_t>& palette, const Bytes& rows,
              uint32_t compression = 0) {
    const uint32_t offset = 54 + static_cast<uint32_t>(palette.size()) * 4;
    Bytes out(offset);
    out[0] = 'B';
    out[1] = 'M';
    storeU32(&out[2], offset + static_cast<uint32_t>(rows.size()));
    storeU32(&out[10], offset);
    storeU32(&out[14], 40);
    storeI32(&out[18], width);
    storeI32(&out[22], height);
    storeU16(&out[26], 1);
    storeU16(&out[28], bits);
    storeU32(&out[30], compression);
    storeU32(&out[46], static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) storeU32(&out[54 + 4 * i], palette[i]);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

uint32_t pixelAt(const Bytes& pixels, int width, int x, int y) {
    return loadU32(&pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]);
}

}  // namespace

TEST(PictureBmp, SuiteImagesMatchTheirRenderingsOrFailCleanly) {
    // The reference rendering each good image must match; "" = draws, but has
    // no rendering of its own size here; "blank" = loads at its size with no
    // pixel written (1 and 4 bits have no converter); "fail" = a variant this
    // decoder refuses (RLE, the OS/2 header, colour masks other than the
    // plain 5:5:5 and 8:8:8 layouts).
    const std::map<std::string, std::string> expected = {
        {"pal1.bmp", "blank"},        {"pal1bg.bmp", "blank"},      {"pal1wb.bmp", "blank"},
        {"pal4.bmp", "blank"},        {"pal4gs.bmp", "blank"},      {"pal4rle.bmp", "fail"},
        {"pal8-0.bmp", "pal8.png"},   {"pal8.bmp", "pal8.png"},     {"pal8gs.bmp", "pal8gs.png"},
        {"pal8nonsquare.bmp", ""},    {"pal8os2.bmp", "fail"},      {"pal8rle.bmp", "fail"},
        {"pal8topdown.bmp", "pal8.png"}, {"pal8v4.bmp", "pal8.png"}, {"pal8v5.bmp", "pal8.png"},
        {"pal8w124.bmp", "pal8w124.png"}, {"pal8w125.bmp", "pal8w125.png"}, {"pal8w126.bmp", "pal8w126.png"},
        {"rgb16-565.bmp", "fail"},    {"rgb16-565pal.bmp", "fail"}, {"rgb16.bmp", "rgb16.png"},
        {"rgb16bfdef.bmp", "rgb16.png"}, {"rgb24.bmp", "rgb24.png"}, {"rgb24pal.bmp", "rgb24.png"},
        {"rgb32.bmp", "rgb24.png"},   {"rgb32bf.bmp", "fail"},      {"rgb32bfdef.bmp", "rgb24.png"},
    };
    const fs::path suite = VELMORA_TESTDATA "/bmpsuite";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(suite / "g"))
        if (entry.path().extension() == ".bmp") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no BMP Suite images found";

    for (const fs::path& path : files) {
        const std::string name = path.filename().string();
        const auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << name << " is not in the table of expectations";
        const Bytes file = readFile(path);
        const Decoded got = decode(file);
        if (it->second == "fail") {
            EXPECT_EQ(got.ok, 0) << name;
            Bytes pixels(4096 * 4);
            EXPECT_EQ(BMPdecode(pixels.data(), 4096, file.data(), file.size()), 0) << name;
            continue;
        }
        ASSERT_EQ(got.ok, 1) << name;
        EXPECT_TRUE(got.gapsUntouched) << name << " wrote past a row";
        if (it->second == "blank") {
            EXPECT_EQ(got.info.width, 127) << name;
            EXPECT_EQ(got.info.height, 64) << name;
            EXPECT_TRUE(std::all_of(got.pixels.begin(), got.pixels.end(), [](uint8_t b) { return b == 0xCD; })) << name;
            continue;
        }
        // The suite's files keep 0 in every reserved palette and pixel byte,
        // so every drawn pixel has alpha 0 (the file's fourth byte).
        for (size_t i = 3; i < got.pixels.size(); i += 4) ASSERT_EQ(got.pixels[i], 0) << name << " alpha";
        if (it->second.empty()) continue;

        int width = 0, height = 0;
        const Bytes reference = readReference(suite / "reference" / it->second, width, height);
        ASSERT_FALSE(reference.empty()) << it->second;
        ASSERT_EQ(got.info.width, width) << name;
        ASSERT_EQ(got.info.height, height) << name;
        // The renderings widen 5-bit channels their own way; 16-bit files
        // are compared on the 5 bits they hold, and must widen by our rule.
        const bool fiveBit = got.info.bits == 16;
        int mismatches = 0;
        for (size_t i = 0; i < reference.size() && mismatches < 5; ++i) {
            if (i % 4 == 3) continue;
            const uint8_t ours = got.pixels[i], theirs = reference[i];
            const bool same = fiveBit ? (ours >> 3) == (theirs >> 3) && ours == PIXexpand5(ours >> 3u) : ours == theirs;
            if (!same) {
                ++mismatches;
                ADD_FAILURE() << name << " pixel " << i / 4 << " byte " << i % 4 << ": " << int(ours) << " vs "
                              << int(theirs);
            }
        }
    }
}

TEST(PictureBmp, RowOrderPaddingAndAlpha) {
    // 3 pixels wide, 24 bits: rows of 12 bytes, bottom row first.
    const Bytes rgb24 = makeBmp(3, 2, 24, {},
                                {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE,                 // bottom row
                                 11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE});      // top row
    // 8 bits, 2 pixels: palette fourth bytes become alpha; rows of 4 bytes.
    const Bytes pal8 = makeBmp(2, 2, 8, {0x11223344, 0x80FFEEDD}, {1, 0, 0xEE, 0xEE, 0, 1, 0xEE, 0xEE});
    // The same picture stored top-down.
    const Bytes pal8TopDown = makeBmp(2, -2, 8, {0x11223344, 0x80FFEEDD}, {0, 1, 0xEE, 0xEE, 1, 0, 0xEE, 0xEE});
    // 16 bits 5:5:5, alpha 0; 0x7FFF white, 0x0001 blue 1 -> 15, 0 stays 0.
    const Bytes rgb16 = makeBmp(3, 1, 16, {}, {0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00, 0xEE, 0xEE});
    // 32 bits keep the file's fourth byte.
    const Bytes rgb32 = makeBmp(1, 2, 32, {}, {1, 2, 3, 4, 5, 6, 7, 8});
    // Plain 8:8:8 colour masks are the same picture as no masks.
    Bytes masks32 = makeBmp(1, 2, 32, {0xFF0000, 0xFF00, 0xFF}, {1, 2, 3, 4, 5, 6, 7, 8}, 3);
    storeU32(&masks32[46], 0);

    struct Case { const char* name; const Bytes& file; int width, height; std::vector<uint32_t> topFirst; };
    const Case cases[] = {
        {"24 bits, 3 wide", rgb24, 3, 2, {0x000D0C0B, 0x00100F0E, 0x00131211, 0x00030201, 0x00060504, 0x00090807}},
        {"8 bits", pal8, 2, 2, {0x11223344, 0x80FFEEDD, 0x80FFEEDD, 0x11223344}},
        {"8 bits top-down", pal8TopDown, 2, 2, {0x11223344, 0x80FFEEDD, 0x80FFEEDD, 0x11223344}},
        {"16 bits", rgb16, 3, 1, {0x00FFFFFF, 0x0000000F, 0}},
        {"32 bits", rgb32, 1, 2, {0x08070605, 0x04030201}},
        {"32 bits plain masks", masks32, 1, 2, {0x08070605, 0x04030201}},
    };
    for (const Case& c : cases) {
        const Decoded got = decode(c.file);
        ASSERT_EQ(got.ok, 1) << c.name;
        EXPECT_EQ(got.info.width, c.width) << c.name;
        EXPECT_EQ(got.info.height, c.height) << c.name;
        EXPECT_TRUE(got.gapsUntouched) << c.name;
        for (int i = 0; i < c.width * c.height; ++i)
            EXPECT_EQ(pixelAt(got.pixels, c.width, i % c.width, i / c.width), c.topFirst[static_cast<size_t>(i)])
                << c.name << " pixel " << i;
    }
}

TEST(PictureBmp, OneAndFourBitPicturesHaveTheirSizeWithinTheChecks) {
    // Rows of 1 and 4-bit pictures are padded to 4 bytes like the others:
    // 33 pixels take 8 bytes at 1 bit and 20 at 4 bits. No pixel is written.
    struct Case {
        const char* name;
        uint16_t bits;
        int32_t width, height;
        size_t rowBytes;  // held by the file for each row
        bool loads;
    };
    const Case cases[] = {
        {"1 bit", 1, 33, 3, 8, true},
        {"4 bits", 4, 33, 3, 20, true},
        {"1 bit, top-down", 1, 8, -2, 4, true},
        {"1 bit, rows cut short", 1, 33, 3, 7, false},
        {"4 bits, rows cut short", 4, 33, 3, 19, false},
        {"1 bit, wider than the limit", 1, 16385, 1, 2052, false},
        {"4 bits, more bytes than the limit", 4, 8192, 2049, 4096, false},
    };
    for (const Case& c : cases) {
        const int32_t rows = c.height < 0 ? -c.height : c.height;
        const Bytes file = makeBmp(c.width, c.height, c.bits, {0x00FFFFFF, 0}, Bytes(c.rowBytes * static_cast<size_t>(rows), 0x5A));
        const Decoded got = decode(file);
        ASSERT_EQ(got.ok, c.loads ? 1 : 0) << c.name;
        if (!c.loads) continue;
        EXPECT_EQ(got.info.width, c.width) << c.name;
        EXPECT_EQ(got.info.height, rows) << c.name;
        EXPECT_TRUE(std::all_of(got.pixels.begin(), got.pixels.end(), [](uint8_t b) { return b == 0xCD; })) << c.name;
    }
}

TEST(PictureBmp, HeadersBeyondThePictureLimitsFail) {
    // The rows the header claims are all in the file (1 bit keeps it small),
    // so only the limits refuse these.
    struct Case { int32_t width, height; bool loads; };
    const Case cases[] = {{16385, 1, false}, {1, 16385, false}, {4097, 4096, false}, {16384, 1, true}, {4096, 4096, true}};
    for (const Case& c : cases) {
        const size_t row = (static_cast<size_t>(c.width) + 31) / 32 * 4;
        const Bytes file = makeBmp(c.width, c.height, 1, {0, 0}, Bytes(row * static_cast<size_t>(c.height), 0));
        EXPECT_EQ(BMPinfo(file.data(), file.size(), nullptr), c.loads ? 1 : 0) << c.width << "x" << c.height;
    }
}

TEST(PictureBmp, PaletteEntriesPastTheFileReadAsZero) {
    // The palette would start at 54, but the file ends with the one row there:
    // index 3 names an entry past the end of the file.
    Bytes file = makeBmp(1, 1, 8, {}, {3, 0, 0, 0});
    const Decoded got = decode(file);
    ASSERT_EQ(got.ok, 1);
    EXPECT_EQ(pixelAt(got.pixels, 1, 0, 0), 0u);
}

TEST(PictureBmp, DamagedOrUnsupportedHeadersFail) {
    const Bytes good = makeBmp(2, 2, 24, {}, Bytes(16, 0x40));
    ASSERT_EQ(decode(good).ok, 1);
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_EQ(BMPinfo(good.data(), length, nullptr), 0) << "cut at " << length;

    struct Field { size_t offset; uint32_t value; int width; };  // width 4: u32, 2: u16
    struct Case { const char* name; Field field; };
    const Case cases[] = {
        {"no BM signature", {0, 0x4D42 ^ 0x2020, 2}},
        {"pixel offset past the end", {10, 0x7FFFFFF0, 4}},
        {"rows run past the end", {10, 56, 4}},
        {"OS/2 header", {14, 12, 4}},
        {"unknown header size", {14, 64, 4}},
        {"header longer than the file", {14, 124, 4}},
        {"width 0", {18, 0, 4}},
        {"negative width", {18, 0xFFFFFFFE, 4}},
        {"huge width", {18, 0x7FFFFFFF, 4}},
        {"height 0", {22, 0, 4}},
        {"lowest height", {22, 0x80000000u, 4}},
        {"huge height", {22, 0x40000000, 4}},
        {"15 bits", {28, 15, 2}},
        {"0 bits", {28, 0, 2}},
        {"RLE 8", {30, 1, 4}},
        {"RLE 4", {30, 2, 4}},
        {"masks on 24 bits", {30, 3, 4}},
        {"unknown compression", {30, 4, 4}},
    };
    Bytes pixels(64);
    for (const Case& c : cases) {
        Bytes file = good;
        if (c.field.width == 4) storeU32(&file[c.field.offset], c.field.value);
        else storeU16(&file[c.field.offset], static_cast<uint16_t>(c.field.value));
        EXPECT_EQ(BMPinfo(file.data(), file.size(), nullptr), 0) << c.name;
        EXPECT_EQ(BMPdecode(pixels.data(), 8, file.data(), file.size()), 0) << c.name;
    }

    // 5:6:5 masks on 16 bits would need another converter.
    Bytes masks565 = makeBmp(1, 1, 16, {0xF800, 0x07E0, 0x001F}, {0, 0, 0, 0}, 3);
    EXPECT_EQ(BMPinfo(masks565.data(), masks565.size(), nullptr), 0);
    // Rows narrower than the picture, or no buffer.
    EXPECT_EQ(BMPdecode(pixels.data(), 7, good.data(), good.size()), 0);
    EXPECT_EQ(BMPdecode(pixels.data(), 0, good.data(), good.size()), 0);
    EXPECT_EQ(BMPdecode(nullptr, 8, good.data(), good.size()), 0);
    EXPECT_EQ(BMPinfo(nullptr, 100, nullptr), 0);
}
