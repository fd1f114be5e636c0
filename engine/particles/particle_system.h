// ParticleSystem: emits, moves and ages particles. A ParticleSystemRenderer on the same object draws them
// as camera-facing quads (particle_renderer.h).
//
// The designer modules are plain fields. Ranges (`startLifetime`, `startSpeed`, `startSize`) are written
// as a number or as [min, max] and drawn uniformly per particle. Emission: `rateOverTime` particles per
// second while emitting, plus `bursts` (`count` particles at `time` seconds into each cycle of the
// duration, `cycles` times every `interval`). Shapes: "Point", "Sphere" (positions inside `radius`,
// directions outward) and "Cone" (positions on a disc of `radius`, directions within `angle` degrees of
// the local +Z axis). Simulation space "Local" moves particles with the object; "World" leaves them where
// they were emitted. Gravity: `gravityModifier` times (0, -9.81, 0).
//
// Simulation runs in the particle system's frame step (after Update, with the scaled delta) and is
// deterministic: each Play seeds the system's own generator from `randomSeed`, or, with
// `useAutoRandomSeed`, from the process-wide Engine::Random.
//
// State: Play() starts (or resumes after Pause); a system that does not loop stops emitting after
// `duration`. Stop(…, StopEmitting) stops emitting and lets the particles live out; StopEmittingAndClear
// removes them too. isPlaying() is true from Play until a stop or the end of a non-looping run with no
// particle left; IsAlive() while emitting or holding particles. The `withChildren` variants include every
// ParticleSystem below this object (inactive ones too), in hierarchy order. With `playOnAwake`, a system
// plays when its object first becomes active (e.g. when a template is cloned).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemShapeType { Point, Sphere, Cone };

// A constant or a uniform random range.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    ParticleRange() = default;
    ParticleRange(float constant) : min(constant), max(constant) {}
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    float constant() const { return max; }
};

struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;          // 0 repeats for the whole run
    float interval = 0.01f;  // seconds between cycles

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("count", count);
        v("cycles", cycles);
        v("interval", interval);
    }
};

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    Rgba startColor = Rgba::White;
    uint32_t randomSeed = 0;
};

class ParticleSystem : public Component {
    ENGINE_OBJECT(ParticleSystem, Component)
public:
    // Main module.
    float duration = 5.0f;
    bool loop = true;
    float startDelay = 0.0f;
    ParticleRange startLifetime{5.0f};
    ParticleRange startSpeed{5.0f};
    ParticleRange startSize{1.0f};
    Rgba startColor = Rgba::White;  // read by each new particle: writable at run time
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;
    // Emission module.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape module.
    bool shapeEnabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;  // cone half-angle, degrees
    float radius = 1.0f;

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whatever the state (a stopped system still simulates them).
    void Emit(int count);
    // Advances the simulation by `t` seconds now (restarting first when asked).
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Particle position in world space, whatever the simulation space.
    Vec3 WorldPosition(const Particle& p) const;
    // Current size and colour (start values; no over-lifetime modules).
    static float CurrentSize(const Particle& p) { return p.startSize; }
    static Rgba CurrentColor(const Particle& p) { return p.startColor; }

    // One simulation step; the particle system's frame step calls it.
    void Step(float dt);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("duration", duration);
        v("loop", loop);
        v("startDelay", startDelay);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("startColor", startColor);
        v("gravityModifier", gravityModifier);
        v("simulationSpace", simulationSpace);
        v("maxParticles", maxParticles);
        v("playOnAwake", playOnAwake);
        v("useAutoRandomSeed", useAutoRandomSeed);
        v("randomSeed", randomSeed);
        v("emissionEnabled", emissionEnabled);
        v("rateOverTime", rateOverTime);
        v("bursts", bursts);
        v("shapeEnabled", shapeEnabled);
        v("shapeType", shapeType);
        v("angle", angle);
        v("radius", radius);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> Family(bool withChildren) const;
    void PlaySelf();
    void EmitOne();
    float Draw(const ParticleRange& r);

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.0f;     // seconds into the cycle
    float runTime_ = 0.0f;  // seconds since Play (delay included)
    float emitAccumulator_ = 0.0f;
    std::vector<int> burstCyclesDone_;
    std::vector<Particle> particles_;
    Rng rng_;
};

}  // namespace Engine
