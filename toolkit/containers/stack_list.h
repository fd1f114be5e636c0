// A stack backed by a list: duplicates allowed, any element removable, enumerated oldest first.
//
//     StackList<int> s;
//     s.Push(1); s.Push(2);
//     s.Peek();      // 2
//     s.Remove(1);   // first occurrence
//     for (int v : s) ...   // oldest to newest
// Pop and Peek on an empty stack are a caller error and throw std::out_of_range.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace StudioWorbel::Tools {

template <class T>
class StackList {
public:
    void Push(T toRegister) { _items.push_back(std::move(toRegister)); }
    T Pop() {
        T last = std::move(Checked().back());
        _items.pop_back();
        return last;
    }
    const T& Peek() const { return const_cast<StackList*>(this)->Checked().back(); }
    bool Contains(const T& toUnRegister) const {
        return std::find(_items.begin(), _items.end(), toUnRegister) != _items.end();
    }
    // Removes the first occurrence; false when there is none.
    bool Remove(const T& toUnRegister) {
        auto it = std::find(_items.begin(), _items.end(), toUnRegister);
        if (it == _items.end()) return false;
        _items.erase(it);
        return true;
    }
    int Count() const { return static_cast<int>(_items.size()); }

    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::vector<T>& Checked() {
        if (_items.empty()) throw std::out_of_range("StackList is empty");
        return _items;
    }
    std::vector<T> _items;
};

}  // namespace StudioWorbel::Tools
