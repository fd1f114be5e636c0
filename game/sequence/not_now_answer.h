// NotNowAnswer: a tap on a colourable object that cannot be painted now (finished, waiting its turn, a
// copy) is answered with the soft "not now" sound and a wiggle of that object instead of silence.
//
//     { "type": "NotNowAnswer", "notNow": { "play": { "item": "@resources/sounds/LevelSounds",
//                                                     "trigger": "not_now" } } }
//
// It listens to the scene's TouchEventManager. A press that no touchable took, while the game is in
// Paint, is matched against the drawn bounds of every colourable object but the current one (a finished
// object has no colliders left to hit); the nearest along the press's ray is remembered, and the answer
// comes at that pointer's release, so a swipe that turns the camera (it cancels the press) stays silent.
// The wiggle turns the object's children about its pivot around its up axis and puts them back exactly;
// it runs on unscaled time. A second tap during a wiggle starts it again from the resting pose.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "game/shared_copy/sound/play_audio.h"
#include "game/shared_copy/touch/pointer_data.h"

namespace StudioWorbel::WorbelColors {

class ObjectColor;
class TouchEventManager;

class NotNowAnswer : public Engine::Component {
    ENGINE_OBJECT(NotNowAnswer, Engine::Component)
public:
    PlayAudio notNow;
    float wiggleDegrees = 8.0f;
    float wiggleSeconds = 0.45f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("notNow", notNow);
        v("wiggleDegrees", wiggleDegrees);
        v("wiggleSeconds", wiggleSeconds);
    }

    // The colourable object, other than the current one, whose drawn bounds the ray meets first; nullptr
    // when none does.
    static ObjectColor* ObjectAlong(const Engine::Ray& ray);

    // ---- state, for tests and tools ----
    int answered() const { return answered_; }
    const ObjectColor* wiggling() const { return wiggling_.Get(); }

protected:
    void OnStart() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnUntakenPress(const PointerData& pe);
    void OnRelease(const PointerData& pe);
    void Answer(ObjectColor* object);
    void Rest();

    struct Pose {
        Engine::Ref<Engine::Transform> child;
        Engine::Vec3 position;
        Engine::Quat rotation;
    };
    int pendingPointer_ = PointerData::NO_POINTER;
    Engine::Ref<ObjectColor> pending_;
    Engine::Ref<ObjectColor> wiggling_;
    std::vector<Pose> rest_;
    float elapsed_ = 0.0f;
    int answered_ = 0;
    Engine::Ref<TouchEventManager> subscribedTo_;
};

}  // namespace StudioWorbel::WorbelColors
