// TapSparkle: a tap on the scene that nothing takes (the ground, a stone, the sky) still gets an answer:
// a small sparkle where the finger meets the world and a soft sound.
//
//     { "type": "TapSparkle", "sparkle": "@templates/Sparkle",
//       "sound": { "play": { "item": "@resources/sounds/ForestSounds", "trigger": "pop", ... } } }
//
// It listens to the scene's TouchEventManager. A press that no touchable took is remembered while the
// game is in Paint (and the press is not on a colourable object, which NotNowAnswer answers) or in
// EndStatic with the touch mode (or no mode) chosen; thrown balls, the photo mode and the album answer in
// their own ways. The answer comes at that pointer's release, so a swipe that turns the camera (it cancels
// the press) makes no sparkle. The sparkle is a clone of `sparkle` at the first collider the press's ray
// hits, else where the ray meets the ground plane at `groundHeight` (the ground and the stones on it are
// scenery without colliders), else `reach` units along the ray (the sky); it is destroyed after
// `lifetime` seconds.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/shared_copy/sound/play_audio.h"
#include "game/shared_copy/touch/pointer_data.h"

namespace StudioWorbel::WorbelColors {

class TouchEventManager;

class TapSparkle : public Engine::Component {
    ENGINE_OBJECT(TapSparkle, Engine::Component)
public:
    PlayAudio sound;
    Engine::Ref<Engine::GameObject> sparkle;  // template
    float groundHeight = 0.0f;
    float reach = 8.0f;
    float lifetime = 2.0f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sound", sound);
        v("sparkle", sparkle);
        v("groundHeight", groundHeight);
        v("reach", reach);
        v("lifetime", lifetime);
    }

    TapSparkle() { SetWantsUpdates(false); }

    // Whether an untaken press in the current state and mode is this component's to answer.
    static bool Answers(const PointerData& press);
    // Where a tap along `ray` sparkles.
    Engine::Vec3 PointFor(const Engine::Ray& ray) const;

    // ---- state, for tests and tools ----
    int answered() const { return answered_; }
    Engine::Vec3 lastPoint() const { return lastPoint_; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnUntakenPress(const PointerData& pe);
    void OnRelease(const PointerData& pe);
    void Answer();

    int pendingPointer_ = PointerData::NO_POINTER;
    Engine::Vec3 pendingPoint_;
    Engine::Vec3 lastPoint_;
    int answered_ = 0;
    Engine::Ref<TouchEventManager> subscribedTo_;
};

}  // namespace StudioWorbel::WorbelColors
