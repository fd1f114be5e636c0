// Consequence: one designer-chosen effect, resolved on demand.
//
//     { "_type": 3, "_gameObjects": ["#door", "#light"] }                  // activate both
//     { "_type": 2, "_animator": "#bear", "_name": "Happy", "_boolValue": true }
//
// By `_type`: set the trigger `_name` on `_animator` (0), play its state `_name` (1), set its boolean
// `_name` to `_boolValue` (2), or activate (3) / deactivate (4) every live object of `_gameObjects`.
// A missing animator, and an unknown type, do nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"

namespace StudioWorbel::Tools {

struct Consequence {
    enum class Etype {
        AnimatorTrigger = 0,
        AnimatorToPlay = 1,
        AnimatorBoolean = 2,
        GameobjectToEnable = 3,
        GameobjectToDisable = 4,
    };

    Etype _type = Etype::AnimatorTrigger;
    std::vector<Engine::Ref<Engine::GameObject>> _gameObjects;
    std::string _name;
    Engine::Ref<Engine::Animator> _animator;
    bool _boolValue = false;

    void Resolve() const;

    template <class V>
    void Fields(V& v) {
        v("_type", _type);
        v("_gameObjects", _gameObjects);
        v("_name", _name);
        v("_animator", _animator);
        v("_boolValue", _boolValue);
    }
};

}  // namespace StudioWorbel::Tools
