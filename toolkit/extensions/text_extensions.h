// Small helpers on numbers and text.
//
//     NearlyEquals(0.1f + 0.2f, 0.3f, 1e-5f);   // equal, or closer than diff
//     RemoveWhitespace(" a b\tc\n");            // "abc"
#pragma once

#include <cctype>
#include <cmath>
#include <string>

namespace StudioWorbel::Tools::Extensions {

inline bool NearlyEquals(float value1, float value2, float diff) {
    return value1 == value2 || std::fabs(value1 - value2) < diff;
}

inline std::string RemoveWhitespace(const std::string& input) {
    std::string out;
    out.reserve(input.size());
    for (unsigned char c : input)
        if (!std::isspace(c)) out.push_back(static_cast<char>(c));
    return out;
}

}  // namespace StudioWorbel::Tools::Extensions
