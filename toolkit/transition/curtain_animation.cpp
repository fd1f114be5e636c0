/*
 * Follows one animator through a triggered change of state on layer 0. Remember must run before
 * the trigger, because HasLeft compares the current state with the hash it stored; Duration is
 * meaningful once HasLeft is true.
 */
#include "toolkit/transition/curtain_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace StudioWorbel::Tools {

CurtainAnimation::CurtainAnimation(DataEnum_Animation& record, std::string which) : which_(std::move(which)) {
    record.Init();
    parameter_ = record.trigger;
    // Set before the animator check, since Describe uses both names in the error.
    if (Engine::GameObject* item = record.item.Get()) object_ = item->name();
    Engine::Animator* animator = record.animator.Get();
    if (!animator || !animator->controller) {
        Engine::Log::Error("Transition: " + Describe() +
                           " has no animation controller; it is taken as lasting 0 s");
        return;
    }
    animator_ = animator;
}

void CurtainAnimation::Remember() {
    Engine::Animator* a = animator_.Get();
    hash_ = a ? a->GetCurrentAnimatorStateInfo(0).shortNameHash : 0;
}

// A missing animator counts as having left, so a wait on it ends.
bool CurtainAnimation::HasLeft() const {
    Engine::Animator* a = animator_.Get();
    return !a || a->IsInTransition(0) || a->GetCurrentAnimatorStateInfo(0).shortNameHash != hash_;
}

float CurtainAnimation::Duration() const {
    Engine::Animator* a = animator_.Get();
    if (!a) return 0.0f;
    // A transition of 0.25 s into a state of 1 s gives 1.25 s.
    if (a->IsInTransition(0))
        return a->GetAnimatorTransitionInfo(0).duration + a->GetNextAnimatorStateInfo(0).length;
    return a->GetCurrentAnimatorStateInfo(0).length;
}

std::string CurtainAnimation::Describe() const {
    return "the " + which_ + " animation (object \"" + object_ + "\", parameter \"" + parameter_ + "\")";
}

}  // namespace StudioWorbel::Tools
