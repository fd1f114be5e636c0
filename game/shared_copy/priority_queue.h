// PriorityQueue<T>: a list kept in ascending priority, stable for equal priorities.
//
// T implements IPrioritizable<T>: `a.Prioritize(b) > 0` means a goes after b. Push inserts each element
// before the first queued one that goes after it, so equal elements leave in arrival order:
//
//     struct Pose : IPrioritizable<Pose> { int id; int Prioritize(const Pose& o) const override { return id -
//     o.id; } }; PriorityQueue<Pose> q;  q.Push({&p2, &p1, &p2b});  q.Pop();   // p1, then p2, then p2b
//
// Elements are not owned: engine objects are held by weak handle (a destroyed one is skipped by Push and
// reads as empty afterwards), other classes by pointer.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace StudioWorbel::WorbelColors {

template <class T>
class IPrioritizable {
public:
    virtual ~IPrioritizable() = default;
    virtual int Prioritize(const T& toCompare) const = 0;
};

template <class T>
class PriorityQueue {
public:
    using Element = std::conditional_t<std::is_base_of_v<Engine::Object, T>, Engine::Ref<T>, T*>;

    std::vector<Element> list;

    PriorityQueue() = default;
    explicit PriorityQueue(const std::vector<T*>& element) { Push(element); }

    void Push(const std::vector<T*>& element) {
        for (T* e : element) {
            if (!LiveInput(e)) continue;
            auto at = list.begin();
            while (at != list.end() && !(Live(*at) && Deref(*at).Prioritize(*e) > 0)) ++at;
            list.insert(at, Element(e));
        }
    }
    void Push(T* element) { Push(std::vector<T*>{element}); }

    // The first element, removed; empty when the queue is empty.
    Element Pop() {
        if (list.empty()) return Element();
        Element first = list.front();
        list.erase(list.begin());
        return first;
    }
    Element Peek() const { return list.empty() ? Element() : list.front(); }
    // Takes out `element` itself: for engine objects the handle's identity decides, so a dead entry whose
    // address a new object reuses is not mistaken for it. Works for an element being destroyed, too.
    bool Remove(T* element) {
        if (!element) return false;
        const Element target(element);
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == target) {
                list.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { list.clear(); }
    int Count() const { return static_cast<int>(list.size()); }

private:
    static bool LiveInput(T* e) {
        if constexpr (std::is_base_of_v<Engine::Object, T>)
            return e && !e->IsDestroyed();
        else
            return e != nullptr;
    }
    static bool Live(const Element& e) {
        if constexpr (std::is_base_of_v<Engine::Object, T>)
            return static_cast<bool>(e);
        else
            return e != nullptr;
    }
    static const T& Deref(const Element& e) { return *e; }
};

}  // namespace StudioWorbel::WorbelColors
