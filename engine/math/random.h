// Seedable pseudo-random numbers (xoshiro128**, seeded through splitmix32).
//
// `Rng` is a local generator: cheap to copy, same seed -> same sequence on every platform.
// `Random` forwards to one process-wide Rng, seeded from the clock at start-up; call
// Random::InitState(seed) for a repeatable run. Neither is safe to share between threads: give each
// thread its own Rng.
//
//   Random::InitState(42);
//   int i = Random::Range(0, count);          // 0 .. count-1 (max exclusive; Range(a, b) with a >= b is a)
//   float f = Random::Range(0.5f, 2.0f);      // 0.5 .. 2.0, both ends possible
//   Vec3 d = Random::OnUnitSphere();
//
//   Rng rng(seed);                            // the same functions as members
//   float v = rng.Value();
#pragma once

#include <cstdint>

#include "engine/math/quat.h"
#include "engine/math/vector.h"

namespace Engine {

class Rng {
public:
    // Generator state; save and restore it to replay a sequence.
    struct State {
        std::uint32_t s[4];
        friend bool operator==(const State&, const State&) = default;
    };

    explicit Rng(std::uint32_t seed = 0) { InitState(seed); }

    void InitState(std::uint32_t seed);
    State GetState() const { return state_; }
    void SetState(const State& state) { state_ = state; }

    // Next raw 32-bit output.
    std::uint32_t NextUInt() {
        std::uint32_t* s = state_.s;
        const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }

    // Uniform in [0, 1], both ends included.
    float Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f); }
    // Uniform between a and b, both ends included (either order).
    float Range(float a, float b) { return a + (b - a) * Value(); }
    // Uniform integer in [a, b); a when a >= b.
    int Range(int a, int b);

    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Quat RotationUniform();

private:
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    State state_{};
};

class Random {
public:
    static Rng& Default();

    static void InitState(std::uint32_t seed) { Default().InitState(seed); }
    static Rng::State GetState() { return Default().GetState(); }
    static void SetState(const Rng::State& state) { Default().SetState(state); }
    static float Value() { return Default().Value(); }
    static float Range(float a, float b) { return Default().Range(a, b); }
    static int Range(int a, int b) { return Default().Range(a, b); }
    static Vec2 InsideUnitCircle() { return Default().InsideUnitCircle(); }
    static Vec3 InsideUnitSphere() { return Default().InsideUnitSphere(); }
    static Vec3 OnUnitSphere() { return Default().OnUnitSphere(); }
    static Quat RotationUniform() { return Default().RotationUniform(); }
};

}  // namespace Engine
