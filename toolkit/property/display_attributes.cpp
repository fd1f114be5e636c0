/*
 * Splits an attribute text into name and argument for the Parse functions of both display
 * attributes.
 */
#include "toolkit/property/display_attributes.h"

namespace StudioWorbel::Tools::Attribute::Detail {

std::optional<std::string> ArgumentOf(std::string_view text, std::string_view name) {
    if (text.substr(0, name.size()) != name) return std::nullopt;
    std::string_view rest = text.substr(name.size());
    if (rest.empty()) return std::string();
    // Longer names fail here too: "EnumMaskDisplayX" leaves "X". Whatever passes has both
    // brackets, so size() - 2 cannot wrap.
    if (rest.front() != '(' || rest.back() != ')') return std::nullopt;
    return std::string(rest.substr(1, rest.size() - 2));
}

}  // namespace StudioWorbel::Tools::Attribute::Detail
