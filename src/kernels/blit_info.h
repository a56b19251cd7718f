// BlitInfo: the one record every blend and effect kernel takes. Its caller
// resolves surfaces into plain pixel planes and copies the draw settings, the
// weights, the effect parameters, the add colour and the key into it, so a
// kernel reads plain buffers and knows nothing of the engine's tables. Also
// the clipping that the unscaled kernels open with.
#pragma once

#include <array>
#include <cstdint>

constexpr uint32_t BlitNoKey = 0x00FFFFFF;  // colourKey value that disables the key
constexpr int BlitParamCount = 18;          // effect parameters 1..18 (parameter 0 apart)

// A rectangle of pixels; right and bottom exclusive.
struct BlitRect {
    int32_t left, top, right, bottom;
};

// 32-bit pixels of four bytes B, G, R, A (A the top byte, 255 opaque). Pixel
// (x, y) lies at pixels + y * pitchBytes + x * 4; rows run top to bottom.
// Two planes may share one buffer (a blit within one surface).
struct BlitPlane {
    uint8_t* pixels;     // row 0; null when there is no plane
    int32_t pitchBytes;  // from one row to the next
    int32_t width, height;
};

// The draw-record fields that steer a blend, as the record holds them; each
// kernel clamps and normalises them itself.
struct BlitDraw {
    int32_t alpha;          // 0..255 after clamping
    int32_t toneLevel;      // 0..255 after clamping; 255 = no tone
    int32_t alphaMode;      // 0 plain, 1 blend, 2 add, 3 subtract; others draw as 0 with alpha 255
    bool ignorePixelAlpha;  // drawFlags bit 1: the source's own alpha bytes are not used
};

struct BlitInfo {
    BlitPlane dst;    // written in place
    BlitPlane src;    // read
    BlitPlane third;  // a third surface for the kernels that read one (mask kernels); else empty
    // The call's rectangles as the caller gave them. What each kernel reads of
    // them (the unscaled kernels take only dstRect's left and top) its header says.
    BlitRect dstRect;
    BlitRect srcRect;
    BlitRect dstClip;  // used only when hasDstClip
    BlitRect srcClip;  // used only when hasSrcClip
    bool hasDstClip;
    bool hasSrcClip;
    std::array<uint32_t, 4> dstWeights;  // B, G, R, A; zeros when the caller gave none
    std::array<uint32_t, 4> srcWeights;
    int32_t param0;                              // effect parameter 0
    std::array<int32_t, BlitParamCount> params;  // effect parameters 1..18, params[0] is parameter 1
    std::array<uint32_t, 4> addColour;           // B, G, R, A; the low 16 bits of each, signed
    uint32_t colourKey;                          // compared with whole source pixels; BlitNoKey: none
    BlitDraw draw;
    // Room for what later effect kernels need that none of the above holds; null until then.
    const void* reserved[2];
};

// The clipping of the unscaled kernels: src = srcRect, dst = srcRect's size at
// dstRect's left and top; src cut to srcClip (when given) moving dst, then dst
// cut to dstClip (when given) moving src, then, for each plane that has pixels,
// its rectangle cut to that plane's bounds moving the other. False when nothing
// is left. The results are exact whenever both planes have pixels (they then
// lie inside them); otherwise only the answer counts.
bool BLTclipUnscaled(const BlitInfo& info, BlitRect& src, BlitRect& dst);
