// The blend kernel table: 80 slots sharing one fifteen-argument call, the draw
// record that steers a kernel, the 16.16 step helper of the scaled kernels, and
// the processor test that picks the scalar, SSE2 or AVX2 pixel loops.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/sprite.h"
#include "display/surface.h"

using BlendKernelFn = int (*)(int dstSurface, const Rect* dstRect, const Rect* dstClip,
                              const uint32_t* dstWeights, int srcSurface, const Rect* srcRect,
                              const Rect* srcClip, const uint32_t* srcWeights, int32_t param0,
                              int32_t spare10, int32_t spare11, const int32_t* params,
                              const uint32_t* addColour, int32_t spare14, uint32_t colourKey);

constexpr int KernelSlotCount = 80;
constexpr int EffectSlotBase = 32;    // slot of effect mode m is 32 + m
constexpr int EffectModeCount = 48;
constexpr int SlotKeyed = 1;          // slot bits chosen by the compositor
constexpr int SlotAlpha = 6;
constexpr int SlotTone = 4;
constexpr int SlotScaled = 8;

// The 80 kernels, filled statically.
extern const std::array<BlendKernelFn, KernelSlotCount> BlendKernelTable;
// What every caller indexes: starts at BlendKernelTable, re-pointed there by BLTinitTable.
extern const BlendKernelFn* BlendKernels;

// The sprite whose alpha, toneLevel, alphaMode and drawFlags bit 1 steer the
// kernel being run; a plain pointer set by the caller before every call. A
// kernel finding it null draws nothing and returns 0.
extern Sprite* CurrentDrawRecord;
// The record of the plain blits (DXGLblt, DXGLbltRaw).
extern Sprite DefaultDrawRecord;

// 16.16 step: sign, signed whole part, fraction in 1/65536, accumulator.
struct DdaStep {
    int32_t sign;
    int32_t whole;
    uint32_t fraction;
    uint32_t accumulator;
};
// Fills out with the step num / den (all zero unless den > 0 and num != 0).
void BLTcalcStep(DdaStep* out, int32_t num, int32_t den);

// SIMD support of this processor, as BLTcheckMMX probes it.
struct CpuSimd {
    int mmx, sse2, avx2;
};
CpuSimd BLTcpuSimd();
// 1 when the processor has MMX (leaf 1, EDX bit 23), else 0.
int BLTcheckMMX();
// Re-points BlendKernels and picks the best pixel loops; returns BLTcheckMMX().
int BLTinitTable();

// Which pixel loops the kernels run. Reference is the plain scalar code the
// others must equal byte for byte (its scaled kernel walks every pixel).
enum class KernelIsa { Reference, Sse2, Avx2 };
KernelIsa BLTisa();
// Selects the loops (tests and benchmarks); 0 when this processor lacks them.
int BLTsetIsa(KernelIsa isa);
// The best loops this processor runs.
KernelIsa BLTbestIsa();

// The kernel of every effect slot not built yet: draws nothing, returns 0.
int BLTunbuilt(int, const Rect*, const Rect*, const uint32_t*, int, const Rect*, const Rect*,
               const uint32_t*, int32_t, int32_t, int32_t, const int32_t*, const uint32_t*, int32_t,
               uint32_t);
// The effect modes (0..47) whose slot still holds BLTunbuilt, ascending.
std::vector<int> BLTunbuiltModes();
