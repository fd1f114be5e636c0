// The toolkit's null test.
//
// An object is null when the reference is empty, when its hash code is 0, or when it is an engine object
// that has been destroyed. "Live" everywhere in the toolkit means: not null by this test.
//
//     if (IsNull(animator)) return;          // raw pointer, Ref<T> or shared_ptr alike
//
// Raw engine pointers are for the current frame phase only (see engine/core/object.h); keep a Ref to test
// an object later.
#pragma once

#include <memory>

#include "engine/core/object.h"

namespace StudioWorbel::Tools {

inline bool IsNull(const Engine::Object* object) {
    return object == nullptr || object->GetHashCode() == 0 || object->IsDestroyed();
}

// Any pointer: an engine object behind an interface is tested as an engine object.
template <class T>
bool IsNull(const T* object) {
    if (object == nullptr) return true;
    if constexpr (std::is_polymorphic_v<T>) {
        if (const auto* engineObject = dynamic_cast<const Engine::Object*>(object))
            return IsNull(engineObject);
    }
    return false;
}

template <class T>
bool IsNull(const Engine::Ref<T>& ref) {
    return ref.Get() == nullptr;
}

template <class T>
bool IsNull(const std::shared_ptr<T>& object) {
    return IsNull(object.get());
}

inline bool IsNull(std::nullptr_t) {
    return true;
}

}  // namespace StudioWorbel::Tools
