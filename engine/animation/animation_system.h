// The animation system: advances every active, enabled Animator and playing Animation in the animation
// phase of the frame (after Update and the frame's tasks), in the order they were enabled.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace Engine {

class Animator;
class Animation;

class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem* Current();  // nullptr without a runtime

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(Animation* animation);
    void Remove(Animation* animation);

    void OnAnimation() override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace Engine
