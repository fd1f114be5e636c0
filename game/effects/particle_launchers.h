// Particle launchers: effects started by animation events, event lists or a key.
//
// - ParticleInstantiate.LaunchParticle(particle, time) clones the effect template `particle` as a child
//   of this object, at the object's world position raised by `Yoffset` along world up, unrotated in world
//   space, and destroys the clone `time` seconds later (game time). Boom() does the same with
//   `finishingEffect` for 4 seconds; it is the entry point for animation events and event lists (which
//   pass at most one argument). An empty template does nothing.
// - ParticleActivate.FishActivate() activates the object `fish` when it is set.
// - BurstParticleOnKeyPressed plays every particle system of `particles` in each frame in which the key
//   `keyname` went down, or, with `emitIfStillPressed`, in which it is held.
//
//     "ParticleInstantiate": { "finishingEffect": "@particles/Stars", "Yoffset": 0.5 }
//     "BurstParticleOnKeyPressed": { "particles": ["#confetti"], "keyname": "space" }
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/particles/particle_system.h"

namespace StudioWorbel::WorbelColors {

class ParticleInstantiate : public Engine::Component {
    ENGINE_OBJECT(ParticleInstantiate, Engine::Component)
public:
    static constexpr float kBoomSeconds = 4.0f;

    Engine::Ref<Engine::GameObject> finishingEffect;
    float Yoffset = 0.0f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("finishingEffect", finishingEffect);
        v("Yoffset", Yoffset);
    }

    // The clone, or nullptr when `particle` is empty.
    Engine::GameObject* LaunchParticle(const Engine::GameObject* particle, float time);
    void Boom();

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

class ParticleActivate : public Engine::Component {
    ENGINE_OBJECT(ParticleActivate, Engine::Component)
public:
    Engine::Ref<Engine::GameObject> fish;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("fish", fish);
    }

    void FishActivate();

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

class BurstParticleOnKeyPressed : public Engine::Component {
    ENGINE_OBJECT(BurstParticleOnKeyPressed, Engine::Component)
public:
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles;
    std::string keyname;
    bool emitIfStillPressed = false;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("particles", particles);
        v("keyname", keyname);
        v("emitIfStillPressed", emitIfStillPressed);
    }

protected:
    void Update() override;
};

}  // namespace StudioWorbel::WorbelColors
