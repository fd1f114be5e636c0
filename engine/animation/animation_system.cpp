/*
 * Keeps the lists of enabled animators and animations and advances them once per frame. Components
 * add themselves when enabled and remove themselves when disabled, finding the system through the
 * current runtime. The system itself is created by a factory registered during static
 * initialisation.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    // Adding an item twice would advance it twice per frame.
    for (const auto& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    // Compares raw pointers, and sweeps out entries whose object is gone in the same pass.
    std::erase_if(list, [item](const Ref<T>& r) { return r.UncheckedPointer() == item || !r; });
}

// Advances a snapshot, so hooks run by clips and events may enable or disable others safely.
template <class T>
void AdvanceAll(std::vector<Ref<T>>& list, float dt) {
    // Dead entries go first, then the copy is taken. An item enabled during the pass waits for the
    // next frame, and one disabled by an earlier item is skipped by the check below.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    const std::vector<Ref<T>> snapshot = list;
    for (const auto& r : snapshot)
        if (T* item = r.Get(); item && item->isActiveAndEnabled()) item->Advance(dt);
}

[[maybe_unused]] const bool registered = [] {
    Runtime::RegisterSystemFactory(300, [](Runtime&) { return std::make_unique<AnimationSystem>(); });
    return true;
}();

}  // namespace

AnimationSystem* AnimationSystem::Current() {
    // There may be no runtime, so callers must test the result.
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animator* animator) {
    AddUnique(animators_, animator);
}
void AnimationSystem::Remove(Animator* animator) {
    RemoveItem(animators_, animator);
}
void AnimationSystem::Add(Animation* animation) {
    AddUnique(animations_, animation);
}
void AnimationSystem::Remove(Animation* animation) {
    RemoveItem(animations_, animation);
}

void AnimationSystem::OnAnimation() {
    const float dt = Time::deltaTime();
    // Animators run first, so where both write the same property the Animation's value is the one
    // that stays.
    AdvanceAll(animators_, dt);
    AdvanceAll(animations_, dt);
}

}  // namespace Engine
