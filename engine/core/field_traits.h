// The JSON-free part of the field codecs (reflect.h), for headers: the traits that describe an enum's
// data-file form and the codec template to specialise. The JSON type is only forward-declared, so a
// header that includes this costs its readers nothing; the codec bodies live in source files.
//
//     template <> struct Engine::EnumNames<Kind> { static constexpr std::array<const char*, 2> names{"A",
//     "B"}; }; template <> struct Engine::EnumIsMask<Kinds> : std::true_type {};
#pragma once

#include <array>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

using Json = nlohmann::json;
class LoadContext;
class CloneContext;

// Reads, writes and copies one field type (reflect.h holds the codecs of every field type).
template <class T, class Enable = void>
struct FieldCodec;

// Enums are read as their number, or as a name when EnumNames<T> lists them.
template <class T>
struct EnumNames {
    static constexpr std::array<const char*, 0> names{};
};

// An enum whose fields hold sets of its values (bit k for value k) specialises this to true: any number
// of its underlying type is then valid data.
template <class T>
struct EnumIsMask : std::false_type {};

}  // namespace Engine
