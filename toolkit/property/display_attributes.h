// Editor attributes that tie an EnumMask or EnumFlags field to the enumeration whose names it shows.
//
// Engine class attributes are texts ("EnumMaskDisplay(Colour)"); each attribute class writes its own text
// and reads it back, so AttributeHelper::GetAttribute<T> can find it on a registered class:
//
//     ENGINE_REGISTER(Palette) { type.Attribute(EnumMaskDisplayAttribute("Colour").Text()); }
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace StudioWorbel::Tools::Attribute {

namespace Detail {
// "Name(argument)" or "Name" -> argument ("" without one), when the name matches.
std::optional<std::string> ArgumentOf(std::string_view text, std::string_view name);
}  // namespace Detail

struct EnumMaskDisplayAttribute {
    static constexpr const char* kName = "EnumMaskDisplay";
    std::string type;  // the enumeration's class name

    explicit EnumMaskDisplayAttribute(std::string enumType) : type(std::move(enumType)) {}
    std::string Text() const { return std::string(kName) + "(" + type + ")"; }
    static std::optional<EnumMaskDisplayAttribute> Parse(std::string_view text) {
        if (auto argument = Detail::ArgumentOf(text, kName)) return EnumMaskDisplayAttribute(*argument);
        return std::nullopt;
    }
};

struct EnumFlagsDisplayAttribute {
    static constexpr const char* kName = "EnumFlagsDisplay";
    std::string type;

    explicit EnumFlagsDisplayAttribute(std::string enumType) : type(std::move(enumType)) {}
    std::string Text() const { return std::string(kName) + "(" + type + ")"; }
    static std::optional<EnumFlagsDisplayAttribute> Parse(std::string_view text) {
        if (auto argument = Detail::ArgumentOf(text, kName)) return EnumFlagsDisplayAttribute(*argument);
        return std::nullopt;
    }
};

}  // namespace StudioWorbel::Tools::Attribute
