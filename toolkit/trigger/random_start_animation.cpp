/*
 * Offsets the playback of an object's current animation by a random amount, on enable or on
 * request. An Animator takes precedence; the legacy Animation is tried only without one.
 */
#include "toolkit/trigger/random_start_animation.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"

namespace StudioWorbel::Tools {

void RandomStartAnimation::OnEnable() {
    if (PlayOnWake) PlayCurrentAnimationAtRandomTime();
}

void RandomStartAnimation::PlayCurrentAnimationAtRandomTime() {
    if (auto* animator = GetComponent<Engine::Animator>()) {
        const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        // Replaying the current state's own hash keeps the state and changes only its time.
        animator->Play(state.fullPathHash, 0, Engine::Random::Range(0.1f, 1.0f));
        return;
    }
    if (auto* animation = GetComponent<Engine::Animation>()) {
        Engine::AnimationClip* clip = animation->clip();
        if (!clip) return;
        // SetTime takes seconds, unlike the fraction given to Play: a 4-second clip draws from 0
        // to 4.
        if (Engine::AnimationState* state = animation->GetState(clip->name()))
            state->SetTime(Engine::Random::Range(0.0f, clip->length()));
    }
}

ENGINE_REGISTER_AS(RandomStartAnimation, "Tools.RandomStartAnimation") {
    type.Method("PlayCurrentAnimationAtRandomTime", &RandomStartAnimation::PlayCurrentAnimationAtRandomTime);
}

}  // namespace StudioWorbel::Tools
