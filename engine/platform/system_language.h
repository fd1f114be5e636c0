// SystemLanguage: the device's language as the engine names it.
//
// The values are fixed (data files store them by number or by name): the languages in English
// alphabetical order from Afrikaans = 0 to Vietnamese = 39, then ChineseSimplified = 40,
// ChineseTraditional = 41, Hindi = 42 and Unknown = 43. Chinese (6) is the generic form, used when a
// locale names no script or region.
//
//     LanguageOfLocale("pt_BR.UTF-8") == SystemLanguage::Portuguese
//     LanguageOfLocale("zh_TW") == SystemLanguage::ChineseTraditional   // also zh_HK, zh_MO, zh-Hant
//     LanguageOfLocale("zh-Hans") == SystemLanguage::ChineseSimplified  // also zh_CN, zh_SG
#pragma once

#include <array>
#include <string_view>

namespace Engine {

enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Hindi = 42,
    Unknown = 43,
};

// Each language's name, indexed by its value (data files may name a language instead of its number).
inline constexpr std::array<const char*, 44> kSystemLanguageNames = {"Afrikaans",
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

// English name of the language ("French", "ChineseSimplified"), "Unknown" for Unknown and for values
// outside the list.
std::string_view SystemLanguageName(SystemLanguage language);
// The language of that name (as SystemLanguageName gives it, any case), Unknown when none.
SystemLanguage SystemLanguageFromName(std::string_view name);
// The language of a locale or language tag: "fr_FR.UTF-8", "de", "zh_CN@pinyin", "zh-Hant-TW", "C".
SystemLanguage LanguageOfLocale(std::string_view locale);
// Whether the language is written right to left (Arabic, Hebrew).
constexpr bool IsRightToLeft(SystemLanguage language) {
    return language == SystemLanguage::Arabic || language == SystemLanguage::Hebrew;
}

}  // namespace Engine
