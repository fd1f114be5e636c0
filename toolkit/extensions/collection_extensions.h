// Extension functions on collections and lists.
//
//     GetRandom(items);                 // uniform over [0, count) with the engine's generator
//     Shuffle(items, rng);              // Fisher-Yates, repeatable with a seeded Engine::Rng
//     FindIndex(items, [](auto& x) { return x.ready; });   // -1 when nothing matches
//     IsOf<Camera>(components);         // true when some element is a Camera
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/random.h"
#include "toolkit/misc/is_null.h"

namespace StudioWorbel::Tools::Extensions {

using StudioWorbel::Tools::IsNull;

namespace Detail {
// What an element points at, without dereferencing it: null for a null pointer, an empty or dead handle.
template <class E>
const auto* PointeeOf(const E& element) {
    if constexpr (std::is_pointer_v<E>)
        return element;
    else if constexpr (requires { element.Get(); })
        return element.Get();
    else
        return element.get();
}
}  // namespace Detail

// True when some element of `types` (pointers, engine handles or smart pointers) is of class T; null
// pointers and empty or destroyed handles are skipped.
template <class T, class Range>
bool IsOf(const Range& types) {
    for (const auto& element : types) {
        const auto* p = Detail::PointeeOf(element);
        if (p && dynamic_cast<const T*>(p)) return true;
    }
    return false;
}

template <class T>
T& GetRandom(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("GetRandom on an empty list");
    return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Swaps element i with one drawn from [i, count), for i = 0 .. count - 2.
template <class T>
void Shuffle(std::vector<T>& list, Engine::Rng& rand) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count - 1; ++i) {
        const int j = rand.Range(i, count);
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
}

template <class T>
void Swap(std::vector<T>& list, int i, int j) {
    std::swap(list.at(static_cast<size_t>(i)), list.at(static_cast<size_t>(j)));
}

template <class T, class U>
bool Contains(const std::vector<T>& list, const U& toFind) {
    return std::find(list.begin(), list.end(), toFind) != list.end();
}

// -1 when nothing matches or `toMatch` is empty.
template <class T>
int FindIndex(const std::vector<T>& list, const std::function<bool(const T&)>& toMatch) {
    if (!toMatch) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (toMatch(list[i])) return static_cast<int>(i);
    return -1;
}

// The first matching element, or nullptr.
template <class T>
T* Find(std::vector<T>& list, const std::function<bool(const T&)>& toMatch) {
    const int i = FindIndex(list, toMatch);
    return i < 0 ? nullptr : &list[static_cast<size_t>(i)];
}

template <class T>
void ForEach(std::vector<T>& list, const std::function<void(T&)>& action) {
    if (!action) return;
    for (T& element : list) action(element);
}

}  // namespace StudioWorbel::Tools::Extensions
