/*
 * Passes a call, a press or an object's start on to an animator. AnimationLauncher goes through
 * GameActions; the others work on an animator directly and do nothing without one. Three entry
 * points are registered by name.
 */
#include "game/effects/animation_launchers.h"

#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "game/shared_copy/game_actions.h"

namespace StudioWorbel::WorbelColors {

void AnimationLauncher::StartAnimation() {
    GameActions::PlayAnimations(toTrigger);
}

void LaunchAnim::OnCreate() {
    SetWantsUpdates(false);
    // Looked up only here, so Launch() does not notice an animator added later.
    anim_ = GetComponent<Engine::Animator>();
}

void LaunchAnim::Launch() {
    if (Engine::Animator* animator = anim_.Get()) animator->SetTrigger(trigger);
}

void animChildLancher::StartChildAnimation() {
    if (Engine::Animator* animator = anim.Get()) animator->SetTrigger(trigger);
}

void enableAnimator::enableAnim() {
    if (Engine::Animator* animator = anim.Get()) animator->SetEnabled(true);
}

void RandomTimeAnimation::OnStart() {
    auto* animator = GetComponent<Engine::Animator>();
    if (!animator) return;
    const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // Replays whichever state is current, by its hash, so no state name is needed; a draw of 0.25
    // starts it a quarter of the way in.
    animator->Play(state.fullPathHash, 0, Engine::Random::Range(0.0f, 1.0f));
}

ENGINE_REGISTER(AnimationLauncher) {
    type.Method("StartAnimation", &AnimationLauncher::StartAnimation);
}
ENGINE_REGISTER(LaunchAnim) {}
ENGINE_REGISTER(animChildLancher) {
    type.Method("StartChildAnimation", &animChildLancher::StartChildAnimation);
}
ENGINE_REGISTER(enableAnimator) {
    type.Method("enableAnim", &enableAnimator::enableAnim);
}
ENGINE_REGISTER(RandomTimeAnimation) {}

}  // namespace StudioWorbel::WorbelColors
