/*
 * Answers a tap that no touchable took with a sound and a short wiggle of the nearest drawn
 * object. A press stores the object and its pointer, the matching release hands the object to
 * Answer, and Answer records the local poses of its children. Update then turns the children from
 * those poses until the time is up, and Rest puts them back. A non-empty `rest_` is what marks a
 * running wiggle, so poses must be recorded only while the children are at rest.
 */
#include "game/sequence/not_now_answer.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "game/effects/tap_answer.h"
#include "game/flow/game_mode.h"
#include "game/sequence/object_color.h"
#include "game/shared_copy/touch/touch_event_manager.h"

namespace StudioWorbel::WorbelColors {

namespace {
using Handler = TouchEventManager::Handler;

// Where the ray first meets what the object draws, or false when it misses it.
bool DrawnAlong(const ObjectColor& object, const Engine::Ray& ray, float& distance) {
    // `distance` is written only on a hit, so the caller must test the result first. Bounds are
    // boxes: a ray through an empty corner of one still counts.
    bool hit = false;
    for (const Engine::Renderer* r : object.gameObject()->GetComponentsInChildren<Engine::Renderer>()) {
        float d = 0.0f;
        if (!r->enabled() || !r->bounds().IntersectRay(ray, d)) continue;
        if (!hit || d < distance) distance = d;
        hit = true;
    }
    return hit;
}
}  // namespace

ObjectColor* NotNowAnswer::ObjectAlong(const Engine::Ray& ray) {
    ObjectColor* nearest = nullptr;
    float nearestDistance = 0.0f;
    const ObjectColor* current = ObjectColor::Current();
    for (Engine::GameObject* go : Engine::Runtime::Current().AllObjects()) {
        if (!go->activeInHierarchy()) continue;
        ObjectColor* object = go->GetComponent<ObjectColor>();
        if (!object || object == current || !object->enabled()) continue;
        float d = 0.0f;
        // The first hit is taken whatever its distance; after that only a strictly smaller one
        // replaces it, so a tie keeps the earlier object.
        if (DrawnAlong(*object, ray, d) && (!nearest || d < nearestDistance)) {
            nearest = object;
            nearestDistance = d;
        }
    }
    return nearest;
}

void NotNowAnswer::OnStart() {
    TouchEventManager* touch = TouchEventManager::Existing("NotNowAnswer");
    if (!touch) return;
    touch->OnUntakenPress.Add(Handler::Bind(this, &NotNowAnswer::OnUntakenPress));
    touch->OnRelease.Add(Handler::Bind(this, &NotNowAnswer::OnRelease));
    subscribedTo_ = touch;
}

void NotNowAnswer::OnDestroy() {
    // Puts the children back first, in case the component goes away in the middle of a wiggle.
    Rest();
    // The manager subscribed to, not whichever one is current now (a scene change may have made another).
    if (TouchEventManager* touch = subscribedTo_.Get()) {
        touch->OnUntakenPress.Remove(Handler::Bind(this, &NotNowAnswer::OnUntakenPress));
        touch->OnRelease.Remove(Handler::Bind(this, &NotNowAnswer::OnRelease));
    }
}

void NotNowAnswer::OnUntakenPress(const PointerData& pe) {
    const std::shared_ptr<GameMode> mode = GameMode::Existing();
    if (!mode || mode->currentState() != GameMode::States::Paint) return;
    // A press that meets no object leaves an earlier pending one in place, while a press on
    // another object replaces it, so at most one answer is waiting.
    if (ObjectColor* object = ObjectAlong(pe.ray)) {
        pending_ = object;
        pendingPointer_ = pe.idPointer;
    }
}

void NotNowAnswer::OnRelease(const PointerData& pe) {
    if (!pending_) return;
    // A cancel drops the pending answer whichever pointer it names, hence its place before the
    // pointer test.
    if (pe.type == PointerData::TypeEvent::Cancel) {
        pending_.Reset();
        pendingPointer_ = PointerData::NO_POINTER;
        return;
    }
    // With pointer 1 pending, lifting pointer 0 changes nothing; the answer keeps waiting for
    // pointer 1.
    if (pe.idPointer != pendingPointer_) return;
    ObjectColor* object = pending_.Get();
    pending_.Reset();
    pendingPointer_ = PointerData::NO_POINTER;
    Answer(object);
}

void NotNowAnswer::Answer(ObjectColor* object) {
    ++answered_;
    notNow.Play(object->transform()->position(), object->gameObject());
    // Must run before the poses are recorded, or a tap during a wiggle would store turned children
    // as their resting pose. It also clears `wiggling_`, so the new object is set after it.
    Rest();
    wiggling_ = object;
    elapsed_ = 0.0f;
    // An object without children leaves `rest_` empty and gets the sound only.
    for (Engine::Transform* child : object->transform()->children())
        rest_.push_back(
            {Engine::Ref<Engine::Transform>(child), child->localPosition(), child->localRotation()});
}

void NotNowAnswer::Update() {
    if (rest_.empty()) return;
    elapsed_ += Engine::Time::unscaledDeltaTime();
    // A duration of zero or less counts as finished at once, which avoids the division. With 0.45
    // seconds, 0.09 elapsed gives t = 0.2.
    const float t = wiggleSeconds > 0.0f ? elapsed_ / wiggleSeconds : 1.0f;
    // `wiggling_` turns empty when the object is destroyed, and the wiggle ends early.
    if (t >= 1.0f || !wiggling_) {
        Rest();
        return;
    }
    // Each frame starts from the recorded pose, not the last one, so rounding errors do not build
    // up. Turning position and rotation alike moves the children as one rigid body: at 8 degrees a
    // child 1 unit from the axis stays 1 unit away.
    const Engine::Quat turn = Engine::Quat::AngleAxis(WiggleAngle(wiggleDegrees, t), Engine::Vec3::Up);
    for (const Pose& pose : rest_) {
        if (Engine::Transform* child = pose.child.Get()) {
            child->SetLocalPosition(turn * pose.position);
            child->SetLocalRotation(turn * pose.rotation);
        }
    }
}

// Can be called at any time: with nothing recorded it moves nothing, and children destroyed during
// the wiggle are skipped.
void NotNowAnswer::Rest() {
    for (const Pose& pose : rest_) {
        if (Engine::Transform* child = pose.child.Get()) {
            child->SetLocalPosition(pose.position);
            child->SetLocalRotation(pose.rotation);
        }
    }
    rest_.clear();
    wiggling_.Reset();
}

ENGINE_REGISTER(NotNowAnswer) {}

}  // namespace StudioWorbel::WorbelColors
