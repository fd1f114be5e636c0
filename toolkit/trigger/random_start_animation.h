// RandomStartAnimation: starts an object's animation at a random point when enabled, so that copies of
// one object do not move in step.
//
//     { "type": "Tools.RandomStartAnimation", "PlayOnWake": true }
//
// With an animator, its current state on layer 0 restarts at a normalised time drawn from [0.1, 1];
// otherwise a legacy Animation's default clip jumps to a time drawn from [0, its length]. Without
// `PlayOnWake` nothing happens on enable; PlayCurrentAnimationAtRandomTime() can still be called.
#pragma once

#include "engine/core/component.h"

namespace StudioWorbel::Tools {

class RandomStartAnimation : public Engine::Component {
    ENGINE_OBJECT(RandomStartAnimation, Engine::Component)
public:
    bool PlayOnWake = true;

    RandomStartAnimation() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("PlayOnWake", PlayOnWake);
    }

    void PlayCurrentAnimationAtRandomTime();

protected:
    void OnEnable() override;
};

}  // namespace StudioWorbel::Tools
