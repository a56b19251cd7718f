// BLTblend: the unscaled kernel behind the plain sprite slots, the plain blits
// and every effect mode without a kernel of its own; and the clipping that
// the unscaled kernels share.
#include "kernels/blend.h"
#include "kernels/blend_setup.h"

using namespace blend;

namespace {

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
