/*
 * Answers a tap with a sound and a short-lived effect, in two stages. A press that passes the game
 * state check leaves its point and pointer id pending, and the release of that same pointer spends
 * them in Answer().
 */
#include "game/effects/tap_sparkle.h"

#include <memory>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/flow/game_mode.h"
#include "game/painting/not_now_answer.h"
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
            // While painting, a press whose ray meets an object found by NotNowAnswer gets no
            // sparkle.
            return NotNowAnswer::ObjectAlong(press.ray) == nullptr;
        case GameMode::States::EndStatic: {
            const Reactions* reactions = Reactions::Existing();
            // A missing Reactions counts as None, so the press is still answered.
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
    // Stays unset when there is no manager, which leaves OnDestroy nothing to unsubscribe.
    subscribedTo_ = touch;
}

void TapSparkle::OnDestroy() {
    if (TouchEventManager* touch = subscribedTo_.Get()) {
        touch->OnUntakenPress.Remove(Handler::Bind(this, &TapSparkle::OnUntakenPress));
        touch->OnRelease.Remove(Handler::Bind(this, &TapSparkle::OnRelease));
    }
}

void TapSparkle::OnUntakenPress(const PointerData& pe) {
    if (!isActiveAndEnabled() || !Answers(pe)) return;
    Engine::RaycastHit hit;
    const Engine::Ray ray = pe.ray;
    // On a miss the point lies `reach` units along the ray; normalizing makes that a true
    // distance. A newer accepted press replaces the pending one: after pointers 0 and 1 go down,
    // only releasing 1 answers.
    pendingPoint_ =
        Engine::Physics::Raycast(ray, hit) ? hit.point : ray.origin + ray.direction.Normalized() * reach;
    pendingPointer_ = pe.idPointer;
}

void TapSparkle::OnRelease(const PointerData& pe) {
    if (pendingPointer_ == PointerData::NO_POINTER) return;
    // Tested ahead of the pointer id, so a cancel of any pointer drops the pending tap.
    if (pe.type == PointerData::TypeEvent::Cancel) {
        pendingPointer_ = PointerData::NO_POINTER;
        return;
    }
    if (pe.idPointer != pendingPointer_) return;
    pendingPointer_ = PointerData::NO_POINTER;
    Answer();
}

void TapSparkle::Answer() {
    ++answered_;
    // The effect appears where the finger went down, even if it was lifted elsewhere.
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
