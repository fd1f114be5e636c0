// Component searches over a scene object and its descendants, in pre-order (the object, then each child
// subtree in child order). Inactive objects are searched too; destroyed components are skipped.
//
//     auto* first = GetComponentHierarchy<Renderer>(root, [](Renderer* r) { return r->enabled(); });
//     // Depth counts the levels that contributed: it grows by one below each object that gave at least
//     // one result, so an object without a match does not count as a level.
//     auto all = GetComponentsHierarchy<Piece>(root, [](Piece* p, int depth) { return depth < 2; });
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "toolkit/misc/is_null.h"

namespace StudioWorbel::Tools::Extensions {

namespace Detail {
inline Engine::GameObject* ObjectOf(Engine::GameObject* from) {
    return from;
}
inline Engine::GameObject* ObjectOf(Engine::Component* from) {
    return from ? from->gameObject() : nullptr;
}

template <class T>
T* FirstInHierarchy(Engine::GameObject* object, const std::function<bool(T*)>& func) {
    if (!object) return nullptr;
    for (T* c : object->GetComponents<T>())
        if (!IsNull(c) && (!func || func(c))) return c;
    for (Engine::Transform* child : object->transform()->children())
        if (T* found = FirstInHierarchy<T>(child->gameObject(), func)) return found;
    return nullptr;
}

template <class T>
void AllInHierarchy(Engine::GameObject* object, int depth, const std::function<bool(T*, int)>& func,
                    std::vector<T*>& out) {
    if (!object) return;
    bool contributed = false;
    for (T* c : object->GetComponents<T>()) {
        if (IsNull(c) || (func && !func(c, depth))) continue;
        out.push_back(c);
        contributed = true;
    }
    const int childDepth = contributed ? depth + 1 : depth;
    for (Engine::Transform* child : object->transform()->children())
        AllInHierarchy<T>(child->gameObject(), childDepth, func, out);
}
}  // namespace Detail

// The first live T satisfying `func` (when given) in pre-order; nullptr when none.
template <class T, class From>
T* GetComponentHierarchy(From* from, std::function<bool(T*)> func = {}) {
    return Detail::FirstInHierarchy<T>(Detail::ObjectOf(from), func);
}

// Every live T accepted by `func(component, depth)` (all when `func` is empty), in pre-order.
template <class T, class From>
std::vector<T*> GetComponentsHierarchy(From* from, int depth, std::function<bool(T*, int)> func = {}) {
    std::vector<T*> out;
    Detail::AllInHierarchy<T>(Detail::ObjectOf(from), depth, func, out);
    return out;
}

template <class T, class From>
std::vector<T*> GetComponentsHierarchy(From* from, std::function<bool(T*, int)> func = {}) {
    return GetComponentsHierarchy<T>(from, 0, std::move(func));
}

}  // namespace StudioWorbel::Tools::Extensions
