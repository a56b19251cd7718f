// Compositing arithmetic of the picture loads: the coverage of the result is
// 255 - (255 - a_d)(255 - a_s) / 255 and the colours are weighted by what each
// side contributes to it, all in integer steps.
#include "display/picture_composite.h"

#include <algorithm>
#include <cstdint>

#include "host/bytes.h"

namespace {

// Paints pictures over buffers pixel by pixel with integer alpha. The paint functions check their
// buffers, cut the picture down to the region inside all of them, then read, blend and write back
// each pixel there. Two coverages are first turned into a resulting coverage and a weight for each
// side, and the colour bytes are then mixed by those weights. The single paint takes coverage from
// byte 3 of the pixels, the paired one from byte 0 of separate masks.
struct Weights {
    uint32_t out, wd, ws;
};

// Takes coverages of 0 to 255. For 128 over 128, out is 255 - 127 * 127 / 255 = 192, wd is 127 *
// 128 / 192 = 84 and ws is 128 * 255 / 192 = 170. The division inside out rounds the result up, so
// wd + ws never passes 255 and a blended byte cannot overflow.
Weights weigh(uint32_t ad, uint32_t as) {
    Weights w{255 - (255 - ad) * (255 - as) / 255, 0, 0};
    // out is 0 only when both coverages are 0; the test keeps the divisions from dividing by zero.
    if (w.out != 0) {
        w.wd = (255 - as) * ad / w.out;
        w.ws = as * 255 / w.out;
    }
    return w;
}

// The colour bytes 0 to 2 of d blended with those of s; byte 3 kept.
uint32_t blendColours(uint32_t d, uint32_t s, const Weights& w) {
    uint32_t result = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = (d >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
        uint32_t c;
        // The short cases equal the full sum with a zero weight left out. An opaque source has wd
        // 0 and ws 255, so its colour is copied exactly.
        if (w.wd == 0) c = sc * w.ws / 255;
        else if (w.ws != 0) c = (dc * w.wd + sc * w.ws) / 255;
        else c = dc * w.wd / 255;
        result |= (c & 0xFF) << shift;
    }
    return result;
}

// The overlap of a picture placed at (x, y) with every buffer, in picture
// coordinates; empty when right <= left or bottom <= top.
struct Span {
    int64_t left, top, right, bottom;
};

// Works in 64 bits so that negating or subtracting an extreme x or y cannot overflow. A picture 10
// wide at x = -3 keeps columns 3 to 9; at x = 95 on a surface 100 wide it keeps 0 to 4.
Span overlap(int x, int y, const PicPixels& picture, const PicPixels* const* surfaces, int surfaceCount,
             const PicPixels* const* pictures, int pictureCount) {
    Span s{0, 0, picture.width, picture.height};
    for (int i = 0; i < pictureCount; ++i) {
        s.right = std::min<int64_t>(s.right, pictures[i]->width);
        s.bottom = std::min<int64_t>(s.bottom, pictures[i]->height);
    }
    for (int i = 0; i < surfaceCount; ++i) {
        s.left = std::max<int64_t>(s.left, -static_cast<int64_t>(x));
        s.top = std::max<int64_t>(s.top, -static_cast<int64_t>(y));
        s.right = std::min<int64_t>(s.right, static_cast<int64_t>(surfaces[i]->width) - x);
        s.bottom = std::min<int64_t>(s.bottom, static_cast<int64_t>(surfaces[i]->height) - y);
    }
    return s;
}

uint8_t* at(const PicPixels& p, int64_t px, int64_t py) {
    return p.pixels + py * p.pitch + px * 4;
}

// A pitch shorter than a row, or negative, is refused, so rows cannot overlap.
bool usable(const PicPixels& p) {
    return p.pixels && p.width > 0 && p.height > 0 && p.pitch >= static_cast<int64_t>(p.width) * 4;
}

}  // namespace

uint32_t PICblendOver(uint32_t d, uint32_t s) {
    const uint32_t ad = d >> 24;
    const Weights w = weigh(ad, s >> 24);
    // The new coverage goes into d first because blendColours keeps byte 3 of what it is given.
    if (w.out != ad) d = (d & 0x00FFFFFFu) | w.out << 24;
    return w.out != 0 ? blendColours(d, s, w) : d;
}

void PICblendPair(uint32_t& colour, uint32_t& mask, uint32_t picColour, uint32_t picMask) {
    const uint32_t m = mask & 0xFF;
    const Weights w = weigh(m, picMask & 0xFF);
    // The coverage is repeated in bytes 0 to 2: 192 gives C0C0C0. When it does not change, the
    // mask stays as it was, even if bytes 1 and 2 differ from byte 0.
    if (w.out != m) mask = (mask & 0xFF000000u) | w.out << 16 | w.out << 8 | w.out;
    if (w.out != 0) colour = blendColours(colour, picColour, w);
}

int PICcompositeAdd(const PicPixels& surface, const PicPixels& picture, int x, int y) {
    if (!usable(surface) || !usable(picture)) return 0;
    const PicPixels* surfaces[] = {&surface};
    const Span s = overlap(x, y, picture, surfaces, 1, nullptr, 0);
    if (s.right <= s.left || s.bottom <= s.top) return 1;  // nothing covered
    for (int64_t py = s.top; py < s.bottom; ++py)
        for (int64_t px = s.left; px < s.right; ++px) {
            // Adding x and y turns picture coordinates into surface ones; the overlap keeps both
            // sums from going negative.
            uint8_t* d = at(surface, px + x, py + y);
            storeU32(d, PICblendOver(loadU32(d), loadU32(at(picture, px, py))));
        }
    return 1;
}

int PICcompositeAddPair(const PicPixels& colourSurf, const PicPixels& maskSurf, const PicPixels& colourPic,
                        const PicPixels& maskPic, int x, int y) {
    if (!usable(colourSurf) || !usable(maskSurf) || !usable(colourPic) || !usable(maskPic)) return 0;
    const PicPixels* surfaces[] = {&colourSurf, &maskSurf};
    // Only the mask picture is listed, since colourPic already sets the starting rectangle.
    const PicPixels* pictures[] = {&maskPic};
    const Span s = overlap(x, y, colourPic, surfaces, 2, pictures, 1);
    if (s.right <= s.left || s.bottom <= s.top) return 1;  // nothing covered
    for (int64_t py = s.top; py < s.bottom; ++py)
        for (int64_t px = s.left; px < s.right; ++px) {
            uint8_t* c = at(colourSurf, px + x, py + y);
            uint8_t* m = at(maskSurf, px + x, py + y);
            uint32_t colour = loadU32(c), mask = loadU32(m);
            PICblendPair(colour, mask, loadU32(at(colourPic, px, py)), loadU32(at(maskPic, px, py)));
            storeU32(c, colour);
            storeU32(m, mask);
        }
    return 1;
}
