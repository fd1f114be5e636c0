// Animator: plays an AnimatorController on its object.
//
//     Animator* a = go->AddComponent<Animator>();
//     a->controller = Resources::LoadAsset("anims/Curtain") ...;   // or "controller": "@anims/Curtain"
//     a->SetTrigger("In");
//     AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
//
// Timing: the animation system (frame phase 7, after Update and the frame's tasks) evaluates every active,
// enabled animator once per frame with the scaled delta. Parameters set before it in frame N are seen by
// the update of frame N: a trigger set in Update starts its transition that frame, so one frame later
// IsInTransition(0) or the current state already tells. Each update first advances the running state (and
// transition), then tries the transitions, then writes the clips' values and fires their events. A
// disabled animator, or one on an inactive object, does not advance.
//
// Play sets the state at once (the info getters report it immediately) and cancels a running transition.
// normalizedTime -infinity keeps the time when the state is already the current one, else starts at 0.
// layer -1 picks the first layer that has the state. An unknown parameter, state or layer logs a warning
// and changes nothing. A trigger stays set until a transition consumes it (or ResetTrigger).
//
// During a transition the current state is the source and the next state the destination; the clips'
// values are blended by the transition's progress. State lengths are clip seconds divided by the state
// speed; normalised time is time in the state / length (it keeps growing past 1 in a state that holds).
// Hashes are StringToHash of the state name (short) and of "<layer name>.<state name>" (full path).
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"

namespace Engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    float speed = 1.0f;
    bool loop = false;

    bool IsName(const std::string& name) const;
};

struct AnimatorTransitionInfo {
    int nameHash = 0;             // StringToHash("<from>-><to>")
    float duration = 0.0f;        // seconds
    float normalizedTime = 0.0f;  // progress 0..1
};

class Animator : public Component {
    ENGINE_OBJECT(Animator, Component)
public:
    Ref<AnimatorController> controller;
    float speed = 1.0f;

    // A stable 32-bit hash of a name, the same in every run (CRC-32).
    static int StringToHash(const std::string& name);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    // The controller's parameters in their order (names and kinds).
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }

    void Play(const std::string& stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateNameHash, int layer, float normalizedTime = -std::numeric_limits<float>::infinity());

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition; an empty info (hash 0) when none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    int layerCount() const;
    std::string GetLayerName(int layer) const;

    // Advances by `deltaTime` seconds now (the animation system calls it; tests may too).
    void Advance(float deltaTime);
    // Back to the default states and parameter defaults.
    void Rebind();

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("controller", controller);
        v("speed", speed);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = -1;
        float time = 0.0f;  // seconds in the state (speed applied)
        int next = -1;
        float nextTime = 0.0f;
        int transition = -1;  // index into the layer's list; any-state ones follow the state ones
        float transitionTime = 0.0f;
        float eventTime = -1.0f;  // events fired up to here (negative: time 0 still due)
        float nextEventTime = -1.0f;
    };

    bool EnsureBound() const;
    int ParamIndex(const std::string& name, AnimatorControllerParameterType want, const char* op) const;
    AnimatorStateInfo InfoFor(int layer, int state, float time) const;
    float StateLength(int layer, int state) const;
    bool StateLoops(int layer, int state) const;
    const AnimatorStateTransition* TransitionAt(int layer, int index) const;
    bool ConditionsMet(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    void TryTransitions(int layer);
    void ApplyLayer(int layer);

    mutable const AnimatorController* bound_ = nullptr;
    mutable std::vector<ParamValue> values_;
    mutable std::vector<LayerState> layers_;
};

}  // namespace Engine
