/*
 * Frame tasks that pause for the length of an animator's current state, one unconditionally, the
 * other until a caller's condition cuts it short.
 */
#include "toolkit/trigger/animator_waits.h"

#include "engine/core/time.h"

namespace StudioWorbel::Tools::Extensions::Extensions_Animator {

Engine::Task WaitAnimationEnd(Engine::Ref<Engine::Animator> a, int layerIndex) {
    if (!a) co_return;
    // Sampled once, so a later state change does not alter the wait.
    const float length = a->GetCurrentAnimatorStateInfo(layerIndex).length;
    co_await Engine::WaitForSeconds(length);
}

Engine::Task WaitUntilOrAnimationEnd(Engine::Ref<Engine::Animator> a, std::function<bool()> predicate,
                                     int layerIndex) {
    if (!a) co_return;
    // An absolute deadline: started at 10 s in a 2 s state, it falls at 12 s.
    const float end = Engine::Time::time() + a->GetCurrentAnimatorStateInfo(layerIndex).length;
    // Named, not a temporary: g++ 12 mishandles co_await temporaries that own a std::function.
    auto over = [predicate, end] { return (predicate && predicate()) || Engine::Time::time() >= end; };
    Engine::WaitUntil wait(over);
    co_await wait;
}

}  // namespace StudioWorbel::Tools::Extensions::Extensions_Animator
