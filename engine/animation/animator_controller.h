// Animator controllers: data assets describing parameters, layers, states and transitions.
//
// A controller file (assets/<path>.json, loaded by Resources::LoadAsset or a "@path" reference from an
// Animator's "controller" field):
//
//     { "type": "AnimatorController",
//       "parameters": [ { "name": "In", "type": "Trigger" }, { "name": "Speed", "type": "Float", "float": 1 }
//       ], "layers": [ { "name": "Base Layer", "defaultState": "Idle",
//         "states": [ { "name": "Idle", "clip": "@anims/Idle", "speed": 1 },
//                     { "name": "Close", "clip": "@anims/Close" } ],
//         "transitions": [ { "from": "Idle", "to": "Close", "duration": 0.25,
//                            "conditions": [ { "parameter": "In", "mode": "If" } ] },
//                          { "from": "Close", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ],
//         "anyStateTransitions": [ { "to": "Idle", "conditions": [ { "parameter": "Reset", "mode": "If" } ] }
//         ]
//       } ] }
//
// Parameter types: "Float", "Int", "Bool", "Trigger" (or their kind codes 1, 3, 4, 9). Condition modes:
// "If" (bool or trigger set), "IfNot", "Greater", "Less", "Equals", "NotEqual" (against "threshold").
// A transition's "duration" is in seconds; "offset" is the normalised time the destination starts at.
// With "hasExitTime" it waits until the source state's normalised time reaches "exitTime" (a state that
// has looped past it qualifies at once). Any-state transitions are tried first, in order, then the
// current state's; they do not re-enter the current state unless "canTransitionToSelf" is set (off by
// default, so a bool condition cannot restart a state every frame). A state without a clip lasts 1 s.
// A state whose clip loops (or whose "loop" is set) repeats; otherwise its clip holds its last frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/resources.h"

namespace Engine {

// The numbers are the parameter kind codes the toolkit stores.
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("type", type);
        v("float", defaultFloat);
        v("int", defaultInt);
        v("bool", defaultBool);
    }
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

struct AnimatorStateTransition {
    std::string from;  // empty in any-state transitions
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;  // seconds
    float offset = 0.0f;    // normalised start time of the destination
    bool canTransitionToSelf = false;

    template <class V>
    void Fields(V& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
        v("duration", duration);
        v("offset", offset);
        v("canTransitionToSelf", canTransitionToSelf);
    }
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1.0f;
    bool loop = false;  // also loops when the clip does

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("clip", clip);
        v("speed", speed);
        v("loop", loop);
    }
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("defaultState", defaultState);
        v("states", states);
        v("transitions", transitions);
        v("anyStateTransitions", anyStateTransitions);
    }
};

class AnimatorController : public DataAsset {
    ENGINE_OBJECT(AnimatorController, DataAsset)
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    // Index of the state, -1 when the layer has none of that name or hash.
    int FindState(int layer, const std::string& name) const;
    int FindStateByHash(int layer, int shortNameHash) const;

    // Every state a layer or transition names, and every parameter a condition names, must exist; there is
    // at least one layer, every layer has states, and no looping state has a clip that lasts 0 seconds.
    void Validate(LoadContext& ctx) const override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("parameters", parameters);
        v("layers", layers);
    }
};

}  // namespace Engine
