// Data files may name languages ("French") instead of giving their number. Include before any field list
// that holds a SystemLanguage is read.
#pragma once

#include <array>

#include "engine/core/field_traits.h"
#include "engine/platform/system_language.h"

template <>
struct Engine::EnumNames<Engine::SystemLanguage> {
    static constexpr const auto& names = kSystemLanguageNames;
};
