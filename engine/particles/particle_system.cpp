/*
 * Steps particle systems on the CPU and keeps their particles in plain vectors that the draw pass
 * reads. Components enter and leave the ParticleSimulation list as they are enabled and disabled,
 * and once per frame OnAnimation calls Step on the active ones. Step ages and moves the existing
 * particles first, then turns elapsed time into rate and burst emission, and every new particle
 * goes through EmitOne. Play, Pause, Stop and Simulate change only state, clocks and particles,
 * over the family of systems that Family returns. Random values come from the system's own
 * generator, so the order of the draws is part of a seeded result.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_simulation.h"

namespace Engine {

template <>
struct EnumNames<ParticleSystemSimulationSpace> {
    // Names stand in the order of the enum's values; a new value needs its name at the same
    // position.
    static constexpr std::array<const char*, 2> names{"Local", "World"};
};
template <>
struct EnumNames<ParticleSystemShapeType> {
    static constexpr std::array<const char*, 3> names{"Point", "Sphere", "Cone"};
};

// A number, or [min, max].
template <>
struct FieldCodec<ParticleRange> {
    static void Read(ParticleRange& v, const Json& j, LoadContext& ctx) {
        float range[2];
        // One number sets both ends, which is how a constant is stored. Any other shape is
        // reported and leaves `v` as it was.
        if (j.is_number() || j.is_binary()) {  // binary: a number beyond a double (reflect.h)
            FieldCodec<float>::Read(range[0], j, ctx);
            v = ParticleRange(range[0]);
        } else if (j.is_array() && j.size() == 2) {
            ReadVector(range, 2, j, ctx);
            v = ParticleRange(range[0], range[1]);
        } else {
            ctx.Expected("a number or [min, max]", j);
        }
    }
    static void Write(const ParticleRange& v, Json& j) {
        // Equal ends are written as one number, so [2, 2] comes back as 2, which Read turns into
        // the same range.
        if (v.min == v.max)
            j = v.max;
        else
            j = Json::array({v.min, v.max});
    }
    static void Copy(const ParticleRange& from, ParticleRange& to, CloneContext*) { to = from; }
};

ENGINE_REGISTER(ParticleSystem) {}

namespace {
constexpr float kGravity = 9.81f;

[[maybe_unused]] const bool registered = [] {
    Runtime::RegisterSystemFactory(310, [](Runtime&) { return std::make_unique<ParticleSimulation>(); });
    return true;
}();
}  // namespace

// ---- system ----

ParticleSimulation* ParticleSimulation::Current() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->GetSystem<ParticleSimulation>() : nullptr;
}

void ParticleSimulation::Add(ParticleSystem* system) {
    // Adding a system twice keeps one entry, so it is not stepped twice per frame.
    for (const auto& r : systems_)
        if (r.Get() == system) return;
    systems_.emplace_back(system);
}

void ParticleSimulation::Remove(ParticleSystem* system) {
    // Compares the stored pointer without the check Get() makes, and drops dead references in the
    // same sweep.
    std::erase_if(systems_,
                  [system](const Ref<ParticleSystem>& r) { return r.UncheckedPointer() == system || !r; });
}

std::vector<ParticleSystem*> ParticleSimulation::Systems() const {
    std::vector<ParticleSystem*> out;
    for (const auto& r : systems_)
        if (ParticleSystem* s = r.Get(); s && s->isActiveAndEnabled()) out.push_back(s);
    return out;
}

void ParticleSimulation::OnAnimation() {
    std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
    const float dt = Time::deltaTime();
    // Systems() returns a separate list, so changes to systems_ during a step do not disturb this
    // loop.
    for (ParticleSystem* s : Systems()) s->Step(dt);
}

// ---- component ----

void ParticleSystem::OnCreate() {
    // ParticleSimulation drives the stepping, so the component needs no update of its own.
    SetWantsUpdates(false);
    // Starts this system alone; systems on child objects follow their own playOnAwake.
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnEnable() {
    if (auto* sim = ParticleSimulation::Current()) sim->Add(this);
}

void ParticleSystem::OnDisable() {
    if (auto* sim = ParticleSimulation::Current()) sim->Remove(this);
}

void ParticleSystem::OnDestroy() {
    particles_.clear();
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    if (!withChildren) return {const_cast<ParticleSystem*>(this)};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::PlaySelf() {
    // A paused system resumes with its clocks, burst counts and generator untouched, and a playing
    // one is left alone. Only a stopped system starts over, and particles still alive from before
    // are kept.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.0f;
    runTime_ = 0.0f;
    emitAccumulator_ = 0.0f;
    burstCyclesDone_.assign(bursts.size(), 0);
    // Seeding on each start makes a fixed randomSeed repeat the same sequence.
    rng_.InitState(useAutoRandomSeed ? Random::Default().NextUInt() : randomSeed);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->PlaySelf();
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren))
        if (s->state_ == State::Playing) s->state_ = State::Paused;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (ParticleSystem* s : Family(withChildren)) {
        // The state changes at once even if particles remain; Step still ages those, because only
        // Paused makes it return early.
        s->state_ = State::Stopped;
        s->emitting_ = false;
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) s->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // A system paused while emitting counts as alive even with no particles.
    for (const ParticleSystem* s : Family(withChildren))
        if (!s->particles_.empty() || (s->state_ != State::Stopped && s->emitting_)) return true;
    return false;
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    for (ParticleSystem* s : Family(withChildren)) {
        if (restart) {
            // Stop must come first: PlaySelf does nothing for a playing system and would merely
            // resume a paused one.
            s->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
            s->PlaySelf();
        }
        // Fixed sub-steps so the outcome does not depend on how t is split.
        float left = t;
        while (left > 0.0f) {
            // A `t` of 0.05 runs as steps of 0.02, 0.02 and about 0.01.
            const float step = std::min(left, 0.02f);
            s->Step(step);
            left -= step;
        }
    }
}

float ParticleSystem::Draw(const ParticleRange& r) {
    // A constant range takes no number from the generator, so turning it into a real range shifts
    // all later draws of a seeded run.
    return r.min == r.max ? r.max : rng_.Range(r.min, r.max);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSystemSimulationSpace::World) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed, and uses no random numbers. A negative
    // maxParticles counts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    // The origin and +Z apply to the Point shape and when the shape is disabled.
    Vec3 position{0, 0, 0};
    Vec3 direction{0, 0, 1};
    if (shapeEnabled) {
        switch (shapeType) {
            case ParticleSystemShapeType::Point:
                break;
            case ParticleSystemShapeType::Sphere: {
                direction = rng_.OnUnitSphere();
                // The cube root spreads points evenly through the volume: a value of 0.125 gives
                // half the radius, and that inner sphere holds one eighth of the volume.
                position = direction * (radius * std::cbrt(rng_.Value()));
                break;
            }
            case ParticleSystemShapeType::Cone: {
                // A point of the base disc; the direction leans outward with its distance from the axis.
                const Vec2 u = rng_.InsideUnitCircle();
                // At 45 degrees the spread is 1, so a point on the rim leans 45 degrees and one at
                // the centre goes straight along +Z. The clamp keeps the tangent finite.
                const float spread = std::tan(Mathf::Clamp(angle, 0.0f, 89.9f) * Mathf::Deg2Rad);
                position = Vec3{u.x * radius, u.y * radius, 0.0f};
                direction = Vec3{u.x * spread, u.y * spread, 1.0f}.Normalized();
                break;
            }
        }
    }
    Particle p;
    p.startLifetime = std::max(Draw(startLifetime), 0.0f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = Draw(startSize);
    p.startColor = startColor;
    p.randomSeed = rng_.NextUInt();
    const float speedValue = Draw(startSpeed);
    // World particles take the object's transform once, here; local ones keep local values and
    // follow the object when WorldPosition converts them.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(position);
        p.velocity = transform()->TransformDirection(direction) * speedValue;
    } else {
        p.position = position;
        p.velocity = direction * speedValue;
    }
    // A lifetime of 0 or less yields no particle, though its random numbers have been drawn.
    if (p.startLifetime > 0.0f) particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
    if (state_ == State::Paused || dt < 0.0f) return;

    // Age and move what exists.
    Vec3 gravity = Vec3{0.0f, -kGravity * gravityModifier, 0.0f};
    // Local velocities need gravity in local axes, so that it still pulls down in the world when
    // the object is rotated.
    if (simulationSpace == ParticleSystemSimulationSpace::Local && gravityModifier != 0.0f)
        gravity = transform()->InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        // Velocity changes before position, so the move already uses this step's gravity.
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.remainingLifetime -= dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    // Stopped systems end here: their particles have moved and aged, but nothing new is emitted.
    if (state_ != State::Playing) return;
    const float before = runTime_;
    runTime_ += dt;
    if (runTime_ < startDelay) return;
    // Only the part of the step after the delay emits: with a delay of 1, going from 0.75 to 1.25
    // leaves 0.25.
    float emitDt = before < startDelay ? runTime_ - startDelay : dt;

    while (emitting_ && emitDt > 0.0f) {
        // Splits the step at cycle ends: at 4.75 of 5 seconds, a step of 0.5 uses 0.25 here and
        // 0.25 in the next cycle. The minimum length keeps a zero duration from looping forever
        // without using up time.
        const float cycleLeft = std::max(duration, 0.0001f) - time_;
        const float used = std::min(emitDt, cycleLeft);
        time_ += used;
        emitDt -= used;
        if (emissionEnabled) {
            // Carries the fraction over: 10 per second for 0.25 seconds gives 2.5, so 2 are
            // emitted and 0.5 stays for the next step.
            emitAccumulator_ += std::max(rateOverTime, 0.0f) * used;
            const int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(n);
            Emit(n);
            // If bursts were added or removed while running, all counts restart from 0.
            if (burstCyclesDone_.size() != bursts.size()) burstCyclesDone_.assign(bursts.size(), 0);
            for (size_t i = 0; i < bursts.size(); ++i) {
                const ParticleBurst& b = bursts[i];
                for (;;) {
                    const int done = burstCyclesDone_[i];
                    if (b.cycles > 0 && done >= b.cycles) break;
                    // With time 0 and interval 0.5 the cycles fall at 0, 0.5 and 1, so reaching
                    // 0.6 fires two. The minimum interval makes `at` grow, which ends the loop
                    // even when `cycles` sets no limit.
                    const float at = b.time + static_cast<float>(done) * std::max(b.interval, 0.0001f);
                    if (at > time_) break;
                    Emit(b.count);
                    ++burstCyclesDone_[i];
                }
            }
        }
        if (time_ >= duration) {
            if (loop) {
                // Each new cycle fires its bursts again, so their counts go back to 0 along with
                // the clock.
                time_ = 0.0f;
                burstCyclesDone_.assign(bursts.size(), 0);
            } else {
                emitting_ = false;
            }
        }
    }
    // A finished run stays Playing until its last particle is gone.
    if (!emitting_ && !loop && particles_.empty()) state_ = State::Stopped;
}

}  // namespace Engine
