// BLTblend: the unscaled kernel behind the plain sprite slots, the plain blits
// and every effect mode without a kernel of its own; and the clipping that
// the unscaled kernels share.
#include "kernels/blend.h"
#include "kernels/blend_setup.h"

using namespace blend;

namespace {

// The unscaled clipping in 64 bits, so no edge can overflow.
bool clipUnscaled(const BlitInfo& info, Rect64& s, Rect64& d) {
    s = widen(info.srcRect);
    d = Rect64{info.dstRect.left, info.dstRect.top, int64_t{info.dstRect.left} + (s.right - s.left),
               int64_t{info.dstRect.top} + (s.bottom - s.top)};
    if (info.hasSrcClip && !clipMoving(s, widen(info.srcClip), d)) return false;
    if (info.hasDstClip && !clipMoving(d, widen(info.dstClip), s)) return false;
    if (isEmpty(s) || isEmpty(d)) return false;
    // Each plane's own bounds clip as well, whatever clips the caller gave.
    if (info.src.pixels && !clipMoving(s, boundsOf(info.src), d)) return false;
    if (info.dst.pixels && !clipMoving(d, boundsOf(info.dst), s)) return false;
    return true;
}

BlitRect narrow(const Rect64& r) {
    return BlitRect{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
                    static_cast<int32_t>(r.bottom)};
}

}  // namespace

bool BLTclipUnscaled(const BlitInfo& info, BlitRect& src, BlitRect& dst) {
    Rect64 s{}, d{};
    if (!clipUnscaled(info, s, d)) return false;
    src = narrow(s);
    dst = narrow(d);
    return true;
}

int BLTblend(const BlitInfo& info) {
    if (!info.src.pixels || !info.dst.pixels) return 0;
    Rect64 s{}, d{};
    if (!clipUnscaled(info, s, d)) return 1;
    const DrawSetup setup = setupFrom(info);
    const Block block{pixelAt(info.dst, d.left, d.top), pixelAt(info.src, s.left, s.top), info.dst.pitchBytes,
                      info.src.pitchBytes, static_cast<int>(d.right - d.left), static_cast<int>(d.bottom - d.top)};
    activeLoops().blocks[static_cast<size_t>(setup.variant)](block, setup.params);
    return 1;
}
