// The cursor file reader: icon and cursor directories with their bitmap or
// PNG images, and RIFF animations made of them.
#include "platform/window/cursor_files.h"

#include <algorithm>
#include <cstring>

#include "display/picture_png.h"
#include "host/bytes.h"

namespace {

// The eight bytes that open every PNG stream; CURFreadIcon compares them to choose between
// decodePng and decodeBitmap, since the directory entry does not say which form an image has.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Compares exactly four bytes, so shorter names carry their padding, as in "seq " with its space.
// Data that ends before the fourth byte counts as no match, which lets callers test a tag before
// they check the length.
bool tagIs(std::span<const uint8_t> data, size_t at, const char* tag) {
    return at + 4 <= data.size() && std::memcmp(data.data() + at, tag, 4) == 0;
}

// Each caller has already shown that the four bytes lie inside the data, by a tag match further on
// or by a size check, so the 0 start value is not a signal to test for.
uint32_t u32(std::span<const uint8_t> data, size_t at) {
    uint32_t v = 0;
    readU32At(data, at, v);
    return v;
}

// The size limits are checked on the header alone, before memory is taken, so the row buffer stays
// within 256 * 256 * 4 = 262144 bytes. The frame is written only after the pixels have decoded.
bool decodePng(std::span<const uint8_t> image, HostCursorFrame& frame) {
    int bits = 0, w = 0, h = 0;
    if (!PNGinfo(image.data(), image.size(), &bits, &w, &h) || w < 1 || h < 1 || w > 256 || h > 256) return false;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (!PNGdecode(rows.data(), 4, w * 4, image.data(), image.size())) return false;
    frame.width = w;
    frame.height = h;
    frame.argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < frame.argb.size(); ++i) frame.argb[i] = loadU32(&rows[i * 4]);  // B, G, R, A bytes
    return true;
}

// A device-independent bitmap of twice the cursor's height: the colour rows,
// then the 1-bit transparency mask, both bottom row first.
bool decodeBitmap(std::span<const uint8_t> image, HostCursorFrame& frame) {
    if (image.size() < 40) return false;
    const uint32_t headerSize = loadU32(image.data());
    const int32_t width = loadI32(image.data() + 4);
    const int32_t doubleHeight = loadI32(image.data() + 8);
    const uint16_t bitCount = loadU16(image.data() + 14);
    const uint32_t compression = loadU32(image.data() + 16);
    const uint32_t colorsUsed = loadU32(image.data() + 32);
    if (headerSize < 40 || headerSize > image.size() || compression != 0) return false;
    // The stored height covers colour rows and mask together: 64 means a 32-row cursor. Negative
    // heights, which mark top-down bitmaps, are refused, and the upper limits keep the size sums
    // below small.
    if (width < 1 || width > 256 || doubleHeight < 2 || doubleHeight > 512) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
    const int32_t height = doubleHeight / 2;
    size_t paletteCount = 0;
    // A count of 0, or one not below the full 2^bitCount, means a full palette: 16 entries at 4
    // bits, 256 at 8. The colour rows start right after the palette, so a wrong count would shift
    // the whole image.
    if (bitCount <= 8) paletteCount = colorsUsed != 0 && colorsUsed < (1u << bitCount) ? colorsUsed : (1u << bitCount);
    const size_t paletteAt = headerSize;
    const size_t colourAt = paletteAt + paletteCount * 4;
    // Rows are padded to whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 = 2 words, 8
    // bytes.
    const size_t colourStride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t maskAt = colourAt + colourStride * static_cast<size_t>(height);
    const size_t end = maskAt + maskStride * static_cast<size_t>(height);
    const bool hasMask = end <= image.size();
    // The colour rows must be complete in every case. Only a 32-bit image may lack its mask,
    // because its pixels can carry their own alpha.
    if (maskAt > image.size() || (!hasMask && bitCount != 32)) return false;
    frame.width = width;
    frame.height = height;
    frame.argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    bool anyAlpha = false;
    for (int32_t y = 0; y < height; ++y) {
        // Turns the bottom-up rows over: with height 32, output row 0 reads stored row 31. The
        // mask rows are turned the same way and must stay in step.
        const uint8_t* row = image.data() + colourAt + colourStride * static_cast<size_t>(height - 1 - y);
        const uint8_t* mask = hasMask ? image.data() + maskAt + maskStride * static_cast<size_t>(height - 1 - y) : nullptr;
        for (int32_t x = 0; x < width; ++x) {
            const auto ux = static_cast<size_t>(x);
            uint32_t bgr = 0, alpha = 0;
            if (bitCount == 32) {
                const uint32_t px = loadU32(row + ux * 4);
                bgr = px & 0xFFFFFFu;
                alpha = px >> 24;
                anyAlpha |= alpha != 0;
            } else if (bitCount == 24) {
                bgr = static_cast<uint32_t>(row[ux * 3]) | row[ux * 3 + 1] << 8 | row[ux * 3 + 2] << 16;
            } else {
                const size_t bitPos = ux * bitCount;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and
                // takes the high half of the byte, x = 1 shifts by 0 and takes the low half.
                const uint32_t index = (row[bitPos / 8] >> (8 - bitCount - bitPos % 8)) & ((1u << bitCount) - 1);
                // An index beyond a shortened palette stays black, so the read never runs into the
                // colour rows. The fourth byte of a palette entry is not alpha and is masked off.
                if (index < paletteCount) bgr = loadU32(image.data() + paletteAt + index * 4) & 0xFFFFFFu;
            }
            const bool transparent = mask && ((mask[ux / 8] >> (7 - ux % 8)) & 1);
            if (bitCount != 32) {
                // A masked pixel with colour inverts the screen there; black is
                // the nearest a colour cursor can show.
                alpha = transparent && bgr == 0 ? 0 : 255;
                if (transparent && bgr != 0) bgr = 0;
            }
            frame.argb[static_cast<size_t>(y) * static_cast<size_t>(width) + ux] = alpha << 24 | bgr;
        }
    }
    // Alpha of 0 in every pixel would make the whole cursor invisible, so it is taken as unused.
    // As soon as one pixel has alpha, the stored values stand and the mask is ignored.
    if (bitCount == 32 && !anyAlpha) {
        // An image without alpha relies on its mask.
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* mask = hasMask ? image.data() + maskAt + maskStride * static_cast<size_t>(height - 1 - y) : nullptr;
            for (int32_t x = 0; x < width; ++x) {
                const auto ux = static_cast<size_t>(x);
                const bool transparent = mask && ((mask[ux / 8] >> (7 - ux % 8)) & 1);
                uint32_t& px = frame.argb[static_cast<size_t>(y) * static_cast<size_t>(width) + ux];
                // Without a mask nothing counts as transparent, and the whole image becomes
                // opaque.
                if (!transparent) px |= 0xFF000000u;
            }
        }
    }
    return true;
}

}  // namespace

// Takes the first directory entry that decodes, not the largest or deepest. An entry that is out
// of bounds or unreadable is skipped, and the caller's frame is left alone until one succeeds.
int32_t CURFreadIcon(std::span<const uint8_t> data, HostCursorFrame& frame) {
    if (data.size() < 6 || loadU16(data.data()) != 0) return 0;
    const uint16_t type = loadU16(data.data() + 2);
    const uint16_t count = loadU16(data.data() + 4);
    if ((type != 1 && type != 2) || count == 0 || 6 + static_cast<size_t>(count) * 16 > data.size()) return 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = data.data() + 6 + i * 16;
        const uint32_t size = loadU32(entry + 8);
        const uint32_t offset = loadU32(entry + 12);
        // The offset is tested first so that the subtraction cannot wrap. At least 8 bytes are
        // needed for the signature comparison below.
        if (offset > data.size() || size > data.size() - offset || size < 8) continue;
        const std::span<const uint8_t> image = data.subspan(offset, size);
        HostCursorFrame decoded;
        const bool ok = std::memcmp(image.data(), kPngSignature, 8) == 0 ? decodePng(image, decoded)
                                                                          : decodeBitmap(image, decoded);
        if (!ok) continue;
        // Only type 2, a cursor, keeps its hot spot in these two fields; in an icon entry they
        // hold other data, so it gets 0, 0. A hot spot outside the image also falls back to 0: 32
        // in a 32-pixel width becomes 0.
        decoded.hotX = type == 2 ? loadU16(entry + 4) : 0;
        decoded.hotY = type == 2 ? loadU16(entry + 6) : 0;
        if (decoded.hotX >= decoded.width) decoded.hotX = 0;
        if (decoded.hotY >= decoded.height) decoded.hotY = 0;
        frame = std::move(decoded);
        return 1;
    }
    return 0;
}

// A plain icon or cursor gives one frame. An animation is handled in two stages: the chunk walk
// gathers images, rates and sequence in whatever order they come, then the step loop builds one
// frame per step.
int32_t CURFread(std::span<const uint8_t> data, std::vector<HostCursorFrame>& frames) {
    frames.clear();
    if (!tagIs(data, 0, "RIFF")) {
        HostCursorFrame frame;
        if (!CURFreadIcon(data, frame)) return 0;
        frames.push_back(std::move(frame));
        return 1;
    }
    if (!tagIs(data, 8, "ACON")) return 0;
    // The RIFF size counts from byte 8, after the tag and the size itself. The smaller of the two
    // ends is used, so a file cut short is still walked as far as it goes.
    const size_t riffEnd = std::min<size_t>(data.size(), 8 + static_cast<size_t>(u32(data, 4)));
    bool haveHeader = false;
    uint32_t frameCount = 0, stepCount = 0, defaultRate = 0, attributes = 0;
    std::vector<HostCursorFrame> images;
    // Views into data, not copies; they stay empty when the chunk is absent, and the length checks
    // after the walk then choose the defaults.
    std::span<const uint8_t> rates, sequence;
    // Walks the chunks of [at, end); a chunk that runs past its parent ends the walk.
    for (size_t at = 12; at + 8 <= riffEnd;) {
        const uint32_t size = u32(data, at + 4);
        const size_t body = at + 8;
        if (size > riffEnd - body) return 0;
        if (tagIs(data, at, "anih") && size >= 36) {
            frameCount = u32(data, body + 4);
            stepCount = u32(data, body + 8);
            defaultRate = u32(data, body + 28);
            attributes = u32(data, body + 32);
            haveHeader = true;
        } else if (tagIs(data, at, "rate")) {
            rates = data.subspan(body, size);
        } else if (tagIs(data, at, "seq ")) {
            sequence = data.subspan(body, size);
        } else if (tagIs(data, at, "LIST") && size >= 4 && tagIs(data, body, "fram")) {
            const size_t listEnd = body + size;
            for (size_t inner = body + 4; inner + 8 <= listEnd;) {
                const uint32_t innerSize = u32(data, inner + 4);
                if (innerSize > listEnd - (inner + 8)) return 0;
                if (tagIs(data, inner, "icon")) {
                    if (images.size() >= static_cast<size_t>(CursorFileMaxSteps)) return 0;
                    HostCursorFrame frame;
                    // One unreadable image refuses the whole animation, because dropping it would
                    // shift the indices that the sequence refers to.
                    if (!CURFreadIcon(data.subspan(inner + 8, innerSize), frame)) return 0;
                    images.push_back(std::move(frame));
                }
                // Chunks start on even offsets, so an odd size is followed by a pad byte: size 5
                // advances 8 + 5 + 1 = 14.
                inner += 8 + static_cast<size_t>(innerSize) + (innerSize & 1);
            }
        }
        at = body + static_cast<size_t>(size) + (size & 1);
    }
    // Frames stored as raw bitmaps (no icon flag) are not read.
    if (!haveHeader || !(attributes & 1) || images.empty()) return 0;
    // The header may announce fewer frames than were stored, but never more; later index checks
    // rely on this limit.
    if (frameCount == 0 || frameCount > images.size()) frameCount = static_cast<uint32_t>(images.size());
    if (stepCount == 0) stepCount = frameCount;
    const bool sequenced = (attributes & 2) && sequence.size() >= static_cast<size_t>(stepCount) * 4;
    // Without a usable sequence the step number is itself the image index, so there can be no more
    // steps than frames.
    if (!sequenced && stepCount > frameCount) stepCount = frameCount;
    if (stepCount > static_cast<uint32_t>(CursorFileMaxSteps)) return 0;
    const bool rated = rates.size() >= static_cast<size_t>(stepCount) * 4;
    size_t pixels = 0;
    for (uint32_t step = 0; step < stepCount; ++step) {
        const uint32_t index = sequenced ? loadU32(sequence.data() + step * 4) : step;
        if (index >= frameCount) return 0;
        HostCursorFrame frame = images[index];
        // Counts each step's copy, not each stored image, because a sequence can repeat a large
        // image many times.
        pixels += frame.argb.size();
        if (pixels > CursorFileMaxPixels) return 0;
        const uint32_t jiffies = rated ? loadU32(rates.data() + step * 4) : defaultRate;
        // A jiffy is 1/60 second: 6 give 100 ms, and 10 give 166 because the division cuts. The
        // cap equals the result for 60000 and keeps the multiplication within 32 bits.
        frame.ms = jiffies > 60000 ? 1000000u : jiffies * 1000u / 60u;
        frames.push_back(std::move(frame));
    }
    return 1;
}
