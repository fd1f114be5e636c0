#include "engine/math/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Engine {

namespace {

std::uint32_t SplitMix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

void Rng::InitState(std::uint32_t seed) {
    // splitmix32 never yields four zero words in a row, the one state xoshiro cannot leave.
    for (std::uint32_t& word : state_.s) word = SplitMix32(seed);
}

int Rng::Range(int a, int b) {
    if (a >= b) return a;
    const std::uint32_t span = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a);
    // Lemire's multiply-and-reject: unbiased without a division in the common case.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(m >> 32));
}

Vec2 Rng::InsideUnitCircle() {
    for (;;) {
        const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Vec3 Rng::InsideUnitSphere() {
    for (;;) {
        const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Vec3 Rng::OnUnitSphere() {
    // Uniform height and azimuth give a uniform point on the sphere (Archimedes).
    const float z = Range(-1.0f, 1.0f);
    const float phi = Range(0.0f, 2.0f * Mathf::Pi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Quat Rng::RotationUniform() {
    // Shoemake's subgroup algorithm.
    const float u1 = Value(), u2 = Range(0.0f, 2.0f * Mathf::Pi), u3 = Range(0.0f, 2.0f * Mathf::Pi);
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

Rng& Random::Default() {
    static Rng instance(
        static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return instance;
}

}  // namespace Engine
