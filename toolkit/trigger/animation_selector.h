// AnimationSelector: a designer record naming one state of an animator, by name and by index. It carries
// no behaviour; components that offer a choice of animation states store it.
//
//     "state": { "animator": "#door", "name": "Open", "index": 1 }
#pragma once

#include <string>

#include "engine/animation/animator.h"

namespace StudioWorbel::Tools {

struct AnimationSelector {
    Engine::Ref<Engine::Animator> animator;
    std::string name;
    int index = 0;

    template <class V>
    void Fields(V& v) {
        v("animator", animator);
        v("name", name);
        v("index", index);
    }
};

}  // namespace StudioWorbel::Tools
