// Waits on the length of an animator's current state, as frame tasks.
//
//     co_await Extensions_Animator::WaitAnimationEnd(animator);                       // the state's length
//     co_await Extensions_Animator::WaitUntilOrAnimationEnd(animator, [&] { return skipped; });
//
// The length (seconds of game time) is read when the task starts; the predicate is tested once per
// frame. A missing or destroyed animator ends the wait at once.
#pragma once

#include <functional>

#include "engine/animation/animator.h"
#include "engine/core/task.h"

namespace StudioWorbel::Tools::Extensions::Extensions_Animator {

Engine::Task WaitAnimationEnd(Engine::Ref<Engine::Animator> a, int layerIndex = 0);
Engine::Task WaitUntilOrAnimationEnd(Engine::Ref<Engine::Animator> a, std::function<bool()> predicate,
                                     int layerIndex = 0);

}  // namespace StudioWorbel::Tools::Extensions::Extensions_Animator
