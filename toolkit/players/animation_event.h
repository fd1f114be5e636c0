// AnimationEvent: fires selectors from the events of an animation clip.
//
// Put it on the animated object and name FireAll or FireEvent (with an int) in the clip's events:
//
//     { "type": "AnimationEvent", "onAnimationEvent": [ { "controller": "#sparks", ... } ] }
//     "events": [ { "time": 0.4, "function": "FireEvent", "int": 1 } ]
//
// FireEvent clamps its index to the list (nothing with an empty one).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "toolkit/players/selector.h"

namespace StudioWorbel::Tools {

class AnimationEvent : public Engine::Component {
    ENGINE_OBJECT(AnimationEvent, Engine::Component)
public:
    std::vector<Selector> onAnimationEvent;

    AnimationEvent() { SetWantsUpdates(false); }

    void FireAll();
    void FireEvent(int index);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onAnimationEvent", onAnimationEvent);
    }
};

}  // namespace StudioWorbel::Tools
