/*
 * Answers taps that no touchable took, in two steps. OnStart() subscribes to the touch manager; an
 * untaken press that passes Answers() stores its pointer and world point, and the matching release
 * plays the sound and places the sparkle there. A cancel in between drops the stored press.
 */
#include "game/sequence/tap_sparkle.h"

#include <memory>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/flow/game_mode.h"
#include "game/sequence/not_now_answer.h"
#include "game/reactions/reactions.h"
#include "game/shared_copy/touch/touch_event_manager.h"

namespace StudioWorbel::WorbelColors {

namespace {
using Handler = TouchEventManager::Handler;
}

bool TapSparkle::Answers(const PointerData& press) {
    const std::shared_ptr<GameMode> mode = GameMode::Existing();
    if (!mode) return false;
    switch (mode->currentState()) {
        case GameMode::States::Paint:
            return NotNowAnswer::ObjectAlong(press.ray) == nullptr;
        case GameMode::States::EndStatic: {
            // With no reaction manager the action counts as None, so the final view still answers
            // taps.
            const Reactions* reactions = Reactions::Existing();
            const Reactions::Actions action =
                reactions ? reactions->CurrentAction() : Reactions::Actions::None;
            return action == Reactions::Actions::Touch || action == Reactions::Actions::None;
        }
        default:
            return false;
    }
}

void TapSparkle::OnStart() {
    TouchEventManager* touch = TouchEventManager::Existing("TapSparkle");
    if (!touch) return;
    touch->OnUntakenPress.Add(Handler::Bind(this, &TapSparkle::OnUntakenPress));
    touch->OnRelease.Add(Handler::Bind(this, &TapSparkle::OnRelease));
    // Kept so that OnDestroy() unsubscribes from this same manager, if it still exists.
    subscribedTo_ = touch;
}

void TapSparkle::OnDestroy() {
    if (TouchEventManager* touch = subscribedTo_.Get()) {
        // A freshly bound handler stands for the one added in OnStart(), so object and method must
        // match there and here.
        touch->OnUntakenPress.Remove(Handler::Bind(this, &TapSparkle::OnUntakenPress));
        touch->OnRelease.Remove(Handler::Bind(this, &TapSparkle::OnRelease));
    }
}

void TapSparkle::OnUntakenPress(const PointerData& pe) {
    if (!isActiveAndEnabled() || !Answers(pe)) return;
    // The point is fixed at press time, and a later untaken press replaces it: one tap is pending
    // at most.
    pendingPoint_ = PointFor(pe.ray);
    pendingPointer_ = pe.idPointer;
}

Engine::Vec3 TapSparkle::PointFor(const Engine::Ray& ray) const {
    const Engine::Vec3 direction = ray.direction.Normalized();
    if (Engine::RaycastHit hit; Engine::Physics::Raycast(ray, hit)) return hit.point;
    // Rules out level or rising rays and origins below the ground, which keeps the division away
    // from zero and the distance positive. From height 3 over ground 0 with direction.y -0.5,
    // along is 6, within the limit of 32 for reach 8. With -0.05 it is 60, so the point falls back
    // to 8 units along the ray.
    if (direction.y < -1e-4f && ray.origin.y > groundHeight) {
        const float along = (groundHeight - ray.origin.y) / direction.y;
        if (along <= 4.0f * reach) return ray.origin + direction * along;
    }
    return ray.origin + direction * reach;
}

void TapSparkle::OnRelease(const PointerData& pe) {
    if (pendingPointer_ == PointerData::NO_POINTER) return;
    // Tested before the pointer id, so a cancel from any pointer drops the pending tap.
    if (pe.type == PointerData::TypeEvent::Cancel) {
        pendingPointer_ = PointerData::NO_POINTER;
        return;
    }
    if (pe.idPointer != pendingPointer_) return;
    pendingPointer_ = PointerData::NO_POINTER;
    Answer();
}

void TapSparkle::Answer() {
    // Counts the answer even when no sparkle template is set.
    ++answered_;
    lastPoint_ = pendingPoint_;
    sound.Play(lastPoint_, nullptr);
    if (Engine::GameObject* tpl = sparkle.Get()) {
        Engine::GameObject* clone =
            Engine::GameObject::Instantiate(tpl, lastPoint_, Engine::Quat::Identity, nullptr);
        Engine::Object::Destroy(clone, lifetime);
    }
}

ENGINE_REGISTER(TapSparkle) {}

}  // namespace StudioWorbel::WorbelColors
