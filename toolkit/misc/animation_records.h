// The toolkit's designer records that name an animation to play.
//
// A DataEnum_Animation names an object (`item`), its animator and a parameter (`trigger`) with its kind
// (`type`: 1 float, 3 integer, 4 boolean, 9 trigger). The delayed forms play after `delay` seconds of game
// time (a random time between `delay` and `maxDelay`) for triggers, or set the parameter to that number at
// once for other kinds. AnimationTrigger carries the choice between the three forms in `typeClass`.
//
//     "open": { "item": "#door", "trigger": "open", "typeClass": 1, "delay": 0.5 }
//     open.Play();          // Init() finds the animator and the parameter "Open" with its kind, once
//
// GameActions reads the records through their virtual accessors, so subclasses may compute them.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"

namespace StudioWorbel::Tools {

template <class T>
struct Data {
    T item{};
    virtual ~Data() = default;
    virtual const T& GetItem() const { return item; }
    template <class V>
    void Fields(V& v) {
        v("item", item);
    }
};

template <class T>
struct Data_Named : Data<T> {
    std::string trigger;
    virtual const std::string& GetTrigger() const { return trigger; }
    template <class V>
    void Fields(V& v) {
        Data<T>::Fields(v);
        v("trigger", trigger);
    }
};

template <class T>
struct DataEnum : Data_Named<T> {
    int index = 0;
    bool init = false;  // Init has run
    template <class V>
    void Fields(V& v) {
        Data_Named<T>::Fields(v);
        v("index", index);
    }
};

struct DataEnum_Animation : DataEnum<Engine::Ref<Engine::GameObject>> {
    Engine::Ref<Engine::Animator> animator;
    int type = 0;
    bool forceEnabled = true;

    virtual Engine::Animator* GetAnimator() const { return animator.Get(); }
    virtual int GetParameterType() const { return type; }
    virtual bool GetForceEnabled() const { return forceEnabled; }

    // Once: takes the item's animator when none is set, then adopts the exact name and kind of the first
    // animator parameter whose name matches `trigger` ignoring letter case.
    virtual void Init();
    // Init, then plays at once with the value 0.
    void Play();

    template <class V>
    void Fields(V& v) {
        DataEnum::Fields(v);
        v("animator", animator);
        v("type", type);
        v("forceEnabled", forceEnabled);
    }
};

struct DataEnum_Animation_Delayed : DataEnum_Animation {
    float delay = 0.0f;
    virtual float GetDelay() const { return delay; }
    void Play();
    template <class V>
    void Fields(V& v) {
        DataEnum_Animation::Fields(v);
        v("delay", delay);
    }
};

struct DataEnum_Animation_RandomDelayed : DataEnum_Animation_Delayed {
    float maxDelay = 0.0f;
    virtual float GetMaxDelay() const { return maxDelay; }
    void Play();
    template <class V>
    void Fields(V& v) {
        DataEnum_Animation_Delayed::Fields(v);
        v("maxDelay", maxDelay);
    }
};

enum class TypeTrigger { Trigger = 0, Delayed = 1, MinMax = 2 };

struct AnimationTrigger : DataEnum_Animation_RandomDelayed {
    TypeTrigger typeClass = TypeTrigger::Trigger;
    // 2 the random-delayed form, 1 the delayed form, anything else the plain one.
    void Play();
    template <class V>
    void Fields(V& v) {
        DataEnum_Animation_RandomDelayed::Fields(v);
        v("typeClass", typeClass);
    }
};

namespace AnimationTrigger_Extensions {
// Plays every trigger of the list that names an object, in order.
void Play(std::vector<AnimationTrigger>& triggers);
}  // namespace AnimationTrigger_Extensions

}  // namespace StudioWorbel::Tools
