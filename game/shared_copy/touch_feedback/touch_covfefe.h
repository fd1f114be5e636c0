// TouchCovfefe: the feedback of an object that is touched, filled or hit.
//
// Other components ask it, by index, for one of its prepared motions (a springy wobble of rotation,
// scale or position), one of its sounds or one of its particle effects:
//
//     { "type": "TouchCovfefe", "effects": [ { "movement": 0, "valueMax": [0, 0, 30], "time": 1,
//       "movementQt": 3 } ], "play": [ { "play": { ... } } ], "particle": ["@templates/Sparkles"] }
//     cofee->StartCase(0);
//     cofee->StartAudio(0);
//     cofee->StartParticle(0, hitPoint);
//
// A motion is a damped oscillation of one property around the value the object had when the component was
// created; the values are always computed from that pose, so a replaced motion leaves no drift. At most
// one motion per kind runs: starting another of the same kind stops the running one. Motions run on the
// CoroutineHolder and write their property once per frame, at the end of the frame; they go on while the
// component is disabled and end when it is destroyed. Enabling the component snaps the object back to its
// initial pose. Particle clones have no rotation and are destroyed 4 s (game time) after they are made.
// An index outside its list does nothing but log an error.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "game/shared_copy/sound/play_audio.h"

namespace StudioWorbel::WorbelColors {

class TouchCovfefe : public Engine::Component {
    ENGINE_OBJECT(TouchCovfefe, Engine::Component)
public:
    enum class EMovement : int32_t { rotation = 0, scale = 1, translation = 2 };

    // One prepared motion.
    struct Data {
        EMovement movement = EMovement::rotation;
        // rotation: peak orientation (Euler degrees); scale: factor of the initial scale (x, y);
        // translation: peak local position.
        Engine::Vec3 valueMax;
        float time = 0.0f;   // seconds
        int movementQt = 0;  // oscillations
        template <class V>
        void Fields(V& v) {
            v("movement", movement);
            v("valueMax", valueMax);
            v("time", time);
            v("movementQt", movementQt);
        }
    };

    static constexpr float PARTICLE_LIFETIME = 4.0f;  // seconds

    std::vector<Data> effects;
    std::vector<PlayAudio> play;
    std::vector<Engine::Ref<Engine::GameObject>> particle;  // templates
    bool startOnAwake = false;

    Engine::Vec3 _initialOrientation;  // world Euler angles at creation
    Engine::Vec3 _initialPosition;     // local
    Engine::Vec3 _initialScale{1, 1, 1};

    TouchCovfefe() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("effects", effects);
        v("play", play);
        v("particle", particle);
        v("startOnAwake", startOnAwake);
    }

    void StartCase(int caseID);
    void StartCase(const Data& data);
    // Back to the initial pose; running motions go on from there.
    void Stop();
    void ClampEnd();

    void StartAudio(int caseID);
    void StartAudio(int caseID, Engine::GameObject* parent);

    void StartParticle(int caseID);
    void StartParticle(int caseID, Engine::GameObject* parent);
    void StartParticle(int caseID, Engine::Vec3 position);
    void StartParticle(int caseID, Engine::GameObject* parent, Engine::Vec3 position);

    // Bounce b(u) = 2.7^(-u / 0.2) * cos(10 n u^2): 1 at the start, decaying swings around 0.
    static float Bounce(float from, float to, float time, int mouvements);
    static Engine::Vec3 Bounce(Engine::Vec3 from, Engine::Vec3 to, float time, int mouvements);
    // Oscillation o(u) = (1 - u) * sin(2 pi n u): 0 at both ends, n swings dying out linearly.
    static float FullControle(float from, float to, float time, int movements);
    static Engine::Vec3 FullControle(Engine::Vec3 from, Engine::Vec3 to, float time, int movements);

    // The running motion of each kind (empty handles when idle).
    const std::array<Engine::TaskHandle, 3>& motions() const { return _motions; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Engine::Task Motion(Data data);
    // Writes the property of `data` for elapsed time `t`.
    void Apply(const Data& data, float t);
    Engine::GameObject* CloneParticle(int caseID, Engine::GameObject* parent, Engine::Vec3 position);

    std::array<Engine::TaskHandle, 3> _motions{};
    Engine::EndOfFrame wait;
};

}  // namespace StudioWorbel::WorbelColors
