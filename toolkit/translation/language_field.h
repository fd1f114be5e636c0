// Data files may name languages ("French") instead of giving their number. Include from sources only,
// before any field list that holds a SystemLanguage is read.
#pragma once

#include <array>

#include "engine/core/reflect.h"
#include "engine/platform/system_language.h"

template <>
struct Engine::EnumNames<Engine::SystemLanguage> {
    static constexpr std::array<const char*, 44> names{"Afrikaans",
                                                       "Arabic",
                                                       "Basque",
                                                       "Belarusian",
                                                       "Bulgarian",
                                                       "Catalan",
                                                       "Chinese",
                                                       "Czech",
                                                       "Danish",
                                                       "Dutch",
                                                       "English",
                                                       "Estonian",
                                                       "Faroese",
                                                       "Finnish",
                                                       "French",
                                                       "German",
                                                       "Greek",
                                                       "Hebrew",
                                                       "Hungarian",
                                                       "Icelandic",
                                                       "Indonesian",
                                                       "Italian",
                                                       "Japanese",
                                                       "Korean",
                                                       "Latvian",
                                                       "Lithuanian",
                                                       "Norwegian",
                                                       "Polish",
                                                       "Portuguese",
                                                       "Romanian",
                                                       "Russian",
                                                       "SerboCroatian",
                                                       "Slovak",
                                                       "Slovenian",
                                                       "Spanish",
                                                       "Swedish",
                                                       "Thai",
                                                       "Turkish",
                                                       "Ukrainian",
                                                       "Vietnamese",
                                                       "ChineseSimplified",
                                                       "ChineseTraditional",
                                                       "Hindi",
                                                       "Unknown"};
};
