// The processor test made at start-up and the choice of pixel loops it allows:
// the plain scalar reference, SSE2 or AVX2. Every choice gives the same bytes.
#pragma once

// SIMD support of this processor.
struct CpuSimd {
    int mmx, sse2, avx2;
};
CpuSimd BLTcpuSimd();
// 1 when the processor has MMX (CPUID leaf 1, EDX bit 23), else 0.
int BLTcheckMMX();

// Which pixel loops the kernels run. Reference is the plain scalar code the
// others must equal byte for byte (its scaled kernel walks every pixel).
enum class KernelIsa { Reference, Sse2, Avx2 };
// The loops the kernels run now (at start: the best ones).
KernelIsa BLTisa();
// Selects the loops; 0 (nothing changed) when this processor lacks them.
int BLTsetIsa(KernelIsa isa);
// The best loops this processor runs.
KernelIsa BLTbestIsa();

// The loops in use; the best ones at start.
struct KernelLoopState {
    KernelIsa isa = BLTbestIsa();
    bool operator==(const KernelLoopState&) const = default;
};
extern KernelLoopState gKernelLoops;
// Back to the best loops (between in-process runs).
void BLTresetIsa();
