// The quarter-wave cosine table and the 257 x 257 polar table, both built on
// first use and constant after, and the lookups over them.
#include "script/shared/trig.h"

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int CosSteps = 4096;
constexpr int PolarSide = 257;
// Single-precision pi / 2 and 32768 / single-precision pi: the tables were made
// with these, so they are kept exactly.
constexpr double QuarterTurn = 1.5707963705062866;
constexpr double AngleScale = 10430.37806021874;

struct PolarPair {
    int32_t angle;
    int32_t distance;
};

// Both tables are constant once built; the first call builds them.
const std::array<int32_t, CosSteps + 1>& cosTable() {
    static const auto table = [] {
        std::array<int32_t, CosSteps + 1> t{};
        for (int i = 0; i <= CosSteps; ++i) t[i] = static_cast<int32_t>(std::cos(i * QuarterTurn / CosSteps) * 65536.0);
        return t;
    }();
    return table;
}

const PolarPair& polar(uint32_t x, uint32_t y) {
    static const auto table = [] {
        auto t = std::make_unique<std::array<PolarPair, PolarSide * PolarSide>>();
        for (int px = 0; px < PolarSide; ++px)
            for (int py = 0; py < PolarSide; ++py) {
                PolarPair& p = (*t)[px * PolarSide + py];
                p.angle = static_cast<int32_t>(std::atan2(static_cast<double>(py), px) * AngleScale + 0.5);
                p.distance = static_cast<int32_t>(std::sqrt(static_cast<double>(px * px + py * py)) * 256.0 + 0.5);
            }
        return std::unique_ptr<const std::array<PolarPair, PolarSide * PolarSide>>(std::move(t));
    }();
    return (*table)[x * PolarSide + y];
}

// Bilinear mix of the four corner values in unsigned 32-bit arithmetic, as the
// tables' users expect (exact while the inputs stay screen-sized).
uint32_t mix(uint32_t v00, uint32_t v10, uint32_t v01, uint32_t v11, uint32_t fx, uint32_t fy, uint32_t s) {
    return ((v10 * fx + v00 * (s - fx)) * (s - fy) + (v11 * fx + v01 * (s - fx)) * fy) / s / s;
}

}  // namespace

int32_t MATHcos(int32_t angle) {
    const auto& t = cosTable();
    const uint32_t a = static_cast<uint32_t>(angle) & 0xFFFFu;
    const uint32_t i = (a & 0x3FFFu) >> 2;
    switch (a >> 14) {
        case 0: return t[i];
        case 1: return -t[CosSteps - i];
        case 2: return -t[i];
        default: return t[CosSteps - i];
    }
}

int32_t MATHsin(int32_t angle) { return MATHcos(static_cast<int32_t>(static_cast<uint32_t>(angle) - 16384u)); }

void MATHpolar(int32_t* angle, int32_t* distance, int32_t x, int32_t y) {
    const uint32_t ax = x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
    const uint32_t ay = y < 0 ? 0u - static_cast<uint32_t>(y) : static_cast<uint32_t>(y);
    uint32_t k = 0;
    while ((ax >> k) >= 256u || (ay >> k) >= 256u) ++k;
    uint32_t a = 0, d = 0;
    if (k == 0) {
        a = static_cast<uint32_t>(polar(ax, ay).angle);
        d = static_cast<uint32_t>(polar(ax, ay).distance);
    } else {
        const uint32_t s = 1u << k;
        const uint32_t xi = ax >> k, yi = ay >> k, fx = ax & (s - 1), fy = ay & (s - 1);
        const PolarPair &p00 = polar(xi, yi), &p10 = polar(xi + 1, yi), &p01 = polar(xi, yi + 1),
                        &p11 = polar(xi + 1, yi + 1);
        auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
        a = mix(u(p00.angle), u(p10.angle), u(p01.angle), u(p11.angle), fx, fy, s);
        d = mix(u(p00.distance) << k, u(p10.distance) << k, u(p01.distance) << k, u(p11.distance) << k, fx, fy,
                s);
    }
    if (x < 0) a = (32768u - a) & 0xFFFFu;
    if (y < 0) a = (0u - a) & 0xFFFFu;
    if (angle) *angle = static_cast<int32_t>(a);
    if (distance) *distance = static_cast<int32_t>(d);
}
