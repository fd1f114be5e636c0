// A test object with an animator whose controller has one parameter of each kind, and a way to tell
// whether the trigger "Go" was set (it moves the animator from "Idle" to "Fired").
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"

namespace MiscTest {

inline Engine::Animator* MakeAnimated(const std::string& name = "Animated") {
    Engine::Resources::RegisterText("anims/MiscTestController", R"({
        "type": "AnimatorController",
        "parameters": [ {"name": "Go", "type": "Trigger"}, {"name": "Speed", "type": "Float"},
                        {"name": "Count", "type": "Int"}, {"name": "On", "type": "Bool"} ],
        "layers": [ { "name": "Base Layer", "defaultState": "Idle",
                      "states": [ {"name": "Idle"}, {"name": "Fired"} ],
                      "transitions": [ {"from": "Idle", "to": "Fired", "duration": 0,
                                        "conditions": [ {"parameter": "Go", "mode": "If"} ]} ] } ] })");
    auto* animator = Engine::GameObject::Create(name)->AddComponent<Engine::Animator>();
    animator->controller =
        dynamic_cast<Engine::AnimatorController*>(Engine::Resources::LoadAsset("anims/MiscTestController"));
    return animator;
}

// True once the trigger "Go" has been set (consumed by the animator's next update).
inline bool Fired(Engine::Animator* animator) {
    animator->Advance(0.01f);
    return animator->GetCurrentAnimatorStateInfo(0).IsName("Fired");
}

}  // namespace MiscTest
