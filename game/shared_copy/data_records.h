// The game's designer records that name a target in a component's settings.
//
// Data<T> holds the thing (`item`); Data_Named adds the name that goes with it (`trigger`: the animation
// parameter, or the name of the referenced entry); DataEnum adds the entry's position in the bank it was
// picked from (`index`). DataEnum_Animation names an object, its animator and a parameter of kind `type`:
// 1 float, 3 integer, 4 boolean, 9 trigger (other codes set nothing). GameActions plays them.
//
//     "hello": { "item": "#bear", "trigger": "Wave", "type": 9 }
//     "later": { "item": "#bear", "trigger": "Wave", "type": 9, "delay": 1.5 }
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/particles/particle_system.h"

namespace StudioWorbel::WorbelColors {

enum class EventTime { None = 0 };

template <class T>
struct Data {
    T item{};
    template <class V>
    void Fields(V& v) {
        v("item", item);
    }
};

template <class T>
struct Data_Named : Data<T> {
    std::string trigger;
    template <class V>
    void Fields(V& v) {
        Data<T>::Fields(v);
        v("trigger", trigger);
    }
};

template <class T>
struct DataEnum : Data_Named<T> {
    int index = 0;
    template <class V>
    void Fields(V& v) {
        Data_Named<T>::Fields(v);
        v("index", index);
    }
};

struct DataEnum_Object : DataEnum<Engine::Ref<Engine::GameObject>> {};
struct DataEnum_Particle : DataEnum<Engine::Ref<Engine::ParticleSystem>> {};
struct DataEnum_Sound : DataEnum<Engine::Ref<Engine::AudioClip>> {};
struct DataEnum_Source : DataEnum<Engine::Ref<Engine::AudioSource>> {};

struct DataEnum_Source_Volume : DataEnum_Source {
    float delay = 0.0f;
    template <class V>
    void Fields(V& v) {
        DataEnum_Source::Fields(v);
        v("delay", delay);
    }
};

struct DataEnum_Animation : DataEnum_Object {
    Engine::Ref<Engine::Animator> animator;
    int type = 0;
    bool forceEnabled = true;
    template <class V>
    void Fields(V& v) {
        DataEnum_Object::Fields(v);
        v("animator", animator);
        v("type", type);
        v("forceEnabled", forceEnabled);
    }
};

// Carries a second object reference that nothing reads; it cannot share the name "type" with the
// parameter kind in data files, so it is stored as "objectType".
struct DataEnum_Animation_Object : DataEnum_Animation {
    DataEnum_Object objectType;
    template <class V>
    void Fields(V& v) {
        DataEnum_Animation::Fields(v);
        v("objectType", objectType);
    }
};

struct DataEnum_Animation_Delayed : DataEnum_Animation {
    float delay = 0.0f;  // seconds
    template <class V>
    void Fields(V& v) {
        DataEnum_Animation::Fields(v);
        v("delay", delay);
    }
};

struct DataEnum_Animation_RandomDelayed : DataEnum_Animation_Delayed {
    float maxDelay = 0.0f;  // seconds
    template <class V>
    void Fields(V& v) {
        DataEnum_Animation_Delayed::Fields(v);
        v("maxDelay", maxDelay);
    }
};

// A thing tied to a moment; only its concrete forms are used.
template <class T>
struct DataEvent : Data<T> {
    EventTime time = EventTime::None;
    template <class V>
    void Fields(V& v) {
        Data<T>::Fields(v);
        v("time", time);
    }

protected:
    DataEvent() = default;
};

struct DataEvent_Sound : DataEvent<Engine::Ref<Engine::AudioClip>> {};
struct DataEvent_Particle : DataEvent<Engine::Ref<Engine::ParticleSystem>> {};

}  // namespace StudioWorbel::WorbelColors
