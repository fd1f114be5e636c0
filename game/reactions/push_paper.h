// PushPaper: the thrown ball of mode `Throw`.
//
// Eject(direction) gives the ball a random rotation, a spin about its up axis of up to `torque`, and an
// impulse of `force` along `direction` (without a Rigidbody the ball only turns). On a physics contact it
// looks for an IReactions on the root of the hit collider's hierarchy, calls Hit() on it and, through the
// ball's own feedback component, plays each sound of `audioEffect` at that root and spawns each particle
// of `particleEffect` as a child of the root at the first contact point. With `onlyOnce`, only the
// ball's first reacting hit counts.
//
// A ball never flies in silence: Eject plays the sounds of `ejectEffect` (a whoosh), and the first
// `plainAnswers` contacts with something that does not react (the ground, a stone) play `plainEffect` and
// spawn `plainParticle` at the contact point, so a ball that hits nothing alive still lands with a bounce.
//
//     { "type": "PushPaper", "force": 8, "torque": 2, "onlyOnce": true, "audioEffect": [0],
//       "particleEffect": [0], "ejectEffect": [2], "plainEffect": [1], "plainParticle": [1] }
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/collision.h"

namespace StudioWorbel::WorbelColors {

class TouchCovfefe;

class PushPaper : public Engine::Component, public Engine::ICollisionHandler {
    ENGINE_OBJECT(PushPaper, Engine::Component)
public:
    // ---- settings ----
    float force = 1.0f;   // impulse
    float torque = 1.0f;  // largest spin
    bool onlyOnce = false;
    std::vector<int> audioEffect;
    std::vector<int> particleEffect;
    std::vector<int> ejectEffect;
    std::vector<int> plainEffect;
    std::vector<int> plainParticle;
    int plainAnswers = 2;

    // ---- runtime ----
    Engine::Ref<TouchCovfefe> cofee;
    bool done = false;  // has hit a reacting object
    int plainHits = 0;  // contacts answered with plainEffect

    PushPaper() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("force", force);
        v("torque", torque);
        v("onlyOnce", onlyOnce);
        v("audioEffect", audioEffect);
        v("particleEffect", particleEffect);
        v("ejectEffect", ejectEffect);
        v("plainEffect", plainEffect);
        v("plainParticle", plainParticle);
        v("plainAnswers", plainAnswers);
    }

    void Eject(Engine::Vec3 direction);
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void AnswerPlainHit(const Engine::Collision& collision);
};

}  // namespace StudioWorbel::WorbelColors
