// The kernel table and its slot map, the draw records, the step helper, the
// processor test and the choice of pixel loops, and the list of effect slots
// whose kernels are not built yet.
#include "kernels/kernel_table.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "kernels/blend.h"
#include "kernels/blend_pixel.h"

namespace {

// Effect modes with a kernel of their own; until each is built its slot holds
// BLTunbuilt. Every other effect mode draws through BLTdraw.
constexpr int OwnKernelModes[] = {0, 1, 2, 3, 6, 7, 15, 17, 18, 19, 20, 21, 22, 23, 29, 34, 35};

constexpr std::array<BlendKernelFn, KernelSlotCount> makeTable() {
    std::array<BlendKernelFn, KernelSlotCount> table{};
    for (int slot = 0; slot < KernelSlotCount; ++slot) table[slot] = &BLTdraw;
    for (int slot = SlotScaled; slot < 2 * SlotScaled; ++slot) table[slot] = &BLTdrawScaled;
    for (int mode : OwnKernelModes) table[EffectSlotBase + mode] = &BLTunbuilt;
    return table;
}

Sprite makeDefaultRecord() {
    Sprite s{};
    s.target = DrawingPage;
    s.drawFlags = 0x10003;
    s.toneLevel = 255;
    s.alpha = 255;
    s.colourKey = NoColourKey;
    s.posScale = s.zoomX = s.zoomY = s.zoomZ = 1.0f;
    return s;
}

KernelIsa ActiveIsa = BLTbestIsa();

}  // namespace

const std::array<BlendKernelFn, KernelSlotCount> BlendKernelTable = makeTable();
const BlendKernelFn* BlendKernels = BlendKernelTable.data();
Sprite* CurrentDrawRecord = nullptr;
Sprite DefaultDrawRecord = makeDefaultRecord();

void BLTcalcStep(DdaStep* out, int32_t num, int32_t den) {
    *out = DdaStep{};
    if (den <= 0 || num == 0) return;
    out->sign = num < 0 ? -1 : 1;
    const uint32_t n = num < 0 ? 0u - static_cast<uint32_t>(num) : static_cast<uint32_t>(num);
    const uint32_t d = static_cast<uint32_t>(den);
    out->whole = static_cast<int32_t>(n / d) * out->sign;
    out->fraction = static_cast<uint32_t>(((static_cast<uint64_t>(n % d) << 16) + d - 1) / d);
}

CpuSimd BLTcpuSimd() {
    CpuSimd simd{};
#if defined(__x86_64__) || defined(__i386__)
    // On x86-64 the identification flag always toggles, so CPUID itself is the test.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid_max(0, nullptr) >= 1 && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        simd.mmx = (edx >> 23) & 1;
        simd.sse2 = (edx >> 26) & 1;
    }
    __builtin_cpu_init();
    simd.avx2 = __builtin_cpu_supports("avx2") ? 1 : 0;  // also asks whether the OS keeps the state
#endif
    return simd;
}

int BLTcheckMMX() { return BLTcpuSimd().mmx; }

KernelIsa BLTbestIsa() {
    const CpuSimd simd = BLTcpuSimd();
    if (simd.avx2 && blend::RowsAvx2[0]) return KernelIsa::Avx2;
    if (simd.sse2 && blend::RowsSse2[0]) return KernelIsa::Sse2;
    return KernelIsa::Reference;
}

int BLTinitTable() {
    const int mmx = BLTcheckMMX();
    BlendKernels = BlendKernelTable.data();
    ActiveIsa = BLTbestIsa();
    return mmx;
}

KernelIsa BLTisa() { return ActiveIsa; }

int BLTsetIsa(KernelIsa isa) {
    const CpuSimd simd = BLTcpuSimd();
    if (isa == KernelIsa::Avx2 && !(simd.avx2 && blend::RowsAvx2[0])) return 0;
    if (isa == KernelIsa::Sse2 && !(simd.sse2 && blend::RowsSse2[0])) return 0;
    ActiveIsa = isa;
    return 1;
}

int BLTunbuilt(int, const Rect*, const Rect*, const uint32_t*, int, const Rect*, const Rect*,
               const uint32_t*, int32_t, int32_t, int32_t, const int32_t*, const uint32_t*, int32_t,
               uint32_t) {
    return 0;
}

std::vector<int> BLTunbuiltModes() {
    std::vector<int> modes;
    for (int mode = 0; mode < EffectModeCount; ++mode)
        if (BlendKernelTable[EffectSlotBase + mode] == &BLTunbuilt) modes.push_back(mode);
    return modes;
}
