// Consequence: one designer-chosen effect, resolved on demand.
//
// By `_type`: set the trigger `_name` on `_animator`, play its state `_name`, set its boolean `_name` to
// `_boolValue`, or activate / deactivate every live object of `_gameObjects`. A missing animator does
// nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"

namespace StudioWorbel::WorbelColors {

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

}  // namespace StudioWorbel::WorbelColors
