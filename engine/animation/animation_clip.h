// Animation clips: data assets of keyframed curves and timed events.
//
// A clip file (assets/<path>.json, loaded by Resources::LoadAsset or as a "@path" reference):
//
//     { "type": "AnimationClip", "length": 1.0, "loop": false,
//       "curves": [ { "path": "Lid", "type": "Transform", "property": "localPosition",
//                     "curves": [ [[0,0,0,0],[1,0,0,0]], [[0,0,0,0],[1,2,0,0]], [[0,0],[1,0]] ] } ],
//       "events": [ { "time": 0.5, "function": "Boom", "float": 1.5 } ] }
//
// Each curve is the core's AnimationCurve ([[time, value, inTangent, outTangent], ...]); properties are
// resolved through AnimatedProperty. `length` 0 (or absent) means the end of the latest curve key or
// event. An event calls the registered method of that name (Engine::TypeInfo::FindMethod) on every
// component of the animated object that has one, with the argument its method takes ("int", "float",
// "string", "bool"; nothing for a method without one).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/resources.h"
#include "engine/math/curve.h"

namespace Engine {

class GameObject;

struct AnimationCurveBinding {
    std::string path;
    std::string type;
    std::string property;
    std::vector<AnimationCurve> curves;  // one per value component

    template <class V>
    void Fields(V& v) {
        v("path", path);
        v("type", type);
        v("property", property);
        v("curves", curves);
    }
};

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    bool boolParameter = false;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("function", functionName);
        v("int", intParameter);
        v("float", floatParameter);
        v("string", stringParameter);
        v("bool", boolParameter);
    }
};

class AnimationClip : public DataAsset {
    ENGINE_OBJECT(AnimationClip, DataAsset)
public:
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;
    std::vector<AnimationEvent> events;

    // Seconds.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    // Writes every curve's value at `time` (seconds, not wrapped) into the objects below `root`.
    void SampleAnimation(GameObject& root, float time) const;
    // Calls the events with from < time <= to (and time == 0 when from is negative), in time order.
    void FireEvents(GameObject& root, float from, float to) const;
    // The same over unwrapped play times (seconds since the clip started, possibly past its end): a
    // looping clip fires each cycle's events, a clip that does not loop stops at its end.
    void FireEventsBetween(GameObject& root, float from, float to, bool looping) const;
    // Calls one event on every component of `root` that registers its method; warns when none does.
    // FireEvents warns of such an event once per object and function: a looping clip would repeat the
    // warning every cycle, which for a short clip is every frame.
    static void InvokeEvent(GameObject& root, const AnimationEvent& event);

    // Each curve must name a known class and a property it can write, with 1 to 4 value curves.
    void Validate(LoadContext& ctx) const override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("length", length_);
        v("loop", loop);
        v("curves", curves);
        v("events", events);
    }

private:
    float length_ = 0.0f;
    // Events that found no receiver and were warned of: the object and the function.
    mutable std::vector<std::pair<Ref<GameObject>, std::string>> unreceived_;
};

}  // namespace Engine
