// The processor test and the choice of pixel loops.
#include <gtest/gtest.h>

#include "kernels/cpu_simd.h"

namespace {

TEST(CpuSimd, BestLoopsAreSelectedAndTheReferenceAlwaysRuns) {
    EXPECT_EQ(BLTcheckMMX(), BLTcpuSimd().mmx);
    EXPECT_EQ(BLTsetIsa(KernelIsa::Reference), 1);
    EXPECT_EQ(BLTisa(), KernelIsa::Reference);
    EXPECT_EQ(BLTsetIsa(BLTbestIsa()), 1);
    EXPECT_EQ(BLTisa(), BLTbestIsa());
    if (!BLTcpuSimd().avx2) {
        EXPECT_EQ(BLTsetIsa(KernelIsa::Avx2), 0);
        EXPECT_EQ(BLTisa(), BLTbestIsa());
    }
#if defined(__x86_64__)
    EXPECT_EQ(BLTcheckMMX(), 1);
    EXPECT_NE(BLTbestIsa(), KernelIsa::Reference);  // SSE2 is part of x86-64
#endif
}

}  // namespace
