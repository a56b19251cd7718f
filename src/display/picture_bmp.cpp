// BMP decoding for the picture loader. The header fields sit at fixed offsets
// (pixel offset 10, width 18, height 22, bit count 28, palette after the info
// header); rows are padded to 4 bytes and stored bottom-up unless the height
// is negative. Damaged, compressed or unusual files fail instead of drawing.
#include "display/picture_bmp.h"

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "display/picture_limits.h"
#include "display/pixel_convert.h"
#include "host/bytes.h"

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t CompressionNone = 0;
constexpr uint32_t CompressionBitfields = 3;

bool knownInfoHeader(uint32_t size) {
    // The Windows info header and its later, longer versions; each begins
    // with the same 40 bytes. The short OS/2 header puts its fields elsewhere.
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

uint64_t paddedRowBytes(int32_t width, int32_t bits) {
    const uint64_t w = static_cast<uint64_t>(width);
    switch (bits) {
        case 1: return ((w + 31) / 32) * 4;
        case 4: return ((w + 7) / 8) * 4;
        case 8: return (w + 3) & ~uint64_t{3};
        case 16: return (2 * w + 3) & ~uint64_t{3};
        case 24: return (3 * w + 3) & ~uint64_t{3};
        default: return 4 * w;
    }
}

// Bitfield masks are accepted only when they spell the plain layout of the
// bit count, so the plain converters give the right colours.
bool plainMasks(std::span<const uint8_t> file, int32_t bits) {
    uint32_t r = 0, g = 0, b = 0;
    const size_t at = FileHeaderSize + 40;
    if (!readU32At(file, at, r) || !readU32At(file, at + 4, g) || !readU32At(file, at + 8, b)) return false;
    if (bits == 16) return r == 0x7C00 && g == 0x03E0 && b == 0x001F;
    if (bits == 32) return r == 0xFF0000 && g == 0xFF00 && b == 0xFF;
    return false;
}

}  // namespace

int BMPinfo(const uint8_t* data, size_t size, BmpInfo* info) {
    if (!data) return 0;
    const std::span<const uint8_t> file(data, size);
    uint32_t dataOffset = 0, headerSize = 0, rawWidth = 0, rawHeight = 0, compression = 0;
    uint16_t bits = 0;
    if (size < 2 || data[0] != 'B' || data[1] != 'M') return 0;
    if (!readU32At(file, 10, dataOffset) || !readU32At(file, 14, headerSize)) return 0;
    if (!knownInfoHeader(headerSize) || size - FileHeaderSize < headerSize) return 0;
    if (!readU32At(file, 18, rawWidth) || !readU32At(file, 22, rawHeight) || !readU16At(file, 28, bits) ||
        !readU32At(file, 30, compression))
        return 0;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
    if (compression != CompressionNone &&
        !(compression == CompressionBitfields && plainMasks(file, bits)))
        return 0;

    const int32_t width = static_cast<int32_t>(rawWidth);
    const int32_t signedHeight = static_cast<int32_t>(rawHeight);
    if (width <= 0 || signedHeight == 0 || signedHeight == std::numeric_limits<int32_t>::min()) return 0;
    const int32_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    if (!PICwithinLimits(width, height)) return 0;
    const uint64_t rows = paddedRowBytes(width, bits) * static_cast<uint64_t>(height);
    if (dataOffset > size || size - dataOffset < rows) return 0;

    if (info) *info = {width, height, static_cast<int32_t>(bits), dataOffset, signedHeight < 0};
    return 1;
}

int BMPdecode(uint8_t* pixels, int pitch, const uint8_t* data, size_t size) {
    BmpInfo info{};
    if (!pixels || !BMPinfo(data, size, &info)) return 0;
    if (pitch <= 0 || static_cast<int64_t>(pitch) < static_cast<int64_t>(info.width) * 4) return 0;

    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(paddedRowBytes(info.width, info.bits));
    const uint8_t* first = data + info.dataOffset;
    ptrdiff_t step = rowBytes;
    if (!info.topDown) {  // the file's last row is the picture's top row
        first += static_cast<ptrdiff_t>(info.height - 1) * rowBytes;
        step = -rowBytes;
    }
    switch (info.bits) {
        case 1:
        case 4: break;  // no converter: the picture keeps the pixels it was given
        case 8: {
            // 256 entries of B, G, R, reserved right after the info header;
            // entries the file does not hold read as 0.
            std::array<uint32_t, 256> palette{};
            const std::span<const uint8_t> file(data, size);
            const size_t at = FileHeaderSize + loadU32(data + 14);
            for (size_t i = 0; i < palette.size(); ++i) readU32At(file, at + 4 * i, palette[i]);
            PIXconv8to32(first, info.width, info.height, pixels, step, pitch, palette.data());
            break;
        }
        case 16: PIXconv555to32(first, info.width, info.height, pixels, step, pitch); break;
        case 24: PIXconv24to32(first, info.width, info.height, pixels, step, pitch); break;
        default: PIXconv32to32(first, info.width, info.height, pixels, step, pitch); break;
    }
    return 1;
}
