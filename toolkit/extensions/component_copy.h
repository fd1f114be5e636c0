// Copying the designer fields of one component into another of the same class.
//
//     GetCopyOf(target, source);          // target's fields now equal source's; throws across classes
//     auto* copy = AddComponent(go, source);   // a new component of source's class, copied from it
//
// The copy goes through the class's registered field list, so only designer fields travel; references are
// copied as they are. The enabled flag is applied with SetEnabled so the enable hooks run as usual.
#pragma once

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace StudioWorbel::Tools::Extensions {

class TypeNotCompatibleError : public std::invalid_argument {
public:
    TypeNotCompatibleError() : std::invalid_argument("Type not compatible Exception") {}
};

// Copies every designer field of `other` into `obj`; both must be of exactly the same class.
Engine::Object* CopyFields(Engine::Object* obj, const Engine::Object* other);

template <class T>
T* GetCopyOf(Engine::Object* obj, const Engine::Object* other) {
    return dynamic_cast<T*>(CopyFields(obj, other));
}
template <class T>
T* GetCopyOf(T* obj, const T* other) {
    return static_cast<T*>(CopyFields(obj, other));
}

// Adds a component of `component`'s own class to `obj` and copies `component` into it.
Engine::Component* AddComponentCopy(Engine::GameObject* obj, const Engine::Component* component);

template <class T>
T* AddComponent(Engine::GameObject* obj, const T* component) {
    return dynamic_cast<T*>(AddComponentCopy(obj, component));
}

}  // namespace StudioWorbel::Tools::Extensions
