// Finding the registered classes that derive from a class, in registration order.
//
//     GetChildrenTypeOf(Touchable::StaticType(), true);   // Touchable first when concrete, then subclasses
//     GetChildrenTypeOf<std::vector<Touchable*>>(false);  // a list class stands for its element class
#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/type_info.h"

namespace StudioWorbel::Tools::Extensions {

inline std::vector<const Engine::TypeInfo*> GetChildrenTypeOf(const Engine::TypeInfo& from,
                                                              bool includeBase) {
    return Engine::TypeRegistry::DerivedFrom(from, includeBase);
}

namespace Detail {
template <class T>
struct ElementClass {
    using type = std::remove_cv_t<std::remove_pointer_t<T>>;
};
template <class T, class A>
struct ElementClass<std::vector<T, A>> {
    using type = typename ElementClass<T>::type;
};
}  // namespace Detail

template <class T>
std::vector<const Engine::TypeInfo*> GetChildrenTypeOf(bool includeBase) {
    return GetChildrenTypeOf(Detail::ElementClass<T>::type::StaticType(), includeBase);
}

}  // namespace StudioWorbel::Tools::Extensions
