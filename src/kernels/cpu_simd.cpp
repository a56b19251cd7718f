// The processor test and the selected pixel loops.
#include "kernels/cpu_simd.h"

#include <initializer_list>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "kernels/blend_pixel.h"

namespace {

bool runs(KernelIsa isa, const CpuSimd& simd) {
    switch (isa) {
        case KernelIsa::Avx2: return simd.avx2 && blend::LoopsAvx2.blocks[0];
        case KernelIsa::Sse2: return simd.sse2 && blend::LoopsSse2.blocks[0];
        case KernelIsa::Reference: break;
    }
    return true;
}

}  // namespace

KernelLoopState gKernelLoops;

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
    for (KernelIsa isa : {KernelIsa::Avx2, KernelIsa::Sse2})
        if (runs(isa, simd)) return isa;
    return KernelIsa::Reference;
}

KernelIsa BLTisa() { return gKernelLoops.isa; }

void BLTresetIsa() { gKernelLoops = {}; }

int BLTsetIsa(KernelIsa isa) {
    if (!runs(isa, BLTcpuSimd())) return 0;
    gKernelLoops.isa = isa;
    return 1;
}
