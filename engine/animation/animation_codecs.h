// Field codecs for the animation data types (kind codes and mode names); their bodies are in animator.cpp.
#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/core/field_traits.h"

namespace Engine {

template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::array<const char*, 6> names{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
};

// "Float", "Int", "Bool", "Trigger", or the kind code (1, 3, 4, 9).
template <>
struct FieldCodec<AnimatorControllerParameterType> {
    static void Read(AnimatorControllerParameterType& v, const Json& j, LoadContext& ctx);
    static void Write(const AnimatorControllerParameterType& v, Json& j);
    static void Copy(const AnimatorControllerParameterType& from, AnimatorControllerParameterType& to,
                     CloneContext*) {
        to = from;
    }
};

}  // namespace Engine
