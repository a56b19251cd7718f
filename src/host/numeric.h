// 32-bit arithmetic as the engine's original platform performed it: wrapping
// sums and products, division that never traps, and double-to-int conversion
// that truncates toward zero and yields 0x80000000 for NaN or out-of-range
// values (the x86 "integer indefinite" result), all without undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// a + b modulo 2^32.
constexpr int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// a - b modulo 2^32.
constexpr int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// a * b modulo 2^32.
constexpr int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// -a modulo 2^32 (so -INT_MIN is INT_MIN).
constexpr int32_t wrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
// a << n with n taken modulo 32, as the x86 shift instructions do.
constexpr int32_t wrapShl(int32_t a, int32_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) << (static_cast<uint32_t>(n) & 31u));
}
// Arithmetic a >> n with n taken modulo 32.
constexpr int32_t wrapSar(int32_t a, int32_t n) { return a >> (static_cast<uint32_t>(n) & 31u); }

// Signed division that never traps: division by 0 gives `byZero`, and
// INT_MIN / -1 gives INT_MIN (the wrapped quotient).
constexpr int32_t safeDiv(int32_t a, int32_t b, int32_t byZero = 0) {
    if (b == 0) return byZero;
    if (b == -1) return wrapNeg(a);
    return a / b;
}
// Signed remainder that never traps: by 0 gives `byZero`, INT_MIN % -1 gives 0.
constexpr int32_t safeRem(int32_t a, int32_t b, int32_t byZero = 0) {
    if (b == 0) return byZero;
    if (b == -1) return 0;
    return a % b;
}

// Truncates toward zero; NaN and values outside the int32 range give INT32_MIN.
inline int32_t truncToInt(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
