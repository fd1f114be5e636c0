// Reading a class attribute registered with TypeBuilder::Attribute back as its attribute class.
//
//     if (auto display = AttributeHelper::GetAttribute<EnumMaskDisplayAttribute>(Palette::StaticType()))
//         display->type;   // "Colour"
// An attribute class provides `static std::optional<T> Parse(std::string_view text)`.
#pragma once

#include <optional>

#include "engine/core/type_info.h"

namespace StudioWorbel::Tools::Extensions {

class AttributeHelper {
public:
    // The first attribute of class T declared on `fromType` itself, or nothing.
    template <class T>
    static std::optional<T> GetAttribute(const Engine::TypeInfo& fromType) {
        for (const std::string& text : fromType.attributes)
            if (auto attribute = T::Parse(text)) return attribute;
        return std::nullopt;
    }
};

}  // namespace StudioWorbel::Tools::Extensions
