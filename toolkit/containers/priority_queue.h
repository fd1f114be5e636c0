// A queue kept in ascending priority order; equal priorities keep their arrival order.
//
// Elements are held by pointer and compare through IPrioritizable: `x.Prioritize(e)` positive means x
// goes after e.
//
//     class Pose : public IPrioritizable<Pose> {
//         int Prioritize(const Pose& other) const override { return order - other.order; }
//     };
//     PriorityQueue<Pose> queue({&a, &b});
//     Pose* next = queue.Pop();   // nullptr when empty
#pragma once

#include <cstdint>
#include <vector>

namespace StudioWorbel::Tools {

template <class T>
class IPrioritizable {
public:
    virtual ~IPrioritizable() = default;
    virtual int32_t Prioritize(const T& toCompare) const = 0;
};

template <class T>
class PriorityQueue {
public:
    std::vector<T*> list;

    PriorityQueue() = default;
    explicit PriorityQueue(const std::vector<T*>& element) { Push(element); }

    // Inserts each non-null element before the first one that goes after it.
    void Push(const std::vector<T*>& element) {
        for (T* e : element) Push(e);
    }
    void Push(T* e) {
        if (!e) return;
        auto it = list.begin();
        while (it != list.end() && (*it)->Prioritize(*e) <= 0) ++it;
        list.insert(it, e);
    }
    T* Pop() {
        if (list.empty()) return nullptr;
        T* first = list.front();
        list.erase(list.begin());
        return first;
    }
    T* Peek() const { return list.empty() ? nullptr : list.front(); }
    bool Remove(T* element) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == element) {
                list.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { list.clear(); }
    int Count() const { return static_cast<int>(list.size()); }
};

}  // namespace StudioWorbel::Tools
